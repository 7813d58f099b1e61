// The countdown's number label draws its digits from pixels it kept: the
// picture must be the one a plain label draws for the same text, in the
// form's fonts and colours, as the count runs through its digits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QWidget>

#include "dlg_main/number_label.h"

namespace {

struct Step {
    const char* name;
    const char* text;
    bool alarm = false;  // the last seconds, in red
    // Drawn from the kept digits; a change of colour alone paints as a
    // plain label until the next number.
    bool kept = true;
};

// Down through every digit at both places, from two digits to one, in red,
// and back to navy (more time added).
const Step Steps[] = {
    {"start", "59"},         {"next", "58"},          {"units", "51"},      {"tens", "49"},
    {"zeroes", "00"},        {"repeat", "33"},        {"one digit", "9"},   {"red", "9", true, false},
    {"red next", "8", true}, {"red zero", "0", true}, {"navy again", "10"}, {"navy digit", "7"},
};

class NumberLabel : public ::testing::Test {
protected:
    void SetUp() override {
        form.setStyleSheet(QStringLiteral(
            "QLabel { font: 56px \"DejaVu Sans\"; color: navy; } QLabel[alarm=\"true\"] { color: red; }"));
        for (QLabel* label : {static_cast<QLabel*>(&number), &plain}) {
            label->setParent(&form);
            label->setAutoFillBackground(true);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setText(QStringLiteral("00"));
            label->setGeometry(0, 0, 62, 68);
        }
        plain.move(0, 80);
        number.FitToText();
        form.resize(200, 160);
        form.show();
        QApplication::processEvents();
        (void)number.grab();  // the first paint
    }

    void SetAlarm(bool alarm) {
        for (QLabel* label : {static_cast<QLabel*>(&number), &plain}) {
            if (label->property("alarm").toBool() == alarm) continue;
            label->setProperty("alarm", alarm);
            label->style()->unpolish(label);
            label->style()->polish(label);
        }
    }

    QWidget form;
    TNumberLabel number;
    QLabel plain;
};

TEST_F(NumberLabel, DrawsItsDigitsAsAPlainLabelDraws) {
    for (const Step& step : Steps) {
        SCOPED_TRACE(step.name);
        SetAlarm(step.alarm);
        const QString text = QString::fromLatin1(step.text);
        const int width = number.SetNumber(text);
        plain.setText(text);
        plain.resize(width, plain.height());
        EXPECT_EQ(width, plain.sizeHint().width());
        EXPECT_EQ(number.DrawsKeptDigits(), step.kept) << step.text;
        const QImage kept = number.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage drawn = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(kept.size(), drawn.size());
        int differing = 0;
        for (int y = 0; y < kept.height(); ++y)
            for (int x = 0; x < kept.width(); ++x) differing += kept.pixel(x, y) != drawn.pixel(x, y);
        EXPECT_EQ(differing, 0) << "pixels that differ from a plain label's for " << step.text;
    }
}

// A label told to keep no digits draws every number as a plain label does,
// from the text engine.
TEST_F(NumberLabel, ALabelKeepingNoDigitsDrawsFromTheTextEngine) {
    number.SetNumber(QStringLiteral("59"));
    ASSERT_TRUE(number.DrawsKeptDigits());
    number.SetKeepsDigits(false);
    EXPECT_FALSE(number.DrawsKeptDigits()) << "the digits kept before are let go";
    for (const char* text : {"58", "41", "7"}) {
        SCOPED_TRACE(text);
        number.SetNumber(QString::fromLatin1(text));
        plain.setText(QString::fromLatin1(text));
        plain.resize(number.width(), plain.height());
        EXPECT_FALSE(number.DrawsKeptDigits());
        EXPECT_EQ(number.grab().toImage().convertToFormat(QImage::Format_RGB32),
                  plain.grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
}

}  // namespace
