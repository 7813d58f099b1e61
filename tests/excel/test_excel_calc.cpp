// TExcel8Driver on a real LibreOffice Calc, headless: the driver writes, the
// document is read back through UNO, and Destroy leaves no office behind.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontStrikeout.hpp>
#include <com/sun/star/awt/FontUnderline.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/awt/XWindow2.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/util/NumberFormat.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "excel/excel.h"
#include "platform/automation.h"
#include "platform/linux/calc/calc_module.h"
#include "support/scopes.h"

namespace {

namespace uno = com::sun::star::uno;
namespace awt = com::sun::star::awt;
namespace beans = com::sun::star::beans;
namespace container = com::sun::star::container;
namespace frame = com::sun::star::frame;
namespace sheet = com::sun::star::sheet;
namespace table = com::sun::star::table;
namespace util = com::sun::star::util;
namespace automation = platform::automation;
using automation::EOleException;
using automation::Variant;
using rtl::OUString;
using uno::UNO_QUERY_THROW;

// The office processes among this test's descendants that are still running.
// The test is a subreaper, so an office process whose parent ended is counted.
struct OfficeProcess {
    pid_t pid;
    std::string name;
    // Lets EXPECT_EQ compare whole lists of processes, as the check after Destroy does.
    bool operator==(const OfficeProcess&) const = default;
};
// GoogleTest finds this by its name and argument type, so a failed comparison prints a name and a
// process id instead of raw bytes.
void PrintTo(const OfficeProcess& office, std::ostream* out) {
    *out << office.name << " " << office.pid;
}
// Takes one pass over /proc, noting the parent of each process it can read and the office
// processes among them, then keeps the offices whose chain of parents leads to this test. An
// office the user has open elsewhere is therefore neither counted nor killed by TearDown.
std::vector<OfficeProcess> OfficeProcesses() {
    std::vector<std::pair<pid_t, pid_t>> parents;  // pid, parent
    std::vector<OfficeProcess> offices;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // A process can end between the listing of /proc and this read, so a stat file that cannot
        // be read is skipped and is no failure.
        if (!std::getline(stat, line)) continue;
        // The command name stands in parentheses and may itself hold spaces or parentheses, so the
        // last ')' marks its end. From "1234 (soffice.bin) S 1200" come the name soffice.bin, the
        // state S and the parent 1200.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        const std::string comm = line.substr(line.find('(') + 1, close - line.find('(') - 1);
        char state = 0;
        int parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) != 2) continue;
        const pid_t pid = std::stoi(name);
        // Recorded before the office filter, because the chain from an office up to this test may
        // pass through processes that are not offices.
        parents.push_back({pid, parent});
        // A zombie has already ended and just waits to be reaped, so it does not count as running.
        // The name is matched by its beginning, which takes in soffice.bin as well as soffice.
        if (state != 'Z' && (comm.rfind("soffice", 0) == 0 || comm == "oosplash"))
            offices.push_back({pid, comm});
    }
    // Climbs from parent to parent until it meets this test. A parent missing from the list gives
    // 0, which ends the climb. The list is not taken in one instant and ids can be reused, so the
    // limit of 64 steps keeps a circular chain from looping for ever.
    const auto descends = [&](pid_t pid) {
        for (int depth = 0; depth < 64 && pid > 1; ++depth) {
            if (pid == getpid()) return true;
            pid_t next = 0;
            for (const auto& [child, parent] : parents)
                if (child == pid) next = parent;
            pid = next;
        }
        return false;
    };
    std::vector<OfficeProcess> found;
    for (const auto& office : offices)
        if (descends(office.pid)) found.push_back(office);
    return found;
}

// The application object the driver's Create receives, kept by the test as
// a second reference so the document can be read back.
Variant Application;
// Installed as the object factory by SetUp. It still creates the real object through the system,
// so the driver works on a genuine office while the test keeps its own reference.
Variant KeepApplication(const std::u16string& progId) {
    Application = automation::SystemCreateObject(progId);
    return Application;
}

// The UNO object behind an object of the Calc module.
uno::Reference<uno::XInterface> UnoObject(const Variant& object) {
    // RTLD_NOLOAD yields a handle only if the module is already in the process. Loading it here
    // would hide that the driver never did, so a module not yet loaded gives an empty reference,
    // which the callers' UNO_QUERY_THROW turns into an exception.
    void* module = dlopen(std::getenv("HALVANE_CALC_MODULE"), RTLD_NOW | RTLD_NOLOAD);
    if (module == nullptr) return {};
    const auto unoObject = reinterpret_cast<HalvaneCalcUnoObjectFn>(dlsym(module, "HalvaneCalcUnoObject"));
    auto* raw = static_cast<uno::XInterface*>(unoObject(object.AsObject()));
    // SAL_NO_ACQUIRE makes the reference take over the count that comes with the raw pointer.
    // Acquiring again would leave one count too many and keep the object alive.
    return uno::Reference<uno::XInterface>(raw, SAL_NO_ACQUIRE);
}

// A cell stores just a key into its document's table of formats, so the kind of format has to be
// looked up through the document the cell belongs to.
sal_Int16 FormatType(const uno::Reference<sheet::XSpreadsheetDocument>& document,
                     const uno::Reference<table::XCell>& cell) {
    sal_Int32 key = 0;
    uno::Reference<beans::XPropertySet>(cell, UNO_QUERY_THROW)->getPropertyValue("NumberFormat") >>= key;
    sal_Int16 type = 0;
    uno::Reference<util::XNumberFormatsSupplier>(document, UNO_QUERY_THROW)
        ->getNumberFormats()
        ->getByKey(key)
        ->getPropertyValue("Type") >>= type;
    return type;
}

// If the property's value does not convert to T, the extraction leaves value as initialised, so a
// wrong T shows up as a zero value and not as an exception. An unknown property name does throw.
template <typename T>
T Property(const uno::Reference<uno::XInterface>& object, const char* name) {
    T value{};
    uno::Reference<beans::XPropertySet>(object, UNO_QUERY_THROW)
        ->getPropertyValue(OUString::createFromAscii(name)) >>= value;
    return value;
}

// The escapement of a cell's whole text: > 0 raised, < 0 lowered.
sal_Int16 Escapement(const uno::Reference<table::XCell>& cell) {
    // The cursor first collapses to the start, then moves to the end with true, which extends the
    // selection. The property is thus read for the whole text and not for a single position.
    const uno::Reference<com::sun::star::text::XText> text(cell, UNO_QUERY_THROW);
    const auto cursor = text->createTextCursor();
    cursor->gotoStart(false);
    cursor->gotoEnd(true);
    return Property<sal_Int16>(cursor, "CharEscapement");
}

std::string Text(const uno::Reference<table::XCell>& cell) {
    const OUString text = uno::Reference<com::sun::star::text::XText>(cell, UNO_QUERY_THROW)->getString();
    return rtl::OUStringToOString(text, RTL_TEXTENCODING_UTF8).getStr();
}

// Checks both the code and a fragment of the message. Exceptions of other types are not caught
// here and end the calling test.
void ExpectError(const std::function<void()>& call, automation::HResult code, const std::string& part) {
    try {
        call();
        ADD_FAILURE() << "no error";
    } catch (const EOleException& e) {
        EXPECT_EQ(e.ErrorCode(), code) << e.what();
        EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
    }
}

// Gives each test an empty temporary folder, a driver that has not started its office yet, and a
// factory that keeps the application object. TearDown ends whatever office is left, so that one
// failed test does not disturb the next.
class ExcelDriverOnCalc : public ::testing::Test {
protected:
    void SetUp() override {
        // Orphaned descendants are now handed to this process instead of init. OfficeProcesses can
        // then still trace an office whose launcher has ended, and TearDown can reap it.
        ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        ASSERT_NE(mkdtemp(folder), nullptr);
        // Must be set before an office starts, since the office inherits the environment. Its
        // files then land in the test's own folder, which can be checked for leftovers.
        tmp = std::make_unique<halvane_test::EnvScope>("TMPDIR", folder);
        ASSERT_TRUE(OfficeProcesses().empty()) << "an office of this test runs already";
        previous = automation::SetObjectFactory(&KeepApplication);
    }
    void TearDown() override {
        // The driver's objects and the test's own reference are given up before any process is
        // killed, so releasing them can still reach a running office.
        driver.reset();
        Application = Variant();
        automation::SetObjectFactory(previous);
        // A failed test may leave its office running: end it here, and reap
        // it (this test is a subreaper, so all of it comes back to it).
        for (const OfficeProcess& office : OfficeProcesses()) kill(office.pid, SIGKILL);
        // Blocks until no child is left, when waitpid returns -1. The kill has to come first: with
        // an office still running this loop would not end.
        while (waitpid(-1, nullptr, 0) > 0) {
        }
        tmp.reset();
        // Removed after the processes are gone, as a running office could still write into the
        // folder.
        std::filesystem::remove_all(folder);
    }

    // mkdtemp overwrites the X characters in place, so this has to be a writable array.
    char folder[64] = "/tmp/halvane-calc-test-XXXXXX";
    std::unique_ptr<halvane_test::EnvScope> tmp;
    automation::ObjectFactory previous = nullptr;
    std::unique_ptr<TExcel8Driver> driver = std::make_unique<TExcel8Driver>(nullptr);
};

// The body is a function try block, so a UNO exception from any step reaches the handler at the
// end, which reports its message.
TEST_F(ExcelDriverOnCalc, WritesValuesFormatsAndTheSheetNameThenQuitsLeavingNothing) try {
    driver->Create();
    EXPECT_FALSE(OfficeProcesses().empty());
    driver->SetCellValue(1, 1, Variant::Int32(42));
    driver->SetCellValue(2, 1, Variant::Double(2.5));
    driver->SetCellValue(3, 1, Variant::Date(45292.5));  // 1 January 2024, noon
    driver->SetCellValue(4, 1, Variant::Date(45292));
    driver->SetCellValue(5, 1, Variant::Bool(true));
    driver->SetCellText(1, 2, 0x01, "Bold text");
    driver->SetCellText(2, 2, 0x04, "Struck");
    // The literal is split because a hex escape takes in all hex digits that follow: written
    // together, the final e would become part of \x9f.
    driver->SetCellText(3, 2, 0x22,
                        "Gr\xc3\xbc\xc3\x9f"
                        "e");  // italic, underlined
    driver->SetCellText(4, 2, 0x10, "raised");
    driver->SetCellText(5, 2, 0x18, "lowered");  // superscript, then subscript wins
    driver->SetCellText(6, 2, 0, "=1+1");
    driver->SetSheetName("Quarterly figures of 2024 (all)");  // 31 characters

    // The document is reached through the kept application object, not through the driver. Item
    // counts from 1 here, while getByIndex below counts from 0.
    const Variant workbook =
        automation::Get(automation::Get(Application, u"Workbooks"), u"Item", {Variant::Int32(1)});
    const uno::Reference<sheet::XSpreadsheetDocument> document(UnoObject(workbook), UNO_QUERY_THROW);
    const uno::Reference<container::XIndexAccess> sheets(document->getSheets(), UNO_QUERY_THROW);
    const uno::Reference<sheet::XSpreadsheet> first(sheets->getByIndex(0), UNO_QUERY_THROW);
    // Takes row and column from 1, as the driver does, and turns them into UNO's column first,
    // counted from 0: cell(6, 2) is getCellByPosition(1, 5).
    const auto cell = [&](int row, int column) { return first->getCellByPosition(column - 1, row - 1); };
    // The driver cuts the 31 characters to the first 24, which ends the name in the middle of
    // 2024.
    EXPECT_EQ(uno::Reference<container::XNamed>(first, UNO_QUERY_THROW)->getName(),
              "Quarterly figures of 202");
    const uno::Reference<frame::XModel> model(document, UNO_QUERY_THROW);
    // The active sheet is looked up separately to show that the renamed first sheet is also the
    // one on view.
    const uno::Reference<sheet::XSpreadsheetView> view(model->getCurrentController(), UNO_QUERY_THROW);
    EXPECT_EQ(uno::Reference<container::XNamed>(view->getActiveSheet(), UNO_QUERY_THROW)->getName(),
              "Quarterly figures of 202");

    {
        SCOPED_TRACE("values and their formats");
        const struct {
            int row;
            double value;
            sal_Int16 format;  // the bits the cell's number format has, of DATE, TIME and LOGICAL
        } values[] = {{1, 42, 0},
                      {2, 2.5, 0},
                      {3, 45292.5, util::NumberFormat::DATETIME},
                      {4, 45292, util::NumberFormat::DATE},
                      {5, 1, util::NumberFormat::LOGICAL}};
        for (const auto& v : values) {
            SCOPED_TRACE(v.row);
            EXPECT_EQ(cell(v.row, 1)->getType(), table::CellContentType_VALUE);
            EXPECT_EQ(cell(v.row, 1)->getValue(), v.value);
            // DATETIME is DATE and TIME together, so the masked comparison tells a date with a
            // time from a plain date: 45292.5 must have both bits, 45292 just DATE. Other bits of
            // the format are ignored.
            const sal_Int16 kinds =
                util::NumberFormat::DATE | util::NumberFormat::TIME | util::NumberFormat::LOGICAL;
            EXPECT_EQ(FormatType(document, cell(v.row, 1)) & kinds, v.format);
        }
    }
    {
        SCOPED_TRACE("texts and their fonts");
        const struct {
            int row;
            const char* text;
            bool bold, italic, underline, struck;
            int position;  // 1 raised, -1 lowered
        } texts[] = {{1, "Bold text", true, false, false, false, 0},
                     {2, "Struck", false, false, false, true, 0},
                     {3,
                      "Gr\xc3\xbc\xc3\x9f"
                      "e",
                      false, true, true, false, 0},
                     {4, "raised", false, false, false, false, 1},
                     {5, "lowered", false, false, false, false, -1}};
        for (const auto& t : texts) {
            SCOPED_TRACE(t.text);
            const auto c = cell(t.row, 2);
            EXPECT_EQ(c->getType(), table::CellContentType_TEXT);
            EXPECT_EQ(Text(c), t.text);
            EXPECT_EQ(Property<float>(c, "CharWeight"),
                      t.bold ? awt::FontWeight::BOLD : awt::FontWeight::NORMAL);
            EXPECT_EQ(Property<awt::FontSlant>(c, "CharPosture"),
                      t.italic ? awt::FontSlant_ITALIC : awt::FontSlant_NONE);
            EXPECT_EQ(Property<sal_Int16>(c, "CharUnderline"),
                      t.underline ? awt::FontUnderline::SINGLE : awt::FontUnderline::NONE);
            EXPECT_EQ(Property<sal_Int16>(c, "CharStrikeout"),
                      t.struck ? awt::FontStrikeout::SINGLE : awt::FontStrikeout::NONE);
            // Only the direction matters, so the amount is reduced to its sign: 33 gives 1 - 0 =
            // 1, -33 gives 0 - 1 = -1, and 0 stays 0.
            const sal_Int16 escapement = Escapement(c);
            EXPECT_EQ((escapement > 0) - (escapement < 0), t.position);
        }
        // A text is written as text, never as a formula.
        EXPECT_EQ(cell(6, 2)->getType(), table::CellContentType_TEXT);
        EXPECT_EQ(Text(cell(6, 2)), "=1+1");
    }
    {
        SCOPED_TRACE("View has no window to show in a headless office");
        const uno::Reference<awt::XWindow2> window(
            model->getCurrentController()->getFrame()->getContainerWindow(), UNO_QUERY_THROW);
        ExpectError([&] { driver->View(); }, automation::DispEException, "has no window to show");
        EXPECT_FALSE(window->isVisible());
    }
    {
        SCOPED_TRACE("what Calc refuses, or does not have");
        // The name is read again after the error, because a refused rename must leave the earlier
        // name in place.
        ExpectError([&] { driver->SetSheetName("bad/name"); }, automation::DispEException,
                    "refused the sheet name \"bad/name\"");
        EXPECT_EQ(uno::Reference<container::XNamed>(first, UNO_QUERY_THROW)->getName(),
                  "Quarterly figures of 202");
        ExpectError([&] { automation::Get(Application, u"Charts"); }, automation::DispEUnknownName, "Charts");
        ExpectError([&] { driver->SetCellValue(0, 1, Variant::Int32(1)); }, automation::DispEException,
                    "row 0, column 1 is outside the sheet");
    }

    // The test still holds Application and its UNO references here, so the office has to quit in
    // spite of them. The checks follow at once with no waiting, so Destroy must not return before
    // the processes and the profile are gone.
    driver->Destroy();
    EXPECT_EQ(OfficeProcesses(), std::vector<OfficeProcess>{});
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "the office's profile is left in " << folder;
    // The fields keep their objects, whose application has quit.
    ExpectError([&] { driver->SetCellValue(1, 1, Variant::Int32(1)); }, automation::RpcEDisconnected,
                "LibreOffice Calc has quit");
} catch (const uno::Exception& e) {
    ADD_FAILURE() << "UNO: " << rtl::OUStringToOString(e.Message, RTL_TEXTENCODING_UTF8).getStr();
}

// The owner of an office in a child copy of this program: it starts one,
// says where its folder is, and waits to be killed. It runs only when the
// test below asks for it.
TEST_F(ExcelDriverOnCalc, OwnerForTheTestBelow) {
    // This test is also part of a normal run, where it would wait for ever in pause; without the
    // variable it is skipped.
    if (std::getenv("HALVANE_TEST_OFFICE_OWNER") == nullptr) GTEST_SKIP() << "run by OfficeEndsWithItsOwner";
    driver->Create();
    // Descriptor 3 is the test's pipe; the test framework writes to 1.
    [[maybe_unused]] const ssize_t n = write(3, "ready\n", 6);
    pause();
}

// Killing the program that started an office, without Destroy, ends the
// office and removes its folder: nothing runs on for good.
TEST_F(ExcelDriverOnCalc, OfficeEndsWithItsOwner) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t owner = fork();
    // The child starts the program afresh with a filter for the owner test alone. The pipe's write
    // end moves to descriptor 3, which stays open across execl.
    if (owner == 0) {
        dup2(out[1], 3);
        setenv("HALVANE_TEST_OFFICE_OWNER", "1", 1);
        execl("/proc/self/exe", "test_excel_calc", "--gtest_filter=ExcelDriverOnCalc.OwnerForTheTestBelow",
              static_cast<char*>(nullptr));
        // Reached just when execl fails. _exit leaves without running the exit handlers copied
        // from the parent, and the closed pipe then tells the parent that no owner came up.
        _exit(127);
    }
    // Without this the parent would itself keep the write end open, and the read below would block
    // for ever if the owner ended early.
    close(out[1]);
    ASSERT_GT(owner, 0);
    char ready[16] = {};
    // One byte is held back so that the zeroed buffer stays terminated.
    const ssize_t got = read(out[0], ready, sizeof ready - 1);
    close(out[0]);
    if (got <= 0 || std::string(ready) != "ready\n") {
        kill(owner, SIGKILL);
        waitpid(owner, nullptr, 0);
        FAIL() << "the owner started no office";
    }
    ASSERT_FALSE(OfficeProcesses().empty());
    // SIGKILL cannot be caught, so the owner gets no chance to clean up and the office has to be
    // ended by other means.
    kill(owner, SIGKILL);
    waitpid(owner, nullptr, 0);
    // The watchdog ends the office gently first, then for good.
    bool gone = false;
    // Waits up to 300 times 100 ms, about 30 seconds. Orphans handed to this test are reaped on
    // each round, with WNOHANG so that a living one does not block the loop.
    for (int i = 0; i < 300 && !gone; ++i) {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        gone = OfficeProcesses().empty() && std::filesystem::is_empty(folder);
        if (!gone) usleep(100 * 1000);
    }
    EXPECT_TRUE(OfficeProcesses().empty()) << "the office runs on without its owner";
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "the office's folder is left in " << folder;
}

// A folder left by an office whose owner and watchdog were killed together
// is removed when the next office starts; one whose owner runs is kept.
TEST_F(ExcelDriverOnCalc, LeftoversOfAnEarlierRunGoAtTheNextStart) {
    const std::string gone = std::string(folder) + "/halvane-calc-gone01";
    const std::string alive = std::string(folder) + "/halvane-calc-alive1";
    // Each folder gets a subfolder, so removing the leftover means removing a tree and not just an
    // empty directory.
    for (const std::string& f : {gone, alive}) std::filesystem::create_directories(f + "/profile");
    // No process has id 0x7ffffffe; this test runs.
    std::ofstream(gone + "/owner") << "2147483646 1\n";
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // The text after the last ')' and a space begins with field 3, so the loop stops with field
    // 22, the start time of the process, in field. Written beside the process id, it tells this
    // process from a later one given the same id.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    std::ofstream(alive + "/owner") << getpid() << " " << field << "\n";
    driver->Create();
    EXPECT_FALSE(std::filesystem::exists(gone)) << "a leftover was kept";
    EXPECT_TRUE(std::filesystem::exists(alive)) << "the folder of a running owner was removed";
    driver->Destroy();
    std::filesystem::remove_all(alive);
}

}  // namespace
