#include "services/texts.h"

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
        case CommandError::NoDisplay:
            return Tr(
                u"Cannot open the countdown window: no display.",
                u"Impossibile aprire la finestra del conto alla rovescia: nessuno schermo disponibile.");
        case CommandError::IllegalMinutes:
            return Tr(u"Illegal number of minutes: give whole minutes from 1 to 35791394.",
                      u"Numero di minuti non valido: indicare minuti interi da 1 a 35791394.");
        case CommandError::IllegalLimit:
            return Tr(
                u"Illegal limit: /CPU takes 1 to 100 (percent), /NET 1 to 1048576 (KiB/s), "
                u"/DISK 1 to 1048576 (MiB/s).",
                u"Limite non valido: /CPU accetta da 1 a 100 (percento), /NET da 1 a 1048576 (KiB/s), "
                u"/DISK da 1 a 1048576 (MiB/s).");
        case CommandError::LimitWithoutQuiet:
            return Tr(u"/CPU, /NET and /DISK are limits of /QUIET and need it.",
                      u"/CPU, /NET e /DISK sono limiti di /QUIET e lo richiedono.");
        case CommandError::NoIdleTime:
            return Tr(
                u"/IDLE cannot be used here: this desktop does not tell how long the keyboard "
                u"and the mouse have not been used.",
                u"/IDLE non \u00e8 utilizzabile qui: questo desktop non dice da quanto tempo "
                u"tastiera e mouse non sono usati.");
        case CommandError::NoActivity:
            return Tr(
                u"/QUIET cannot be used here: the activity of the computer cannot be read.",
                u"/QUIET non \u00e8 utilizzabile qui: l'attivit\u00e0 del computer non si pu\u00f2 leggere.");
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
        u"/IDLE min -> first wait until nobody has used keyboard and mouse for min minutes\n"
        u"/LABEL text -> window message\n"
        u"/NAME image -> wait until no process of that name is left\n"
        u"/PID id -> wait for process end\n"
        u"/QUIET min -> first wait until the computer has been quiet for min minutes\n"
        u"   (/CPU percent, /NET KiB/s, /DISK MiB/s: its limits, 10, 20 and 2;\n"
        u"   with /PID, /NAME and /IDLE it waits until all are met)\n"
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
        u"/IDLE min -> attende prima che tastiera e mouse restino inutilizzati per min minuti\n"
        u"/LABEL testo -> messaggio della finestra\n"
        u"/NAME immagine -> attende che non resti alcun processo con quel nome\n"
        u"/PID id -> attende il termine del processo\n"
        u"/QUIET min -> attende prima che il computer resti inattivo per min minuti\n"
        u"   (/CPU percento, /NET KiB/s, /DISK MiB/s: i suoi limiti, 10, 20 e 2;\n"
        u"   con /PID, /NAME e /IDLE attende che tutto sia soddisfatto)\n"
        u"/TIME h:m:s -> orario di spegnimento\n"
        u"/TITLE testo -> titolo della finestra\n\n"
        u"/DATE e /TIME possono essere utilizzati contemporaneamente.\n"
        u"/PID pu\u00f2 essere specificato pi\u00f9 volte per attendere pi\u00f9\nprocessi.");
}
