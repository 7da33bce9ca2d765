// Calculated parameters: the library file _parm.calc, the factory that binds
// a wanted parameter to a device's values, and the kinds that compute them,
// on the shipped libraries and on a small library with more units.

#include "drivers/base/calculator/CCalcParm.h"
#include "drivers/base/calculator/CCalcParmDB.h"
#include "drivers/base/calculator/CCalcParmPtrArray.h"
#include "drivers/base/calculator/WaterFormulas.h"
#include "model/CParmNID.h"
#include "tests/model/ParmTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kShippedHome = std::string(QUORIX_SOURCE_DIR) + "/resources/";
const std::string kShippedCalcFile = kShippedHome + "System/" + CCalcParmDB::FileName;
constexpr double kNoValue = -9999999.0;

DWORD NID(int group, int unit)
{
    return MakeParmNID(group, unit);
}

void FillNIDs(CDWordArray& array, const std::vector<DWORD>& nids)
{
    for (DWORD nid : nids)
        array.Add(nid);
}

std::unique_ptr<CCalcParm> Create(const CCalcParmDB& db, DWORD wanted, const std::vector<DWORD>& device)
{
    CDWordArray nids;
    FillNIDs(nids, device);
    return std::unique_ptr<CCalcParm>(db.CreateCalcParm(wanted, nids));
}

double Calc(const CCalcParm& parm, const std::vector<float>& record)
{
    return parm.Calculate(std::span<const float>(record.data(), record.size()));
}

// Parameter groups the formulas read and yield, at their places in the
// library.
enum : int {
    kTemp = 3,
    kSpCond = 4,
    kCond = 5,
    kResist = 6,
    kTDS = 7,
    kSalinity = 8,
    kDOSat = 9,
    kDO = 10,
    kPressure = 14,
    kDepth = 15,
    kFlow = 16,
    kPH = 18,
    kAmmonium = 21,
    kAmmonia = 23,
    kTurbidity = 28,
    kTurbidity2 = 118,
    kOpticalDO = 618,
};

// ---------------------------------------------------------------- shipped

// The shipped parameter library is loaded once for the suite (some 300 KB).
class ShippedCalcParmTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CParmTestShell shell;
        CParmTempHome home;
        home.UseAsProgramFolder(kShippedHome);
        s_parmDB = new CParmDB;
        s_parmLoaded = s_parmDB->Load();
    }
    static void TearDownTestSuite()
    {
        delete s_parmDB;
        s_parmDB = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_parmLoaded);
        home.UseAsProgramFolder(kShippedHome);
        ASSERT_TRUE(calcDB.Load());
        ASSERT_TRUE(shell.boxes.empty()) << shell.boxes.front();
    }

    static inline CParmDB* s_parmDB = nullptr;
    static inline bool s_parmLoaded = false;

    CParmTempHome home;
    CParmTestShell shell;
    CParmTestServices services{*s_parmDB};
    CCalcParmDB calcDB;
};

TEST_F(ShippedCalcParmTest, DeclaresEveryKindInUnitsOfTheLibrary)
{
    for (int group : {kSpCond, kResist, kTDS, kSalinity, kDO, kOpticalDO, kDepth, kAmmonia, kTurbidity}) {
        bool bDeclared = false;
        for (int d = 0; d < calcDB.GetDefs().GetSize(); ++d)
            bDeclared = bDeclared || CCalcParmDef::GroupOf(calcDB.GetDefs().GetAt(d)->GetResultNID()) == group;
        EXPECT_TRUE(bDeclared) << "group " << group;
    }
    for (int d = 0; d < calcDB.GetDefs().GetSize(); ++d) {
        const CCalcParmDef& def = *calcDB.GetDefs().GetAt(d);
        EXPECT_TRUE(s_parmDB->IsValidNID(def.GetResultNID())) << "Parm" << d;
        for (int i = 0; i < def.GetInputCount(); ++i)
            EXPECT_TRUE(s_parmDB->IsValidNID(def.GetInputNID(i))) << "Parm" << d << " input " << i;
    }
}

// The fixture's records as a sonde file delivers them: one NID per column.
struct SondeFile {
    std::vector<DWORD> nids;
    std::vector<std::vector<float>> records;
};

SondeFile ReadSondeFixture(const std::string& path)
{
    SondeFile file;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string field;
        if (line.rfind("columns,", 0) == 0) {
            std::getline(fields, field, ',');
            while (std::getline(fields, field, ','))
                file.nids.push_back(NID(std::stoi(field), std::stoi(field.substr(field.find(':') + 1))));
            continue;
        }
        std::vector<float> record;
        while (std::getline(fields, field, ','))
            record.push_back(std::stof(field));
        file.records.push_back(record);
    }
    return file;
}

TEST_F(ShippedCalcParmTest, SondeRecordsYieldTheParametersTheyDoNotMeasure)
{
    const SondeFile file = ReadSondeFixture(std::string(QUORIX_SOURCE_DIR)
                                            + "/tests/fixtures/instrument/sonde_calc_records.csv");
    ASSERT_EQ(file.nids.size(), 8u);
    ASSERT_EQ(file.records.size(), 4u);

    // What the project asks the sonde for, in that order.
    const std::vector<DWORD> wanted = {
        NID(kSpCond, 0),    NID(kResist, 1), NID(kTDS, 1),       NID(kSalinity, 0), NID(kDO, 0),
        NID(kOpticalDO, 0), NID(kDepth, 1),  NID(kAmmonia, 0),   NID(kTurbidity, 0), NID(kFlow, 0),
    };
    CDWordArray deviceNIDs;
    FillNIDs(deviceNIDs, file.nids);
    CCalcParmPtrArray parms;
    for (DWORD nid : wanted)
        parms.Add(calcDB.CreateCalcParm(nid, deviceNIDs));
    ASSERT_EQ(parms.GetSize(), static_cast<int>(wanted.size()));
    EXPECT_EQ(parms.GetAt(9), nullptr) << "no formula yields flow";
    for (int i = 0; i < 9; ++i)
        ASSERT_NE(parms.GetAt(i), nullptr) << "wanted " << i;

    for (const std::vector<float>& record : file.records) {
        // The record in the formulas' units, converted here by hand.
        const double T = record[0];
        const double C = record[1] / 1000.0;
        const double spCond = record[2] / 1000.0;
        const double psi = record[3] * 0.145037737730209;
        const double sat = record[4];
        const double S = CalcSalinity(T, C, 0.0);
        SCOPED_TRACE(testing::Message() << "record at " << T << " C");
        const std::vector<double> expected = {
            spCond,                                   // passed through in mS/cm
            1000.0 / spCond,                          // Ohm-cm from kOhm-cm
            650.0 * spCond,                           // mg/L from g/L
            S,
            CalcDOFromSaturation(T, S, sat),          // by way of the conductivity
            CalcDOFromSaturation(T, S, sat),
            CalcDepthFromConductivity(T, C, psi) / 0.3048,
            kNoValue,                                 // ammonia is not computed
            record[7],                                // the second turbidity sensor's
        };
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(Calc(*parms.GetAt(i), record), expected[i], std::fabs(expected[i]) * 1e-6 + 1e-9)
                << "wanted " << i;
    }
    parms.DeleteAll();
    EXPECT_EQ(parms.GetSize(), 0);
}

// ---------------------------------------------------------------- units

// A library with more units than the shipped one where the formulas read or
// yield a single unit, so that every conversion can be seen: unit 0 of each
// group is the one the formulas work in.
std::vector<TestGroup> CalcTestGroups()
{
    std::vector<TestGroup> groups;
    int nParmID = 0;
    for (int g = 0; g <= kOpticalDO; ++g) {
        TestGroup group{"Parameter " + std::to_string(g), "P" + std::to_string(g), 0x0, 0, {}};
        group.units.push_back({"", "", 2, nParmID++});
        groups.push_back(group);
    }
    auto scaled = [&](int g, const char* unit0, const char* unit1, double perBase) {
        groups[g].attrib = 0x1;
        groups[g].units = {{unit0, unit0, 2, nParmID++}, {unit1, unit1, 2, nParmID++, 0, 1 / perBase, 0, perBase}};
    };
    groups[kTemp].attrib = 0x1;
    groups[kTemp].units = {{"C", "C", 2, nParmID++}, {"F", "F", 2, nParmID++, -32.0 * 5 / 9, 5.0 / 9, 32, 1.8}};
    scaled(kSpCond, "mS/cm", "uS/cm", 1000.0);
    scaled(kCond, "mS/cm", "uS/cm", 1000.0);
    scaled(kResist, "kOhm-cm", "Ohm-cm", 1000.0);
    scaled(kTDS, "g/L", "mg/L", 1000.0);
    scaled(kSalinity, "ppt", "ppm", 1000.0);
    scaled(kDOSat, "%", "fraction", 0.01);
    scaled(kDO, "mg/L", "ug/L", 1000.0);
    scaled(kPressure, "psi", "kPa", 6.89475729316836);
    scaled(kDepth, "m", "ft", 3.28083989501312);
    scaled(kOpticalDO, "mg/L", "ug/L", 1000.0);
    return groups;
}

int CountParmIDs(const std::vector<TestGroup>& groups)
{
    int n = 0;
    for (const TestGroup& group : groups)
        n += static_cast<int>(group.units.size());
    return n;
}

// The test library is written and loaded once for the suite; each test
// loads its own calculated-parameter library from the shipped file or from
// text of its own.
class CalcParmTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CParmTestShell shell;
        s_home = new CParmTempHome;
        const std::vector<TestGroup> groups = CalcTestGroups();
        WriteLibrary(*s_home, groups, CountParmIDs(groups));
        s_parmDB = new CParmDB;
        s_parmLoaded = s_parmDB->Load();
    }
    static void TearDownTestSuite()
    {
        delete s_parmDB;
        delete s_home;
        s_parmDB = nullptr;
        s_home = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_parmLoaded);
        s_home->UseAsProgramFolder(s_home->Path());
        s_home->WriteSystemFile(CCalcParmDB::FileName, CParmTempHome::ReadFile(kShippedCalcFile));
    }

    // Loads the library file from text; the boxes it showed are in shell.
    BOOL LoadText(const std::string& text)
    {
        s_home->WriteSystemFile(CCalcParmDB::FileName, text);
        return calcDB.Load();
    }
    std::string CalcFilePath() const { return s_home->SystemPath(CCalcParmDB::FileName); }

    static inline CParmTempHome* s_home = nullptr;
    static inline CParmDB* s_parmDB = nullptr;
    static inline bool s_parmLoaded = false;

    CParmTestShell shell;
    CParmTestServices services{*s_parmDB};
    CCalcParmDB calcDB;
};

TEST_F(CalcParmTest, DeviceParametersPassThroughOrChangeUnit)
{
    ASSERT_TRUE(calcDB.Load());
    struct Case {
        DWORD wanted;
        std::vector<DWORD> device;
        int nIndex;
        int nMode;
        std::vector<float> record;
        double value;
    };
    const Case cases[] = {
        {NID(kTemp, 0), {NID(kTemp, 0)}, 0, CCalcParm::MODE_PASS_THROUGH, {21.5f}, 21.5},
        {NID(kTemp, 1), {NID(kPH, 0), NID(kTemp, 0)}, 1, CCalcParm::MODE_CONVERT, {7.0f, 20.0f}, 68.0},
        // A group the device delivers wins over any definition for it.
        {NID(kSalinity, 1), {NID(kTemp, 0), NID(kCond, 0), NID(kSalinity, 0)}, 2, CCalcParm::MODE_CONVERT,
         {10.0f, 30.0f, 12.5f}, 12500.0},
        // The first column of the group is taken.
        {NID(kDO, 0), {NID(kDO, 1), NID(kDO, 0)}, 0, CCalcParm::MODE_CONVERT, {8250.0f, 1.0f}, 8.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "wanted " << c.wanted);
        auto pParm = Create(calcDB, c.wanted, c.device);
        ASSERT_NE(pParm, nullptr);
        EXPECT_EQ(pParm->GetMode(), c.nMode);
        ASSERT_EQ(pParm->GetInputIndexes().GetSize(), 1);
        EXPECT_EQ(pParm->GetInputIndexes()[0], c.nIndex);
        EXPECT_EQ(pParm->GetBinding().GetResultNID(), c.wanted);
        EXPECT_NEAR(Calc(*pParm, c.record), c.value, 1e-4);
    }
}

TEST_F(CalcParmTest, TheFirstDefinitionWhoseInputsTheDeviceHasWins)
{
    ASSERT_TRUE(calcDB.Load());
    struct Case {
        const char* name;
        DWORD wanted;
        std::vector<DWORD> device;
        int nBoundGroup;  // group of binding input 1, 0 for none, -1 for no object
    };
    const Case cases[] = {
        {"salinity before conductivity", NID(kDO, 0),
         {NID(kCond, 0), NID(kSalinity, 0), NID(kTemp, 0), NID(kDOSat, 0)}, kSalinity},
        {"conductivity when no salinity", NID(kDO, 0), {NID(kDOSat, 0), NID(kCond, 1), NID(kTemp, 1)}, kCond},
        {"no saturation", NID(kDO, 0), {NID(kTemp, 0), NID(kCond, 0)}, -1},
        {"depth from specific conductance", NID(kDepth, 0), {NID(kTemp, 0), NID(kSpCond, 0), NID(kPressure, 0)},
         kSpCond},
        {"a group no kind computes", NID(kFlow, 0), {NID(kTemp, 0), NID(kCond, 0)}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pParm = Create(calcDB, c.wanted, c.device);
        if (c.nBoundGroup < 0) {
            EXPECT_EQ(pParm, nullptr);
            continue;
        }
        ASSERT_NE(pParm, nullptr);
        EXPECT_EQ(pParm->GetMode(), CCalcParm::MODE_FORMULA);
        const CCalcParmDef& binding = pParm->GetBinding();
        ASSERT_EQ(binding.GetInputCount(), pParm->GetDef().GetInputCount());
        EXPECT_EQ(CCalcParmDef::GroupOf(binding.GetInputNID(1)), c.nBoundGroup);
        for (int i = 0; i < binding.GetInputCount(); ++i) {
            // Each input is bound to the device's column of its group.
            const DWORD deviceNID = c.device[pParm->GetInputIndexes()[i]];
            EXPECT_EQ(binding.GetInputNID(i), deviceNID);
            EXPECT_EQ(CCalcParmDef::GroupOf(deviceNID), CCalcParmDef::GroupOf(pParm->GetDef().GetInputNID(i)));
        }
    }
}

// Every kind converts what the device delivers into the formula's units and
// the result into the wanted unit; inputs and results already in those
// units are used as they are.
TEST_F(CalcParmTest, InputsAndResultsAreConvertedWhenTheirUnitsDiffer)
{
    ASSERT_TRUE(calcDB.Load());
    const double T = 18.0;
    const double C = 35.0;
    const double S = CalcSalinity(T, C, 0.0);
    struct Case {
        const char* name;
        DWORD wanted;
        std::vector<DWORD> device;
        std::vector<float> record;
        double value;
    };
    const Case cases[] = {
        {"salinity in ppt", NID(kSalinity, 0), {NID(kTemp, 0), NID(kCond, 0)}, {18.0f, 35.0f}, S},
        {"salinity in ppm from F and uS/cm", NID(kSalinity, 1), {NID(kTemp, 1), NID(kCond, 1)},
         {64.4f, 35000.0f}, S * 1000.0},
        {"DO in mg/L", NID(kDO, 0), {NID(kTemp, 0), NID(kSalinity, 0), NID(kDOSat, 0)}, {18.0f, 30.0f, 90.0f},
         CalcDOFromSaturation(T, 30.0, 90.0)},
        {"DO in ug/L", NID(kDO, 1), {NID(kTemp, 0), NID(kSalinity, 0), NID(kDOSat, 0)}, {18.0f, 30.0f, 90.0f},
         CalcDOFromSaturation(T, 30.0, 90.0) * 1000.0},
        {"DO from saturation as a fraction", NID(kDO, 0), {NID(kTemp, 0), NID(kSalinity, 0), NID(kDOSat, 1)},
         {18.0f, 30.0f, 0.9f}, CalcDOFromSaturation(T, 30.0, 90.0)},
        {"optical DO in ug/L from conductivity", NID(kOpticalDO, 1), {NID(kTemp, 0), NID(kCond, 0), NID(kDOSat, 0)},
         {18.0f, 35.0f, 90.0f}, CalcDOFromSaturation(T, S, 90.0) * 1000.0},
        {"depth from psi", NID(kDepth, 0), {NID(kTemp, 0), NID(kSalinity, 0), NID(kPressure, 0)},
         {18.0f, 30.0f, 14.5f}, CalcDepthFromSalinity(T, 30.0, 14.5)},
        {"depth in ft from kPa", NID(kDepth, 1), {NID(kTemp, 0), NID(kSalinity, 0), NID(kPressure, 1)},
         {18.0f, 30.0f, 100.0f}, CalcDepthFromSalinity(T, 30.0, 100.0 / 6.89475729316836) * 3.28083989501312},
        {"specific conductance in uS/cm", NID(kSpCond, 1), {NID(kTemp, 0), NID(kCond, 0)}, {18.0f, 35.0f},
         35000.0 / (1.0 + 0.0191 * (T - 25.0))},
        {"resistivity in Ohm-cm", NID(kResist, 1), {NID(kSpCond, 1)}, {2000.0f}, 500.0},
        {"TDS in mg/L", NID(kTDS, 1), {NID(kSpCond, 0)}, {2.0f}, 1300.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pParm = Create(calcDB, c.wanted, c.device);
        ASSERT_NE(pParm, nullptr);
        EXPECT_NEAR(Calc(*pParm, c.record), c.value, std::fabs(c.value) * 1e-6);
    }
}

TEST_F(CalcParmTest, KindsAtTheirLimits)
{
    ASSERT_TRUE(calcDB.Load());
    // Specific conductance at 25 degrees C is the conductance.
    auto pSpCond = Create(calcDB, NID(kSpCond, 0), {NID(kTemp, 0), NID(kCond, 0)});
    ASSERT_NE(pSpCond, nullptr);
    EXPECT_NEAR(Calc(*pSpCond, {25.0f, 12.5f}), 12.5, 1e-9);
    // Standard seawater is salinity 35.
    auto pSalinity = Create(calcDB, NID(kSalinity, 0), {NID(kTemp, 0), NID(kCond, 0)});
    ASSERT_NE(pSalinity, nullptr);
    EXPECT_NEAR(Calc(*pSalinity, {15.0f, 42.914f}), 35.0, 1e-5);
    // No conductance: the resistivity's ceiling.
    auto pResist = Create(calcDB, NID(kResist, 0), {NID(kSpCond, 0)});
    ASSERT_NE(pResist, nullptr);
    EXPECT_EQ(Calc(*pResist, {0.0f}), 1e9);
    // A record without the bound column has no value.
    EXPECT_EQ(Calc(*pSalinity, {15.0f}), kNoValue);
    EXPECT_EQ(Calc(*pSalinity, {}), kNoValue);
}

// Ammonia is declared so that a sonde's column binds, but the program does
// not compute it: every record yields no value, never a reading of 0.
TEST_F(CalcParmTest, AmmoniaYieldsNoValue)
{
    ASSERT_TRUE(calcDB.Load());
    auto pParm = Create(calcDB, NID(kAmmonia, 0), {NID(kTemp, 0), NID(kPH, 0), NID(kAmmonium, 0)});
    ASSERT_NE(pParm, nullptr);
    EXPECT_EQ(pParm->GetMode(), CCalcParm::MODE_FORMULA);
    for (const std::vector<float>& record : {std::vector<float>{20.0f, 7.5f, 0.4f}, std::vector<float>{0.0f, 0.0f, 0.0f}})
        EXPECT_EQ(Calc(*pParm, record), kNoValue);
}

TEST_F(CalcParmTest, APlainObjectComputesNoFormula)
{
    CCalcParm parm;
    parm.SetTarget(NID(kTemp, 0));
    EXPECT_EQ(parm.GetMode(), CCalcParm::MODE_PASS_THROUGH);
    EXPECT_EQ(parm.GetInputIndexes()[0], CCalcParm::kNoInput);
    EXPECT_EQ(Calc(parm, {1.0f}), kNoValue) << "no input bound yet";
    parm.GetInputIndexes()[0] = 0;
    EXPECT_EQ(Calc(parm, {1.0f}), 1.0);
    parm.SetMode(CCalcParm::MODE_FORMULA);
    EXPECT_EQ(Calc(parm, {1.0f}), kNoValue);

    CCalcParm copy;
    copy.CopyFrom(parm);
    EXPECT_EQ(copy.GetMode(), CCalcParm::MODE_FORMULA);
    EXPECT_EQ(copy.GetBinding().GetResultNID(), NID(kTemp, 0));
    EXPECT_EQ(copy.GetInputIndexes()[0], 0);
}

// ---------------------------------------------------------------- loading

TEST_F(CalcParmTest, LoadsOnceAndKeepsWhatItRead)
{
    ASSERT_TRUE(calcDB.Load());
    const int nDefs = calcDB.GetDefs().GetSize();
    EXPECT_EQ(nDefs, 13);
    // A later load does not read the file again.
    s_home->WriteSystemFile(CCalcParmDB::FileName, "garbage\n");
    EXPECT_TRUE(calcDB.Load());
    EXPECT_EQ(calcDB.GetDefs().GetSize(), nDefs);
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(CalcParmTest, AMissingFileLeavesOnlyTheDirectMatches)
{
    std::remove(CalcFilePath().c_str());
    EXPECT_FALSE(calcDB.Load());
    EXPECT_TRUE(shell.Showed("Unable to open file '" + CalcFilePath() + "'."));
    EXPECT_EQ(calcDB.GetDefs().GetSize(), 0);
    auto pDirect = Create(calcDB, NID(kTemp, 1), {NID(kTemp, 0)});
    ASSERT_NE(pDirect, nullptr);
    EXPECT_NEAR(Calc(*pDirect, {100.0f}), 212.0, 1e-4);
    EXPECT_EQ(Create(calcDB, NID(kSalinity, 0), {NID(kTemp, 0), NID(kCond, 0)}), nullptr);
    // A later load tries again.
    s_home->WriteSystemFile(CCalcParmDB::FileName, CParmTempHome::ReadFile(kShippedCalcFile));
    EXPECT_TRUE(calcDB.Load());
}

// A damaged file: the user is told which file could not be read, the debug
// switch (on here) shows why, nothing is sized by a damaged count, and the
// definitions read before the damage still serve.
TEST_F(CalcParmTest, ADamagedFileIsReportedAndKeepsTheDefinitionsBeforeIt)
{
    const std::string head = "FileVersion=1\nProgVersion=600\n";
    const std::string good = "Parm0=2 8 0 3 0 5 0\n";
    struct Case {
        const char* name;
        std::string text;
        const char* reason;  // the debug switch's message, after "File '<path>', line '<n>'"
        int nKept;
    };
    const Case cases[] = {
        {"obsolete version", "FileVersion=0\nProgVersion=600\nNumParm=0\n", nullptr, 0},
        {"no NumParm", head + "Count=1\n" + good, "\nUnable to read NumParm", 0},
        {"negative NumParm", head + "NumParm=-1\n", "\nUnable to read NumParm", 0},
        {"huge NumParm", head + "NumParm=1000000000\n" + good, "\nFail creating parm '1'", 1},
        {"missing key", head + "NumParm=2\n" + good + "Parm2=1 6 0 4 0\n", "\nFail creating parm '1'", 1},
        {"negative input count", head + "NumParm=2\n" + good + "Parm1=-3 6 0 4 0\n",
         ", var 'Parm1=n'\nExpecting numeric", 1},
        {"huge input count", head + "NumParm=2\n" + good + "Parm1=1000000000 6 0 4 0\n",
         ", var 'Parm1=n'\nExpecting numeric", 1},
        {"hex input count short of pairs", head + "NumParm=2\n" + good + "Parm1=0x2 6 0 4 0\n",
         ", var 'Parm1=n'\nExpecting numeric", 1},
        {"incomplete pair", head + "NumParm=1\nParm0=1 6 0 4\n", ", var 'Parm0=n'\nExpecting numeric", 0},
        {"non-numeric pair", head + "NumParm=2\n" + good + "Parm1=1 6 0 x 0\n", ", var 'Parm1=n'\nExpecting numeric",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.boxes.clear();
        CCalcParmDB db;
        s_home->WriteSystemFile(CCalcParmDB::FileName, c.text);
        EXPECT_FALSE(db.Load());
        EXPECT_FALSE(db.IsLoaded());
        if (c.reason == nullptr) {
            EXPECT_TRUE(shell.Showed("Obsolete NID configuration file."));
        } else {
            bool bReason = false;
            for (const std::string& box : shell.boxes)
                bReason = bReason || (box.rfind("File '" + CalcFilePath() + "', line '", 0) == 0
                                      && box.size() >= std::strlen(c.reason)
                                      && box.compare(box.size() - std::strlen(c.reason), std::string::npos, c.reason) == 0);
            EXPECT_TRUE(bReason) << (shell.boxes.empty() ? std::string() : shell.boxes.front());
        }
        EXPECT_TRUE(shell.Showed("Error reading file '" + CalcFilePath() + "'."));
        ASSERT_EQ(db.GetDefs().GetSize(), c.nKept);
        if (c.nKept > 0) {
            auto pParm = Create(db, NID(kSalinity, 0), {NID(kTemp, 0), NID(kCond, 0)});
            ASSERT_NE(pParm, nullptr);
            EXPECT_NEAR(Calc(*pParm, {15.0f, 42.914f}), 35.0, 1e-5);
        }
    }
}

TEST_F(CalcParmTest, HexInputCountsAndCommentsAreRead)
{
    EXPECT_TRUE(LoadText("; two definitions\n\nFileVersion=2\nProgVersion=1\nNumParm=2\n"
                         "; salinity\nParm0=0x2 8 0 3 0 5 0\nParm1=0 28 0\n"));
    ASSERT_EQ(calcDB.GetDefs().GetSize(), 2);
    const CCalcParmDef& def = *calcDB.GetDefs().GetAt(0);
    EXPECT_EQ(def.GetResultNID(), NID(kSalinity, 0));
    ASSERT_EQ(def.GetInputCount(), 2);
    EXPECT_EQ(def.GetInputNID(0), NID(kTemp, 0));
    EXPECT_EQ(def.GetInputNID(1), NID(kCond, 0));
    EXPECT_EQ(calcDB.GetDefs().GetAt(1)->GetInputCount(), 0);
}

} // namespace
