/*
 * Checks the program list that BuildFactoryPrograms returns against a text table in the tests'
 * data folder, and against a few fixed facts about that list. ReadTable turns each table row into
 * a TableRow, using Split to cut cells and ValueOfCell to turn them into numbers. The fixture
 * builds the program list once per suite, and every test reads that one shared vector. The main
 * comparison is bit-exact, so each table cell must parse to exactly the double the program holds.
 * Any id a row leaves out is expected at its table default.
 */
#include "parameters/ParameterTable.h"
#include "platform/base/Clamp.h"
#include "platform/base/NumberText.h"
#include "plugin/program/FactoryPrograms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Morvane {
namespace {

// One row of the factory program table kept beside the tests.
struct TableRow {
    int index = -1;
    std::string name;
    std::map<int, double> values; // id -> value, for the ids the row names
};

// Cuts text at every occurrence of separator and keeps empty pieces, so text without the separator
// gives one part, and "a | b | " split on " | " gives {"a", "b", ""}.
std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The search resumes after the whole separator, so overlapping matches are never found.
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size()) {
        parts.push_back(text.substr(start, at - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// "0.75", "4/9" (four ninths) or "2/3".
double ValueOfCell(const std::string& cell)
{
    const std::size_t slash = cell.find('/');
    if (slash == std::string::npos) return ParseDouble(cell.c_str());
    // A fraction is computed as the quotient of its two parsed parts, so "4/9" yields the quotient
    // 4/9 rather than a rounded decimal; a cell with more than one slash puts the rest into the
    // divisor text.
    return ParseDouble(cell.substr(0, slash).c_str()) / ParseDouble(cell.substr(slash + 1).c_str());
}

std::vector<TableRow> ReadTable()
{
    // The path is taken from this source file's location, so a missing table gives an empty
    // stream, zero rows, and a failed size assertion rather than a crash.
    const auto path = std::filesystem::path(__FILE__).parent_path() / "data" / "factory_programs.txt";
    std::ifstream in(path);
    std::vector<TableRow> rows;
    for (std::string line; std::getline(in, line);) {
        // Only lines framed by "| " and " |" count as rows; prose and rule lines are skipped.
        if (line.size() < 4 || line.compare(0, 2, "| ") != 0 || line.compare(line.size() - 2, 2, " |") != 0) continue;
        const std::vector<std::string> cells = Split(line.substr(2, line.size() - 4), " | ");
        // Rows without exactly six cells, and the header row whose first cell is "#", are skipped.
        if (cells.size() != 6 || cells[0] == "#") continue;
        TableRow row;
        row.index = std::stoi(cells[0]);
        row.name = cells[1].substr(1, cells[1].size() - 2); // without the quotes
        row.values[Param::kVolume] = ValueOfCell(cells[2]);
        row.values[Param::kDistortion] = ValueOfCell(cells[3]);
        // The type cell holds a step number, so the stored value is that step over 41, e.g. 7
        // gives 7 / 41.0.
        row.values[Param::kDistortionType] = ValueOfCell(cells[4]) / 41.0;
        if (cells[5] != "\xE2\x80\x94") { // an em dash: nothing else
            // The last cell lists "id: value" pairs, e.g. "12: 0.5, 20: 1/3" sets ids 12 and 20;
            // an item without ": " makes at() throw.
            for (const std::string& item : Split(cells[5], ", ")) {
                const std::vector<std::string> pair = Split(item, ": ");
                row.values[std::stoi(pair.at(0))] = ValueOfCell(pair.at(1));
            }
        }
        rows.push_back(row);
    }
    return rows;
}

bool SameBits(double a, double b)
{
    // Comparing the raw bytes makes 0.0 and -0.0 differ and lets identical NaNs match, which ==
    // would not.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class FactoryPrograms : public ::testing::Test {
protected:
    // Building the list once serves every test in the suite; TearDownTestSuite frees it, so
    // Programs() is only valid between the two.
    static void SetUpTestSuite() { programs_ = new std::vector<SkarnFxProgram>(BuildFactoryPrograms()); }
    static void TearDownTestSuite()
    {
        delete programs_;
        programs_ = nullptr;
    }
    static const std::vector<SkarnFxProgram>& Programs() { return *programs_; }

private:
    static std::vector<SkarnFxProgram>* programs_;
};

std::vector<SkarnFxProgram>* FactoryPrograms::programs_ = nullptr;

TEST_F(FactoryPrograms, EqualTheTableBitForBit)
{
    const std::vector<TableRow> rows = ReadTable();
    ASSERT_EQ(rows.size(), 100u);
    ASSERT_EQ(Programs().size(), static_cast<std::size_t>(kFactoryProgramCount));
    for (const TableRow& row : rows) {
        // at() throws for a table index outside the built list instead of reading past it.
        const SkarnFxProgram& p = Programs().at(static_cast<std::size_t>(row.index));
        EXPECT_EQ(p.name, row.name) << row.index;
        for (int id = 0; id < kParameterCount; ++id) {
            const auto named = row.values.find(id);
            const double expected = named != row.values.end() ? named->second : ParameterDefault(id);
            EXPECT_TRUE(SameBits(p.ValueOf(id), expected))
                << row.index << " " << row.name << " id " << id << ": " << p.ValueOf(id) << " vs " << expected;
        }
    }
}

TEST_F(FactoryPrograms, FirstIsTheDefaults)
{
    const SkarnFxProgram& first = Programs().front();
    EXPECT_EQ(first.name, "Initial Preset");
    // The first program must hold the same values as a freshly constructed ProgramParameters.
    EXPECT_TRUE(first.values.SameValues(ProgramParameters()));
    EXPECT_EQ(Programs().back().name, "More presets available in PRO version");
}

TEST_F(FactoryPrograms, OnlyTheKnownGroupsAreEqual)
{
    // Each set lists programs whose values are identical. The lambda returns the set's index, or a
    // distinct negative number for an ungrouped program, e.g. program 5 gives -6 and program 6
    // gives -7, so two ungrouped programs never count as equal.
    const std::vector<std::set<int>> equalGroups = {{4, 55, 62}, {13, 14}, {26, 27}, {43, 99}};
    auto group = [&](int i) {
        for (std::size_t g = 0; g < equalGroups.size(); ++g) {
            if (equalGroups[g].count(i)) return static_cast<int>(g);
        }
        return -1 - i;
    };
    for (int i = 0; i < kFactoryProgramCount; ++i) {
        for (int j = i + 1; j < kFactoryProgramCount; ++j) {
            const bool same = Programs()[i].values.SameValues(Programs()[j].values);
            // Both directions are checked: grouped pairs must match and every other pair must
            // differ.
            EXPECT_EQ(same, group(i) == group(j)) << i << " " << j;
        }
    }
}

TEST_F(FactoryPrograms, LimiterModeOversamplingAndReservedAreConstant)
{
    for (const SkarnFxProgram& p : Programs()) {
        EXPECT_EQ(p.ValueOf(Param::kLimiterMode), 1.0) << p.name;
        EXPECT_EQ(p.ValueOf(Param::kOversampling), 0.0) << p.name;
        for (int id = Param::kFirstReserved; id < kParameterCount; ++id) EXPECT_EQ(p.ValueOf(id), 0.0);
    }
}

TEST_F(FactoryPrograms, CategoriesAndNotableRows)
{
    std::vector<int> headings;
    int pro = 0;
    for (int i = 0; i < kFactoryProgramCount; ++i) {
        // Heading programs are recognised by a '#' in their name.
        if (Programs()[i].name.find('#') != std::string::npos) headings.push_back(i);
        if (Programs()[i].name == "More presets available in PRO version") ++pro;
    }
    EXPECT_EQ(headings, (std::vector<int>{13, 26, 34, 39, 44, 55, 62, 71}));
    EXPECT_EQ(pro, 2);

    // Program 33 is expected with its filter, modulation and distortion all switched off.
    const SkarnFxProgram& dc = Programs()[33];
    EXPECT_EQ(dc.ValueOf(Param::kFilterOnOff), 0.0);
    EXPECT_EQ(dc.ValueOf(Param::kModulationOnOff), 0.0);
    EXPECT_EQ(dc.ValueOf(Param::kDistortionOnOff), 0.0);
    const SkarnFxProgram& overload = Programs()[5];
    EXPECT_EQ(overload.ValueOf(Param::kVolume), 0.705);
    // The stored type value is mapped onto 41 steps and must land on step 7.
    EXPECT_EQ(SteppedValue(overload.ValueOf(Param::kDistortionType), 41), 7);
    // The 8-bit quantization is a ten-digit decimal, not one third.
    EXPECT_EQ(Programs()[35].ValueOf(Param::kQuantization), 0.3333333333);
    // Every program starts from the defaults, not from a constructed program.
    for (const SkarnFxProgram& p : Programs())
        EXPECT_EQ(p.ValueOf(Param::kQuantization) == 1.0, p.name.find("8-bit") == std::string::npos);
}

} // namespace
} // namespace Morvane
