#include "services/translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>
#include <optional>

#include "platform/language_codes.h"
#include "platform/platform.h"

namespace {

// The translation files are compiled into the program under this prefix.
const QString OwnTranslations = QStringLiteral(":/i18n");

struct TInstalled {
    std::optional<std::vector<std::string>> languages;
    // Halvane's English file holds only the plural forms of the source texts.
    std::unique_ptr<QTranslator> english, own, qt;
};

TInstalled& Installed() {
    static TInstalled installed;
    return installed;
}

void Remove(std::unique_ptr<QTranslator>& translator) {
    if (translator) QCoreApplication::removeTranslator(translator.get());
    translator.reset();
}

std::unique_ptr<QTranslator> Loaded(const QString& name, const QString& folder) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name, folder)) return nullptr;
    // Without an application object they are installed as it starts.
    if (QCoreApplication::instance() != nullptr) QCoreApplication::installTranslator(translator.get());
    return translator;
}

void InstallKeptTranslations() {
    const auto& kept = Installed().languages;
    InstallTranslations(kept ? *kept : platform::PreferredLanguages());
}

}  // namespace

// Runs in the constructor of every application object, before any window or
// box asks for a text.
Q_COREAPP_STARTUP_FUNCTION(InstallKeptTranslations)

QString InstallTranslations(const std::vector<std::string>& languages) {
    TInstalled& installed = Installed();
    installed.languages = languages;
    Remove(installed.qt);
    Remove(installed.own);
    Remove(installed.english);
    installed.english = Loaded(QStringLiteral("halvane_en"), OwnTranslations);
    for (const std::string& locale : languages) {
        const QString language = QString::fromStdString(platform::LanguageOfLocale(locale));
        if (language.isEmpty()) continue;
        if (language == QLatin1String("en")) break;
        // "de_AT" finds halvane_de_AT.qm, else halvane_de.qm.
        const QString name = QString::fromStdString(locale.substr(0, locale.find_first_of(".@")));
        installed.own = Loaded(QStringLiteral("halvane_") + name, OwnTranslations);
        if (!installed.own) continue;
        installed.qt = Loaded(QStringLiteral("qtbase_") + language, QtTranslationsFolder());
        return language;
    }
    return QStringLiteral("en");
}

QString QtTranslationsFolder() {
    const QString embedded = OwnTranslations + QStringLiteral("/qt");
    return QFileInfo(embedded).isDir() ? embedded : QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}
