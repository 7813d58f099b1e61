// The message boxes on the offscreen platform: a box is never narrower than
// its caption with the frame's icon and buttons beside it, whatever its text.
#include "services/messagebox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>

namespace {

TEST(MessageBox, NeverNarrowerThanItsCaption) {
    for (const QString& caption : {QStringLiteral("Halvane error"),
                                   QStringLiteral("A caption much longer than the one word of its text, as a "
                                                  "translation may have it")}) {
        SCOPED_TRACE(caption.toStdString());
        int width = 0, captionWidth = 0;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                width = box->width();
                captionWidth = box->fontMetrics().horizontalAdvance(caption);
                box->accept();
            }
        });
        ShowMessageBox(nullptr, caption, QStringLiteral("No."), BoxIcon::Error);
        EXPECT_GT(captionWidth, 0) << "no box was shown";
        // A window manager draws an icon and three buttons of about 22
        // pixels beside the caption (openbox, xfwm4, mutter).
        EXPECT_GE(width, captionWidth + 4 * 22);
    }
}

}  // namespace
