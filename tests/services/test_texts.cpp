// Every text in every language: the translation files against what the
// program shows, the texts of the system in English and Italian, and the
// choice of the language.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <functional>
#include <string>
#include <vector>

#include "dlg_config/dlg_config.h"
#include "dlg_main/dlg_main.h"
#include "services/texts.h"
#include "services/translations.h"
#include "support/language_scope.h"

namespace {

using halvane_test::LanguageScope;

// ------------------------------------------------- the translation files

struct TMessage {
    // Context and source together are the key Qt looks a translation up by; the same source may
    // stand in several contexts with different translations.
    QString context, source;
    QStringList translations;  // one, or the plural forms
    // numerus decides where the reader finds the translations and how many the tests expect: one
    // for a plain message, two for a counted one.
    bool numerus = false, finished = true;
};

// Makes one flat pass over the start tags: a context name holds for the messages after it, and
// each message is appended first and then filled through messages.back(). It relies on the order
// of a .ts file, in which source and translation stand inside their message. A file that does not
// open is recorded as a failure and not as a stop, because ASSERT cannot be used in a function
// that returns a value.
std::vector<TMessage> ReadTranslationFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<TMessage> messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        // readNext also stops at end tags, text and comments, which carry nothing needed here.
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            // The attribute must be read now, while the reader stands on the start tag. The source
            // and the translations are still empty, and finished holds true until the translation
            // tag is seen.
            messages.push_back({context,
                                {},
                                {},
                                xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes"),
                                true});
        } else if (xml.name() == u"source") {
            messages.back().source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            // A finished translation has no type attribute, so any value, such as "unfinished",
            // counts as not finished. This comes before readElementText, which moves the reader
            // past the tag.
            messages.back().finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            // A counted message holds numerusform children instead of plain text. readElementText
            // reports an error when it meets a child element, so those forms are left to the
            // branch below.
            if (!messages.back().numerus) messages.back().translations << xml.readElementText();
        } else if (xml.name() == u"numerusform") {
            messages.back().translations << xml.readElementText();
        }
    }
    // Malformed XML also makes atEnd() true, so the loop ends as it does for a good file and only
    // this check tells the two apart.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

// The arguments a text takes: %1, %2 ... and the count %n.
QSet<QString> Placeholders(const QString& text) {
    // A set, since a translation may reorder or repeat its arguments: "%2: %1" and "%1 (%2)" both
    // give {%1, %2}.
    QSet<QString> found;
    // Takes a single digit, so "%12" would count as %1. captured() returns the whole match,
    // percent sign included.
    static const QRegularExpression pattern(QStringLiteral("%(\\d|n)"));
    for (const auto& match : pattern.globalMatch(text)) found.insert(match.captured());
    return found;
}

QString TranslationFile(const char* language) {
    // The folder macro must expand to a string literal, as it is joined to the file name at
    // compile time; "it" then gives halvane_it.ts in that folder.
    return QStringLiteral(HALVANE_TRANSLATIONS_DIR "/halvane_%1.ts").arg(QLatin1String(language));
}

// Each translated language has every text, finished, with the arguments of
// its English source, and the program shows exactly that text.
TEST(TranslationFiles, HoldEveryTextFinishedAndTheProgramShowsIt) {
    // The Italian file sets the number of texts for the other languages. Requiring more than 50
    // keeps an empty or broken read from passing: with no messages the loop below would check
    // nothing.
    const std::vector<TMessage> italian = ReadTranslationFile(TranslationFile("it"));
    ASSERT_GT(italian.size(), 50u);
    for (const char* language : {"it", "de", "fr", "es"}) {
        SCOPED_TRACE(language);
        const std::vector<TMessage> messages = ReadTranslationFile(TranslationFile(language));
        EXPECT_EQ(messages.size(), italian.size()) << "every language holds the same texts";
        // Has to be in place before the translate calls below, which answer in the language
        // installed at that moment.
        const LanguageScope scope(language);
        for (const TMessage& m : messages) {
            SCOPED_TRACE((m.context + QLatin1Char('|') + m.source).toStdString());
            EXPECT_TRUE(m.finished);
            // The forms are indexed below, so a wrong number must stop here. ASSERT leaves the
            // whole test, not just this message.
            ASSERT_EQ(m.translations.size(), m.numerus ? 2 : 1);
            for (const QString& translation : m.translations) {
                EXPECT_FALSE(translation.isEmpty());
                // Applies to each plural form by itself: for a source with %n, a singular that
                // spells out "one" without %n has an empty set and fails.
                EXPECT_EQ(Placeholders(translation), Placeholders(m.source));
            }
            // translate takes UTF-8 C strings; the named arrays keep them alive for all the calls
            // below.
            const QByteArray context = m.context.toUtf8(), source = m.source.toUtf8();
            if (!m.numerus) {
                // translate returns the source itself when it finds nothing, so a text missing
                // from the installed translations shows up here as English, unless both wordings
                // are equal.
                EXPECT_EQ(QCoreApplication::translate(context, source), m.translations[0]);
            } else {
                // These languages put 1 in the first form, 2 and more in the second.
                EXPECT_EQ(QCoreApplication::translate(context, source, nullptr, 1),
                          QString(m.translations[0]).replace(QLatin1String("%n"), QLatin1String("1")));
                // translate puts the number in place of %n itself, so the expected text needs the
                // same replacement. It is made on a copy, because replace changes the string in
                // place and m is const.
                EXPECT_EQ(QCoreApplication::translate(context, source, nullptr, 7),
                          QString(m.translations[1]).replace(QLatin1String("%n"), QLatin1String("7")));
            }
        }
    }
}

// English is the source; its file gives the plural forms only.
TEST(TranslationFiles, EnglishHasThePluralFormsOfTheSource) {
    const LanguageScope english("en");
    for (const TMessage& m : ReadTranslationFile(TranslationFile("en"))) {
        SCOPED_TRACE(m.source.toStdString());
        // An ordinary message in the English file fails here, since its text would only repeat the
        // source.
        ASSERT_TRUE(m.numerus);
        ASSERT_EQ(m.translations.size(), 2);
        const QByteArray context = m.context.toUtf8(), source = m.source.toUtf8();
        // With the count 1, a first form such as "%n minute" must come out as "1 minute".
        EXPECT_EQ(QCoreApplication::translate(context, source, nullptr, 1),
                  QString(m.translations[0]).replace(QLatin1String("%n"), QLatin1String("1")));
        // If no English plural were found, translate would fall back to the source wording, and a
        // source written with "(s)" would show it to the user.
        EXPECT_FALSE(QCoreApplication::translate(context, source, nullptr, 2).contains(QLatin1String("(s)")));
    }
}

// ------------------------------------ the system's texts in both languages

struct TSystemText {
    const char* what;
    QString english, italian;
    // A function and not a stored text: the table is built once, before any language is chosen,
    // while the text has to be fetched anew under each language.
    std::function<QString()> shown;
};

// Builds a new window for each read, so that its texts are set under the language in force at the
// call. The text is returned by value and outlives the window.
QString CountdownText(const std::function<QString(TDlgMain&)>& read) {
    TDlgMain window;
    return read(window);
}

// Does for the configuration dialog what CountdownText does for the window; a dialog kept between
// reads could still show the language it was built in.
QString DialogText(const std::function<QString(TDlgConfig&)>& read) {
    TDlgConfig dialog;
    return read(dialog);
}

// Both help texts must stay above SystemTexts, which copies them: globals of one source file are
// initialised in the order of their definitions. The comparison is exact, so line breaks and
// spaces count as well; breaks between the literal pieces add nothing.
const QString HelpEnglish = QStringLiteral(
    "Available options:\n\n/BUTTON text -> text of abort button\n/CONFIG -> show the configuration dialog\n"
    "/DATE d/m/yyyy -> shutdown date\n/DELAY h:m:s -> delay before shutdown\n/DELAYS sec -> delay before "
    "shutdown in seconds\n/HELP or /H or /? -> show this help\n/IDLE min -> first wait until nobody has used "
    "keyboard and mouse for min minutes\n/LABEL text -> window message\n/NAME image -> "
    "wait until no process of that name is left\n/PID id -> wait for process end\n/QUIET min -> first wait "
    "until the computer has been quiet for min minutes\n   (/CPU percent, /NET KiB/s, /DISK MiB/s: its "
    "limits, "
    "10, 20 and 2;\n   with /PID, /NAME and /IDLE it waits until all are met)\n/TIME h:m:s -> shutdown "
    "time\n/TITLE text -> window title\n\n/DATE and /TIME can be used at the same time.\n/PID can be used "
    "more "
    "than one time to wait for\nmultiple processes.");
const QString HelpItalian = QString::fromUtf16(
    u"Opzioni disponibili:\n\n/BUTTON testo -> testo pulsante di annullamento\n/CONFIG -> visulizza la "
    u"finestra di configurazione\n/DATE g/m/aaaa -> data spegnimento\n/DELAY h:m:s -> attesa prima dello "
    u"spegnimento\n/DELAYS sec -> attesa in secondi prima dello spegnimento\n/HELP o /H o /? -> visualizza "
    u"questo aiuto\n/IDLE min -> attende prima che tastiera e mouse restino inutilizzati per min minuti\n"
    u"/LABEL testo -> messaggio della finestra\n/NAME immagine -> attende che non resti alcun "
    u"processo con quel nome\n/PID id -> attende il termine del processo\n/QUIET min -> attende prima che il "
    u"computer resti inattivo per min minuti\n   (/CPU percento, /NET KiB/s, /DISK MiB/s: i suoi limiti, 10, "
    u"20 "
    u"e 2;\n   con /PID, /NAME e /IDLE attende che tutto sia soddisfatto)\n/TIME h:m:s -> orario di "
    u"spegnimento\n/TITLE testo -> titolo della finestra\n\n/DATE e /TIME possono essere utilizzati "
    u"contemporaneamente.\n/PID pu\u00f2 essere specificato pi\u00f9 volte per attendere "
    u"pi\u00f9\nprocessi.");

// Captures the code by value, as the parameter is gone by the time the function runs. The text is
// looked up at that later call, in the language then installed.
std::function<QString()> Error(CommandError error) {
    return [error] { return CommandErrorText(error); };
}

// Each row gives a name for the failure trace, the English and the Italian text, and the function
// that fetches what the program shows. The limits quoted in the texts agree with each other:
// 35791394 minutes are 2147483640 seconds, just under the 2147483647 allowed, and one minute more
// would be 2147483700.
const TSystemText SystemTexts[] = {
    {"UnknownArgument", "Unknown argument.", "Argomento sconosciuto.", Error(CommandError::UnknownArgument)},
    {"ConflictingArguments", "Conflicting arguments.", "Argomenti in conflitto.",
     Error(CommandError::ConflictingArguments)},
    {"MissingArgument", "Missing argument.", "Argomento mancante.", Error(CommandError::MissingArgument)},
    {"DuplicatedArgument", "Duplicated argument.", "Argomento duplicato.",
     Error(CommandError::DuplicatedArgument)},
    {"InvalidDate", "Invalid date format.", "Formato data illegale.", Error(CommandError::InvalidDate)},
    {"IllegalDelay", "Illegal delay format.", "Formato attesa illegale.", Error(CommandError::IllegalDelay)},
    {"IllegalTime", "Illegal time format.", "Formato ora illegale.", Error(CommandError::IllegalTime)},
    {"InvalidProcessId", "Invalid process ID.", "ID processo non valido.",
     Error(CommandError::InvalidProcessId)},
    {"UnableToAttach", "Unable to attach to process.", "Impossibile agganciare i processi.",
     Error(CommandError::UnableToAttach)},
    {"TimeExceeded", "Time already exceeded.", QString::fromUtf16(u"Orario gi\u00e0 superato."),
     Error(CommandError::TimeExceeded)},
    {"InvalidProcessName", "Invalid process name.", "Nome di processo non valido.",
     Error(CommandError::InvalidProcessName)},
    {"WaitTooLong", "The wait is too long: at most 2147483647 seconds (about 68 years).",
     "Attesa troppo lunga: al massimo 2147483647 secondi (circa 68 anni).", Error(CommandError::WaitTooLong)},
    {"TooManyProcesses", "At most 63 processes can be awaited.",
     "Si possono attendere al massimo 63 processi.", Error(CommandError::TooManyProcesses)},
    {"NoDisplay", "Cannot open the countdown window: no display.",
     "Impossibile aprire la finestra del conto alla rovescia: nessuno schermo disponibile.",
     Error(CommandError::NoDisplay)},
    {"IllegalMinutes", "Illegal number of minutes: give whole minutes from 1 to 35791394.",
     "Numero di minuti non valido: indicare minuti interi da 1 a 35791394.",
     Error(CommandError::IllegalMinutes)},
    {"IllegalLimit",
     "Illegal limit: /CPU takes 1 to 100 (percent), /NET 1 to 1048576 (KiB/s), /DISK 1 to 1048576 (MiB/s).",
     "Limite non valido: /CPU accetta da 1 a 100 (percento), /NET da 1 a 1048576 (KiB/s), /DISK da 1 a "
     "1048576 "
     "(MiB/s).",
     Error(CommandError::IllegalLimit)},
    {"LimitWithoutQuiet", "/CPU, /NET and /DISK are limits of /QUIET and need it.",
     "/CPU, /NET e /DISK sono limiti di /QUIET e lo richiedono.", Error(CommandError::LimitWithoutQuiet)},
    {"NoIdleTime",
     "/IDLE cannot be used here: this desktop does not tell how long the keyboard and the mouse have not "
     "been "
     "used.",
     QString::fromUtf16(
         u"/IDLE non \u00e8 utilizzabile qui: questo desktop non dice da quanto tempo tastiera e "
         u"mouse non sono usati."),
     Error(CommandError::NoIdleTime)},
    {"NoActivity", "/QUIET cannot be used here: the activity of the computer cannot be read.",
     QString::fromUtf16(u"/QUIET non \u00e8 utilizzabile qui: l'attivit\u00e0 del computer non si pu\u00f2 "
                        u"leggere."),
     Error(CommandError::NoActivity)},
    {"NoProcessNamed", QString::fromUtf16(u"No process named \u201cffmpeg\u201d is running."),
     QString::fromUtf16(u"Nessun processo di nome \u00abffmpeg\u00bb \u00e8 in esecuzione."),
     [] { return NoProcessNamedText(QStringLiteral("ffmpeg")); }},
    {"ErrorMessage", "Illegal delay format.\n/DELAYS 00:10:00", "Formato attesa illegale.\n/DELAYS 00:10:00",
     [] { return CommandErrorMessage(CommandError::IllegalDelay, QStringLiteral("/DELAYS 00:10:00")); }},
    {"ErrorCaption", "Halvane error", "Errore di Halvane", ErrorCaption},
    {"HelpCaption", "Halvane help", "Aiuto di Halvane", HelpCaption},
    {"HelpText", HelpEnglish, HelpItalian, HelpText},
    {"BT_Abort", "&Abort", "&Annulla",
     [] { return CountdownText([](TDlgMain& w) { return w.BT_Abort->text(); }); }},
    {"LBL_TimeLeft", "Time left before shutdown:", "Tempo rimanente prima dello spegnimento:",
     [] { return CountdownText([](TDlgMain& w) { return w.LBL_TimeLeft->text(); }); }},
    {"CountdownCaption", "Halvane", "Halvane",
     [] { return CountdownText([](TDlgMain& w) { return w.windowTitle(); }); }},
    {"DialogCaption", "Halvane configuration", "Configurazione di Halvane",
     [] { return DialogText([](TDlgConfig& d) { return d.windowTitle(); }); }},
    {"BT_Apply", "&Apply", "&Applica",
     [] { return DialogText([](TDlgConfig& d) { return d.BT_Apply->text(); }); }},
    {"GRP_Options", "Options", "Opzioni",
     [] { return DialogText([](TDlgConfig& d) { return d.GRP_Options->title(); }); }},
    {"LBL_Delay",
     "Delay:", "Attesa:", [] { return DialogText([](TDlgConfig& d) { return d.LBL_Delay->text(); }); }},
    {"LBL_Time",
     "Time:", "Ora:", [] { return DialogText([](TDlgConfig& d) { return d.LBL_Time->text(); }); }},
    {"PM_Refresh", "Refresh", "Aggiorna",
     [] { return DialogText([](TDlgConfig& d) { return d.PM_Refresh->text(); }); }},
    {"PM_UnselectAll", "Unselect all", "Deseleziona tutto",
     [] { return DialogText([](TDlgConfig& d) { return d.PM_UnselectAll->text(); }); }},
    {"RG_Mode", "Mode", "Modo", [] { return DialogText([](TDlgConfig& d) { return d.RG_Mode->title(); }); }},
    {"RG_ModeItem0", "Countdown", "Conto alla rovescia",
     [] { return DialogText([](TDlgConfig& d) { return d.RG_ModeItems->button(0)->text(); }); }},
    {"RG_ModeItem1", "Timer", "Timer",
     [] { return DialogText([](TDlgConfig& d) { return d.RG_ModeItems->button(1)->text(); }); }},
    {"RG_ModeItem2", "Wait for process", "Attesa del processo",
     [] { return DialogText([](TDlgConfig& d) { return d.RG_ModeItems->button(2)->text(); }); }},
    {"UnitLabelsStay", "h m s", "h m s",
     [] {
         // Joins the three unit labels into one string, so a single row covers them all; the same
         // text is expected in both languages.
         return DialogText([](TDlgConfig& d) {
             return d.LBL_DelayH->text() + ' ' + d.LBL_DelayM->text() + ' ' + d.LBL_DelayS->text();
         });
     }},
};

TEST(SystemTexts, InEnglishAndItalianAsTheProgramShowsThem) {
    for (const TSystemText& t : SystemTexts) {
        SCOPED_TRACE(t.what);
        {
            // The inner block ends the English scope before the Italian one begins, so the two
            // never overlap.
            const LanguageScope english("en");
            // EXPECT lets the Italian text and the remaining rows be checked even when this one
            // differs, so one run lists every wrong text.
            EXPECT_EQ(t.shown(), t.english);
        }
        const LanguageScope italian("it");
        EXPECT_EQ(t.shown(), t.italian);
    }
}

// ----------------------------------------------------- choice of language

TEST(InstallTranslations, TakesTheFirstLanguageWithTextsElseEnglish) {
    // languages is the user's list in order of preference, and chosen the short code
    // InstallTranslations must return. For {"pt_BR", "fr"} the first has no texts, so French is
    // taken; for {"en_GB", "it"} English already counts as a match and Italian is not reached.
    const struct {
        const char* name;
        std::vector<std::string> languages;
        const char* chosen;
        QString caption;
    } cases[] = {
        {"Italian", {"it_IT"}, "it", "Errore di Halvane"},
        {"GermanOfAustria", {"de_AT"}, "de", "Halvane-Fehler"},
        {"UnknownThenFrench", {"pt_BR", "fr"}, "fr", "Erreur de Halvane"},
        {"Spanish", {"es"}, "es", "Error de Halvane"},
        {"EnglishFirstWins", {"en_GB", "it"}, "en", "Halvane error"},
        {"NoneKnown", {"pt", "nl"}, "en", "Halvane error"},
        {"NoneAtAll", {}, "en", "Halvane error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Called directly, without a scope in between, so each case also has to replace the
        // language of the one before: after Spanish, the en_GB case must bring the caption back to
        // "Halvane error".
        EXPECT_EQ(InstallTranslations(c.languages), QLatin1String(c.chosen));
        EXPECT_EQ(ErrorCaption(), c.caption);
    }
    // The installed language belongs to the whole process. An empty list gives English, as the
    // last case shows, so later tests do not depend on the order of this table.
    InstallTranslations({});
}

// Qt's own texts (the buttons of a box, the menu of a line edit) come from
// Qt's translations folder (Debian: qt6-translations-l10n), or from the
// copies compiled into the Windows program.
TEST(InstallTranslations, BringsQtsOwnTextsInTheSameLanguage) {
    const QString folder = QtTranslationsFolder();
    // Stops with the folder's name when the file is absent; otherwise the comparisons below would
    // fail with a bare "Cancel" and no hint of the cause.
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("/qtbase_it.qm")))
        << "Qt's translations are not installed in " << folder.toStdString();
    {
        const LanguageScope italian("it");
        // QPlatformTheme is the context of Qt's standard button texts. Without Qt's own catalogue
        // the call would return "Cancel" unchanged.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annulla"));
    }
    {
        const LanguageScope german("de");
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    }
    // Both scopes have ended, so the source text must be back; a translator of Qt's left installed
    // would still answer in German.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

}  // namespace
