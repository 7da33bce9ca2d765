// The QualSense sensor: its readings computed from raw counts and the
// calibration record (thermistor table, pH, ORP, ion-selective and DO,
// with calibration points that cannot give a reading), the oxygen
// solubility against the published table, and its source against a
// scripted sensor with EE memory: detection, poll-and-log, calibration
// points, the salinity and the calibration history (GLP file).

#include "StandaloneTestSupport.h"

#include "drivers/base/CCalDevContext.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/calculator/OxygenSolubility.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/korvane/smartsensors/CQualSenseParmSrc.h"

#include "comm/CCommConnection.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/core/ArchiveBytes.h"
#include "platform/win/WinUser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace standalonetest;
using CalPoint = CQualSenseConfig::CalPoint;

constexpr float kNoData = CQualSenseConfig::kNoData;

void SetFloat(BYTE* p, float value)
{
    std::memcpy(p, &value, sizeof value); // the sensor's records are little-endian, as this machine
}

float GetFloat(const BYTE* p)
{
    float value = 0.0f;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// A sensor of the type whose current record has these points (value,
// electrode count).
void SetPoints(CQualSenseConfig& config, int nType, std::initializer_list<std::pair<float, int32_t>> points)
{
    config.m_IDRecord[CQualSenseConfig::kTypeCodeOffset] = static_cast<BYTE>(nType);
    int k = 0;
    for (const auto& [value, count] : points) {
        CalPoint point;
        point.fValue = value;
        point.nCount = count;
        CQualSenseConfig::SetCalPoint(config.m_CurrentCal, k++, point);
    }
}

// ---- Readings

TEST(QualSenseReadings, ThermistorTableWithItsEndsAndInterpolation)
{
    struct Case {
        long count;
        float temp;
    };
    const Case cases[] = {
        {2236284, -5.0f}, {2300000, -5.0f}, {872239, 58.0f},   {500000, 58.0f},
        {1786478, 20.0f}, {2229959, -4.5f}, {1797533, 19.5f},  {1692028, 24.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(QualSenseCountToTemp(c.count), c.temp, 1e-3) << c.count;
}

TEST(QualSenseReadings, OxygenSolubilityMatchesThePublishedTable)
{
    // Standard Methods 4500-O, fresh water at one atmosphere.
    const std::pair<double, double> table[] = {{0, 14.621}, {10, 11.288}, {20, 9.092}, {25, 8.263}, {30, 7.559}};
    for (const auto& [temp, mgL] : table)
        EXPECT_NEAR(DOSolubilityMgL(temp, 0.0), mgL, 0.0005) << temp;
    // Sea water holds less.
    EXPECT_NEAR(DOSolubilityMgL(20.0, 35.0), 7.396, 0.001);
    EXPECT_NEAR(DOmgLFromSaturation(20.0, 0.0, 50.0), 4.546, 0.001);
    EXPECT_NEAR(DOSaturationFromMgL(20.0, 0.0, 9.092), 100.0, 0.01);
}

TEST(QualSenseReadings, ElectrodeReadingsFromTheCalibrationPoints)
{
    // pH 7 at 0 counts, 4 at 600, 10 at -600: about -0.005 pH per count.
    CQualSenseConfig ph;
    SetPoints(ph, 2, {{4.0f, 600}, {7.0f, 0}, {10.0f, -600}});
    EXPECT_NEAR(ph.calcPH(300), 5.5f, 1e-5);
    EXPECT_NEAR(ph.calcPH(-300), 8.5f, 1e-5);
    CQualSenseConfig orp;
    SetPoints(orp, 3, {{220.0f, 2000}});
    EXPECT_NEAR(orp.calcORP(1000), 110.0f, 1e-4);
    // 1, 10 and 100 mg/L at 0, 590 and 1180 counts: one decade per 590.
    CQualSenseConfig ise;
    SetPoints(ise, 6, {{100.0f, 1180}, {1.0f, 0}, {10.0f, 590}});
    EXPECT_NEAR(ise.calcISE(295), std::sqrt(10.0f), 1e-4);
    EXPECT_NEAR(ise.calcISE(885), std::sqrt(1000.0f), 1e-2);
    // With V2 negative only points 0 and 1 count, unsorted.
    CQualSenseConfig twoPoint;
    SetPoints(twoPoint, 6, {{10.0f, 590}, {1.0f, 0}, {-1.0f, 5000}});
    EXPECT_NEAR(twoPoint.calcISE(1180), 100.0f, 1e-2);
}

TEST(QualSenseReadings, PointsThatCannotGiveAReadingGiveNoData)
{
    struct Case {
        const char* what;
        float value;
    };
    CQualSenseConfig zeroed;
    SetPoints(zeroed, 2, {});
    CQualSenseConfig equalPH;
    SetPoints(equalPH, 2, {{4.0f, 300}, {7.0f, 300}, {10.0f, 300}});
    CQualSenseConfig zeroORP;
    SetPoints(zeroORP, 3, {{220.0f, 0}});
    CQualSenseConfig zeroISE;
    SetPoints(zeroISE, 6, {{0.0f, 0}, {1.0f, 590}, {10.0f, 1180}});
    CQualSenseConfig negativeISE;
    SetPoints(negativeISE, 6, {{-5.0f, 0}, {-1.0f, 590}, {-1.0f, 1180}});
    CQualSenseConfig equalISE;
    SetPoints(equalISE, 6, {{1.0f, 590}, {10.0f, 590}, {100.0f, 590}});
    const Case cases[] = {
        {"zeroed pH", zeroed.calcPH(100)},
        {"equal pH counts", equalPH.calcPH(100)},
        {"zeroed ORP", zeroORP.calcORP(100)},
        {"ISE value 0", zeroISE.calcISE(100)},
        {"ISE values below 0", negativeISE.calcISE(100)},
        {"equal ISE counts", equalISE.calcISE(100)},
        {"zeroed ISE", zeroed.calcISE(100)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, kNoData) << c.what;

    CQualSenseConfig zeroDO;
    SetPoints(zeroDO, 4, {});
    float saturation = 0.0f;
    float mgL = 0.0f;
    zeroDO.calcDO(1786478, 5000, saturation, mgL);
    EXPECT_EQ(saturation, kNoData);
    EXPECT_EQ(mgL, kNoData);
}

TEST(QualSenseReadings, DissolvedOxygenFromABarometricOrAnMgLPoint)
{
    // Calibrated at 20 C in air at 760 mm Hg; read at 20 C with the same
    // count: saturated.
    CQualSenseConfig config;
    SetPoints(config, 4, {{760.0f, 5000}, {8.0f, 4000}});
    CalPoint point = CQualSenseConfig::GetCalPoint(config.m_CurrentCal, 0);
    point.dwTempCount = 1786478;
    CQualSenseConfig::SetCalPoint(config.m_CurrentCal, 0, point);
    float saturation = 0.0f;
    float mgL = 0.0f;
    config.calcDO(1786478, 5000, saturation, mgL);
    EXPECT_NEAR(saturation, 100.0f, 1e-3);
    EXPECT_NEAR(mgL, 9.092f, 1e-3);

    // A point index of 2 or more is the barometric point, in the record too.
    config.m_CurrentCal[1] = 7;
    config.calcDO(1786478, 2500, saturation, mgL);
    EXPECT_NEAR(saturation, 50.0f, 1e-3);
    EXPECT_EQ(config.m_CurrentCal[1], 0);

    // The mg/L point: 8 mg/L at 4000 counts, read at half.
    config.m_CurrentCal[1] = 1;
    point = CQualSenseConfig::GetCalPoint(config.m_CurrentCal, 1);
    point.dwTempCount = 1786478;
    CQualSenseConfig::SetCalPoint(config.m_CurrentCal, 1, point);
    config.calcDO(1786478, 2000, saturation, mgL);
    EXPECT_NEAR(mgL, 4.0f, 1e-4);
    EXPECT_NEAR(saturation, 4.0f / 9.092f * 100.0f, 1e-2);
}

// ---- The source

std::vector<BYTE> IDRecord(int nType, const std::string& serial)
{
    std::vector<BYTE> record(CQualSenseConfig::kIDRecordSize, 0);
    record[CQualSenseConfig::kTypeCodeOffset] = static_cast<BYTE>(nType);
    std::copy(serial.begin(), serial.end(), record.begin() + CQualSenseConfig::kSerialOffset);
    return record;
}

class QualSenseSourceTest : public StandaloneTest {
protected:
    static constexpr int kPort = 3;

    QualSenseSourceTest()
    {
        CCommPortInfo info;
        info.SetPortIndex(kPort);
        src.CopyPortInfo(info);
        src.GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));
        link.idRecord = IDRecord(CQualSenseConfig::TypeDO, "QS12345");
        SetFloat(link.configRecord.data() + CQualSenseConfig::kSalinityOffset, 0.0f);
        // A valid history of two entries, next at 2.
        link.PutPages(512, {'V', 16, 2, 2, 0xFF, 0xFF, 0xFF, 0xFF});
    }

    void Detect(int nType)
    {
        link.idRecord = IDRecord(nType, "QS12345");
        CDWordArray nids;
        ASSERT_TRUE(src.detectDeviceParmList(nids, &created));
        ASSERT_TRUE(src.buildDeviceParmList(nids, 8));
    }

    BOOL Calibrate(int nPoint, double dValue, double dSalinity = -1.0, CProgressDisplay* pWindow = nullptr)
    {
        CCalDevContext context;
        context.m_pStatusWnd = pWindow;
        context.m_nPointIndex = nPoint;
        context.m_dValue = dValue;
        context.m_dSalinity = dSalinity;
        return src.Calibrate(&context);
    }

    CRegisteredLink<CScriptedQualSenseLink, CQualSenseLink> registered{&SetQualSenseLinkMaker};
    // A status window a test gives the source; it outlives the source.
    CTestProgress ownWindow;
    CQualSenseParmSrc src;
    CScriptedQualSenseLink& link = *registered.link;
    CCreateDevContext created;
};

TEST_F(QualSenseSourceTest, DetectionGivesTheTypesParametersAndMarksTheMainOne)
{
    struct Case {
        int type;
        std::vector<DWORD> nids;
        std::vector<int> flags;
    };
    const Case cases[] = {
        {CQualSenseConfig::TypeTemperature, {0x30000}, {1}},
        {CQualSenseConfig::TypeDO, {0x30000, 0x90000, 0xA0000}, {1, 1, 2}},
        {7, {0x21F0000, 0x2200000}, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        link.idRecord = IDRecord(c.type, "QS1");
        CDWordArray nids;
        ASSERT_TRUE(src.detectDeviceParmList(nids, &created));
        EXPECT_EQ(std::vector<DWORD>(nids.GetData(), nids.GetData() + nids.GetSize()), c.nids);
        std::vector<int> flags;
        for (int i = 0; i < created.m_ParmProps.GetSize(); ++i)
            flags.push_back(created.m_ParmProps.GetAt(i)->m_nFlag);
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(src.GetQualSenseConfig().GetSensorType(), c.type);
        EXPECT_EQ(src.GetQualSenseConfig().m_dwDevAddr, 7u);
        EXPECT_EQ(src.GetQualSenseConfig().m_wFirmware, 105);
        EXPECT_FALSE(link.open);
    }
}

TEST_F(QualSenseSourceTest, UnknownTypeFailsAndKeepsTheOldConfiguration)
{
    Detect(CQualSenseConfig::TypePH);
    link.idRecord = IDRecord(12, "QS9");
    CDWordArray nids;
    EXPECT_FALSE(src.detectDeviceParmList(nids, &created));
    EXPECT_TRUE(shell.DiagHas("detectDeviceParmList() Unrecognize QualSense type."));
    EXPECT_EQ(src.GetQualSenseConfig().GetSensorType(), CQualSenseConfig::TypePH);
    EXPECT_EQ(src.GetNIDList().GetSize(), 0);
}

TEST_F(QualSenseSourceTest, InvalidOrUnreadableHistoryStillDetects)
{
    link.PutPages(512, {'V', 16, 17, 0, 0xFF, 0xFF, 0xFF, 0xFF}); // more stored than it holds
    Detect(CQualSenseConfig::TypeDO);
    EXPECT_TRUE(shell.DiagHas("detectDeviceParmList() invlid GLP file!"));
    EXPECT_FALSE(src.GetQualSenseConfig().IsGLPHeadValid());

    link.failEEReads = 2 * 2; // both tries of the header read, both tries of the file read
    CDWordArray nids;
    ASSERT_TRUE(src.detectDeviceParmList(nids, &created));
    EXPECT_TRUE(shell.DiagHas("detectDeviceParmList() PollGLP Failed!"));
    EXPECT_EQ(src.GetQualSenseConfig().m_GLPHead[0], 0);
}

TEST_F(QualSenseSourceTest, HistoryEntriesAreReadIntoTheirRingPositions)
{
    std::vector<BYTE> entry(52, 0x11);
    link.PutPages(514 + 13 * 1, entry);
    link.PutPages(512, {'V', 16, 2, 3, 0xFF, 0xFF, 0xFF, 0xFF}); // entries 1 and 2
    std::vector<BYTE> second(52, 0x22);
    link.PutPages(514 + 13 * 2, second);
    Detect(CQualSenseConfig::TypeDO);
    const CQualSenseConfig& config = src.GetQualSenseConfig();
    EXPECT_EQ(config.m_GLPEntries[1][0], 0x11);
    EXPECT_EQ(config.m_GLPEntries[2][40], 0x22);
    EXPECT_EQ(config.m_GLPEntries[0][0], 0);
}

TEST_F(QualSenseSourceTest, PollComputesAndLogsTheTypesValues)
{
    Detect(CQualSenseConfig::TypeORP);
    CQualSenseConfig& config = src.GetQualSenseConfig();
    CalPoint point;
    point.fValue = 220.0f;
    point.nCount = 2000;
    CQualSenseConfig::SetCalPoint(config.m_CurrentCal, 0, point);
    link.adc = {1786478, 1500, 500};
    CInterogateDevContext context;
        LogInto(context, 1700000000);
    ASSERT_TRUE(src.PollNLogDevData(&context));
    EXPECT_EQ(link.adcChannels, (std::vector<int>{0, 4, 8}));
    ASSERT_EQ(storage.stored.size(), 2u);
    EXPECT_NEAR(storage.stored[0].value, 20.0, 1e-4);
    EXPECT_NEAR(storage.stored[1].value, 110.0, 1e-3);
    EXPECT_EQ(storage.stored[1].time, 1700000000);
}

TEST_F(QualSenseSourceTest, PollGivesNoDataForAReadingThePointsCannotGive)
{
    Detect(CQualSenseConfig::TypeORP); // current record all zero
    link.adc = {1786478, 1500, 500};
    CInterogateDevContext context;
        LogInto(context, 1700000000);
    ASSERT_TRUE(src.PollNLogDevData(&context));
    ASSERT_EQ(storage.stored.size(), 2u);
    EXPECT_EQ(storage.stored[1].value, -9999999.0);
    EXPECT_NE(storage.stored[1].status & CTimeStampData::kNoData, 0u);
}

TEST_F(QualSenseSourceTest, PollFailsWhenTheSensorIsMissingOrTheSetIsNotStored)
{
    Detect(CQualSenseConfig::TypeTemperature);
    link.adc = {1786478, 0, 0};

    link.idRecord = IDRecord(1, "OTHER");
    CInterogateDevContext context;
        LogInto(context, 1700000000);
    EXPECT_FALSE(src.PollNLogDevData(&context));
    EXPECT_TRUE(link.adcChannels.empty());

    link.idRecord = IDRecord(1, "qs12345"); // the serial compares without case
    storage.refuseOpen = TRUE;
    EXPECT_FALSE(src.PollNLogDevData(&context));
    EXPECT_EQ(src.GetLastError(), PARMSRC_STORAGE_OPEN);
    EXPECT_EQ(src.GetPortInfo().GetPortIndex(), kPort);
}

TEST_F(QualSenseSourceTest, ConnectionThatIsNotDirectNeverOpens)
{
    Detect(CQualSenseConfig::TypeTemperature);
    src.GetCommOption().SetSingleConnection(new CCommConnection(CONN_CELL_TCP));
    const int nOpens = link.opens;
    EXPECT_FALSE(src.OpenQualSenseConnection());
    EXPECT_EQ(link.opens, nOpens);
    EXPECT_TRUE(shell.DiagHas("CQualSenseParmSrc::OpenQualSenseConnection() - conn != direct"));
}

TEST_F(QualSenseSourceTest, CalibrationPointGoesToTheCurrentRecordAndTheHistory)
{
    Detect(CQualSenseConfig::TypePH);
    link.adc = {1786478, 1900, 400};
    ASSERT_TRUE(Calibrate(1, 7.0));

    const std::vector<BYTE> current = link.Page(43, 13);
    EXPECT_EQ(current[0], 'V');
    EXPECT_EQ(current[1], 1); // the point index
    EXPECT_EQ(GetFloat(current.data() + 4 + 16 + 8), 7.0f);
    int32_t count = 0;
    std::memcpy(&count, current.data() + 4 + 16 + 12, sizeof count);
    EXPECT_EQ(count, 1500);
    // Appended as entry 2; the header moves on.
    EXPECT_EQ(link.Page(514 + 13 * 2, 13), current);
    EXPECT_EQ(link.Page(512, 2), (std::vector<BYTE>{'V', 16, 3, 3, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(shell.boxes.empty()) << testing::PrintToString(shell.boxes);
}

// The caller's window shows while the sensor is calibrated, and is left as
// it was found, on every way out; the source gets its own window back.
TEST_F(QualSenseSourceTest, CalibrationLeavesTheCallersWindowAsItFoundIt)
{
    Detect(CQualSenseConfig::TypeDO);
    link.adc = {1786478, 1900, 400};
    CTestProgress& own = ownWindow;
    src.SetStatusWnd(&own);
    struct Case {
        const char* name;
        bool visibleBefore;
        bool cancelled;
        int point;
        BOOL result;
    } const cases[] = {
        {"hidden before, calibrated", false, false, 0, TRUE},
        {"shown before, calibrated", true, false, 0, TRUE},
        {"hidden before, salinity set", false, false, 2, TRUE},
        {"hidden before, cancelled by the user", false, true, 0, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestProgress window;
        window.visible = c.visibleBefore;
        window.cancelled = c.cancelled;
        EXPECT_EQ(Calibrate(c.point, 4.0, -1.0, &window), c.result);
        ASSERT_FALSE(window.shows.empty());
        EXPECT_TRUE(window.shows.front());
        EXPECT_EQ(window.visible, c.visibleBefore);
        EXPECT_EQ(src.GetStatusWnd(), &own);
    }
}

TEST_F(QualSenseSourceTest, PointsATypeDoesNotTakeAreRefused)
{
    Detect(CQualSenseConfig::TypeORP);
    link.adc = {1786478, 1900, 400};
    for (int nPoint : {1, 2, -1}) {
        EXPECT_FALSE(Calibrate(nPoint, 200.0)) << nPoint;
    }
    EXPECT_TRUE(link.writes.empty());
    Detect(CQualSenseConfig::TypeTemperature);
    EXPECT_FALSE(Calibrate(0, 20.0));
    EXPECT_TRUE(link.writes.empty());
}

TEST_F(QualSenseSourceTest, DOPointTwoSetsTheSalinityOnly)
{
    Detect(CQualSenseConfig::TypeDO);
    ASSERT_TRUE(Calibrate(2, 0.0, 35.0));
    EXPECT_EQ(link.writes, (std::vector<int>{16}));
    EXPECT_EQ(GetFloat(link.Page(16, 1).data()), 35.0f);
    EXPECT_EQ(src.GetQualSenseConfig().GetSalinity(), 35.0f);

    // Without a salinity the stored one is written again.
    link.writes.clear();
    ASSERT_TRUE(Calibrate(2, 0.0, -1.0));
    EXPECT_EQ(GetFloat(link.Page(16, 1).data()), 35.0f);

    link.failWritesAt[16] = 2;
    EXPECT_FALSE(Calibrate(2, 0.0, 30.0));
    EXPECT_TRUE(shell.Showed("Fail updating QualSense salinity."));
}

TEST_F(QualSenseSourceTest, InvalidHistoryIsReinitialisedWhenTheUserAgrees)
{
    link.PutPages(512, {0, 0, 0, 0, 0, 0, 0, 0});
    Detect(CQualSenseConfig::TypePH);
    link.adc = {1786478, 1900, 400};

    shell.answers = {IDNO};
    ASSERT_TRUE(Calibrate(0, 4.0));
    EXPECT_EQ(link.writes, (std::vector<int>{43}));
    EXPECT_TRUE(shell.Showed("Warning: GLP file is invalid.  Reinitialize GLP file?"));

    shell.boxes.clear();
    link.writes.clear();
    shell.answers = {IDYES};
    ASSERT_TRUE(Calibrate(0, 4.0));
    EXPECT_EQ(link.writes, (std::vector<int>{43, 512, 514, 512}));
    EXPECT_EQ(link.Page(512, 2), (std::vector<BYTE>{'V', 16, 1, 1, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(link.Page(514, 13), link.Page(43, 13));
    EXPECT_TRUE(shell.Showed("Successfully reinitialized GLP file."));
    EXPECT_TRUE(src.GetQualSenseConfig().IsGLPHeadValid());
}

TEST_F(QualSenseSourceTest, HistoryFailuresAreToldButKeepTheCalibration)
{
    link.PutPages(512, {0, 0, 0, 0, 0, 0, 0, 0});
    Detect(CQualSenseConfig::TypePH);
    link.adc = {1786478, 1900, 400};
    shell.answers = {IDYES};
    link.failWritesAt[512] = 2;
    EXPECT_TRUE(Calibrate(0, 4.0));
    EXPECT_TRUE(shell.Showed("Fail to reinitialize GLP file."));
    EXPECT_FALSE(src.GetQualSenseConfig().IsGLPHeadValid());

    // A valid history whose header write fails keeps its counters.
    link.PutPages(512, {'V', 16, 2, 2, 0xFF, 0xFF, 0xFF, 0xFF});
    Detect(CQualSenseConfig::TypePH);
    link.failWritesAt[512] = 2;
    EXPECT_TRUE(Calibrate(0, 4.0));
    EXPECT_TRUE(shell.Showed("Fail updating GLP file."));
    EXPECT_EQ(src.GetQualSenseConfig().m_GLPHead[2], 2);
    EXPECT_EQ(src.GetQualSenseConfig().m_GLPHead[3], 2);
}

TEST_F(QualSenseSourceTest, LoadedSourcePollsAgain)
{
    Detect(CQualSenseConfig::TypeDO);
    const std::vector<BYTE> record = archivebytes::Stored(src);
    CQualSenseParmSrc loaded;
    ASSERT_EQ(archivebytes::ArchiveFailure(
                  [&] { archivebytes::Load(record, [&](CArchive& ar) { loaded.Serialize(ar); }); }),
              -1);
    ASSERT_EQ(loaded.GetParmDataCount(), 3);
    EXPECT_EQ(loaded.GetNIDList().GetSize(), 3);
    EXPECT_EQ(loaded.GetParmRefs().GetSize(), 3);
    loaded.CopyPortInfo(src.GetPortInfo());
    CScriptedQualSenseLink& loadedLink = *registered.link; // the loaded source's own
    loadedLink.idRecord = link.idRecord;
    loadedLink.adc = {1786478, 0, 0};
    CInterogateDevContext context;
        LogInto(context, 1700000000);
    EXPECT_TRUE(loaded.PollNLogDevData(&context));
    EXPECT_EQ(storage.stored.size(), 3u);
}

} // namespace
