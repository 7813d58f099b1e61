// The automation calls through COM late binding, against a server every
// Windows (and Wine) has: the scripting runtime's Dictionary, a plain
// in-process IDispatch object. No spreadsheet application is started.
#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include <string>

#include "platform/automation.h"

namespace {

namespace automation = platform::automation;
using automation::Variant;

// COM on the test's thread, as the application's main thread has it.
class ComThread : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override { ::CoUninitialize(); }
};

TEST_F(ComThread, GetsPutsAndCallsByNameOnARealServer) {
    Variant dictionary;
    ASSERT_NO_THROW(dictionary = automation::CreateOleObject(u"Scripting.Dictionary"));
    ASSERT_EQ(dictionary.Type(), automation::VarType::Dispatch);
    automation::Call(dictionary, u"Add", {Variant::String(u"tick"), Variant::Int32(8000)});
    automation::Call(dictionary, u"add", {Variant::String(u"tile"), Variant::String(u"tile.bmp")});
    EXPECT_EQ(automation::Get(dictionary, u"Count"), Variant::Int32(2));
    EXPECT_EQ(automation::Get(dictionary, u"Item", {Variant::String(u"tick")}), Variant::Int32(8000));
    EXPECT_EQ(automation::Get(dictionary, u"Item", {Variant::String(u"tile")}), Variant::String(u"tile.bmp"));
    // A put with its value last: the dictionary compares keys without case.
    automation::Call(dictionary, u"RemoveAll");
    automation::Put(dictionary, u"CompareMode", Variant::Int32(1));
    automation::Call(dictionary, u"Add", {Variant::String(u"Halvane"), Variant::Double(0.5)});
    EXPECT_EQ(automation::Get(dictionary, u"Item", {Variant::String(u"HALVANE")}), Variant::Double(0.5));
}

TEST_F(ComThread, FailuresAreExceptionsWithTheSystemsCodes) {
    const struct {
        const char* name;
        automation::HResult code;
        void (*call)();
    } cases[] = {
        {"an unregistered ProgID", automation::CoEClassString,
         [] { automation::CreateOleObject(u"Halvane.NoSuchServer"); }},
        {"a member the object lacks", automation::DispEUnknownName,
         [] { automation::Get(automation::CreateOleObject(u"Scripting.Dictionary"), u"NoSuchMember"); }},
        {"a call on no object", automation::DispETypeMismatch,
         [] { automation::Call(Variant::Int32(1), u"Add"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no exception";
        } catch (const automation::EOleException& e) {
            EXPECT_EQ(e.ErrorCode(), c.code);
            EXPECT_STRNE(e.what(), "");
        }
    }
}

TEST_F(ComThread, AnErrorOfTheServersOwnIsAnExceptionOfTheServer) {
    const Variant dictionary = automation::CreateOleObject(u"Scripting.Dictionary");
    automation::Call(dictionary, u"Add", {Variant::String(u"tick"), Variant::Int32(1)});
    try {
        automation::Call(dictionary, u"Add", {Variant::String(u"tick"), Variant::Int32(2)});
        ADD_FAILURE() << "a key added twice was accepted";
    } catch (const automation::EOleException& e) {
        // The server's own code (CTL_E_KEY_ALREADY_EXISTS, "This key is
        // already associated with an element of this collection"), not the
        // generic DISP_E_EXCEPTION it came wrapped in; the server's text
        // where it gives one, else the system's for that code.
        EXPECT_EQ(e.ErrorCode(), automation::HResultOf(0x800A01C9));
        EXPECT_STRNE(e.what(), "");
    }
}

}  // namespace
