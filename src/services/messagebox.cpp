#include "services/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "services/texts.h"

namespace {
QPointer<QWidget> BoxOwner;
}

QWidget* ErrorBoxOwner() {
    return BoxOwner;
}
void SetErrorBoxOwner(QWidget* owner) {
    BoxOwner = owner;
}

bool DisplayAvailable() {
    return platform::DisplayReachable();
}

int& QtArgc() {
    static int argc = 1;
    return argc;
}

char** QtArgv() {
    static char name[] = "halvane";
    static char* argv[] = {name, nullptr};
    return argv;
}

std::unique_ptr<QApplication> StartBoxApplication() {
    if (QCoreApplication::instance() != nullptr || !DisplayAvailable()) return nullptr;
    return std::make_unique<QApplication>(QtArgc(), QtArgv());
}

void ShowMessageBox(QWidget* owner, const QString& caption, const QString& text, BoxIcon icon) {
    if (!DisplayAvailable() || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        std::fprintf(stderr, "%s\n%s\n", caption.toUtf8().constData(), text.toUtf8().constData());
        std::fflush(stderr);
        return;
    }
    QMessageBox box(icon == BoxIcon::Error ? QMessageBox::Critical : QMessageBox::Information, caption, text,
                    QMessageBox::Ok, owner);
    // The texts come from the program, the system and the command line: shown
    // as they are, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void ShowErrorMessage(const std::u16string& text) {
    ShowMessageBox(ErrorBoxOwner(), QString::fromStdU16String(ErrorCaption()),
                   QString::fromStdU16String(text), BoxIcon::Error);
}
