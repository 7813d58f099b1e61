// The key filter rules, without an edit box: each row gives the box's text,
// caret, selection and decimal separator, the typed key and the flag, and
// what comes out: the key to insert (0 rejects) and whether it sounds.
#include "window_utils/key_filters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using keyfilter::TEditState;
using keyfilter::TFilterResult;

namespace {

// One row layout serves all three rules, so their tables can be compared line by line. The rows
// are built by position, so a new field has to go at the end or every row must change.
struct FilterCase {
    const char* name;
    const char16_t* text;
    // With selLength 0, selStart is simply the caret.
    size_t selStart, selLength;
    char16_t separator;
    char16_t key;
    // Its effect differs by rule. The float rule silently refuses a key that makes the number
    // negative, the decimal rule refuses - with a sound but still takes +, and the integer rule
    // refuses both signs with a sound.
    bool flag;  // nonNegative or unsignedOnly
    // May differ from the typed key: e comes out as E in the float rule, and a point as a comma in
    // the decimal rule when the comma is the separator.
    char16_t expectedKey;
    bool expectedSound;
};

// GoogleTest needs names that are unique within a suite and free of blanks and punctuation.
// Different suites may share a name, as SecondSeparator does.
std::string CaseName(const ::testing::TestParamInfo<FilterCase>& info) {
    return info.param.name;
}

// Filled by position: selStart and selLength have the same type, so swapping them would compile
// without an error.
TEditState State(const FilterCase& c) {
    return {c.text, c.selStart, c.selLength, c.separator};
}

// The keys are compared as int so that a failure prints plain numbers, since 0 and 8 have no
// visible character.
void ExpectResult(const FilterCase& c, const TFilterResult& r) {
    EXPECT_EQ(int{r.Key}, int{c.expectedKey});
    EXPECT_EQ(r.Sound, c.expectedSound);
}

// A zero key tells the caller to insert nothing. Whether that is also heard is a separate answer,
// so both are checked.
constexpr char16_t Rejected = 0;
constexpr char16_t Bs = 8;  // Backspace

// ------------------------------------------------------------------ float
class FloatKey : public ::testing::TestWithParam<FilterCase> {};

// The rule judges the whole text as it would read with the key put in. For "15" with the caret at
// 1, e gives "1E5", which parses, so E comes out. With the caret at 2 the text would be "15E", and
// the key is refused with a sound.
TEST_P(FloatKey, InsertsAtTheCaretAndKeepsTheKeyOnlyWhenTheTextStillParses) {
    ExpectResult(GetParam(), keyfilter::FilterFloatKey(State(GetParam()), GetParam().key, GetParam().flag));
}

// The limits come from the double: 8 after "1E30" gives 1E308, which fits, while 9 gives 1E309,
// which is above the largest double of about 1.8E308. A - before "0" passes even with the flag
// set, because -0 compares equal to 0. A caret at 9 in the two-character "12" is taken as 2, so
// the 3 is tried as "123".
INSTANTIATE_TEST_SUITE_P(
    Rules, FloatKey,
    ::testing::Values(
        FilterCase{"DigitAtTheEnd", u"12", 2, 0, u'.', u'3', false, u'3', false},
        FilterCase{"DigitIntoAnEmptyBox", u"", 0, 0, u'.', u'7', false, u'7', false},
        FilterCase{"SmallEBecomesCapitalE", u"15", 1, 0, u'.', u'e', false, u'E', false},
        FilterCase{"CapitalEStays", u"15", 1, 0, u'.', u'E', false, u'E', false},
        FilterCase{"ExponentWithoutDigitsDoesNotParse", u"15", 2, 0, u'.', u'e', false, Rejected, true},
        FilterCase{"LocaleSeparator", u"12", 2, 0, u',', u',', false, u',', false},
        FilterCase{"PointIsNotTheLocaleSeparator", u"12", 2, 0, u',', u'.', false, Rejected, true},
        FilterCase{"SecondSeparator", u"1.5", 3, 0, u'.', u'.', false, Rejected, true},
        // The key goes in beside the selection, not in its place.
        FilterCase{"SelectionIsNotReplacedForTheTest", u"1.5", 1, 1, u'.', u'.', false, Rejected, true},
        FilterCase{"MinusAtTheStart", u"12", 0, 0, u'.', u'-', false, u'-', false},
        FilterCase{"MinusAloneDoesNotParse", u"", 0, 0, u'.', u'-', false, Rejected, true},
        FilterCase{"MinusInTheMiddle", u"12", 1, 0, u'.', u'-', false, Rejected, true},
        FilterCase{"NegativeRejectedSilentlyWhenNonNegative", u"12", 0, 0, u'.', u'-', true, Rejected, false},
        FilterCase{"MinusZeroIsNotBelowZero", u"0", 0, 0, u'.', u'-', true, u'-', false},
        FilterCase{"PlusAtTheStart", u"12", 0, 0, u'.', u'+', true, u'+', false},
        FilterCase{"Letter", u"12", 2, 0, u'.', u'x', false, Rejected, true},
        FilterCase{"Blank", u"12", 2, 0, u'.', u' ', false, Rejected, true},
        FilterCase{"BackspacePassesWhateverTheText", u"-", 1, 0, u'.', Bs, true, Bs, false},
        FilterCase{"LargestExponentADoubleHolds", u"1E30", 4, 0, u'.', u'8', false, u'8', false},
        FilterCase{"BeyondADouble", u"1E30", 4, 0, u'.', u'9', false, Rejected, true},
        FilterCase{"CaretPastTheEndIsTheEnd", u"12", 9, 4, u'.', u'3', false, u'3', false}),
    CaseName);

// ---------------------------------------------------------------- decimal
class DecimalKey : public ::testing::TestWithParam<FilterCase> {};

// Unlike the float rule, this one does not ask whether the result is a number. The answer depends
// on the key, the caret and what the text holds outside the selection.
TEST_P(DecimalKey, PassesDigitsOneSeparatorAndALeadingSign) {
    ExpectResult(GetParam(), keyfilter::FilterDecimalKey(State(GetParam()), GetParam().key, GetParam().flag));
}

// Selected characters are about to be replaced, so they do not count. In "1,5" with the comma
// selected a new separator passes, while with the caret at the end it is the second one and is
// refused. Signs work the same way: + over the selected - of "-12" passes, but + in front of it
// does not. A sign needs caret 0 and no other sign anywhere in the remaining text, hence the
// refusal for "1-2". A typed point stands for the separator of any locale, but a comma passes only
// where it is the separator.
INSTANTIATE_TEST_SUITE_P(
    Rules, DecimalKey,
    ::testing::Values(
        FilterCase{"DigitAnywhere", u"-12", 1, 0, u'.', u'5', true, u'5', false},
        FilterCase{"PointBecomesTheLocaleSeparator", u"12", 2, 0, u',', u'.', false, u',', false},
        FilterCase{"PointStaysWhenItIsTheSeparator", u"12", 2, 0, u'.', u'.', false, u'.', false},
        FilterCase{"LocaleSeparatorTyped", u"12", 1, 0, u',', u',', false, u',', false},
        FilterCase{"CommaIsNotTheSeparatorHere", u"12", 2, 0, u'.', u',', false, Rejected, true},
        FilterCase{"SecondSeparator", u"1,5", 3, 0, u',', u'.', false, Rejected, true},
        FilterCase{"SecondSeparatorOverTheFirst", u"1,5", 1, 1, u',', u'.', false, u',', false},
        FilterCase{"SeparatorWhenTheSelectionCoversAnother", u"1,5", 0, 3, u',', u',', false, u',', false},
        FilterCase{"PlusAtCaretZero", u"12", 0, 0, u'.', u'+', false, u'+', false},
        FilterCase{"PlusAtCaretOne", u"12", 1, 0, u'.', u'+', false, Rejected, true},
        FilterCase{"PlusBeforeAMinus", u"-12", 0, 0, u'.', u'+', false, Rejected, true},
        FilterCase{"PlusOverTheMinus", u"-12", 0, 1, u'.', u'+', false, u'+', false},
        FilterCase{"SignAfterTheStartCounts", u"1-2", 0, 0, u'.', u'-', false, Rejected, true},
        FilterCase{"MinusAtCaretZero", u"12", 0, 0, u'.', u'-', false, u'-', false},
        FilterCase{"LetterAtCaretZero", u"12", 0, 0, u'.', u'x', false, Rejected, true},
        FilterCase{"MinusWhenUnsignedOnly", u"12", 0, 0, u'.', u'-', true, Rejected, true},
        FilterCase{"PlusStillPassesWhenUnsignedOnly", u"12", 0, 0, u'.', u'+', true, u'+', false},
        FilterCase{"Backspace", u"1,5", 2, 0, u',', Bs, true, Bs, false},
        FilterCase{"Letter", u"12", 2, 0, u'.', u'a', false, Rejected, true},
        FilterCase{"ExponentLetter", u"12", 2, 0, u'.', u'e', false, Rejected, true},
        FilterCase{"Blank", u"12", 2, 0, u'.', u' ', false, Rejected, true}),
    CaseName);

// ---------------------------------------------------------------- integer
class IntegerKey : public ::testing::TestWithParam<FilterCase> {};

// Follows the decimal rule without a separator, so even the point that the locale uses is refused.
TEST_P(IntegerKey, PassesDigitsAndOneLeadingSign) {
    ExpectResult(GetParam(), keyfilter::FilterIntegerKey(State(GetParam()), GetParam().key, GetParam().flag));
}

// Either sign blocks the other: - before "+12" is refused just like - before "-12", unless the old
// sign is selected. The digit rows check the key alone, so 5 at caret 1 of "-12" passes with the
// flag set, although the number is negative already.
INSTANTIATE_TEST_SUITE_P(
    Rules, IntegerKey,
    ::testing::Values(FilterCase{"DigitAnywhere", u"-12", 1, 0, u'.', u'5', true, u'5', false},
                      FilterCase{"MinusAtCaretZero", u"12", 0, 0, u'.', u'-', false, u'-', false},
                      FilterCase{"LetterAtCaretZero", u"12", 0, 0, u'.', u'x', false, Rejected, true},
                      FilterCase{"SecondMinus", u"-12", 0, 0, u'.', u'-', false, Rejected, true},
                      FilterCase{"MinusOverTheSelectedMinus", u"-12", 0, 1, u'.', u'-', false, u'-', false},
                      FilterCase{"MinusAtCaretOne", u"12", 1, 0, u'.', u'-', false, Rejected, true},
                      FilterCase{"MinusBeforeAPlus", u"+12", 0, 0, u'.', u'-', false, Rejected, true},
                      FilterCase{"PlusAtCaretZero", u"12", 0, 0, u'.', u'+', false, u'+', false},
                      FilterCase{"MinusWhenUnsignedOnly", u"12", 0, 0, u'.', u'-', true, Rejected, true},
                      FilterCase{"PlusWhenUnsignedOnly", u"12", 0, 0, u'.', u'+', true, Rejected, true},
                      FilterCase{"Separator", u"12", 2, 0, u'.', u'.', false, Rejected, true},
                      FilterCase{"Letter", u"12", 2, 0, u'.', u'x', false, Rejected, true},
                      FilterCase{"Backspace", u"-12", 1, 0, u'.', Bs, true, Bs, false}),
    CaseName);

// --------------------------------------------------- keys every filter passes
TEST(KeyFilters, ClipboardKeysPassEveryFilterWhateverTheBox) {
    using TRule = TFilterResult (*)(const TEditState&, char16_t, bool);
    // The three rules share one signature, so a table of function pointers can run them through
    // the same checks. A new filter needs only a row here.
    const struct {
        const char* name;
        TRule rule;
    } filters[] = {{"float", keyfilter::FilterFloatKey},
                   {"decimal", keyfilter::FilterDecimalKey},
                   {"integer", keyfilter::FilterIntegerKey}};
    // Boxes where almost any other key is refused: a caret inside a signed
    // number, an exponent, a selection.
    const TEditState boxes[] = {{u"-1.5E3", 3, 0, u'.'}, {u"", 0, 0, u','}, {u"abc", 1, 2, u'.'}};
    // Tries every combination: 3 filters, 3 boxes, 2 flags and 3 keys make 54 calls.
    for (const auto& filter : filters)
        for (const TEditState& box : boxes)
            for (bool flag : {false, true})
                // Ctrl+C, Ctrl+V and Ctrl+X.
                for (char16_t key : {u'\x03', u'\x16', u'\x18'}) {
                    // All combinations run in one test body, so without this trace a failure would
                    // not say which filter, key and flag it came from.
                    SCOPED_TRACE(::testing::Message()
                                 << filter.name << " key " << int{key} << " flag " << flag);
                    const TFilterResult r = filter.rule(box, key, flag);
                    // These keys must come back unchanged and silent. A rule that treated them as
                    // ordinary characters would refuse them and cut off copy, paste and cut.
                    EXPECT_EQ(int{r.Key}, int{key});
                    EXPECT_FALSE(r.Sound);
                }
}

// ------------------------------------------------------------- the parse
struct ParseCase {
    const char* name;
    const char16_t* text;
    char16_t separator;
    bool parses;
    // Compared only when parses is true. The 0 in the failing rows is a filler.
    double value;
};

class ParseFloat : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseFloat, ReadsANumberInTheLocalesNotation) {
    const ParseCase& c = GetParam();
    // A value that no row expects, so any write by a failed parse shows up, even a write of 0.
    double value = -12345;
    // The result comes back in two parts: the return value tells whether the text is a number, and
    // the last argument receives it only on success.
    EXPECT_EQ(keyfilter::ParseFloat(c.text, c.separator, value), c.parses);
    if (c.parses)
        EXPECT_DOUBLE_EQ(value, c.value);
    else
        EXPECT_EQ(value, -12345) << "a failed parse leaves the value alone";
}

// Same job as CaseName. A second function is needed because the parameter info is typed by the
// row.
std::string ParseName(const ::testing::TestParamInfo<ParseCase>& info) {
    return info.param.name;
}

// The whole text must be a number, with no blanks around it and no hexadecimal, inf or nan, forms
// that the C library's strtod would take. Digits may be missing on one side of the separator but
// not on both: "5." and ".5" parse, "." does not. In a comma locale "-1,5E+2" is -1.5 times 100,
// so -150. Results out of range fail in both directions: 1E309 is too large, and 1E-400 is not
// rounded to 0. "0E999999" still parses, because a zero mantissa gives 0 whatever the exponent.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseFloat,
    ::testing::Values(
        ParseCase{"Integer", u"42", u'.', true, 42}, ParseCase{"Negative", u"-1.5", u'.', true, -1.5},
        ParseCase{"LeadingPlus", u"+2", u'.', true, 2}, ParseCase{"NoIntegerPart", u".5", u'.', true, 0.5},
        ParseCase{"NoFraction", u"5.", u'.', true, 5}, ParseCase{"Exponent", u"1E5", u'.', true, 1e5},
        ParseCase{"SmallExponentWithSign", u"2.5e-3", u'.', true, 2.5e-3},
        ParseCase{"CommaLocale", u"1,25", u',', true, 1.25},
        ParseCase{"CommaLocaleWithExponent", u"-1,5E+2", u',', true, -150},
        ParseCase{"PointInACommaLocale", u"1.25", u',', false, 0},
        ParseCase{"CommaInAPointLocale", u"1,25", u'.', false, 0}, ParseCase{"Empty", u"", u'.', false, 0},
        ParseCase{"SeparatorAlone", u".", u'.', false, 0}, ParseCase{"SignAlone", u"-", u'.', false, 0},
        ParseCase{"TwoSigns", u"+-1", u'.', false, 0},
        ParseCase{"ExponentWithoutDigits", u"1E", u'.', false, 0},
        ParseCase{"ExponentSignWithoutDigits", u"1E+", u'.', false, 0},
        ParseCase{"ExponentWithoutMantissa", u"E5", u'.', false, 0},
        ParseCase{"FractionalExponent", u"1E5.5", u'.', false, 0},
        ParseCase{"TwoSeparators", u"1.2.3", u'.', false, 0},
        ParseCase{"LeadingBlank", u" 1", u'.', false, 0}, ParseCase{"TrailingBlank", u"1 ", u'.', false, 0},
        ParseCase{"Hexadecimal", u"0x10", u'.', false, 0}, ParseCase{"Infinity", u"inf", u'.', false, 0},
        ParseCase{"NotANumber", u"nan", u'.', false, 0},
        ParseCase{"FullWidthDigit", u"\uFF11", u'.', false, 0},
        ParseCase{"LargestDouble", u"1.7976931348623157E308", u'.', true, 1.7976931348623157e308},
        ParseCase{"Overflow", u"1E309", u'.', false, 0}, ParseCase{"Underflow", u"1E-400", u'.', false, 0},
        ParseCase{"ZeroWithAHugeExponent", u"0E999999", u'.', true, 0}),
    ParseName);

}  // namespace
