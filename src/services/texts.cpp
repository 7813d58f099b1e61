#include "services/texts.h"

#include "platform/platform.h"

uint16_t LanguageId = 0;

std::u16string CommandErrorText(CommandError error) {
    switch (error) {
        case CommandError::None:
            return {};
        case CommandError::UnknownArgument:
            return Tr(u"Unknown argument.", u"Argomento sconosciuto.");
        case CommandError::ConflictingArguments:
            return Tr(u"Conflicting arguments.", u"Argomenti in conflitto.");
        case CommandError::MissingArgument:
            return Tr(u"Missing argument.", u"Argomento mancante.");
        case CommandError::DuplicatedArgument:
            return Tr(u"Duplicated argument.", u"Argomento duplicato.");
        case CommandError::InvalidDate:
            return Tr(u"Invalid date format.", u"Formato data illegale.");
        case CommandError::IllegalDelay:
            return Tr(u"Illegal delay format.", u"Formato attesa illegale.");
        case CommandError::IllegalTime:
            return Tr(u"Illegal time format.", u"Formato ora illegale.");
        case CommandError::InvalidProcessId:
            return Tr(u"Invalid process ID.", u"ID processo non valido.");
        case CommandError::TimeExceeded:
            return Tr(u"Time already exceeded.", u"Orario gi\u00e0 superato.");
        case CommandError::UnableToAttach:
            return Tr(u"Unable to attach to process.", u"Impossibile agganciare i processi.");
        case CommandError::InvalidProcessName:
            return Tr(u"Invalid process name.", u"Nome di processo non valido.");
        case CommandError::WaitTooLong:
            return Tr(u"The wait is too long: at most 2147483647 seconds (about 68 years).",
                      u"Attesa troppo lunga: al massimo 2147483647 secondi (circa 68 anni).");
        case CommandError::TooManyProcesses:
            return Tr(u"At most 63 processes can be awaited.",
                      u"Si possono attendere al massimo 63 processi.");
        case CommandError::OwnProcess:
            return Tr(u"This is Halvane's own process: it would never end.",
                      u"\u00c8 il processo di Halvane stesso: non terminerebbe mai.");
        case CommandError::NoDisplay:
            return Tr(
                u"Cannot open the countdown window: no display.",
                u"Impossibile aprire la finestra del conto alla rovescia: nessuno schermo disponibile.");
    }
    return {};
}

std::u16string NoProcessNamedText(const std::u16string& name) {
    return Tr(u"No process named \u201c", u"Nessun processo di nome \u00ab") + name +
           Tr(u"\u201d is running.", u"\u00bb \u00e8 in esecuzione.");
}

std::u16string ErrorCaption() {
    return Tr(u"Halvane error", u"Errore di Halvane");
}

std::u16string HelpCaption() {
    return Tr(u"Halvane help", u"Aiuto di Halvane");
}

std::u16string HelpText() {
    return Tr(
        u"Available options:\n\n"
        u"/BUTTON text -> text of abort button\n"
        u"/CONFIG -> show the configuration dialog\n"
        u"/DATE d/m/yyyy -> shutdown date\n"
        u"/DELAY h:m:s -> delay before shutdown\n"
        u"/DELAYS sec -> delay before shutdown in seconds\n"
        u"/HELP or /H or /? -> show this help\n"
        u"/LABEL text -> window message\n"
        u"/NAME image -> wait until no process of that name is left\n"
        u"/PID id -> wait for process end\n"
        u"/TIME h:m:s -> shutdown time\n"
        u"/TITLE text -> window title\n\n"
        u"/DATE and /TIME can be used at the same time.\n"
        u"/PID can be used more than one time to wait for\nmultiple processes.",
        u"Opzioni disponibili:\n\n"
        u"/BUTTON testo -> testo pulsante di annullamento\n"
        u"/CONFIG -> visulizza la finestra di configurazione\n"
        u"/DATE g/m/aaaa -> data spegnimento\n"
        u"/DELAY h:m:s -> attesa prima dello spegnimento\n"
        u"/DELAYS sec -> attesa in secondi prima dello spegnimento\n"
        u"/HELP o /H o /? -> visualizza questo aiuto\n"
        u"/LABEL testo -> messaggio della finestra\n"
        u"/NAME immagine -> attende che non resti alcun processo con quel nome\n"
        u"/PID id -> attende il termine del processo\n"
        u"/TIME h:m:s -> orario di spegnimento\n"
        u"/TITLE testo -> titolo della finestra\n\n"
        u"/DATE e /TIME possono essere utilizzati contemporaneamente.\n"
        u"/PID pu\u00f2 essere specificato pi\u00f9 volte per attendere pi\u00f9\nprocessi.");
}

std::u16string PowerOffFailureText(uint32_t code, const std::u16string& systemText) {
    // No answer in time is no refusal: the request may still be carried
    // out, and the system's text says so in plain words already.
    if (code == platform::ErrorPowerOffNoAnswer)
        return Tr(u"The computer has not been switched off yet.",
                  u"Il computer non \u00e8 ancora stato spento.") +
               std::u16string(u"\n\n") + systemText;
    const char16_t* why = nullptr;
    switch (code) {
        case platform::ErrorNoMessageBus:
            why = Tr(u"The system's message bus (D-Bus) cannot be reached.",
                     u"Il bus dei messaggi di sistema (D-Bus) non \u00e8 raggiungibile.");
            break;
        case platform::ErrorNoLoginManager:
            why = Tr(u"The login manager (systemd-logind) is not running.",
                     u"Il gestore degli accessi (systemd-logind) non \u00e8 in esecuzione.");
            break;
        case platform::ErrorAccessDenied:
        case platform::ErrorPrivilegeNotHeld:
            why = Tr(u"This user is not allowed to switch the computer off.",
                     u"Questo utente non ha il permesso di spegnere il computer.");
            break;
        case platform::ErrorPowerOffNotAvailable:
            why = Tr(u"This computer cannot be switched off from here: the system does not offer it.",
                     u"Questo computer non pu\u00f2 essere spento da qui: il sistema non lo consente.");
            break;
        case platform::ErrorNeedsPassword:
            why = Tr(u"Switching off needs a password, and none could be asked for.",
                     u"Lo spegnimento richiede una password, che non \u00e8 stato possibile chiedere.");
            break;
        default:
            why =
                Tr(u"The system did not carry out the request.", u"Il sistema non ha eseguito la richiesta.");
            break;
    }
    std::u16string text = Tr(u"The computer was not switched off.", u"Il computer non \u00e8 stato spento.");
    text += u"\n\n";
    text += why;
    if (!systemText.empty()) text += u"\n\n" + systemText;
    return text;
}
