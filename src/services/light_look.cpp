/*
 * Builds a fixed palette of light colours and installs it, with the Fusion style, on the
 * application object, which must already exist.
 */
#include "services/light_look.h"

#include <QApplication>
#include <QStyleFactory>

QPalette LightPalette() {
    const QColor window(0xef, 0xef, 0xef), base(Qt::white), text(Qt::black);
    // #666 on #efefef is 5.1:1; a disabled text stays readable.
    const QColor disabledText(0x66, 0x66, 0x66);
    // The arguments are, in order, window text, window, light, dark, mid, text and base.
    QPalette palette(text, window, Qt::white, QColor(0xa0, 0xa0, 0xa0), QColor(0xc0, 0xc0, 0xc0), text, base);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabledText);
    palette.setColor(QPalette::Link, QColor(0x00, 0x00, 0xee));
    // This has to follow the calls above: setColor without a group writes the disabled group too,
    // so an earlier grey ButtonText would turn black again.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}

void UseLightLook() {
    // The application takes ownership of the style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(LightPalette());
}
