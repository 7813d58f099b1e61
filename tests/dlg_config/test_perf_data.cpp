// The performance-data walk of the process list: the counter-name table, the
// data block, the item text, and the block the Linux backend writes.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dlg_config/perf_data.h"
#include "perf_block_writer.h"

using halvane_test::CounterTable;
using halvane_test::FixtureBlock;
using halvane_test::FixtureInstance;
using halvane_test::FixtureSpec;
using halvane_test::WriteFixtureBlock;

namespace {

using Pairs = std::vector<ProcessInstance>;

// The counter walk is handed these two as arguments. The instance with id 4242 stands for the
// running program itself, and 784 is the number under which the fixture's blocks carry the process
// id.
constexpr uint32_t OwnId = 4242;
constexpr uint32_t IdIndex = 784;

// Makes a UTF-16 text printable for a failure trace. ASCII units pass through, and any other unit
// becomes a backslash, a "u" and its decimal value, so 0xE9 prints as 233 and not as hex. The
// result serves messages and is not compared.
std::string Utf8(const std::u16string& text) {
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? std::string(1, static_cast<char>(c)) : "\\u" + std::to_string(c);
    return out;
}

// ----------------------------------------------------------- FindProcessCounters

struct CountersCase {
    const char* name;
    std::u16string table;
    // Nothing means that no string matched the name. An empty string means that the name matched
    // but no digits stood at the end of the string before it. The two outcomes are compared as
    // different.
    std::optional<std::u16string> processIndex;
    // Nothing covers three situations: the name is missing, the string before it does not end in
    // digits, or the number does not fit in 32 bits.
    std::optional<uint32_t> idProcessIndex;
};

// A table is a run of NUL-terminated strings in which an index precedes its name. Names match as
// whole strings whatever their case, and a later match replaces an earlier one, even with a worse
// index: in "230", "Process", "Process" the second match looks back at the string "Process", finds
// no digits and turns "230" into an empty index. The process index stays text, so "0230" keeps its
// zero, while the id index becomes a number, so "0784" gives 784. 4294967295 still fits;
// 4294967296 gives nothing.
const CountersCase CountersCases[] = {
    {"classic_table",
     CounterTable({u"1", u"1847", u"2", u"System", u"230", u"Process", u"784", u"ID Process"}), u"230", 784},
    {"id_process_twice_later_wins",
     CounterTable({u"230", u"process", u"784", u"ID Process", u"1410", u"id PROCESS"}), u"230", 1410},
    {"process_twice_later_wins",
     CounterTable({u"230", u"Process", u"999", u"PROCESS", u"784", u"ID Process"}), u"999", 784},
    {"first_string_process_gives_empty_index", CounterTable({u"Process", u"784", u"ID Process"}), u"", 784},
    {"names_missing", CounterTable({u"2", u"System", u"4", u"Memory"}), std::nullopt, std::nullopt},
    {"whole_string_match_only",
     CounterTable({u"230", u"Processes", u"784", u"process id", u"5", u"ID Process2"}), std::nullopt,
     std::nullopt},
    {"walk_stops_at_empty_string", CounterTable({u"230", u"Process", u"", u"784", u"ID Process"}), u"230",
     std::nullopt},
    {"index_is_trailing_digit_run", CounterTable({u"x12", u"process", u"id 77", u"id process"}), u"12", 77},
    {"no_trailing_digits", CounterTable({u"12x", u"process", u"784!", u"id process"}), u"", std::nullopt},
    {"index_text_kept_as_written", CounterTable({u"0230", u"Process", u"0784", u"ID Process"}), u"0230", 784},
    {"index_beyond_32_bits", CounterTable({u"4294967296", u"ID Process"}), std::nullopt, std::nullopt},
    {"largest_32_bit_index", CounterTable({u"4294967295", u"ID Process"}), std::nullopt, 4294967295u},
    {"name_string_as_index_of_next", CounterTable({u"230", u"Process", u"Process"}), u"", std::nullopt},
    {"unterminated_last_string", std::u16string(u"230\0Process", 11), u"230", std::nullopt},
    {"unterminated_index_before_end",
     std::u16string(u"784\0id process\0"
                    "9",
                    17),
     std::nullopt, 784},
    {"empty_data", std::u16string(), std::nullopt, std::nullopt},
};

class FindProcessCountersTest : public testing::TestWithParam<CountersCase> {};

TEST_P(FindProcessCountersTest, FindsTheLastMatchingPair) {
    const CountersCase& c = GetParam();
    // A copy of exactly the table's length, so that ASan sees any read past it.
    const std::vector<char16_t> data(c.table.begin(), c.table.end());
    // In the empty case the vector's pointer may be null and the count is 0, so the function has
    // to check the count before it reads a unit.
    const ProcessCounters found = FindProcessCounters(data.data(), data.size());
    EXPECT_EQ(found.processIndex, c.processIndex);
    EXPECT_EQ(found.idProcessIndex, c.idProcessIndex);
}

// The case name becomes part of the test name, so it must be unique in the table and consist of
// letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Tables, FindProcessCountersTest, testing::ValuesIn(CountersCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FindProcessCounters, ReadsNoFurtherThanTheCountItIsGiven) {
    // The names lie beyond the count: they must not be seen.
    const std::u16string table = CounterTable({u"2", u"System", u"230", u"Process", u"784", u"ID Process"});
    // Nine units are exactly "2" and "System" with their NULs: 1 + 1 + 6 + 1. The next unit would
    // be the "2" of "230".
    const ProcessCounters found = FindProcessCounters(table.data(), 9);
    EXPECT_FALSE(found.processIndex.has_value());
    EXPECT_FALSE(found.idProcessIndex.has_value());
}

// The table handed over may lie inside a larger buffer: what comes before
// its first string is none of its own, digits included.
TEST(FindProcessCounters, ReadsNothingBeforeTheDataItIsGiven) {
    {
        // A name first in the table has no index.
        const std::u16string buffer =
            u"x7" + std::u16string(1, u'\0') + CounterTable({u"Process", u"784", u"ID Process"});
        const char16_t* data = buffer.data() + 3;  // past "x7" and its NUL
        const ProcessCounters found = FindProcessCounters(data, buffer.size() - 3);
        // A search for digits that ran back over the start would reach "x7" and answer "7". The
        // name matches, so the index is present but empty.
        EXPECT_EQ(found.processIndex, u"");
        EXPECT_EQ(found.idProcessIndex, 784u);
    }
    {
        // An index at the very start is all digits the table holds.
        const std::u16string buffer = u"x7" + CounterTable({u"230", u"Process"});
        // Here the "7" touches the "230" without a NUL between them. A backward scan that ignored
        // the start of the data would answer "7230".
        const ProcessCounters found = FindProcessCounters(buffer.data() + 2, buffer.size() - 2);
        EXPECT_EQ(found.processIndex, u"230");
    }
}

TEST(FindProcessCounters, AStringCutByTheCountEndsThere) {
    // "Process" runs on past the count, into an "x" that is not the table's.
    std::u16string buffer = u"230";
    // The NUL is appended as a single character because a string built from a plain literal ends
    // at the first NUL in it.
    buffer += u'\0';
    buffer += u"Processx";
    // The buffer has 12 units and the count is 11, which leaves out the "x". Read to the buffer's
    // own end, the string would be "Processx" and would not match.
    const ProcessCounters found = FindProcessCounters(buffer.data(), buffer.size() - 1);
    EXPECT_EQ(found.processIndex, u"230");
}

// --------------------------------------------------------- ReadProcessInstances

std::vector<FixtureInstance> NormalInstances() {
    // Cases below change these instances by position: 0 is the first svchost, 2 the second, 4 is
    // "a(b)". Reordering the list changes what those cases test. Two entries share a name, and the
    // ones with id 0 and with the own id are there to be left out.
    return {{u"svchost", 688},   {u"Idle", 0},  {u"svchost", 904},
            {u"halvane", OwnId}, {u"a(b)", 12}, {u"bash", 1001}};
}

// The walk keeps the order of the block and does not merge equal names. Sorting happens later, in
// the list box.
const Pairs NormalPairs = {{u"svchost", 688}, {u"svchost", 904}, {u"a(b)", 12}, {u"bash", 1001}};

// An expected empty list and an expected refusal are different results: the first is a valid block
// without processes to show, the second a block that could not be read.
struct BlockCase {
    const char* name;
    FixtureSpec spec;
    std::optional<Pairs> expected;  // nothing: a refusal
};

FixtureSpec Normal() {
    return halvane_test::SpecOf(NormalInstances());
}

// Builds the cases from fresh copies of the normal block, with one or two fields altered in most
// of them. Damage before the instances, such as a missing counter, leads to a refusal. Damage in
// an instance ends the walk there and keeps the pairs already read.
std::vector<BlockCase> BlockCases() {
    std::vector<BlockCase> cases;
    cases.push_back({"normal_block", Normal(), NormalPairs});
    cases.push_back({"zero_instances_give_empty_list", FixtureSpec{}, Pairs{}});
    {
        FixtureSpec s = Normal();
        s.numInstances = -1;
        cases.push_back({"negative_instance_count_gives_empty_list", s, Pairs{}});
    }
    {
        FixtureSpec s = Normal();
        s.numInstances = 3;
        // The count limits the instances visited, not the pairs returned. The three visited are
        // 688, Idle and 904, and Idle is dropped for its id 0, so two pairs remain.
        cases.push_back({"instance_count_limits_the_walk", s, Pairs{{u"svchost", 688}, {u"svchost", 904}}});
    }
    {
        FixtureSpec s = Normal();
        s.numInstances = 2;
        cases.push_back({"instance_count_two", s, Pairs{{u"svchost", 688}}});
    }
    {
        FixtureSpec s = Normal();
        // With such a count the end of the data has to stop the walk. The six instances are read,
        // and the attempt at a seventh ends it without a refusal.
        s.numInstances = INT32_MAX;
        cases.push_back({"absurd_instance_count_stops_at_data_end", s, NormalPairs});
    }
    {
        FixtureSpec s = Normal();
        s.counterIndices = {6, 232};
        cases.push_back({"no_counter_with_the_index_refuses", s, std::nullopt});
    }
    {
        FixtureSpec s = Normal();
        // The expected refusal relies on the fixture not placing the counter 784 first: with one
        // counter counted, the search ends before it.
        s.numCounters = 1;
        cases.push_back({"counter_beyond_the_counter_count_refuses", s, std::nullopt});
    }
    {
        FixtureSpec s = Normal();
        s.counterIndices = {6, 232};
        // Neither the count nor a match ends this search, so the bounds of the data must. Nothing
        // found by then is a refusal.
        s.numCounters = UINT32_MAX;
        cases.push_back({"absurd_counter_count_without_match_refuses", s, std::nullopt});
    }
    {
        FixtureSpec s = Normal();
        s.numCounters = UINT32_MAX;
        cases.push_back({"absurd_counter_count_with_match_reads_block", s, NormalPairs});
    }
    {
        FixtureSpec s = Normal();
        s.counterIndices = {784, 784};
        cases.push_back({"first_matching_counter_wins", s, NormalPairs});
    }
    {
        FixtureSpec s = Normal();
        // The definition's length leads to the counter block that holds the id. With 0 the step
        // would not move forward, so the walk ends at this instance and keeps 688 from before it.
        s.instances[2].definitionLength = 0;
        cases.push_back({"zero_definition_length_ends_walk", s, Pairs{{u"svchost", 688}}});
    }
    {
        FixtureSpec s = Normal();
        // One byte less than the 24-byte definition, which would put the counter block inside the
        // definition itself.
        s.instances[2].definitionLength = 23;
        cases.push_back({"definition_length_inside_its_record_ends_walk", s, Pairs{{u"svchost", 688}}});
    }
    {
        FixtureSpec s = Normal();
        s.instances[2].blockLength = 0;
        cases.push_back({"zero_counter_block_length_ends_walk", s, Pairs{{u"svchost", 688}}});
    }
    {
        FixtureSpec s = Normal();
        // The block's length field takes four bytes, so a length of 3 would end within that field.
        s.instances[2].blockLength = 3;
        cases.push_back({"counter_block_length_inside_its_field_ends_walk", s, Pairs{{u"svchost", 688}}});
    }
    {
        // Four bytes, its length field alone, still lead past it: the last
        // instance is read.
        FixtureSpec s = Normal();
        s.instances.back().blockLength = 4;
        cases.push_back({"counter_block_of_its_length_field_alone", s, NormalPairs});
    }
    {
        FixtureSpec s = Normal();
        // The instance at position 4 is "a(b)". The walk ends there, so "bash" is lost too,
        // although its own data is sound.
        s.instances[4].nameOffset = 0x7FFFFFF0;
        cases.push_back({"name_outside_the_data_ends_walk", s, Pairs{{u"svchost", 688}, {u"svchost", 904}}});
    }
    {
        FixtureSpec s = Normal();
        // Added in 32 bits, this offset would wrap round to one byte before the instance and seem
        // to lie inside the data. As the first instance is hit, the result is an empty list and
        // not a refusal.
        s.instances[0].nameOffset = UINT32_MAX;
        cases.push_back({"name_offset_at_32_bit_limit_ends_walk", s, Pairs{}});
    }
    return cases;
}

class ReadProcessInstancesTest : public testing::TestWithParam<BlockCase> {};

TEST_P(ReadProcessInstancesTest, ReadsThePairsOrRefuses) {
    const BlockCase& c = GetParam();
    const FixtureBlock block = WriteFixtureBlock(c.spec);
    const auto pairs = ReadProcessInstances(block.bytes.data(), block.bytes.size(), IdIndex, OwnId);
    // Both sides are optionals, so an empty list does not pass for a refusal or the other way
    // round.
    EXPECT_EQ(pairs, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Blocks, ReadProcessInstancesTest, testing::ValuesIn(BlockCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Cuts the block at each possible length, the full one included. The lengths written in the
// headers still describe the whole block, so the size argument alone tells the function where the
// data ends.
TEST(ReadProcessInstances, TruncatedAnywhereRefusesOrKeepsTheCompleteInstances) {
    const FixtureBlock block = WriteFixtureBlock(Normal());
    const std::vector<FixtureInstance> instances = NormalInstances();
    for (size_t cut = 0; cut <= block.bytes.size(); ++cut) {
        SCOPED_TRACE("data cut to " + std::to_string(cut) + " bytes");
        // A copy of exactly cut bytes, so that ASan sees any read past the end.
        const std::vector<uint8_t> data(block.bytes.begin(),
                                        block.bytes.begin() + static_cast<ptrdiff_t>(cut));
        const auto pairs = ReadProcessInstances(data.data(), data.size(), IdIndex, OwnId);
        // Before this point the counter definitions are incomplete, and the place of the id within
        // a counter block cannot be relied on. From here on the answer is a list, even if it is
        // still empty.
        if (cut < block.counterDefinitionsEnd) {
            EXPECT_FALSE(pairs.has_value());
            continue;
        }
        Pairs expected;
        // An instance counts once its last byte is inside the cut. The loop stops at the first
        // incomplete one, just as the walk has to.
        for (size_t i = 0; i < instances.size() && block.instanceEnds[i] <= cut; ++i)
            if (instances[i].id != 0 && instances[i].id != OwnId)
                expected.push_back({instances[i].name, instances[i].id});
        EXPECT_EQ(pairs, expected);
    }
}

TEST(ReadProcessInstances, OwnIdAndZeroAreLeftOutWhateverTheOwnIdIs) {
    const FixtureBlock block = WriteFixtureBlock(Normal());
    const auto pairs = ReadProcessInstances(block.bytes.data(), block.bytes.size(), IdIndex, 904);
    // With 904 as the own id, "halvane" (4242) appears like any other process, which shows that
    // the filter follows the argument and not a fixed id or name. Idle stays out.
    EXPECT_EQ(pairs, (Pairs{{u"svchost", 688}, {u"halvane", OwnId}, {u"a(b)", 12}, {u"bash", 1001}}));
}

TEST(ReadProcessInstances, HeaderOffsetsBeyondTheDataRefuse) {
    struct Case {
        const char* name;
        size_t field;
        uint32_t value;
    };
    FixtureBlock block = WriteFixtureBlock(Normal());
    const uint32_t object = 88 + 24;  // the fixture's header: 88 bytes and the system name
    // The second value points inside the data but leaves 8 bytes there, too few for an object
    // header. The third, added to the object's position 112 in 32 bits, would wrap to 111, so the
    // sum must not be formed that way.
    const Case cases[] = {
        {"block_header_length", 24, 0xFFFFFFF0u},
        {"block_header_length_near_end", 24, static_cast<uint32_t>(block.bytes.size() - 8)},
        {"object_header_length", object + 8, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> data = block.bytes;
        // Overwrites the field in little-endian order, lowest byte first: 0xFFFFFFF0 is stored as
        // F0 FF FF FF. Each case patches its own copy, so the changes do not add up.
        for (int i = 0; i < 4; ++i) data[c.field + i] = static_cast<uint8_t>(c.value >> (8 * i));
        EXPECT_FALSE(ReadProcessInstances(data.data(), data.size(), IdIndex, OwnId).has_value());
    }
}

// ---------------------------------------------------------------- item text

TEST(FormatProcessItem, NameSuffixBlankAndSignedIdInParentheses) {
    struct Case {
        std::u16string name;
        uint32_t id;
        const char16_t* suffix;
        std::u16string text;
    };
    // The id is printed as a signed 32-bit number, so 0x80000000 becomes -2147483648. The suffix
    // goes straight after the name, and an empty name still leaves the blank before the
    // parenthesis.
    const Case cases[] = {
        {u"bash", 4242, u"", u"bash (4242)"},
        {u"notepad", 4242, u".exe", u"notepad.exe (4242)"},
        {u"a(b)", 12, u".exe", u"a(b).exe (12)"},
        {u"svchost", 688, u"", u"svchost (688)"},
        {u"big", 0x80000000u, u"", u"big (-2147483648)"},
        {u"", 7, u"", u" (7)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.text));
        EXPECT_EQ(FormatProcessItem(c.name, c.id, c.suffix), c.text);
    }
}

// ---------------------------------------------------- the backend's block writer

uint32_t FieldAt(const std::vector<uint8_t>& bytes, size_t pos) {
    // Joins four bytes, lowest first, so 28 00 00 00 in hex gives 40. The position is not checked
    // here; the caller must know that four bytes follow it.
    return static_cast<uint32_t>(bytes[pos] | bytes[pos + 1] << 8 | bytes[pos + 2] << 16 |
                                 bytes[pos + 3] << 24);
}

TEST(BuildProcessBlock, WritesTheDocumentedHeaders) {
    const std::vector<ProcessInstance> processes = {{u"init", 1}, {u"bash", 77}};
    const std::vector<uint8_t> block = BuildProcessBlock(processes);
    // The three fixed headers take 192 bytes. This is an ASSERT because the reads below index
    // straight into the block and must not run on one that is shorter.
    ASSERT_GE(block.size(), 88u + 64u + 40u);
    const std::vector<uint8_t> signature = {'P', 0, 'E', 0, 'R', 0, 'F', 0};
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 8), signature);
    EXPECT_EQ(FieldAt(block, 20), block.size()) << "TotalByteLength";
    const uint32_t object = FieldAt(block, 24);
    EXPECT_EQ(object, 88u) << "HeaderLength";
    EXPECT_EQ(FieldAt(block, 28), 1u) << "NumObjectTypes";
    // The object reaches to the end of the block, as it is the only one in it.
    EXPECT_EQ(FieldAt(block, object), block.size() - object) << "object TotalByteLength";
    EXPECT_EQ(FieldAt(block, object + 12), ProcessObjectIndex);
    EXPECT_EQ(FieldAt(block, object + 32), 1u) << "NumCounters";
    EXPECT_EQ(FieldAt(block, object + 40), 2u) << "NumInstances";
    // Offsets inside the object count from the object's start, not from the block's. The field at
    // 8 leads to the counter definitions and the one at 4, used below, past them to the first
    // instance.
    const uint32_t counter = object + FieldAt(block, object + 8);
    EXPECT_EQ(FieldAt(block, counter), 40u) << "counter ByteLength";
    EXPECT_EQ(FieldAt(block, counter + 4), IdProcessCounterIndex);
    EXPECT_EQ(FieldAt(block, counter + 32), 4u) << "CounterSize";
    const uint32_t instance = object + FieldAt(block, object + 4);
    EXPECT_EQ(instance % 8, 0u) << "instances are 8-byte aligned";
    // The length is in bytes and includes the NUL: five UTF-16 units make 10.
    EXPECT_EQ(FieldAt(block, instance + 20), 10u) << "NameLength of init with its NUL";
    // The values the documentation gives these fields.
    EXPECT_EQ(FieldAt(block, 8), 1u) << "LittleEndian";
    EXPECT_EQ(FieldAt(block, 12), 1u) << "Version: PERF_DATA_VERSION";
    EXPECT_EQ(FieldAt(block, 16), 1u) << "Revision: PERF_DATA_REVISION";
    EXPECT_EQ(FieldAt(block, 32), ProcessObjectIndex) << "DefaultObject";
    EXPECT_EQ(FieldAt(block, object + 28), 100u) << "DetailLevel: PERF_DETAIL_NOVICE";
    EXPECT_EQ(FieldAt(block, object + 44), 0u) << "CodePage 0: UTF-16 names";
    EXPECT_EQ(FieldAt(block, counter + 24), 100u) << "counter DetailLevel";
    EXPECT_EQ(FieldAt(block, counter + 28), 0x10000u) << "CounterType: PERF_COUNTER_RAWCOUNT";
    EXPECT_EQ(FieldAt(block, instance + 12), 0xFFFFFFFFu) << "UniqueID: PERF_NO_UNIQUE_ID";
    EXPECT_EQ(FieldAt(block, instance + 16), 24u) << "NameOffset: right after the definition";
    // The first field of an instance is its padded length, and the counter block starts right
    // behind it. For "init" that is 40 bytes after the instance.
    EXPECT_EQ(FieldAt(block, instance + FieldAt(block, instance)), 16u) << "counter block ByteLength";
}

// An instance is its 24-byte definition and its name with the NUL, padded to
// 8 bytes: "cat" needs no padding, "init" 6 bytes.
TEST(BuildProcessBlock, InstancesArePaddedToEightBytesOnly) {
    for (const auto& [name, length] : {std::pair{u"cat", 32u}, std::pair{u"init", 40u}}) {
        const std::vector<uint8_t> block = BuildProcessBlock({{name, 1}});
        // The first instance starts at 192, after the 88-byte block header, the 64-byte object
        // header and one 40-byte counter definition. Its first field is its length.
        EXPECT_EQ(FieldAt(block, 88 + 64 + 40), length);
    }
}

// Writer and reader must agree on the layout, so what one writes is read back by the other. The
// empty list has to come back as an empty list and not as a refusal, and names outside ASCII,
// including a surrogate pair, have to come back unit for unit.
TEST(BuildProcessBlock, ReadsBackThroughTheWalk) {
    const std::vector<std::vector<ProcessInstance>> lists = {
        {},
        {{u"systemd", 1}},
        {{u"a", 2}, {u"odd-length", 3}, {u"\U0001F600 emoji", 4}, {u"caf\u00e9", 5}, {u"x", 0}, {u"own", 99}},
        // Ids that need every byte of their 32 bits.
        {{u"big", 70000}, {u"bigger", 0x12345678}, {u"largest", 0xFFFFFFFE}},
    };
    for (const auto& processes : lists) {
        SCOPED_TRACE(std::to_string(processes.size()) + " processes");
        const std::vector<uint8_t> block = BuildProcessBlock(processes);
        const auto pairs = ReadProcessInstances(block.data(), block.size(), IdProcessCounterIndex, 99);
        ASSERT_TRUE(pairs.has_value());
        Pairs expected;
        for (const auto& p : processes)
            if (p.id != 0 && p.id != 99) expected.push_back(p);
        EXPECT_EQ(*pairs, expected);
    }
}

}  // namespace
