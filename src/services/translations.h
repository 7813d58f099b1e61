// The translations of Halvane's texts and of Qt's own, for the languages the
// user reads. English is the language of the source texts.
#pragma once

#include <QString>
#include <string>
#include <vector>

// Installs in the running application Halvane's translation for the first of
// the languages (locale names, most wanted first: "de_AT", "it") that it has
// texts in, and Qt's own translation of that language from Qt's translations
// folder when it is there. A language without texts is passed over; with none
// left, or when English comes first, the texts are English. Replaces what an
// earlier call installed. Returns the language chosen ("it", "en").
//
// Every application object gets the system's languages
// (platform::PreferredLanguages()) as it starts.
QString InstallTranslations(const std::vector<std::string>& languages);
// Where Qt's own translations are read from: the copies compiled into the
// program where Qt has no folder of them (the static Qt of the Windows
// build), else Qt's translations folder.
QString QtTranslationsFolder();
