#include "model/CParmDB.h"

#include "ParmTestSupport.h"
#include "tests/platform/afx/SaveInterruption.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> SplitLines(const std::string& text, const std::string& end)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t pos = text.find(end); pos != std::string::npos; pos = text.find(end, start)) {
        lines.push_back(text.substr(start, pos - start));
        start = pos + end.size();
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string> SplitFields(const std::string& line, char delim)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, delim))
        fields.push_back(field);
    return fields;
}

std::string Trimmed(const std::string& text)
{
    std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

uint32_t ReadU32(const std::string& bytes, std::size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

constexpr const char* kBinHeaderPattern =
    "Korvane LB700 ParmLib\r\nVer\t00001\r\nCreated\t\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\r\n"
    "0:ParmNID\t4:Name\t52:Unit\t68:Precision\t69:NumUnit\t70:ParmType\t71:ParmAttrib   \r\n\r\n";

// The binary file: the header, then 72-byte records.
std::vector<std::string> BinRecords(const std::string& bytes)
{
    std::size_t headerEnd = bytes.find("\r\n\r\n");
    EXPECT_NE(headerEnd, std::string::npos);
    std::string body = bytes.substr(headerEnd + 4);
    EXPECT_EQ(body.size() % CParmDB::BinRecordSize, 0u);
    std::vector<std::string> records;
    for (std::size_t at = 0; at + CParmDB::BinRecordSize <= body.size(); at += CParmDB::BinRecordSize)
        records.push_back(body.substr(at, CParmDB::BinRecordSize));
    return records;
}

class ParmDBExportTest : public ::testing::Test {
protected:
    void Load(const std::vector<TestGroup>& groups, int nParmIDs)
    {
        WriteLibrary(home, groups, nParmIDs);
        ASSERT_TRUE(db.Load());
        shell.boxes.clear();
    }

    std::string Out(const char* name) const { return home.Path() + name; }

    CParmTempHome home;
    CParmTestShell shell;
    CParmDB db;
};

TEST_F(ParmDBExportTest, UnitConversionTableHasEveryOrderedPairOfAGroup)
{
    std::vector<TestGroup> groups = SampleGroups();
    groups[0].units[2].name = ""; // an empty long name is written as NULL
    Load(groups, 6);
    ASSERT_TRUE(db.WriteUnitConvFile(Out("conv.csv").c_str()));
    const std::string text = CParmTempHome::ReadFile(Out("conv.csv"));
    EXPECT_EQ(text.find('\r'), std::string::npos); // lines end in LF alone
    const std::vector<std::string> lines = SplitLines(text, "\n");
    ASSERT_EQ(lines.size(), 8u); // 3 units: 6 pairs, 2 units: 2, 1 unit: none
    EXPECT_EQ(lines[0], "0;0;1;32.000000;1.800000;\"Temperature: \xC2\xB0" "C to \xC2\xB0" "F\"");
    EXPECT_EQ(lines[1], "0;0;2;273.150000;1.000000;\"Temperature: \xC2\xB0" "C to NULL\"");
    EXPECT_EQ(lines[2], "0;1;0;-17.777778;0.555556;\"Temperature: \xC2\xB0" "F to \xC2\xB0" "C\"");
    EXPECT_EQ(lines[3], "0;1;2;255.372222;0.555556;\"Temperature: \xC2\xB0" "F to NULL\"");
    EXPECT_EQ(lines[5], "0;2;1;-459.670000;1.800000;\"Temperature: NULL to \xC2\xB0" "F\"");
    EXPECT_EQ(lines[6], "1;0;1;0.000000;0.145038;\"Pressure: kPa to psi\"");
    EXPECT_EQ(lines[7], "1;1;0;0.000000;6.894757;\"Pressure: psi to kPa\"");
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(ParmDBExportTest, ConversionTextOfUnitsWithoutCoefficientsIsTheIdentity)
{
    std::vector<TestGroup> groups = SampleGroups();
    groups[1].attrib = 0;
    Load(groups, 6);
    EXPECT_EQ(db.GetConvText(1, 0, 1), "0.000000;1.000000");
    EXPECT_EQ(db.GetConvText(1, 1, 0), "0.000000;1.000000");
    EXPECT_EQ(db.GetConvText(1, 1, 1), "");
    EXPECT_EQ(db.GetConvText(1, 0, 2), "");
    EXPECT_EQ(db.GetConvText(9, 0, 1), "");
}

TEST_F(ParmDBExportTest, ParameterTableHeaderAndFixedWidthLines)
{
    std::vector<TestGroup> groups = SampleGroups();
    groups[1].units[0].name = "\xB5S/cm"; // Latin-1 micro sign
    Load(groups, 6);
    ASSERT_TRUE(db.WriteParmTabFile(Out("parm.tsv").c_str()));
    const std::string text = CParmTempHome::ReadFile(Out("parm.tsv"));
    const std::vector<std::string> lines = SplitLines(text, "\r\n");
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "#Ver\t00001");
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("#Created\t\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d")));
    EXPECT_EQ(lines[2], "#ParmNID\tParmType\tParmAttrib\tLongParmName\tLongUnitName\tShortParmName\tShortUnitName\t"
                        "Precision\tNumUnit\tMin\tMax");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[5], "0x00000001\t01\t0x0003\t" + std::string(37, ' ') + "Temperature\t" + std::string(13, ' ') +
                            "\xC2\xB0" "F\t" + std::string(28, ' ') + "Temp\t" + std::string(15, ' ') +
                            "F\t01\t03\t-4.000e+001\t 1.400e+002");
    const std::vector<std::string> kPa = SplitFields(lines[7], '\t');
    ASSERT_EQ(kPa.size(), 11u);
    EXPECT_EQ(kPa[0], "0x00010000");
    EXPECT_EQ(Trimmed(kPa[4]), "uS/cm");
    EXPECT_EQ(kPa[8], "02");
    // The diagnostic summary of the names written.
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0], "Longest LParm Name: 11 chars 'Temperature'\nLongest LUnit Name: 5 chars 'uS/cm'\n"
                              "Longest SParm Name: 5 chars 'Press'\nLongest SUnit Name: 3 chars 'kPa'\n"
                              "Max Num unit: 3 for parm 'Temperature'\n");
}

TEST_F(ParmDBExportTest, BinaryLibraryRecordsInNIDOrder)
{
    std::vector<TestGroup> groups = SampleGroups();
    groups[0].name = std::string(60, 'G');                   // longer than its field
    groups[0].units[1].name = "\xC2\xB5" "mol/m\xC2\xB2/s/x"; // the ASCII forms go into the file
    groups[0].units[2].name = "abcdefghijklmn\xC2\xB0" "C";   // the field ends inside the degree sign
    Load(groups, 6);
    ASSERT_TRUE(db.WriteParmLibBinFile(Out("ParmLib.bin").c_str()));
    const std::string bytes = CParmTempHome::ReadFile(Out("ParmLib.bin"));
    ASSERT_TRUE(std::regex_search(bytes.substr(0, 200), std::regex(std::string("^") + kBinHeaderPattern)));
    const std::vector<std::string> records = BinRecords(bytes);
    ASSERT_EQ(records.size(), 6u);
    uint32_t previous = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        uint32_t nid = ReadU32(records[i], 0);
        if (i > 0) {
            EXPECT_LT(previous, nid);
        }
        previous = nid;
    }
    const std::string& f = records[1];
    EXPECT_EQ(ReadU32(f, 0), 0x00000001u);
    EXPECT_EQ(std::string(f.data() + 4), std::string(47, 'G')); // cut to the field with its zero
    EXPECT_EQ(f[51], '\0');
    EXPECT_EQ(std::string(f.data() + 52), "umol/m2/s/x");
    EXPECT_EQ(f[68], 1); // decimals
    EXPECT_EQ(f[69], 3); // units of the group
    EXPECT_EQ(f[70], 1); // parameter type
    EXPECT_EQ(f[71], 3); // attribute word
    EXPECT_EQ(std::string(records[2].data() + 52), "abcdefghijklmn"); // no half character
    // Zero-filled behind each name.
    EXPECT_EQ(records[3].substr(4, 48), "Pressure" + std::string(40, '\0'));
    EXPECT_EQ(records[3].substr(52, 16), "kPa" + std::string(13, '\0'));
}

TEST_F(ParmDBExportTest, RoundTripExportsHoldTheLoadedLibrary)
{
    std::vector<TestGroup> groups = SampleGroups();
    Load(groups, 6);
    ASSERT_TRUE(db.WriteParmTabFile(Out("parm.tsv").c_str()));
    ASSERT_TRUE(db.WriteUnitConvFile(Out("conv.csv").c_str()));
    ASSERT_TRUE(db.WriteParmLibBinFile(Out("ParmLib.bin").c_str()));

    // Reloading gives the same library as before the exports.
    CParmDB again;
    ASSERT_TRUE(again.Load());
    ASSERT_EQ(again.GetGroupCount(), db.GetGroupCount());

    // Every unit of the library, once in the table and once in the binary file.
    std::vector<std::string> tab = SplitLines(CParmTempHome::ReadFile(Out("parm.tsv")), "\r\n");
    tab.erase(tab.begin(), tab.begin() + 4);
    std::vector<std::string> records = BinRecords(CParmTempHome::ReadFile(Out("ParmLib.bin")));
    std::size_t row = 0;
    for (int g = 0; g < again.GetGroupCount(); ++g) {
        for (int u = 0; u < again.GetGroupItemCount(g); ++u, ++row) {
            const DWORD nid = MakeParmNID(g, u);
            ASSERT_LT(row, tab.size());
            std::vector<std::string> f = SplitFields(tab[row], '\t');
            ASSERT_EQ(f.size(), 11u);
            EXPECT_EQ(std::stoul(f[0], nullptr, 16), nid);
            EXPECT_EQ(Trimmed(f[3]), again.GetNIDGroupName(nid).GetString());
            EXPECT_EQ(Trimmed(f[4]), again.GetNIDItemName(nid).GetString());
            EXPECT_EQ(Trimmed(f[5]), again.GetShortGroupName(nid).GetString());
            EXPECT_EQ(Trimmed(f[6]), again.GetShortUnitName(nid).GetString());
            EXPECT_EQ(std::stoi(f[7]), again.GetPrecision(nid));
            EXPECT_EQ(std::stoi(f[8]), again.GetNIDUnitCount(nid));
            EXPECT_NEAR(std::stod(f[9]), groups[g].units[u].min, 1e-3 * (1 + std::abs(groups[g].units[u].min)));
            EXPECT_NEAR(std::stod(f[10]), groups[g].units[u].max, 1e-3 * (1 + std::abs(groups[g].units[u].max)));
            EXPECT_EQ(ReadU32(records[row], 0), nid);
            EXPECT_EQ(std::string(records[row].data() + 4), again.GetNIDGroupName(nid).GetString());
        }
    }
    EXPECT_EQ(row, tab.size());
    EXPECT_EQ(row, records.size());

    // Each line of the conversion table converts as the library does.
    for (const std::string& line : SplitLines(CParmTempHome::ReadFile(Out("conv.csv")), "\n")) {
        std::vector<std::string> f = SplitFields(line, ';');
        ASSERT_GE(f.size(), 6u);
        const int g = std::stoi(f[0]);
        const DWORD from = MakeParmNID(g, std::stoi(f[1]));
        const DWORD to = MakeParmNID(g, std::stoi(f[2]));
        for (double x : {-40.0, 0.0, 12.5, 100.0}) {
            const double expected = again.ConvertParmValue(to, from, x);
            EXPECT_NEAR(std::stod(f[3]) + std::stod(f[4]) * x, expected, 1e-5 * (1 + std::abs(expected))) << line;
        }
    }
}

TEST_F(ParmDBExportTest, FileThatCannotBeCreatedIsReported)
{
    Load(SampleGroups(), 6);
    const std::string path = home.Path() + "no-such-folder/out.csv";
    EXPECT_FALSE(db.WriteUnitConvFile(path.c_str()));
    EXPECT_FALSE(db.WriteParmTabFile(path.c_str()));
    EXPECT_FALSE(db.WriteParmLibBinFile(path.c_str()));
    ASSERT_EQ(shell.boxes.size(), 3u);
    for (const std::string& box : shell.boxes)
        EXPECT_EQ(box, "Fail to open file '" + path + "'.");
}

// The library's three exports, each written through the file replacement.
struct ExportWriter {
    const char* name;
    BOOL (CParmDB::*write)(LPCTSTR) const;
};
const ExportWriter kExportWriters[] = {{"conv.csv", &CParmDB::WriteUnitConvFile},
                                       {"parm.tsv", &CParmDB::WriteParmTabFile},
                                       {"ParmLib.bin", &CParmDB::WriteParmLibBinFile}};

TEST_F(ParmDBExportTest, FailedWritesAreReportedNotTakenForSuccessAndKeepTheOldFile)
{
    Load(SampleGroups(), 6);
    for (const ExportWriter& writer : kExportWriters) {
        SCOPED_TRACE(writer.name);
        const std::string path = Out(writer.name);
        ASSERT_TRUE((db.*writer.write)(path.c_str()));
        const std::string before = CParmTempHome::ReadFile(path);
        shell.boxes.clear();
        BOOL bWritten = TRUE;
        {
            // The disk fills up after a few bytes of the new content.
            CFileSizeLimit full(16);
            ASSERT_TRUE(full.IsSet());
            bWritten = (db.*writer.write)(path.c_str());
        }
        EXPECT_FALSE(bWritten);
        EXPECT_TRUE(shell.Showed("Error writing file '" + path + "'."));
        EXPECT_EQ(CParmTempHome::ReadFile(path), before);
        EXPECT_TRUE(save_interruption::StrayTemporaries(home.Path(), writer.name).empty());
    }
}

TEST_F(ParmDBExportTest, BinaryLibraryTakesAtMost4999Units)
{
    // 4999 units in 1000 groups of five, minus one, then one more.
    auto makeGroups = [](int nUnits) {
        std::vector<TestGroup> groups;
        int nParmID = 0;
        while (nParmID < nUnits) {
            TestGroup group{"G" + std::to_string(groups.size()), "G", 0, 0, {}};
            for (int u = 0; u < 5 && nParmID < nUnits; ++u, ++nParmID)
                group.units.push_back({"u", "u", 2, nParmID, 0, 1, 0, 1, 0, 0});
            groups.push_back(group);
        }
        return groups;
    };
    Load(makeGroups(4999), 5000);
    ASSERT_TRUE(db.WriteParmLibBinFile(Out("ParmLib.bin").c_str()));
    EXPECT_EQ(BinRecords(CParmTempHome::ReadFile(Out("ParmLib.bin"))).size(), 4999u);

    Load(makeGroups(5000), 5000);
    EXPECT_FALSE(db.WriteParmLibBinFile(Out("ParmLib.bin").c_str()));
    EXPECT_TRUE(shell.Showed("ParmIdx > 5000.  ABORT!"));
    EXPECT_EQ(BinRecords(CParmTempHome::ReadFile(Out("ParmLib.bin"))).size(), 4999u) << "the old file is kept";
}

} // namespace

TEST_F(ParmDBExportTest, AKilledExportLeavesTheWholeFile)
{
    using namespace save_interruption;
    Load(SampleGroups(), 400);
    for (const ExportWriter& writer : kExportWriters) {
        SCOPED_TRACE(writer.name);
        const std::string path = Out(writer.name);
        ASSERT_TRUE((db.*writer.write)(path.c_str()));
        // Every save writes the same library; the creation time in the
        // binary file's header is of fixed width.
        const std::string whole = CParmTempHome::ReadFile(path);
        const std::string tail = whole.substr(whole.size() - std::min<std::size_t>(whole.size(), 200));
        const bool ran = KillDuringSaves(
            40, [&](unsigned) { (db.*writer.write)(path.c_str()); },
            [&](int kill) {
                const std::string bytes = CParmTempHome::ReadFile(path);
                EXPECT_TRUE(bytes.size() == whole.size() && bytes.ends_with(tail))
                    << "kill " << kill << ": " << bytes.size() << " of " << whole.size() << " bytes";
            });
        ASSERT_TRUE(ran);
        ASSERT_TRUE((db.*writer.write)(path.c_str()));
        EXPECT_TRUE(StrayTemporaries(home.Path(), writer.name).empty());
    }
}
