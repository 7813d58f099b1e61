// The wide scanf the option values are read with.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/number_scan.h"

namespace {

// Runs ScanNumbers on a text and a format, then checks the returned result and, where values
// matter, the variables written through the pointers. The table feeds one parameterized test on
// signed numbers; the tests after it take the flags for leftovers and signs, unsigned wrapping,
// and a target that does not match its conversion. Compared targets start at a value that no row
// reads, -7 or 99, so a target left alone can be told from one that was written.
struct ScanCase {
    const char* name;
    std::u16string input;
    std::u16string format;
    // Counts the targets written. It is -1 when the input runs out before the first number, as
    // with blanks alone, but 0 when text is there and does not convert, as with x12.
    int read;
    // Tells a number too large for its target from one that is missing. The scan stops there and
    // keeps its count: 1:-2147483649 reads 1 and leaves the second target at -7.
    bool overflow;
    int32_t first, second;  // the %d targets, starting at -7
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScanCase; without it a failure would print the raw bytes of the case.
void PrintTo(const ScanCase& c, std::ostream* os) {
    *os << c.name;
}

class ScanTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanTest, ReadsLikeWideScanf) {
    const ScanCase& c = GetParam();
    int32_t first = -7, second = -7;
    // Both targets are passed even for a format with one conversion, which shows that a spare
    // target is left alone.
    const ScanResult result = ScanNumbers(c.input, c.format, {&first, &second});
    EXPECT_EQ(result.read, c.read);
    EXPECT_EQ(result.overflow, c.overflow);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
}

const ScanCase ScanCases[] = {
    {"Two", u"12:34", u"%d:%d", 2, false, 12, 34},
    {"LeadingBlanksBeforeEachNumber", u" \t12: \n34", u"%d:%d", 2, false, 12, 34},
    {"BlankBeforeLiteralStops", u"12 :34", u"%d:%d", 1, false, 12, -7},
    {"Signs", u"-12:+34", u"%d:%d", 2, false, -12, 34},
    {"TrailingTextIgnored", u"12:34xyz", u"%d:%d", 2, false, 12, 34},
    {"StopsAtLiteralMismatch", u"12/34", u"%d:%d", 1, false, 12, -7},
    {"StopsAtNonNumber", u"12:x", u"%d:%d", 1, false, 12, -7},
    {"InputEndsAfterFirst", u"12:", u"%d:%d", 1, false, 12, -7},
    {"InputEndsBeforeALiteral", u"12", u"%d:%d", 1, false, 12, -7},
    {"InputEndsInAFormatBlank", u"12 ", u"%d %d", 1, false, 12, -7},
    // A blank of the format takes any run of blanks, none too.
    {"FormatBlankBeforeALiteral", u"12 \t:34", u"%d :%d", 2, false, 12, 34},
    {"FormatBlankTakesNoBlankToo", u"12:34", u"%d :%d", 2, false, 12, 34},
    {"NothingRead", u"x12", u"%d", 0, false, -7, -7},
    {"SignWithoutDigits", u"-", u"%d", 0, false, -7, -7},
    {"EmptyIsEndOfInput", u"", u"%d", -1, false, -7, -7},
    {"BlankIsEndOfInput", u"   ", u"%d", -1, false, -7, -7},
    {"LargestSigned", u"2147483647:-2147483648", u"%d:%d", 2, false, 2147483647, -2147483647 - 1},
    {"PastLargestSigned", u"2147483648", u"%d", 0, true, -7, -7},
    {"PastSmallestSigned", u"1:-2147483649", u"%d:%d", 1, true, 1, -7},
    {"LongRunOfDigits", u"000000000000000000000000012", u"%d", 1, false, 12, -7},
    {"ManyDigitsOverflow", u"123456789012345678901234567890", u"%d", 0, true, -7, -7},
    {"NonAsciiDigitIsNoNumber", u"\u0661", u"%d", 0, false, -7, -7},
    // The blanks are the C library's: space and tab to carriage return.
    {"TabIsBlank", u"\t12", u"%d", 1, false, 12, -7},
    {"CarriageReturnIsBlank", u"\r12", u"%d", 1, false, 12, -7},
    {"BackspaceIsNoBlank", u"\b12", u"%d", 0, false, -7, -7},
    {"ShiftOutIsNoBlank",
     u"\x0e"
     u"12",
     u"%d", 0, false, -7, -7},
};

// The names become test names, so each must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Scan, ScanTest, ::testing::ValuesIn(ScanCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether the value was read as the format is written: nothing left over
// but blanks and the separators of empty fields at the end, and no sign.
TEST(ScanExact, TellsWhatTheScanLeftUnread) {
    struct {
        const char* name;
        std::u16string input;
        std::u16string format;
        // Neither flag depends on the number fitting: 99999999999:5 overflows at its first field
        // and is still whole.
        bool whole, sign;
    } cases[] = {
        {"AllRead", u"1:2:3", u"%d:%d:%d", true, false},
        {"BlanksAround", u" 1: 2: 3 \t", u"%d:%d:%d", true, false},
        {"InputEndsEarly", u"1:", u"%d:%d:%d", true, false},
        {"EmptyFieldsAtTheEnd", u"10::", u"%d:%d:%d", true, false},
        {"NumberAfterEmptyField", u"10::5", u"%d:%d:%d", false, false},
        {"TrailingText", u"5s", u"%d", false, false},
        {"DecimalPoint", u"0.5", u"%d", false, false},
        {"SecondNumber", u"5 6", u"%u", false, false},
        {"LiteralMismatch", u"1/2", u"%d:%d", false, false},
        {"BlankBeforeLiteral", u"1 :2", u"%d:%d", false, false},
        {"Sign", u"-5", u"%d", true, true},
        {"SignLater", u"5:+6", u"%d:%d", true, true},
        {"LoneSign", u"5:-", u"%d:%d", false, false},
        {"NothingAtAll", u"", u"%d", true, false},
        {"TooLongButWellFormed", u"99999999999:5", u"%d:%d", true, false},
        {"TooLongThenText", u"99999999999x", u"%d", false, false},
        {"TooLongWithASign", u"+99999999999", u"%d", true, true},
        {"SignBeforeATooLongNumber", u"-1:99999999999", u"%d:%d", true, true},
        {"BlanksOfEveryKindAround", u"\t1:\r2:\v3\f\n", u"%d:%d:%d", true, false},
        {"FormatBlankTakesTheInputsBlanks", u"1 \r\t 2", u"%d %d", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t a = 0, b = 0, d = 0;
        const ScanResult result = ScanNumbers(c.input, c.format, {&a, &b, &d});
        EXPECT_EQ(result.whole, c.whole);
        EXPECT_EQ(result.sign, c.sign);
    }
    uint32_t id = 0;
    EXPECT_TRUE(ScanNumbers(u" 42 ", u"%u", {&id}).Exact());
    EXPECT_FALSE(ScanNumbers(u"+42", u"%u", {&id}).Exact());
    // Empty input counts as whole in the table above, so Exact must also ask that a number was
    // read.
    EXPECT_FALSE(ScanNumbers(u"  ", u"%u", {&id}).Exact());
}

// A minus sign is applied modulo 2^32, so -4294967295 becomes 4294967296 - 4294967295 = 1. The
// size is checked on the digits: 4294967296 is refused and the target keeps 99.
TEST(ScanUnsigned, WrapsNegativeAndRefusesPast32Bits) {
    struct {
        std::u16string input;
        int read;
        bool overflow;
        uint32_t value;
    } cases[] = {
        {u"4294967295", 1, false, 4294967295u},
        {u"-1", 1, false, 4294967295u},
        {u"-4294967295", 1, false, 1u},
        {u"4294967296", 0, true, 99u},
        {u" +5s", 1, false, 5u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.input.begin(), c.input.end()));
        uint32_t value = 99;
        const ScanResult result = ScanNumbers(c.input, u"%u", {&value});
        EXPECT_EQ(result.read, c.read);
        EXPECT_EQ(result.overflow, c.overflow);
        EXPECT_EQ(value, c.value);
    }
}

TEST(ScanTargets, WrongTargetTypeStopsTheScan) {
    uint32_t value = 99;
    // The conversion wants an int32_t and gets a uint32_t, so the scan must stop without writing
    // through it.
    const ScanResult result = ScanNumbers(u"5", u"%d", {&value});
    EXPECT_EQ(result.read, 0);
    EXPECT_EQ(value, 99u);
}

}  // namespace
