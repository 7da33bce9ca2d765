// The parameter library shipped in resources/System: it loads, it holds every
// parameter the drivers, sensor tables, formulas and servers name, with the
// units they expect, and its conversions agree with GNU units.

#include "model/CISCOParmDB.h"
#include "model/CParmDB.h"
#include "model/ParmFunctions.h"
#include "model/ParmLibServices.h"

#include "ParmTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kShippedHome = std::string(QUORIX_SOURCE_DIR) + "/resources/";

// The shipped library is loaded once for the suite: a load reads every line
// of some 300 KB.
class ShippedParmLibraryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CParmTestShell shell;
        CParmTempHome home;
        home.UseAsProgramFolder(kShippedHome);
        s_db = new CParmDB;
        s_isco = new CISCOParmDB;
        s_loaded = s_db->Load() && s_isco->Load();
        // The library comes without a single complaint, the optional scope
        // lines included.
        s_complaints = shell.boxes;
    }
    static void TearDownTestSuite()
    {
        delete s_isco;
        delete s_db;
        s_isco = nullptr;
        s_db = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_loaded);
        EXPECT_TRUE(s_complaints.empty()) << s_complaints.front();
    }

    static inline CParmDB* s_db = nullptr;
    static inline CISCOParmDB* s_isco = nullptr;
    static inline bool s_loaded = false;
    static inline std::vector<std::string> s_complaints;

    CParmTempHome home;
    CParmTestShell shell;
    CParmDB& db = *s_db;
    CISCOParmDB& isco = *s_isco;
    CParmTestServices services{db};
};

DWORD NID(int group, int unit)
{
    return MakeParmNID(group, unit);
}

TEST_F(ShippedParmLibraryTest, HoldsEveryParameterTheProgramNames)
{
    const std::vector<DWORD> named{
        // Dates, times and the generic-import markers.
        NID(0, 0), NID(1, 0), NID(1, 1), NID(1, 2), NID(2, 0), NID(2, 4), NID(36, 0), NID(36, 3), NID(692, 0),
        NID(693, 0), NID(694, 0), NID(1242, 0),
        // Logger records, smart sensors, sondes and their calculated values.
        NID(3, 0), NID(4, 1), NID(5, 1), NID(6, 0), NID(7, 0), NID(8, 0), NID(9, 0), NID(10, 0), NID(14, 0),
        NID(15, 1), NID(15, 3), NID(16, 0), NID(16, 5), NID(18, 0), NID(19, 0), NID(20, 0), NID(21, 0),
        NID(23, 0), NID(24, 0), NID(26, 0), NID(28, 0), NID(29, 0), NID(35, 0), NID(46, 0), NID(46, 2),
        NID(104, 0), NID(118, 0), NID(127, 0), NID(126, 0), NID(617, 0), NID(618, 0), NID(623, 0),
        // Orra probes 2 to 4.
        NID(151, 0), NID(152, 0), NID(153, 0), NID(183, 0), NID(184, 0), NID(185, 0), NID(186, 0),
        NID(187, 0), NID(188, 0),
        // Weather stations, SDI-12 and millivolt sensors.
        NID(38, 0), NID(38, 1), NID(39, 1), NID(40, 0), NID(41, 1), NID(41, 2), NID(41, 4), NID(45, 2),
        NID(47, 0), NID(47, 1), NID(47, 2), NID(47, 3), NID(48, 0), NID(49, 2), NID(50, 0), NID(51, 2),
        NID(52, 0), NID(53, 2), NID(54, 0), NID(55, 0), NID(58, 0), NID(97, 2), NID(192, 2), NID(193, 2),
        NID(194, 2), NID(195, 2), NID(196, 0), NID(199, 0), NID(416, 1), NID(417, 1), NID(418, 0),
        NID(479, 0), NID(413, 1), NID(414, 1), NID(415, 1), NID(462, 1), NID(465, 1), NID(438, 0),
        NID(441, 0), NID(466, 0), NID(469, 0), NID(434, 0), NID(437, 0), NID(470, 0), NID(473, 0),
        NID(426, 2), NID(429, 2), NID(474, 2), NID(477, 2),
        // The WXT510 transmitter's hail hits and supervisor values.
        NID(112, 0), NID(419, 0), NID(420, 0), NID(421, 0), NID(421, 1), NID(422, 0), NID(423, 0),
        // Levels, depths, flows, velocities and their instruments.
        NID(60, 0), NID(60, 1), NID(60, 2), NID(60, 3), NID(60, 4), NID(124, 0), NID(124, 1), NID(124, 4),
        NID(62, 3), NID(158, 3), NID(155, 5), NID(65, 1), NID(156, 1), NID(179, 0), NID(71, 0), NID(122, 0),
        NID(123, 0), NID(80, 0), NID(81, 0), NID(82, 0), NID(89, 0), NID(90, 0), NID(91, 0), NID(92, 0),
        NID(96, 0), NID(113, 0), NID(114, 0), NID(115, 3), NID(116, 1), NID(117, 1), NID(400, 0), NID(401, 0),
        NID(609, 0), NID(610, 0), NID(611, 0), NID(424, 0), NID(425, 0), NID(488, 0), NID(489, 0),
        NID(534, 0), NID(705, 0), NID(1087, 0), NID(695, 0), NID(696, 0), NID(748, 0), NID(749, 0),
        NID(1074, 0), NID(1188, 0), NID(1189, 0), NID(1190, 0), NID(1191, 0), NID(1192, 0), NID(1193, 0),
        NID(1194, 0), NID(1195, 0), NID(1196, 0), NID(1201, 0),
        // Total dissolved gas, derived and calculated parameters.
        NID(37, 0), NID(540, 0), NID(736, 0), NID(737, 0), NID(480, 0), NID(481, 0), NID(197, 2),
        NID(198, 2), NID(698, 0), NID(739, 0), NID(741, 0), NID(1108, 0), NID(93, 0), NID(1109, 0),
        NID(1156, 0), NID(1160, 0), NID(1162, 0), NID(1163, 0),
        // Water-quality event monitors, ion-selective electrodes, chlorine.
        NID(130, 0), NID(131, 0), NID(132, 0), NID(133, 0), NID(134, 0), NID(549, 0), NID(600, 0),
        NID(606, 0), NID(492, 0), NID(493, 0), NID(494, 0), NID(499, 0), NID(541, 0), NID(546, 0),
        NID(547, 0),
        // Multi-channel sensors, import columns and the laboratory servers.
        NID(500, 0), NID(517, 0), NID(520, 0), NID(531, 0), NID(550, 0), NID(575, 0), NID(599, 0),
        NID(750, 0), NID(896, 0), NID(1098, 0), NID(1107, 0), NID(662, 1), NID(672, 1), NID(682, 1),
        NID(932, 1), NID(958, 1), NID(1004, 1), NID(1030, 1),
        // Temperature strings.
        NID(200, 0), NID(263, 0), NID(299, 0),
        // More instances of one quantity.
        NID(159, 0), NID(160, 0), NID(161, 0), NID(163, 0), NID(175, 0), NID(178, 0), NID(180, 0),
        NID(182, 0), NID(189, 0), NID(191, 0), NID(1058, 0), NID(1065, 0), NID(1088, 1), NID(1117, 0),
        NID(1118, 0), NID(1119, 0), NID(1120, 0), NID(404, 0), NID(412, 0),
    };
    for (DWORD nid : named) {
        SCOPED_TRACE(testing::Message() << std::hex << "0x" << nid);
        ASSERT_TRUE(db.IsValidNID(nid));
        const std::string name = db.GetNIDGroupName(nid).GetString();
        EXPECT_FALSE(name.empty());
        EXPECT_NE(name.rfind("Parameter ", 0), 0u) << name; // not a placeholder
    }
}

TEST_F(ShippedParmLibraryTest, UnitsSitAtTheIndexesTheProgramExpects)
{
    const std::vector<std::pair<DWORD, std::string>> units{
        {NID(3, 0), "\xC2\xB0" "C"},  {NID(38, 1), "\xC2\xB0" "F"}, {NID(4, 0), "mS/cm"},
        {NID(4, 1), "\xC2\xB5S/cm"},  {NID(5, 1), "\xC2\xB5S/cm"},   {NID(9, 0), "%"},
        {NID(10, 0), "mg/L"},         {NID(14, 0), "psi"},           {NID(15, 1), "ft"},
        {NID(15, 4), "in"},           {NID(60, 0), "m"},             {NID(60, 1), "ft"},
        {NID(60, 4), "in"},           {NID(116, 1), "ft"},           {NID(62, 3), "ft/s"},
        {NID(16, 0), "ft\xC2\xB3/s"}, {NID(65, 1), "ft\xC2\xB3"},    {NID(46, 0), "mm"},
        {NID(46, 2), "in"},           {NID(47, 0), "m/s"},           {NID(47, 1), "km/h"},
        {NID(47, 2), "mph"},          {NID(47, 3), "knot"},          {NID(115, 3), "knot"},
        {NID(41, 1), "hPa"},          {NID(41, 3), "mmHg"},          {NID(37, 0), "mmHg"},
        {NID(48, 0), "deg"},          {NID(90, 0), "deg"},           {NID(35, 0), "V"},
        {NID(126, 0), "mV"},          {NID(127, 0), "mA"},           {NID(662, 1), "ppb"},
        {NID(932, 0), "ppm"},         {NID(932, 2), "ppt"},          {NID(197, 2), "in"},
    };
    for (const auto& [nid, unit] : units) {
        SCOPED_TRACE(testing::Message() << std::hex << "0x" << nid);
        EXPECT_EQ(db.GetNIDItemName(nid).GetString(), unit);
    }
    // Flow units pair with the totals of a calculated volume: per second,
    // minute, hour and day of the same volume unit.
    const std::vector<std::pair<int, int>> flowToTotal{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1},
                                                       {6, 1}, {7, 2}, {8, 3}, {9, 3}, {10, 3}, {11, 3},
                                                       {12, 4}, {13, 5}, {14, 0}};
    const double seconds[] = {1, 60, 3600, 86400, 1, 60, 3600, 86400, 1, 60, 3600, 86400, 1, 86400, 60};
    ASSERT_EQ(db.GetGroupItemCount(16), 15);
    for (const auto& [flowUnit, totalUnit] : flowToTotal) {
        SCOPED_TRACE(flowUnit);
        // One unit of flow for one time base gives one unit of the total.
        const double base = db.ConvertParmValue(NID(16, 0), NID(16, flowUnit), 1.0) * seconds[flowUnit];
        EXPECT_NEAR(db.ConvertParmValue(NID(1163, totalUnit), NID(1163, 0), base), 1.0, 1e-9);
    }
}

TEST_F(ShippedParmLibraryTest, EquivalentGroupsShareTheirUnits)
{
    const CWordArrayPtrArray& lists = db.GetEquivGroupLists();
    ASSERT_EQ(lists.GetSize(), 20);
    for (int i = 0; i < lists.GetSize(); ++i) {
        const CWordArray& list = *lists[i];
        const CParmNID* first = db.GetGroup(list[0]);
        ASSERT_NE(first, nullptr);
        for (int j = 1; j < list.GetSize(); ++j) {
            SCOPED_TRACE(testing::Message() << "groups " << list[0] << " and " << list[j]);
            const CParmNID* other = db.GetGroup(list[j]);
            ASSERT_NE(other, nullptr);
            ASSERT_EQ(other->GetItemCount(), first->GetItemCount());
            for (int u = 0; u < first->GetItemCount(); ++u) {
                EXPECT_EQ(other->GetGroupRecItem(u)->m_strName, first->GetGroupRecItem(u)->m_strName);
                EXPECT_TRUE(IsCompatibleParmNID(NID(list[0], u), NID(list[j], u)));
            }
        }
    }
    // Total gas pressure and barometric pressure are compared by unit index.
    for (int u = 0; u < db.GetGroupItemCount(41); ++u)
        EXPECT_EQ(db.GetNIDItemName(NID(1162, u)), db.GetNIDItemName(NID(41, u)));
}

TEST_F(ShippedParmLibraryTest, ScopeListsFitTheirPickers)
{
    CWordArray groups;
    const int nOffered = db.GetGroupIDList(groups);
    EXPECT_GT(nOffered, 300);
    std::set<int> offered;
    for (int i = 0; i < groups.GetSize(); ++i)
        offered.insert(groups[i]);
    for (int group : {0, 3, 16, 60, 126, 127, 500, 531, 550, 599})
        EXPECT_TRUE(offered.count(group)) << group;
    for (int i = 0; i < groups.GetSize(); ++i)
        EXPECT_NE(db.GetGroupName(groups[i]).Find("Parameter "), 0) << groups[i];

    EXPECT_EQ(db.GetDorevorGroupIDList(groups), 22);
    EXPECT_EQ(db.GetBivioGroupIDList(groups), 92);
    CDWordArray nids;
    EXPECT_GT(db.GetScopeNIDs(nids), 0);
    for (int i = 0; i < nids.GetSize(); ++i)
        EXPECT_TRUE(db.IsValidNID(nids[i]));
}

TEST_F(ShippedParmLibraryTest, ISCOMnemonicsNameHeldParameters)
{
    ASSERT_GT(isco.GetCount(), 0);
    for (int i = 0; i < isco.GetCount(); ++i) {
        const CISCOParmRec* rec = isco.GetAt(i);
        SCOPED_TRACE(rec->m_strName.GetString());
        EXPECT_TRUE(db.IsValidNID(rec->m_dwNID));
        EXPECT_GT(rec->m_dwNID, 0xFFFFu); // the data-line reader keeps only ids above 0xFFFF
        EXPECT_EQ(isco.FindNID(rec->m_strName), rec->m_dwNID);
    }
    EXPECT_EQ(isco.FindNID("LE"), NID(60, 1));
}

// The ASOS Pluvio's poll stores two of its values as the second unit of
// two otherwise unnamed groups.
TEST_F(ShippedParmLibraryTest, TheRainGaugePollsSecondUnitsAreParameters)
{
    for (DWORD group : {0x62u, 0x81u}) {
        EXPECT_TRUE(db.IsValidNID(NID(group, 0))) << group;
        EXPECT_TRUE(db.IsValidNID(NID(group, 1))) << group;
        EXPECT_FALSE(db.IsValidNID(NID(group, 2))) << group;
    }
}

TEST_F(ShippedParmLibraryTest, ParmIDIndexAnswersAsTheScan)
{
    EXPECT_EQ(db.GetParmIDTableSize(), 1921);
    for (DWORD id = 0; id < 0x10000; ++id)
        ASSERT_EQ(db.FindParmIndex(id), db.FindParmIndexByScan(id)) << id;
    // Each ParmID names its own unit.
    for (int g = 0; g < db.GetGroupCount(); ++g) {
        for (int u = 0; u < db.GetGroupItemCount(g); ++u)
            ASSERT_EQ(db.FindParmIndex(db.GetParmID(NID(g, u))), NID(g, u));
    }
}

// GNU units names of the library's units; temperatures go through its
// temperature functions.
const std::map<std::string, std::string>& GnuUnitNames()
{
    static const std::map<std::string, std::string> names{
        {"\xC2\xB0" "C", "tempC"}, {"\xC2\xB0" "F", "tempF"}, {"K", "tempK"},
        {"mS/cm", "mS/cm"}, {"\xC2\xB5S/cm", "uS/cm"}, {"kOhm-cm", "kohm cm"}, {"Ohm-cm", "ohm cm"},
        {"MOhm-cm", "Mohm cm"}, {"g/L", "g/L"}, {"mg/L", "mg/L"}, {"psi", "psi"}, {"kPa", "kPa"},
        {"bar", "bar"}, {"mbar", "mbar"}, {"inHg", "inHg"}, {"mmHg", "mmHg"}, {"ftH2O", "ft H2O"},
        {"mH2O", "m H2O"}, {"hPa", "hPa"}, {"m", "m"}, {"ft", "ft"}, {"cm", "cm"}, {"mm", "mm"},
        {"in", "in"}, {"ft\xC2\xB3/s", "ft^3/s"}, {"ft\xC2\xB3/min", "ft^3/min"},
        {"ft\xC2\xB3/h", "ft^3/hr"}, {"ft\xC2\xB3/d", "ft^3/day"}, {"m\xC2\xB3/s", "m^3/s"},
        {"m\xC2\xB3/min", "m^3/min"}, {"m\xC2\xB3/h", "m^3/hr"}, {"MGD", "1e6 gal/day"}, {"gal/s", "gal/s"},
        {"gal/min", "gal/min"}, {"gal/h", "gal/hr"}, {"gal/d", "gal/day"}, {"L/s", "L/s"},
        {"ML/d", "ML/day"}, {"CFM", "ft^3/min"}, {"ft\xC2\xB3", "ft^3"}, {"m\xC2\xB3", "m^3"},
        {"Mgal", "1e6 gal"}, {"gal", "gal"}, {"L", "L"}, {"ML", "ML"}, {"acre-ft", "acrefoot"},
        {"m/s", "m/s"}, {"cm/s", "cm/s"}, {"mm/s", "mm/s"}, {"ft/s", "ft/s"}, {"in/s", "in/s"},
        {"km/h", "km/hr"}, {"mph", "mph"}, {"knot", "knot"}, {"mm/h", "mm/hr"}, {"cm/h", "cm/hr"},
        {"in/h", "in/hr"}, {"S/m", "S/m"}, {"dS/m", "dS/m"}, {"hits/cm\xC2\xB2", "1/cm^2"},
        {"hits/in\xC2\xB2", "1/in^2"}, {"hits/cm\xC2\xB2h", "1/cm^2/hr"}, {"hits/in\xC2\xB2h", "1/in^2/hr"},
        {"ppm", "ppm"}, {"ppb", "ppb"}, {"ppt", "ppt"},
    };
    return names;
}

bool IsTemperature(const std::string& gnu)
{
    return gnu.rfind("temp", 0) == 0;
}

// "You have" line of GNU units for a value in a unit.
std::string Have(double value, const std::string& gnu)
{
    std::ostringstream out;
    out.precision(17);
    if (IsTemperature(gnu))
        out << gnu << "(" << value << ")";
    else
        out << value << " " << gnu;
    return out.str();
}

struct UnitsQuery {
    std::string from;
    std::string to;
    double expected; // what the library answers
    std::string label;
};

// Runs GNU units once over all queries, a pair of lines each, and returns
// one answer line per query.
std::vector<std::string> RunGnuUnits(const std::vector<UnitsQuery>& queries, const std::string& folder)
{
    const std::string input = folder + "units-in.txt";
    const std::string output = folder + "units-out.txt";
    {
        std::ofstream in(input);
        for (const UnitsQuery& q : queries)
            in << q.from << "\n" << q.to << "\n";
    }
    const std::string command = "units -t -q -d 15 < '" + input + "' > '" + output + "' 2>&1";
    int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << "GNU units (Debian package units) must be installed: scripts/install-deps";
    std::vector<std::string> answers;
    std::ifstream out(output);
    for (std::string line; std::getline(out, line);)
        answers.push_back(line);
    return answers;
}

TEST_F(ShippedParmLibraryTest, EveryConversionAgreesWithGnuUnits)
{
    // Each distinct pair of unit and base unit once, both ways, at two values.
    std::vector<UnitsQuery> queries;
    std::set<std::pair<std::string, std::string>> seen;
    for (int g = 0; g < db.GetGroupCount(); ++g) {
        const CParmNID* group = db.GetGroup(g);
        if ((group->m_dwAttrib & CParmNID::AttribHasCoefficients) == 0)
            continue;
        const std::string base = group->GetGroupRecItem(0)->m_strName.GetString();
        for (int u = 1; u < group->GetItemCount(); ++u) {
            const std::string unit = group->GetGroupRecItem(u)->m_strName.GetString();
            if (!seen.insert({unit, base}).second)
                continue;
            const auto unitName = GnuUnitNames().find(unit);
            const auto baseName = GnuUnitNames().find(base);
            ASSERT_NE(unitName, GnuUnitNames().end()) << "no GNU units name for '" << unit << "'";
            ASSERT_NE(baseName, GnuUnitNames().end()) << "no GNU units name for '" << base << "'";
            for (double x : {1.5, 37.25}) {
                const std::string label = group->m_strName.GetString() + std::string(": ") + unit + " / " + base;
                queries.push_back({Have(x, unitName->second), baseName->second,
                                   db.ConvertParmValue(NID(g, 0), NID(g, u), x), label + " to base"});
                queries.push_back({Have(x, baseName->second), unitName->second,
                                   db.ConvertParmValue(NID(g, u), NID(g, 0), x), label + " from base"});
            }
        }
    }
    ASSERT_GT(queries.size(), 100u);

    const std::vector<std::string> answers = RunGnuUnits(queries, home.Path());
    ASSERT_EQ(answers.size(), queries.size());
    for (std::size_t i = 0; i < queries.size(); ++i) {
        SCOPED_TRACE(queries[i].label + ": " + queries[i].from + " -> " + queries[i].to);
        char* end = nullptr;
        const double gnu = std::strtod(answers[i].c_str(), &end);
        ASSERT_NE(end, answers[i].c_str()) << answers[i];
        EXPECT_NEAR(queries[i].expected, gnu, 1e-7 * std::max(1.0, std::abs(gnu)));
    }
}

TEST_F(ShippedParmLibraryTest, ExportsAndReloadsUnchanged)
{
    ASSERT_TRUE(db.WriteUnitConvFile((home.Path() + "conv.csv").c_str()));
    ASSERT_TRUE(db.WriteParmTabFile((home.Path() + "parm.tsv").c_str()));
    ASSERT_TRUE(db.WriteParmLibBinFile((home.Path() + "ParmLib.bin").c_str()));
    const std::string bin = CParmTempHome::ReadFile(home.Path() + "ParmLib.bin");
    const std::size_t body = bin.find("\r\n\r\n") + 4;
    EXPECT_EQ((bin.size() - body) / CParmDB::BinRecordSize, 1921u);
    EXPECT_EQ((bin.size() - body) % CParmDB::BinRecordSize, 0u);

    home.UseAsProgramFolder(kShippedHome);
    CParmDB again;
    ASSERT_TRUE(again.Load());
    ASSERT_EQ(again.GetGroupCount(), db.GetGroupCount());
    for (int g = 0; g < db.GetGroupCount(); ++g) {
        ASSERT_EQ(again.GetGroupItemCount(g), db.GetGroupItemCount(g));
        for (int u = 0; u < db.GetGroupItemCount(g); ++u) {
            const DWORD nid = NID(g, u);
            ASSERT_EQ(again.GetNIDLabel(nid), db.GetNIDLabel(nid));
            ASSERT_EQ(again.GetParmID(nid), db.GetParmID(nid));
            ASSERT_EQ(again.GetPrecision(nid), db.GetPrecision(nid));
            ASSERT_DOUBLE_EQ(again.ConvertParmValue(NID(g, 0), nid, 3.25), db.ConvertParmValue(NID(g, 0), nid, 3.25));
        }
    }
}

TEST(ShippedParmStartUp, LoadsAtStartUpAndReportsABadLine)
{
    CParmTempHome home;
    CParmTestShell shell;
    // A copy of the shipped files, so that one of them can be damaged.
    for (const char* name : {CParmDB::YIDFileName, CParmDB::NIDFileName, CParmDB::CfgFileName, CISCOParmDB::FileName})
        home.WriteSystemFile(name, CParmTempHome::ReadFile(kShippedHome + "System/" + name));
    {
        CParmDB db;
        CISCOParmDB isco;
        CParmTestServices services(db);
        ASSERT_TRUE(db.Load());
        EXPECT_EQ(db.GetGroupCount(), 1243);
    }

    // The start-up step on the stand-in objects.
    EXPECT_TRUE(LoadParmLibraries());
    EXPECT_EQ(GetParmDB().GetNIDLabel(NID(3, 0)), "Water Temperature (\xC2\xB0" "C)");
    EXPECT_EQ(GetISCOParmDB().FindNID("FL"), NID(16, 0));

    std::string nid = CParmTempHome::ReadFile(home.SystemPath(CParmDB::NIDFileName));
    const std::size_t line = nid.find("Prec16=");
    ASSERT_NE(line, std::string::npos);
    nid.replace(line, 7, "Prec16=x ");
    home.WriteSystemFile(CParmDB::NIDFileName, nid);
    shell.boxes.clear();
    EXPECT_FALSE(LoadParmLibraries());
    EXPECT_TRUE(shell.Showed("Error reading file '" + home.SystemPath(CParmDB::NIDFileName) + "'."));
    bool reason = false;
    for (const std::string& box : shell.boxes)
        reason = reason || box.find("Fail reading prec for group '16'") != std::string::npos;
    EXPECT_TRUE(reason);
    EXPECT_EQ(GetParmDB().GetGroupCount(), 0);
    EXPECT_EQ(GetParmDB().GetNIDLabel(NID(3, 0)), "");
    EXPECT_EQ(GetISCOParmDB().FindNID("FL"), NID(16, 0)); // the ISCO table stays loaded
}

} // namespace
