// The program's own texts that belong to no window: the error and help
// boxes. Each is in the language of the installed translation.
#pragma once

#include <QCoreApplication>
#include <QString>

#include "services/command_error.h"

// The translation context of these texts.
class THalvaneTexts {
    Q_DECLARE_TR_FUNCTIONS(THalvaneTexts)
};

// The text of an error.
QString CommandErrorText(CommandError error);
// The box of a command-line error: its text, then on a line of its own the
// arguments it is about, as given ("/DELAYS 00:10:00").
QString CommandErrorMessage(CommandError error, const QString& arguments);
// The box for a /NAME that stands for no running process.
QString NoProcessNamedText(const QString& name);
// The caption of every error box.
QString ErrorCaption();
// The help box's caption and text.
QString HelpCaption();
QString HelpText();
