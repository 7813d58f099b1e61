// TExcel8Driver against the recording server: the exact gets, puts and
// calls, their arguments and types, and the references it holds.
#include <gtest/gtest.h>

#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "excel/components.h"
#include "excel/excel.h"
#include "excel/recording_automation.h"

namespace {

using halvane_test::RecordingServer;
using platform::automation::EOleException;
using platform::automation::InvokeKind;
using platform::automation::Variant;
using platform::automation::VarType;
using Lines = std::vector<std::string>;

// The paths of the objects Create keeps, as the recording server names them.
const std::string Excel = "Excel";
const std::string Workbooks = Excel + ".Workbooks";
const std::string Workbook = Workbooks + ".Item(1)";
const std::string Sheets = Workbook + ".Sheets";
const std::string Sheet = Sheets + ".Item(1)";
const std::string Cells = Sheet + ".Cells";

const Lines CreateLines = {
    "create \"Excel.Application\"", Excel + " get Workbooks()",    Workbooks + " call Add()",
    Workbooks + " get Item(I4 1)",  Workbook + " call Activate()", Workbook + " get Sheets()",
    Sheets + " get Item(I4 1)",     Sheet + " call Activate()",    Sheet + " get Cells()",
};

// The six fields' objects, released in reverse order.
const Lines ReleaseLines = {"release " + Cells,    "release " + Sheet,     "release " + Sheets,
                            "release " + Workbook, "release " + Workbooks, "release " + Excel};

class ExcelDriverTest : public ::testing::Test {
protected:
    void CreateAndForget() {
        driver->Create();
        server.ClearLog();
    }

    RecordingServer server;  // outlives the driver
    std::unique_ptr<TExcel8Driver> driver = std::make_unique<TExcel8Driver>(nullptr);
};

TEST_F(ExcelDriverTest, CreateMakesTheNineStepsInOrderWithTheSystemLocale) {
    driver->Create();
    EXPECT_EQ(server.Log(), CreateLines);
    for (const auto& invocation : server.Invocations()) {
        SCOPED_TRACE(invocation.object);
        EXPECT_EQ(invocation.lookupLocale, 0x800u);
        EXPECT_EQ(invocation.invokeLocale, 0x800u);
        // A get asks for its result; a put and a call do not.
        EXPECT_EQ(invocation.resultWanted, invocation.kind == InvokeKind::PropertyGet);
    }
}

// A failure at step n of Create reaches the caller with the server's text;
// the fields filled before it keep their objects (the destructor releases
// them), the later ones stay empty.
TEST_F(ExcelDriverTest, FailureAtEachStepOfCreateLeavesTheLaterFieldsEmpty) {
    const struct {
        const char* name;
        size_t step;    // 1: the creation, 2 to 9: the invocations
        size_t filled;  // fields holding an object afterwards
    } cases[] = {
        {"CreateObject", 1, 0},    {"GetWorkbooks", 2, 1},     {"CallAdd", 3, 2},
        {"GetWorkbookItem", 4, 2}, {"ActivateWorkbook", 5, 3}, {"GetSheets", 6, 3},
        {"GetSheetItem", 7, 4},    {"ActivateSheet", 8, 5},    {"GetCells", 9, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingServer server;
        auto driver = std::make_unique<TExcel8Driver>(nullptr);
        if (c.step == 1) {
            server.FailCreation("Invalid class string");
        } else {
            server.FailInvocation(c.step - 1, "step refused");
        }
        try {
            driver->Create();
            ADD_FAILURE() << "Create succeeded";
        } catch (const EOleException& e) {
            EXPECT_STREQ(e.what(), c.step == 1 ? "Invalid class string" : "step refused");
        }
        Lines expected(CreateLines.begin(), CreateLines.begin() + static_cast<long>(c.step));
        // Objects the failing get might have made are never handed out.
        EXPECT_EQ(server.Log(), expected);
        server.ClearLog();
        driver.reset();
        EXPECT_EQ(server.Log(), Lines(ReleaseLines.end() - static_cast<long>(c.filled), ReleaseLines.end()));
    }
}

// Before Create every field is empty: each operation fails with the
// automation layer's error naming its member, and nothing is called.
TEST_F(ExcelDriverTest, EveryOperationBeforeCreateFailsWithoutACall) {
    const struct {
        const char* name;
        void (*operation)(TExcel8Driver&);
        const char* text;
    } cases[] = {
        {"View", [](TExcel8Driver& d) { d.View(); }, "cannot put \"Visible\""},
        {"SetCellValue", [](TExcel8Driver& d) { d.SetCellValue(1, 1, Variant::Int32(1)); },
         "cannot get \"Cells\""},
        {"SetCellText", [](TExcel8Driver& d) { d.SetCellText(1, 1, 1, "x"); }, "cannot get \"Cells\""},
        {"SetSheetName", [](TExcel8Driver& d) { d.SetSheetName("x"); }, "cannot call \"Select\""},
        {"Destroy", [](TExcel8Driver& d) { d.Destroy(); }, "cannot call \"Quit\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.operation(*driver);
            ADD_FAILURE() << "no error";
        } catch (const EOleException& e) {
            EXPECT_EQ(e.ErrorCode(), platform::automation::DispETypeMismatch);
            EXPECT_EQ(std::string(e.what()).rfind(c.text, 0), 0u) << e.what();
        }
    }
    EXPECT_TRUE(server.Log().empty());
}

TEST_F(ExcelDriverTest, ViewPutsVisibleTrueOnTheApplication) {
    CreateAndForget();
    driver->View();
    EXPECT_EQ(server.Log(), Lines{Excel + " put Visible = BOOL -1"});
}

// The caller's variant reaches the server as it is: a number stays a
// number, a date a date, an empty variant empty.
TEST_F(ExcelDriverTest, SetCellValuePassesTheCallersVariantUnchanged) {
    CreateAndForget();
    const struct {
        const char* name;
        Variant value;
    } cases[] = {
        {"Int32", Variant::Int32(42)},  {"Double", Variant::Double(2.5)},   {"Date", Variant::Date(45000.75)},
        {"Bool", Variant::Bool(false)}, {"String", Variant::String(u"12")}, {"Empty", Variant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearLog();
        driver->SetCellValue(3, 7, c.value);
        const std::string cell = Cells + ".Cells(3,7)";
        EXPECT_EQ(server.Log(),
                  (Lines{Cells + " get Cells(I4 3, I4 7)",
                         cell + " put Value = " + halvane_test::Describe(c.value), "release " + cell}));
        ASSERT_EQ(server.Invocations().size(), 2u);
        EXPECT_EQ(server.Invocations()[1].args, std::vector<Variant>{c.value});
    }
}

TEST_F(ExcelDriverTest, SetCellTextWithStyleZeroNeverAsksForTheFont) {
    CreateAndForget();
    driver->SetCellText(2, 1, 0, "plain");
    const std::string cell = Cells + ".Cells(2,1)";
    EXPECT_EQ(server.Log(), (Lines{Cells + " get Cells(I4 2, I4 1)", cell + " put Value = BSTR \"plain\"",
                                   "release " + cell}));
}

// Any non-zero style writes all six properties, in this order, each true
// exactly when its bit is set.
TEST_F(ExcelDriverTest, SetCellTextWritesTheSixFontPropertiesFromTheStyleBits) {
    CreateAndForget();
    const struct {
        const char* name;
        int32_t style;
        int bold, italic, underline, superscript, subscript, strikethrough;
    } cases[] = {
        {"BoldItalic", 0x03, -1, -1, 0, 0, 0, 0}, {"Strikethrough", 0x04, 0, 0, 0, 0, 0, -1},
        {"Subscript", 0x08, 0, 0, 0, 0, -1, 0},   {"Superscript", 0x10, 0, 0, 0, -1, 0, 0},
        {"Underline", 0x20, 0, 0, -1, 0, 0, 0},   {"All", 0x3F, -1, -1, -1, -1, -1, -1},
        {"OtherBitOnly", 0x40, 0, 0, 0, 0, 0, 0}, {"Negative", -1, -1, -1, -1, -1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearLog();
        driver->SetCellText(1, 2, c.style, "text");
        const std::string cell = Cells + ".Cells(1,2)";
        const std::string font = cell + ".Font";
        const auto put = [&](const char* name, int value) {
            return font + " put " + name + " = BOOL " + std::to_string(value);
        };
        EXPECT_EQ(server.Log(), (Lines{Cells + " get Cells(I4 1, I4 2)", cell + " put Value = BSTR \"text\"",
                                       cell + " get Font()", put("Bold", c.bold), put("Italic", c.italic),
                                       put("Underline", c.underline), put("Superscript", c.superscript),
                                       put("Subscript", c.subscript), put("Strikethrough", c.strikethrough),
                                       "release " + font, "release " + cell}));
    }
}

// Texts are automation strings from the 8-bit text (UTF-8 here); an empty
// text is an empty string, never an empty variant.
TEST_F(ExcelDriverTest, SetCellTextConvertsTheTextAndKeepsAnEmptyOneAString) {
    CreateAndForget();
    const struct {
        const char* name;
        std::string text;
        std::u16string expected;
    } cases[] = {
        {"Empty", "", u""},
        {"Accented",
         "Gr\xc3\xbc\xc3\x9f"
         "e",
         u"Gr\u00fc\u00dfe"},
        {"FormulaLooking", "=1+1", u"=1+1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearLog();
        driver->SetCellText(1, 1, 0, c.text);
        ASSERT_EQ(server.Invocations().size(), 2u);
        EXPECT_EQ(server.Invocations()[1].args, std::vector<Variant>{Variant::String(c.expected)});
        EXPECT_EQ(server.Invocations()[1].args[0].Type(), VarType::BStr);
    }
}

// Names are cut to their first 24 8-bit characters, never inside a
// multi-byte character; Select comes before the put of Name.
TEST_F(ExcelDriverTest, SetSheetNameSelectsThenPutsAtMost24Characters) {
    CreateAndForget();
    const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
    const struct {
        const char* name;
        std::string sheetName;
        std::string put;
    } cases[] = {
        {"Thirty", thirty, "abcdefghijklmnopqrstuvwx"},
        {"TwentyFour", thirty.substr(0, 24), "abcdefghijklmnopqrstuvwx"},
        {"TwentyFive", thirty.substr(0, 25), "abcdefghijklmnopqrstuvwx"},
        {"Short", "Data", "Data"},
        {"Empty", "", ""},
        // byte 24 is the second byte of the e with acute accent: all of it goes
        {"CutInsideACharacter", std::string(23, 'a') + "\xc3\xa9xyz", std::string(23, 'a')},
        {"CharacterEndsAt24", std::string(22, 'a') + "\xc3\xa9xyz", std::string(22, 'a') + "\xc3\xa9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearLog();
        driver->SetSheetName(c.sheetName);
        EXPECT_EQ(server.Log(),
                  (Lines{Sheet + " call Select()", Sheet + " put Name = BSTR \"" + c.put + "\""}));
    }
}

// A member the server does not have, or a value it refuses, arrives as the
// automation layer's error with the server's text; the call ends there.
TEST_F(ExcelDriverTest, ServerErrorsReachTheCallerAndEndTheOperation) {
    CreateAndForget();
    server.WithoutMember(u"Font");
    try {
        driver->SetCellText(1, 1, 0x01, "x");
        ADD_FAILURE() << "no error";
    } catch (const EOleException& e) {
        EXPECT_EQ(e.ErrorCode(), platform::automation::DispEUnknownName);
    }
    server.ClearLog();
    server.FailInvocation(2, "You typed an invalid name for a sheet.");
    try {
        driver->SetSheetName("a/b");
        ADD_FAILURE() << "no error";
    } catch (const EOleException& e) {
        EXPECT_EQ(e.ErrorCode(), platform::automation::DispEException);
        EXPECT_STREQ(e.what(), "You typed an invalid name for a sheet.");
        EXPECT_EQ(e.Source(), RecordingServer::Source);
    }
    EXPECT_EQ(server.Log(), (Lines{Sheet + " call Select()", Sheet + " put Name = BSTR \"a/b\""}));
}

TEST_F(ExcelDriverTest, DestroyThenTheDestructorQuitsOnceAndReleasesInReverseOrder) {
    CreateAndForget();
    driver->Destroy();
    EXPECT_EQ(server.Log(), Lines{Excel + " call Quit()"});  // the fields keep their objects
    server.ClearLog();
    driver.reset();
    EXPECT_EQ(server.Log(), ReleaseLines);
}

// Without Destroy the application is not told to quit: the destructor (also
// when the owner destroys the component) only releases the references.
TEST_F(ExcelDriverTest, TheDestructorAloneQuitsNothing) {
    CreateAndForget();
    driver.reset();
    EXPECT_EQ(server.Log(), ReleaseLines);

    server.ClearLog();
    auto owner = std::make_unique<QObject>();
    auto* owned = new TExcel8Driver(owner.get());
    owned->Create();
    server.ClearLog();
    owner.reset();
    EXPECT_EQ(server.Log(), ReleaseLines);
}

TEST(ExcelDriverRegister, WithoutARegistrationHookItIsTheComponentRegistrationError) {
    ASSERT_EQ(components::RegisterComponentsProc, nullptr);
    EXPECT_THROW(Excel8driver::Register(), components::EComponentError);
}

TEST(ExcelDriverRegister, HandsThePageAndTheOneClassToTheHook) {
    static QString page;
    static QList<components::ComponentClass> classes;
    components::RegisterComponentsProc = [](const QString& p, const QList<components::ComponentClass>& c) {
        page = p;
        classes = c;
    };
    Excel8driver::Register();
    components::RegisterComponentsProc = nullptr;
    EXPECT_EQ(page, QStringLiteral("MyPackage"));
    ASSERT_EQ(classes.size(), 1);
    EXPECT_EQ(classes[0], &TExcel8Driver::staticMetaObject);
    EXPECT_STREQ(classes[0]->className(), "TExcel8Driver");
}

}  // namespace
