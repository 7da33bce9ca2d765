// The project-file records of the device kinds' data sources: each class
// level's version word after its base's record, the sonde settings, a
// record read back and written again byte for byte, and the records a
// project cannot load.

#include "DataSrcKindTestSupport.h"

#include "datasrc/C6000DataSrc.h"
#include "datasrc/CKorvaneDataSrc.h"
#include "datasrc/COTTDataSrc.h"
#include "datasrc/CPelkDataSrc.h"
#include "datasrc/CSondeDataSrc.h"

#include "drivers/instruments/ott/COTTParmSrc.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/base/sampledb/CParmData.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace datasrckindtest;
using archivebytes::PutInt;
using datasrctest::LoadObject;
using datasrctest::StoreObject;

// Distinct sonde settings, so the record shows which is which.
constexpr int kWipe = 3;
constexpr int kWarmup = 29;

// The words each kind writes after the data-source base's record.
std::vector<std::uint32_t> ExpectedTail(int nCode)
{
    static const std::map<int, std::vector<std::uint32_t>> special = {
        {2, {1, kWipe, kWarmup}},
        {4, {1, kWipe, kWarmup, 1}},
        {20, {1, kWipe, kWarmup}},
    };
    // Kinds under a family base or over a real kind add a second word.
    static const std::vector<int> twoLevels = {3,  6,  8,  10, 11, 13, 15, 17, 18, 21, 24, 25, 26,
                                               27, 29, 31, 32, 34, 35, 36, 38, 39, 41, 42};
    if (auto it = special.find(nCode); it != special.end())
        return it->second;
    for (int nTwo : twoLevels) {
        if (nTwo == nCode)
            return {1, 1};
    }
    return {1};
}

std::vector<BYTE> BaseRecordOf(CBaseDataSrc& dataSrc)
{
    return archivebytes::Store([&](CArchive& ar) { dataSrc.CBaseDataSrc::Serialize(ar); });
}

class DataSrcKindRecordTest : public DataSrcKindTest {
protected:
    // The kind's data source as a project holds it: polled and logged on
    // its schedules (an interrogated one loads with both switched off), with
    // distinct sonde settings.
    std::unique_ptr<CBaseDataSrc> Make(const TypeCodeRow& row)
    {
        std::unique_ptr<CBaseDataSrc> dataSrc = MakeDataSrc(row);
        if (dataSrc)
            Prepare(*dataSrc);
        return dataSrc;
    }
    static void Prepare(CBaseDataSrc& dataSrc)
    {
        dataSrc.SetName("River gauge");
        dataSrc.GetInterrogateSch()->SetEnabled(FALSE);
        // On the grid: the first-sample margin of some kinds is not kept by
        // the record.
        dataSrc.CBaseDataSrc::setSampleInterval(600);
        dataSrc.setLogInterval(900);
        // A loaded dissolved-oxygen sensor has at least one probe.
        if (auto* pOrra630 = DYNAMIC_DOWNCAST(COrra630ParmSrc, dataSrc.GetParmSrc()))
            pOrra630->GetKorvaneConfig()->m_dwProbeCount = 1;
        dataSrc.setWarmupMode(kWipe);
        dataSrc.setWarmupTime(kWarmup);
    }
};

TEST_F(DataSrcKindRecordTest, EachClassLevelAddsItsVersionWordAfterTheBaseRecord)
{
    for (const TypeCodeRow& row : TypeCodeRows()) {
        SCOPED_TRACE(row.className);
        std::unique_ptr<CBaseDataSrc> dataSrc = Make(row);
        ASSERT_NE(dataSrc, nullptr);
        std::vector<BYTE> expected = BaseRecordOf(*dataSrc);
        for (std::uint32_t word : ExpectedTail(row.code))
            PutInt(expected, word);
        EXPECT_EQ(StoreObject(*dataSrc), expected);
    }
}

TEST_F(DataSrcKindRecordTest, EveryKindReadsItsRecordBackAndWritesItAgainByteForByte)
{
    for (const TypeCodeRow& row : TypeCodeRows()) {
        if (row.code == kASOSPluvioCode)
            continue; // needs its fifteen parameters, below
        SCOPED_TRACE(row.className);
        std::unique_ptr<CBaseDataSrc> original = Make(row);
        const std::vector<BYTE> stored = StoreObject(*original);

        std::unique_ptr<CBaseDataSrc> loaded = MakeDataSrc(row);
        ASSERT_NO_THROW(LoadObject(stored, *loaded));
        EXPECT_EQ(loaded->GetName(), CString("River gauge"));
        const std::vector<BYTE> again = StoreObject(*loaded);
        EXPECT_TRUE(again == stored) << FirstDifference(again, stored);
    }
}

TEST_F(DataSrcKindRecordTest, AnyVersionWordIsAcceptedAndACutRecordIsRefused)
{
    for (const TypeCodeRow& row : TypeCodeRows()) {
        if (row.code == kASOSPluvioCode)
            continue;
        SCOPED_TRACE(row.className);
        std::vector<BYTE> stored = StoreObject(*Make(row));
        stored[stored.size() - 4] = 2; // the last class level's version word

        std::unique_ptr<CBaseDataSrc> loaded = MakeDataSrc(row);
        EXPECT_EQ(datasrctest::LoadCause(stored, *loaded), -1);

        stored.resize(stored.size() - 4);
        std::unique_ptr<CBaseDataSrc> cut = MakeDataSrc(row);
        EXPECT_EQ(datasrctest::LoadCause(stored, *cut), CArchiveException::endOfFile);
    }
}

TEST_F(DataSrcKindRecordTest, DissolvedOxygenSensorLoadsWithAtLeastOneProbe)
{
    COrra630DataSrc original;
    original.createParmSrc();
    COrra630DataSrc loaded;
    loaded.createParmSrc();
    LoadObject(StoreObject(original), loaded);
    EXPECT_EQ(static_cast<CKorvaneParmSrc*>(loaded.GetParmSrc())->GetKorvaneConfig()->m_dwProbeCount, 1U);
}

TEST_F(DataSrcKindRecordTest, SondeSettingsComeBackFromTheRecord)
{
    CSimSondeDataSrc original;
    original.createParmSrc();
    original.setWarmupMode(kWipe);
    original.setWarmupTime(kWarmup);
    CSimSondeDataSrc loaded;
    loaded.createParmSrc();
    LoadObject(StoreObject(original), loaded);
    EXPECT_EQ(loaded.GetWipeSetting(), kWipe);
    EXPECT_EQ(loaded.GetWarmupTime(), kWarmup);

    C6000DataSrc fresh;
    EXPECT_EQ(fresh.GetWipeSetting(), 0);
    EXPECT_EQ(fresh.GetWarmupTime(), 40);
}

// The ASOS Pluvio's record holds its fifteen parameters; one with another
// number is an old configuration that ends the project's load.
TEST_F(DataSrcKindRecordTest, ASOSPluvioLoadsOnlyWithItsFifteenParameters)
{
    CKindParmLibrary library;
    ASSERT_TRUE(library.Loaded());
    const TypeCodeRow row{kASOSPluvioCode, "CASOSPluvioDataSrc", false, 0x10186};

    CDWordArray nids;
    for (int i = 0; i < 15; ++i)
        nids.Add(0x00000);
    std::unique_ptr<CBaseDataSrc> full = Make(row);
    // The device's fifteen values, as detection leaves them.
    auto* pSource = dynamic_cast<COTTParmSrc*>(full->GetParmSrc());
    ASSERT_NE(pSource, nullptr);
    pSource->GetParmMap().SetDeviceNIDs(nids);
    ASSERT_TRUE(full->SetDeviceParmNIDList(nids, 8));
    const std::vector<BYTE> stored = StoreObject(*full);
    std::unique_ptr<CBaseDataSrc> loaded = MakeDataSrc(row);
    ASSERT_NO_THROW(LoadObject(stored, *loaded));
    EXPECT_EQ(loaded->GetParmObjCount(), 15);
    EXPECT_TRUE(shell.boxes.empty());

    std::unique_ptr<CBaseDataSrc> old = MakeDataSrc(row);
    EXPECT_EQ(datasrctest::LoadCause(StoreObject(*Make(row)), *old), 100);
    ASSERT_EQ(shell.boxes.size(), 1U);
    EXPECT_EQ(shell.boxes[0], "ERROR: Old ASOS Pluvio configuration.");
}

// A Pelk logger with two channels and its parameters, as a project holds it.
TEST_F(DataSrcKindRecordTest, PelkLoggerWithParametersRoundTripsByteForByte)
{
    CKindParmLibrary library;
    ASSERT_TRUE(library.Loaded());
    constexpr DWORD kTempC = 0x00000;
    constexpr DWORD kPressure = 0x10000;

    CPelkDataSrc original;
    original.createParmSrc();
    auto* pParmSrc = static_cast<CPelkParmSrc*>(original.GetParmSrc());
    auto* pChannel = new C420maConfig;
    pChannel->m_ParmNIDs.RemoveAll();
    pChannel->m_ParmNIDs.Add(kTempC);
    pChannel->m_ParmNIDs.Add(kPressure);
    pParmSrc->GetKorvaneConfig()->m_Channels.Add(pChannel);
    pParmSrc->GetDevNIDList().Add(kTempC);
    pParmSrc->GetDevNIDList().Add(kPressure);
    CDWordArray nids;
    nids.Add(kTempC);
    nids.Add(kPressure);
    ASSERT_TRUE(original.SetDeviceParmNIDList(nids, 16));
    Prepare(original);
    original.SetName("Lake logger");
    original.SetDevType(0x00100001);
    original.SetDeviceID(17);
    // A project as the program saves it, read once: every loaded parameter
    // starts its web posting afresh, which a parameter made in memory has
    // not done yet.
    CPelkDataSrc saved;
    saved.createParmSrc();
    ASSERT_NO_THROW(LoadObject(StoreObject(original), saved));
    const std::vector<BYTE> stored = StoreObject(saved);

    CPelkDataSrc loaded;
    loaded.createParmSrc();
    ASSERT_NO_THROW(LoadObject(stored, loaded));
    ASSERT_EQ(loaded.GetParmObjCount(), 2);
    EXPECT_EQ(loaded.GetParmObj(0)->GetDevParmNID(), kTempC);
    EXPECT_EQ(loaded.GetParmObj(1)->GetDevParmNID(), kPressure);
    EXPECT_EQ(loaded.GetParmSrc()->GetParmData(1)->GetNID(), kPressure);
    EXPECT_EQ(loaded.GetDeviceID(), 17);
    EXPECT_TRUE(loaded.IsInitialized());
    const std::vector<BYTE> again = StoreObject(loaded);
    EXPECT_TRUE(again == stored) << FirstDifference(again, stored);
}

// A parameter source whose record never reads: the first time with one
// cause, every later time with another.
class CUnreadableParmSrc : public datasrctest::CTestParmSrc {
public:
    using CTestParmSrc::CTestParmSrc;

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << 7;
            return;
        }
        int nValue = 0;
        ar >> nValue;
        AfxThrowArchiveException(++loads == 1 ? CArchiveException::badIndex : CArchiveException::badSchema);
    }

    int loads = 0;
};

// When a refused record's parameter source cannot be put back either, the
// caller still learns why the record was refused, and nothing leaks.
TEST_F(DataSrcKindRecordTest, RefusedRecordReportsItsOwnErrorWhenTheSourceCannotBePutBack)
{
    CUnreadableParmSrc parmSrc(services);
    datasrctest::CTestDataSrc dataSrc(&parmSrc);
    const std::vector<BYTE> stored = StoreObject(dataSrc);

    EXPECT_EQ(datasrctest::LoadCause(stored, dataSrc), CArchiveException::badIndex);
    EXPECT_EQ(parmSrc.loads, 2);
    EXPECT_TRUE(shell.DiagHas("could not be put back"));
}

} // namespace
