// FillProcessList against a scripted registry: the order of the calls, the
// reports of the failures, the list kept on every failure, the refill with
// the check marks of the processes still running, and the tooltips.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>
#include <QTextDocument>
#include <algorithm>
#include <map>
#include <optional>

#include "dlg_config/check_list_box.h"
#include "dlg_config/process_list.h"
#include "perf_block_writer.h"
#include "platform/platform.h"
#include "support/box_answerer.h"
#include "support/language_scope.h"
#include "support/scopes.h"

namespace {

using halvane_test::CounterTable;
using halvane_test::FixtureInstance;
using halvane_test::FixtureSpec;
using halvane_test::WriteFixtureBlock;
using platform::ErrorMoreData;
using platform::ErrorSuccess;

// Any value will do that differs from the predefined roots: the fake tells the two kinds of query
// apart by the key it is given.
constexpr platform::RegKey PerflibKey = 0x5A;
constexpr uint32_t OwnId = 4242;
const std::u16string PerflibPath = u"software\\microsoft\\windows nt\\currentversion\\perflib\\009";

// Turns UTF-16 units into the bytes a registry value holds, low byte first: "P" becomes 50 00 in
// hex.
std::vector<uint8_t> Bytes(const std::u16string& units) {
    std::vector<uint8_t> bytes;
    for (char16_t c : units) {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

// The order is deliberately not the sorted one, with svchost 904 ahead of 688, so that a refill
// which skipped the sorting would show. The entries with id 0 and with the own id must not reach
// the list.
std::vector<uint8_t> NormalBlock() {
    return WriteFixtureBlock(halvane_test::SpecOf({{u"svchost", 904},
                                                   {u"Idle", 0},
                                                   {u"bash", 1001},
                                                   {u"svchost", 688},
                                                   {u"halvane", OwnId},
                                                   {u"a(b)", 12}}))
        .bytes;
}

// A registry that answers as scripted and records what it was asked.
struct FakeRegistry {
    // One status for each step on the Perflib key: the opening, the size query and the read. A
    // test sets one of them to make that step fail.
    uint32_t openStatus = ErrorSuccess;
    uint32_t sizeStatus = ErrorSuccess;
    uint32_t readStatus = ErrorSuccess;
    std::vector<uint8_t> counters =
        Bytes(CounterTable({u"2", u"System", u"230", u"Process", u"784", u"ID Process"}));
    std::vector<uint8_t> block = NormalBlock();
    uint32_t perfStatus = ErrorSuccess;  // the answer once the buffer is large enough
    uint32_t perfNeeds = 0;              // ErrorMoreData below this buffer size
    std::optional<uint32_t> perfLength;  // the byte count answered, if not the block's

    // From here to the closed keys, the members record the calls in the order they came, which
    // lets the tests check sequences as well as results.
    std::vector<std::u16string> openedPaths;
    std::vector<uint32_t> accesses;
    std::vector<uint32_t> counterBuffers;  // size of each counter buffer, 0 for the size query
    std::vector<std::u16string> perfValueNames;
    std::vector<uint32_t> perfBuffers;
    // Turns false at the first buffer that holds a non-zero byte and stays so, which covers all
    // retries of a run.
    bool perfBuffersZeroed = true;
    std::vector<platform::RegKey> closed;
    // The processes running, by id, with their start times: every listed one
    // of NormalBlock, started at ten times its id.
    std::map<uint32_t, uint64_t> starts = {
        {904, 9040}, {1001, 10010}, {688, 6880}, {OwnId, 42420}, {12, 120}};
    // A process without an entry here is described as empty, which the tooltip reports as ended.
    std::map<uint32_t, platform::ProcessDescription> descriptions;
    std::vector<platform::ProcessIdentity> described;

    // The functions hold a pointer to this object, so it must outlive them. They read the script
    // when called, and a field changed between two fills takes effect in the second.
    RegistryCalls Calls() {
        RegistryCalls calls;
        calls.open = [this](platform::RegKey root, const std::u16string& path, uint32_t access,
                            platform::RegKey* key) {
            EXPECT_EQ(root, platform::HKeyLocalMachine);
            openedPaths.push_back(path);
            accesses.push_back(access);
            // The key is written on success alone. After a failed opening the caller has no key to
            // use or close, and the failure tests check that none is closed.
            if (openStatus == ErrorSuccess) *key = PerflibKey;
            return openStatus;
        };
        calls.query = [this](platform::RegKey key, const std::u16string& value, uint8_t* data,
                             uint32_t* size) {
            // The opened key leads to the counter-name table. Any other key has to be the
            // performance root, whose value name is the index found in that table.
            if (key == PerflibKey) return QueryCounters(value, data, size);
            EXPECT_EQ(key, platform::HKeyPerformanceData);
            return QueryPerformance(value, data, size);
        };
        calls.close = [this](platform::RegKey key) {
            closed.push_back(key);
            return ErrorSuccess;
        };
        calls.currentProcessId = [] { return OwnId; };
        calls.identify = [this](uint32_t pid) -> std::optional<platform::ProcessIdentity> {
            const auto it = starts.find(pid);
            // An id without a start time is a process that has already ended. The fill then has no
            // identity for it and leaves its row out.
            if (it == starts.end()) return std::nullopt;
            return platform::ProcessIdentity{pid, it->second};
        };
        calls.describe = [this](const platform::ProcessIdentity& identity) {
            described.push_back(identity);
            // The lookup adds an empty description for an unknown id, so asking about an ended
            // process is no error here.
            return descriptions[identity.pid];
        };
        return calls;
    }

    // Answers the two-step reading of the table. A null buffer asks for the size; the second call
    // passes a buffer and gets the bytes. The two steps can fail separately, and a failure leaves
    // the size untouched.
    uint32_t QueryCounters(const std::u16string& value, uint8_t* data, uint32_t* size) {
        EXPECT_EQ(value, u"Counters");
        if (data == nullptr) {
            counterBuffers.push_back(0);
            if (sizeStatus != ErrorSuccess) return sizeStatus;
            *size = static_cast<uint32_t>(counters.size());
            return ErrorSuccess;
        }
        counterBuffers.push_back(*size);
        if (readStatus != ErrorSuccess) return readStatus;
        EXPECT_GE(*size, counters.size());
        std::copy(counters.begin(), counters.end(), data);
        *size = static_cast<uint32_t>(counters.size());
        return ErrorSuccess;
    }

    // Unlike the table, this value is never asked for its size: a buffer is needed from the first
    // call on, since its bytes are inspected.
    uint32_t QueryPerformance(const std::u16string& value, uint8_t* data, uint32_t* size) {
        perfValueNames.push_back(value);
        perfBuffers.push_back(*size);
        // This has to look at the buffer before the block is copied in, as afterwards it would no
        // longer be zero.
        perfBuffersZeroed =
            perfBuffersZeroed && std::all_of(data, data + *size, [](uint8_t b) { return b == 0; });
        // The needed size is not given back, so the caller can only try again with a larger
        // buffer. This comes before the scripted status, which therefore applies once the size
        // suffices.
        if (*size < perfNeeds) return ErrorMoreData;
        if (perfStatus != ErrorSuccess) return perfStatus;
        EXPECT_LE(block.size(), *size);
        // The whole block is copied whatever length is reported afterwards. A test can thus claim
        // fewer or more bytes than were written.
        std::copy(block.begin(), block.end(), data);
        *size = perfLength.value_or(static_cast<uint32_t>(block.size()));
        return ErrorSuccess;
    }
};

QStringList Texts(const TCheckListBox& list) {
    QStringList texts;
    for (int row = 0; row < list.Count(); ++row) texts << list.Text(row);
    return texts;
}

// Builds the row text expected on the platform at hand, with its image suffix between the name and
// the id. Name and suffix are filled in together, in one pass, and the id then takes the remaining
// place.
QString Item(const char* name, int id) {
    return QString("%1%2 (%3)").arg(name, QString::fromStdU16String(platform::ImageSuffix())).arg(id);
}

class FillProcessListTest : public testing::Test {
protected:
    // Two rows with different check marks stand in the list beforehand. If a failed fill cleared
    // the list, rebuilt it or dropped a mark, ExpectListKept would notice.
    void SetUp() override {
        list.Add("old (1)");
        list.Add("old (2)");
        list.SetChecked(1, true);
    }
    void ExpectListKept() {
        EXPECT_EQ(Texts(list), (QStringList{"old (1)", "old (2)"}));
        EXPECT_FALSE(list.Checked(0));
        EXPECT_TRUE(list.Checked(1));
    }

    TCheckListBox list;
    FakeRegistry registry;
};

// -------------------------------------------------- failures of the table

struct ReportedCase {
    const char* name;
    // Points to the status field of the fake that this case sets, so one test body can make any of
    // the steps fail.
    uint32_t FakeRegistry::*step;
    uint32_t status;
    bool keyOpened;
};

// The parameter comes through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class ReportedFailure : public FillProcessListTest, public testing::WithParamInterface<ReportedCase> {};

TEST_P(ReportedFailure, ShowsTheSystemTextAndKeepsTheList) {
    const ReportedCase& c = GetParam();
    registry.*c.step = c.status;
    // The answerer has to exist before the fill, so that the message box is answered and recorded
    // when it opens.
    halvane_test::BoxAnswerer answerer;
    FillProcessList(&list, registry.Calls());

    // An ASSERT, because the next lines read the first box.
    ASSERT_EQ(answerer.boxes().size(), 1u);
    EXPECT_EQ(answerer.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(answerer.boxes()[0].text, QString::fromStdString(platform::SystemErrorText(c.status)));
#ifndef _WIN32
    // On Windows the box's own calls into the system set the last error anew.
    EXPECT_EQ(platform::GetLastError().code, c.status);
#endif
    ExpectListKept();
    // A failure on the table ends the fill before the performance data is asked for.
    EXPECT_TRUE(registry.perfBuffers.empty());
    // The key is closed exactly when it was opened.
    EXPECT_EQ(registry.closed,
              c.keyOpened ? std::vector<platform::RegKey>{PerflibKey} : std::vector<platform::RegKey>{});
}

// The opening failures expect no closing, while the two failures after it expect the key to be
// closed once.
INSTANTIATE_TEST_SUITE_P(
    Steps, ReportedFailure,
    testing::Values(
        ReportedCase{"open_denied", &FakeRegistry::openStatus, platform::ErrorAccessDenied, false},
        ReportedCase{"open_not_found", &FakeRegistry::openStatus, platform::ErrorFileNotFound, false},
        ReportedCase{"size_query_fails", &FakeRegistry::sizeStatus, platform::ErrorFileNotFound, true},
        ReportedCase{"read_fails", &FakeRegistry::readStatus, platform::ErrorNotEnoughMemory, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --------------------------------------------------------- quiet failures

struct QuietCase {
    const char* name;
    // A plain function pointer is enough, as the scripts capture nothing and get the registry to
    // change as their argument.
    void (*script)(FakeRegistry&);
    // Tells whether the fill gets as far as the performance query, and so whether the performance
    // root must be closed as well.
    bool queriesPerformance;
};

class QuietFailure : public FillProcessListTest, public testing::WithParamInterface<QuietCase> {};

TEST_P(QuietFailure, ShowsNothingAndKeepsTheList) {
    const QuietCase& c = GetParam();
    c.script(registry);
    halvane_test::BoxAnswerer answerer;
    FillProcessList(&list, registry.Calls());
    // Lets pending events run, so that a box opened with a delay would be noticed too.
    QCoreApplication::processEvents();

    EXPECT_TRUE(answerer.boxes().empty());
    ExpectListKept();
    std::vector<platform::RegKey> closed{PerflibKey};
    // The performance root goes in front: it is closed as soon as its query is done, while the
    // Perflib key stays open until the end.
    if (c.queriesPerformance) closed.insert(closed.begin(), platform::HKeyPerformanceData);
    EXPECT_EQ(registry.closed, closed) << "the performance root right after its query, the key last";
    EXPECT_EQ(registry.perfBuffers.empty(), !c.queriesPerformance);
}

// The first four cases fail on the table and never query performance data. The others fail on the
// query or its block: an error, a length of 0, a wrong first byte, a length of 6 that cannot hold
// the 8-byte signature, and a block that lacks the wanted counter.
INSTANTIATE_TEST_SUITE_P(
    Steps, QuietFailure,
    testing::Values(QuietCase{"no_process_name",
                              [](FakeRegistry& r) {
                                  r.counters = Bytes(CounterTable({u"784", u"ID Process"}));
                              },
                              false},
                    QuietCase{"process_first_string_gives_empty_index",
                              [](FakeRegistry& r) {
                                  // The name is found here, but with an empty index. That must be
                                  // treated like a missing name, without a query for an empty
                                  // value name.
                                  r.counters = Bytes(CounterTable({u"Process", u"784", u"ID Process"}));
                              },
                              false},
                    QuietCase{"no_id_process_name",
                              [](FakeRegistry& r) {
                                  r.counters = Bytes(CounterTable({u"230", u"Process"}));
                              },
                              false},
                    QuietCase{"empty_table", [](FakeRegistry& r) { r.counters.clear(); }, false},
                    QuietCase{"performance_query_fails",
                              [](FakeRegistry& r) { r.perfStatus = platform::ErrorFileNotFound; }, true},
                    QuietCase{"empty_block", [](FakeRegistry& r) { r.perfLength = 0; }, true},
                    QuietCase{"no_signature", [](FakeRegistry& r) { r.block[0] = 'Q'; }, true},
                    QuietCase{"block_shorter_than_signature", [](FakeRegistry& r) { r.perfLength = 6; },
                              true},
                    QuietCase{"no_counter_with_the_id_index",
                              [](FakeRegistry& r) {
                                  // The later "id process" wins, so the id is looked for under
                                  // 999. The block is intact but carries no such counter, so it is
                                  // refused after the query.
                                  r.counters = Bytes(CounterTable(
                                      {u"230", u"Process", u"784", u"ID Process", u"999", u"id process"}));
                              },
                              true}),
    [](const auto& info) { return std::string(info.param.name); });

// ----------------------------------------------------------------- refill

TEST_F(FillProcessListTest, RefillsSortedAndLeavesOutZeroAndItself) {
    halvane_test::BoxAnswerer answerer;
    FillProcessList(&list, registry.Calls());

    EXPECT_TRUE(answerer.boxes().empty());
    EXPECT_EQ(Texts(list), (QStringList{Item("a(b)", 12), Item("bash", 1001), Item("svchost", 688),
                                        Item("svchost", 904)}));
    // The old row that was checked is gone, and its mark must not pass to a new row at the same
    // position.
    for (int row = 0; row < list.Count(); ++row) EXPECT_FALSE(list.Checked(row)) << row;

    EXPECT_EQ(registry.openedPaths, std::vector<std::u16string>{PerflibPath});
    EXPECT_EQ(registry.accesses, std::vector<uint32_t>{platform::KeyRead});
    // The 0 stands for the size query with a null buffer.
    EXPECT_EQ(registry.counterBuffers,
              (std::vector<uint32_t>{0, static_cast<uint32_t>(registry.counters.size())}))
        << "a size query, then a buffer of exactly that size";
    EXPECT_EQ(registry.perfValueNames, std::vector<std::u16string>{u"230"});
    EXPECT_EQ(registry.perfBuffers, std::vector<uint32_t>{51200});
    EXPECT_TRUE(registry.perfBuffersZeroed);
    EXPECT_EQ(registry.closed, (std::vector<platform::RegKey>{platform::HKeyPerformanceData, PerflibKey}));
}

TEST_F(FillProcessListTest, ProcessObjectWithoutInstancesEmptiesTheList) {
    // A valid block without instances is a success, so the old rows are removed. This is the
    // difference from the quiet failures, which keep them.
    registry.block = WriteFixtureBlock(FixtureSpec{}).bytes;
    FillProcessList(&list, registry.Calls());
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(FillProcessListTest, IndexTextIsPassedAsItStandsInTheTable) {
    registry.counters = Bytes(CounterTable({u"0230", u"Process", u"784", u"ID Process"}));
    FillProcessList(&list, registry.Calls());
    // The index is handed on as text. Turned into a number and back it would be "230", another
    // value name.
    EXPECT_EQ(registry.perfValueNames, std::vector<std::u16string>{u"0230"});
}

TEST_F(FillProcessListTest, RetriesWithBuffersGrowingBy25600WhileMoreData) {
    registry.perfNeeds = 110000;
    FillProcessList(&list, registry.Calls());
    // Starting at 51200, the third try has 102400 bytes, still below 110000; the fourth has 128000
    // and succeeds.
    EXPECT_EQ(registry.perfBuffers, (std::vector<uint32_t>{51200, 76800, 102400, 128000}));
    EXPECT_TRUE(registry.perfBuffersZeroed) << "each retry gets a fresh zero-filled buffer";
    // The root is closed once after the last try, not after each one.
    EXPECT_EQ(std::count(registry.closed.begin(), registry.closed.end(), platform::HKeyPerformanceData), 1);
    EXPECT_EQ(list.Count(), 4);
}

TEST_F(FillProcessListTest, ByteCountBeyondTheBufferIsNotReadPastIt) {
    registry.perfLength = 0xFFFFFFF0u;  // a registry answering more than it could have written
    FillProcessList(&list, registry.Calls());
    // The same four rows must result. The walk may cover no more than the 51200 bytes of the
    // buffer, whatever count the query reports.
    EXPECT_EQ(list.Count(), 4);
}

TEST_F(FillProcessListTest, RefillIsOneUpdateWithOneRepaint) {
    struct PaintCounter : QObject {
        int paints = 0;
        // Counts paint events and returns false, so that the list still receives them.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    // An item view draws its rows on the viewport, so paint events have to be watched there and
    // not on the list itself.
    list.viewport()->installEventFilter(&counter);
    // Never active, the list is not painted again when another program's
    // window takes the focus (under Wine, one of the tests run beside it).
    list.setAttribute(Qt::WA_ShowWithoutActivating);
    list.setFocusPolicy(Qt::NoFocus);
    list.resize(405, 114);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // The show's own repaints are over once a while passes without one,
    // however slowly a loaded machine delivers them.
    for (int round = 0, seen = -1; seen != counter.paints && round < 40; ++round) {
        // The first round always runs, as -1 equals no count. A wait of 50 ms without a new paint
        // ends the loop, and 40 rounds, about two seconds, are the limit.
        seen = counter.paints;
        QTest::qWait(50);
    }
    counter.paints = 0;
    std::vector<bool> updatesDuringInsert;
    // Notes at each inserted row whether the list would repaint. Four rows must give four times
    // false.
    QObject::connect(list.model(), &QAbstractItemModel::rowsInserted,
                     [&] { updatesDuringInsert.push_back(list.updatesEnabled()); });

    FillProcessList(&list, registry.Calls());
    // Checked before the event loop runs again: a paint counted here would have been made during
    // the fill itself.
    EXPECT_EQ(counter.paints, 0) << "nothing painted inside the bracket";
    EXPECT_EQ(updatesDuringInsert, std::vector<bool>(4, false));
    EXPECT_TRUE(list.updatesEnabled());
    // The event loop now delivers the repaint that was held back. Exactly one must come, not one
    // for each row.
    QTest::qWait(50);
    EXPECT_EQ(counter.paints, 1);
}

// ------------------------------------------- check marks kept by identity

int RowOf(const TCheckListBox& list, uint32_t pid) {
    // Looks for the id with its blank and parentheses, so that 12 does not match a row ending in
    // "(1012)". The answer is -1 if no row has the id.
    for (int row = 0; row < list.Count(); ++row)
        if (list.Text(row).endsWith(QString(" (%1)").arg(pid))) return row;
    return -1;
}

TEST_F(FillProcessListTest, RefillKeepsTheCheckMarksOfTheSameProcessesOnly) {
    FillProcessList(&list, registry.Calls());
    ASSERT_EQ(list.Count(), 4);
    // The process with id 12 stays unchecked. The three others are checked so that the second fill
    // can treat each differently: one still runs, one id is reused, one process is gone.
    for (uint32_t pid : {904u, 1001u, 688u}) list.SetChecked(RowOf(list, pid), true);
    list.SetItemIndex(RowOf(list, 904));
    // An identity is the id together with the start time. That is what tells a process from a
    // later one under the same id.
    EXPECT_EQ(ListedIdentity(list, RowOf(list, 904)), (platform::ProcessIdentity{904, 9040}));

    // 688 has ended; 1001 has ended and its id belongs to a new process; 12
    // ends between the reading of the block and its identity.
    registry.block =
        WriteFixtureBlock(
            halvane_test::SpecOf({{u"svchost", 904}, {u"bash", 1001}, {u"a(b)", 12}, {u"newcomer", 77}}))
            .bytes;
    // The block still lists 12, but it has no start time here, so its row must be missing below.
    // 1001 gets a new start time and so counts as another process.
    registry.starts = {{904, 9040}, {1001, 99999}, {77, 770}};
    FillProcessList(&list, registry.Calls());

    EXPECT_EQ(Texts(list), (QStringList{Item("bash", 1001), Item("newcomer", 77), Item("svchost", 904)}));
    EXPECT_TRUE(list.Checked(RowOf(list, 904))) << "the same process, still running";
    EXPECT_FALSE(list.Checked(RowOf(list, 1001))) << "another process under the checked one's id";
    EXPECT_FALSE(list.Checked(RowOf(list, 77)));
    // The row is followed by its process and not by its number, since the rows around it have
    // changed.
    EXPECT_EQ(list.ItemIndex(), RowOf(list, 904)) << "the current item stays current";
    // The row holds the identity read in this fill, not the one from before.
    EXPECT_EQ(ListedIdentity(list, RowOf(list, 1001)), (platform::ProcessIdentity{1001, 99999}));
    EXPECT_EQ(ListedIdentity(list, -1), std::nullopt);
}

// ------------------------------------------------------------- tooltips

TEST_F(FillProcessListTest, TooltipShowsTheCommandLineAndTheUserOfTheListedProcess) {
    registry.descriptions[1001] = {u"/usr/bin/bash --login <b>x</b>", u"alice"};
    registry.descriptions[904] = {u"", u"bob"};  // no command line: a kernel thread, a zombie
    FillProcessList(&list, registry.Calls());
    // Reading the command line and user is left until a row's text is asked for, so the fill
    // itself makes no such call.
    EXPECT_TRUE(registry.described.empty()) << "nothing is described until it is wanted";

    const QListWidgetItem* bash = list.item(RowOf(list, 1001));
    const QString plain = "/usr/bin/bash --login <b>x</b>\nUser: alice";
    EXPECT_EQ(bash->data(Qt::AccessibleDescriptionRole).toString(), plain);
    // The tooltip is that text, never read as markup.
    EXPECT_EQ(bash->data(Qt::ToolTipRole).toString(), Qt::convertFromPlainText(plain, Qt::WhiteSpaceNormal));
    EXPECT_TRUE(bash->data(Qt::ToolTipRole).toString().contains("&lt;b&gt;x&lt;/b&gt;"));
    // Three reads of the row's data came before this, yet the process was asked about once, so the
    // first answer is kept. The check has to precede the reads of the other rows, which add their
    // own calls.
    EXPECT_EQ(registry.described, (std::vector<platform::ProcessIdentity>{{1001, 10010}}))
        << "asked once, for the process as listed";

    // Without a command line the name with its suffix takes its place, which is the row's text up
    // to the first blank.
    EXPECT_EQ(list.item(RowOf(list, 904))->data(Qt::AccessibleDescriptionRole).toString(),
              Item("svchost", 904).section(' ', 0, 0) + "\nUser: bob");
    // Nothing was scripted for 12, so its description has neither command line nor user, and that
    // is shown as an ended process.
    EXPECT_EQ(list.item(RowOf(list, 12))->data(Qt::AccessibleDescriptionRole).toString(),
              "This process has ended.");
}

TEST(ProcessTooltipText, BothLanguages) {
    const platform::ProcessDescription running{u"sleep 30", u"alice"};
    const platform::ProcessDescription ended{};
    {
        // The inner block ends the English scope before the Italian one starts, so the two do not
        // overlap.
        const halvane_test::LanguageScope english("en");
        EXPECT_EQ(ProcessTooltip("sleep", running), QString::fromUtf16(u"sleep 30\nUser: alice"));
        EXPECT_EQ(ProcessTooltip("sleep", ended), QString::fromUtf16(u"This process has ended."));
    }
    const halvane_test::LanguageScope italian("it");
    EXPECT_EQ(ProcessTooltip("sleep", running), QString::fromUtf16(u"sleep 30\nUtente: alice"));
    EXPECT_EQ(ProcessTooltip("sleep", ended), QString::fromUtf16(u"Questo processo \u00e8 terminato."));
}

}  // namespace
