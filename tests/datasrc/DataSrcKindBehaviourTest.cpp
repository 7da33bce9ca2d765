// What the device kinds' data sources do differently from the base: their
// interrogation offsets, the sonde warm-up, the first-sample margins, the
// settings detection passes on, the ZAPS station's scheduled reading, which
// kinds interrogate through the scheduled entry, the refusal of every
// device whose driver is not written yet, and who deletes the parameter
// source.

#include "DataSrcKindTestSupport.h"

#include "datasrc/C6000DataSrc.h"
#include "datasrc/CGenImportDataSrc.h"
#include "datasrc/CHandarDataSrc.h"
#include "datasrc/CInsituDataSrc.h"
#include "datasrc/CPanaDF868DataSrc.h"
#include "datasrc/CInterrogateSch.h"
#include "datasrc/CKorvaneDataSrc.h"
#include "datasrc/CLabResultDataSrc.h"
#include "datasrc/CMAWSDataSrc.h"
#include "datasrc/CNanoQDataSrc.h"
#include "datasrc/COTTDataSrc.h"
#include "datasrc/CQualSenseDataSrc.h"
#include "datasrc/CSondeDataSrc.h"
#include "datasrc/CSontekDataSrc.h"
#include "datasrc/CRaymarineDataSrc.h"
#include "datasrc/CWXT510DataSrc.h"
#include "datasrc/CZAPSDataSrc.h"
#include "datasrc/SondeWarmup.h"

#include "drivers/base/ParmSrcErrors.h"
#include "drivers/korvane/smartsensors/CNanoQConfig.h"
#include "model/CCreateDevContext.h"
#include "drivers/base/sampledb/CParmData.h"
#include "tests/support/ScriptedServerRequester.h"
#include "settings/CAppProfile.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using namespace datasrckindtest;
using DataSrcKindBehaviourCtx = CInterogateDevContext;

class DataSrcKindBehaviourTest : public DataSrcKindTest {
protected:
    // The local time of today (the pinned 2024-01-15) at the clock reading.
    static CTime At(int nHour, int nMinute, int nSecond = 0) { return CTime(2024, 1, 15, nHour, nMinute, nSecond); }

    // A data source ready to acquire, with no parameters.
    static void Initialize(CBaseDataSrc& dataSrc)
    {
        CDWordArray none;
        ASSERT_TRUE(dataSrc.SetDeviceParmNIDList(none, 8));
    }
};

// ---- Interrogation offsets

TEST_F(DataSrcKindBehaviourTest, EachKindStartsWithItsInterrogationOffset)
{
    const std::map<int, int> offsets = {{5, 59}, {6, 59}, {22, 60}, {26, 60}, {28, 60}, {43, 0},
                                        {23, 0}, {35, 0}, {41, 0},  {46, 0}};
    for (const TypeCodeRow& row : TypeCodeRows()) {
        SCOPED_TRACE(row.className);
        const auto it = offsets.find(row.code);
        EXPECT_EQ(MakeDataSrc(row)->GetInterrogateOffset(), it != offsets.end() ? it->second : 300);
    }
}

TEST_F(DataSrcKindBehaviourTest, HourlyInterrogationFallsAtEachKindsOffset)
{
    struct Case {
        std::unique_ptr<CBaseDataSrc> dataSrc;
        CTime next;
    };
    Case cases[] = {
        {std::make_unique<CMAWSDataSrc>(), At(11, 0, 59)},
        {std::make_unique<CHandar3PDataSrc>(), At(11, 1)},
        {std::make_unique<CLogoSensDataSrc>(), At(11, 1)},
        {std::make_unique<CNanoQDataSrc>(), At(11, 0)},
        {std::make_unique<CKS230DataSrc>(), At(11, 5)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.dataSrc->GetRuntimeClass()->m_lpszClassName);
        auto* pSchedule = dynamic_cast<CInterrogateSch*>(c.dataSrc->GetInterrogateSch());
        ASSERT_NE(pSchedule, nullptr);
        pSchedule->SetInterval(3600, pSchedule->GetInterrogateOffset());
        pSchedule->UpdateNextTime();
        EXPECT_EQ(pSchedule->GetNextTime(), c.next);
    }
}

// ---- Sonde warm-up

TEST_F(DataSrcKindBehaviourTest, SondeWarmupFollowsTheSampleInterval)
{
    struct Case {
        int nSample;
        int nDefWarmup;
        int nDefWipe;
        int nWarmup;
        int nWipe;
    };
    const Case cases[] = {
        {30, 40, 0, 29, 0},   // shorter than the warm-up: just under the interval, no wipe
        {600, 40, 0, 40, 0},  // the settings' defaults
        {600, 90, 15, 90, 15}, // the settings as they stand
        {40, 40, 5, 40, 5},   // exactly the warm-up takes the settings
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nSample);
        settings.Settings().GetAppProfile().m_nDefSensorWarmupSec = c.nDefWarmup;
        settings.Settings().GetAppProfile().m_nDefYSITurbWipeSec = c.nDefWipe;
        CSondeDataSrc sonde;
        C6000DataSrc sonde6000;
        ApplySensorWarmup(sonde, c.nSample);
        ApplySensorWarmup(sonde6000, c.nSample);
        EXPECT_EQ(sonde.GetWarmupTime(), c.nWarmup);
        EXPECT_EQ(sonde.GetWipeSetting(), c.nWipe);
        EXPECT_EQ(sonde6000.GetWarmupTime(), c.nWarmup);
        EXPECT_EQ(sonde6000.GetWipeSetting(), c.nWipe);
    }
}

// ---- First-sample margins

TEST_F(DataSrcKindBehaviourTest, FirstSampleWaitsTheKindsMarginAndLaterOnesFallOnTheGrid)
{
    CSontekDataSrc sontek;
    sontek.createParmSrc();
    sontek.setSampleInterval(900);
    EXPECT_EQ(sontek.GetSampleSchedule()->GetNextTime(), At(10, 26)); // 10:15 + 600 s + 60 s

    // Once the sample is taken the schedule runs on the grid again.
    services.now = At(10, 26);
    CInterogateDevContext context;
    Initialize(sontek);
    sontek.checkPollNLogData(&context);
    EXPECT_EQ(sontek.GetSampleSchedule()->GetNextTime(), At(10, 30));

    services.now = At(10, 7);
    CQualSenseDataSrc qualSense;
    qualSense.createParmSrc();
    qualSense.setSampleInterval(600);
    EXPECT_EQ(qualSense.GetSampleSchedule()->GetNextTime(), At(10, 11)); // 10:10 + 0 s + 60 s

    CNanoQDataSrc nanoQ;
    nanoQ.createParmSrc();
    static_cast<CNanoQConfig*>(nanoQ.GetDevConfig())->m_nLogInterval = 900;
    nanoQ.setSampleInterval(3600);
    EXPECT_EQ(nanoQ.GetSampleSchedule()->GetNextTime(), At(11, 16)); // 11:00 + 900 s + 60 s
}

TEST_F(DataSrcKindBehaviourTest, SampleIntervalZeroSwitchesTheSontekScheduleOff)
{
    CSontekDataSrc sontek;
    sontek.createParmSrc();
    sontek.setSampleInterval(900);
    sontek.setSampleInterval(0);
    EXPECT_EQ(sontek.GetSampleSchedule()->GetKind(), CDataSrcSchedule::kKindOff);
    EXPECT_EQ(sontek.GetSampleInterval(), 0);
}

// ---- What detection passes on

// A SonTek SW source whose detection succeeds and reads the meter's
// averaging interval.
class CDetectingSWParmSrc : public CSontekSWParmSrc {
public:
    BOOL detectDeviceParmList(CDWordArray& /*nids*/, CCreateDevContext* /*pContext*/) override
    {
        GetConfig().m_nAvgInterval = 300;
        return TRUE;
    }
};

class CDetectingSWDataSrc : public CSontekSWDataSrc {
public:
    void createParmSrc() override { MakeParmSrc<CDetectingSWParmSrc>(); }
};

TEST_F(DataSrcKindBehaviourTest, SontekSWInterrogatesAfterTheDetectedAveragingInterval)
{
    CCreateDevContext context;
    CDWordArray nids;

    CSontekSWDataSrc undetected;
    undetected.createParmSrc();
    EXPECT_FALSE(undetected.detectDeviceParmList(nids, &context));
    EXPECT_EQ(undetected.GetInterrogateOffset(), 0);

    CDetectingSWDataSrc detected;
    detected.createParmSrc();
    EXPECT_TRUE(detected.detectDeviceParmList(nids, &context));
    EXPECT_EQ(detected.GetInterrogateOffset(), 360);
}

class CDetectingWXT510ParmSrc : public CWXT510ParmSrc {
public:
    BOOL detectDeviceParmList(CDWordArray& /*nids*/, CCreateDevContext* /*pContext*/) override { return TRUE; }
};

class CDetectingWXT510DataSrc : public CWXT510DataSrc {
public:
    void createParmSrc() override { MakeParmSrc<CDetectingWXT510ParmSrc>(); }
};

TEST_F(DataSrcKindBehaviourTest, WXT510KeepsItsLogIntervalInTheTransmitterSettings)
{
    CDetectingWXT510DataSrc wxt;
    wxt.createParmSrc();
    auto& config = static_cast<CWXT510Config&>(*wxt.GetDevConfig());
    CDWordArray nids;

    // Without a creation context the interval stays as it is.
    wxt.setLogInterval(1800);
    EXPECT_TRUE(wxt.detectDeviceParmList(nids, nullptr));
    EXPECT_EQ(wxt.GetLogInterval(), 1800);
    EXPECT_EQ(config.m_nLogInterval, 1800);

    CCreateDevContext context;
    context.m_nIntervalSec = 600;
    EXPECT_TRUE(wxt.detectDeviceParmList(nids, &context));
    EXPECT_EQ(wxt.GetLogSchedule()->GetPeriod(), 600);
    EXPECT_EQ(config.m_nLogInterval, 600);

    wxt.setLogInterval(0);
    EXPECT_EQ(config.m_nLogInterval, 0);

    // A failed detection leaves the interval alone.
    CWXT510DataSrc undetected;
    undetected.createParmSrc();
    undetected.setLogInterval(900);
    EXPECT_FALSE(undetected.detectDeviceParmList(nids, &context));
    EXPECT_EQ(undetected.GetLogInterval(), 900);
}

// ---- The ZAPS station's scheduled reading

// A ZAPS source that answers as the test says and records its calls.
class CScriptedZAPSParmSrc : public CZAPSParmSrc {
public:
    BOOL interrogateDevData(CInterogateDevContext* pContext) override
    {
        times.push_back(pContext->m_SampleTime);
        if (!result && pServices != nullptr)
            pServices->SetAcqStatusCode(failCode);
        return result;
    }
    BOOL PollNLogDevData(CInterogateDevContext* /*pContext*/) override
    {
        ++polls;
        return TRUE;
    }

    // One parameter cache, as a station with one parameter has.
    void AddCache() { m_ParmData.Add(new CParmData(4)); }

    datasrctest::CTestAcquisitionServices* pServices = nullptr;
    BOOL result = TRUE;
    int failCode = 0;
    int polls = 0;
    std::vector<CTime> times;
};

class CScriptedZAPSDataSrc : public CZAPSDataSrc {
public:
    void createParmSrc() override { MakeParmSrc<CScriptedZAPSParmSrc>(); }
    CScriptedZAPSParmSrc& Source() { return *static_cast<CScriptedZAPSParmSrc*>(GetParmSrc()); }
};

class ZAPSDataSrcTest : public DataSrcKindBehaviourTest {
protected:
    ZAPSDataSrcTest()
    {
        zaps.createParmSrc();
        zaps.Source().pServices = &services;
        Initialize(zaps);
        zaps.setSampleInterval(0);
        zaps.setLogInterval(0);
    }

    CScriptedZAPSDataSrc zaps;
};

TEST_F(ZAPSDataSrcTest, NothingDueAndNotAskedReadsNothing)
{
    CInterogateDevContext context;
    EXPECT_FALSE(zaps.checkPollNLogData(&context));
    EXPECT_EQ(zaps.GetStatus(), CBaseDataSrc::kStatusNotDue);
    EXPECT_TRUE(zaps.Source().times.empty());

    // An interrogation schedule alone never reads the station.
    zaps.GetInterrogateSch()->SetEnabled(TRUE);
    services.now = At(23, 59);
    EXPECT_FALSE(zaps.interrogateDevData(&context));
    EXPECT_TRUE(zaps.Source().times.empty());
}

TEST_F(ZAPSDataSrcTest, UserInterrogationReadsNowAndMovesNoSchedule)
{
    zaps.setSampleInterval(3600);
    zaps.setLogInterval(3600);
    const CTime sampleNext = zaps.GetSampleSchedule()->GetNextTime();
    const CTime logNext = zaps.GetLogSchedule()->GetNextTime();

    CManualContext context;
    EXPECT_TRUE(zaps.interrogateDevData(&context));
    ASSERT_EQ(zaps.Source().times.size(), 1U);
    EXPECT_EQ(zaps.Source().times[0], At(10, 7));
    EXPECT_EQ(zaps.Source().polls, 0);
    EXPECT_EQ(zaps.GetSampleSchedule()->GetNextTime(), sampleNext);
    EXPECT_EQ(zaps.GetLogSchedule()->GetNextTime(), logNext);
    EXPECT_EQ(zaps.GetSuccessCount(), 1);
}

// In client mode the server reads the station: the user's interrogation
// asks it for the latest sample, and the station's own driver does not run.
TEST_F(ZAPSDataSrcTest, AClientsInterrogationAsksTheServerInsteadOfTheStation)
{
    zaps.Source().AddCache();
    CScriptedServerRequester server;
    CTimeStampData latest;
    latest.Set(At(10, 0), 7.5);
    server.samples = {latest};
    CManualContext context;
    context.m_pProjectDoc = &server;
    EXPECT_TRUE(zaps.interrogateDevData(&context));
    EXPECT_EQ(server.requests, 1);
    EXPECT_TRUE(zaps.Source().times.empty());
    EXPECT_EQ(zaps.Source().polls, 0);
    EXPECT_DOUBLE_EQ(zaps.Source().GetParmData(0)->GetSample(-1).GetValue(), 7.5);
}

TEST_F(ZAPSDataSrcTest, LateLogKeepsItsDueTimeWithinOnePeriodAndAdvances)
{
    services.now = At(9, 55);
    zaps.setLogInterval(900); // next due at 10:00
    ASSERT_EQ(zaps.GetLogSchedule()->GetNextTime(), At(10, 0));

    services.now = At(10, 10);
    CInterogateDevContext context;
    EXPECT_TRUE(zaps.checkPollNLogData(&context));
    EXPECT_EQ(zaps.Source().times.back(), At(10, 0));
    EXPECT_EQ(zaps.GetLogSchedule()->GetNextTime(), At(10, 15));

    services.now = At(9, 55);
    zaps.setLogInterval(900);
    services.now = At(10, 20);
    CInterogateDevContext later;
    EXPECT_TRUE(zaps.checkPollNLogData(&later));
    EXPECT_EQ(zaps.Source().times.back(), At(10, 20));
}

TEST_F(ZAPSDataSrcTest, FailuresAreReportedAsAnInterrogationReportsThem)
{
    struct Case {
        int nCode;
        const char* text;
        int nStatus;
        int nFailCount;
    };
    // The sonde-file and clock codes keep their texts and the failure
    // count, but a failed read never leaves the status of new data (0).
    const Case cases[] = {
        {6, "No sonde file.", CBaseDataSrc::kStatusFailed, 0},
        {7, "Unsynchronized clocks.", CBaseDataSrc::kStatusFailed, 0},
        {8, "Empty sonde file.", CBaseDataSrc::kStatusFailed, 0},
        {5, "No more data.", CBaseDataSrc::kStatusNoMoreData, 0},
        {9, "No more data.", CBaseDataSrc::kStatusNoMoreData, 0},
        {11, "Fail acquiring new data.", CBaseDataSrc::kStatusFailed, 1},
        {12, "Fail acquiring new data.", CBaseDataSrc::kStatusFailed, 2},
    };
    zaps.Source().result = FALSE;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nCode);
        zaps.Source().failCode = c.nCode;
        shell.status.clear();
        CManualContext context;
        EXPECT_FALSE(zaps.checkPollNLogData(&context));
        ASSERT_FALSE(shell.status.empty());
        EXPECT_EQ(shell.status.back(), c.text);
        EXPECT_EQ(zaps.GetStatus(), c.nStatus);
        EXPECT_EQ(zaps.GetFailCount(), c.nFailCount);
    }
}

// ---- Which kinds interrogate through the scheduled entry

TEST_F(DataSrcKindBehaviourTest, DueSampleIsPolledOnlyByKindsThatInterrogateOnTheirSchedules)
{
    CKS230DataSrc ks230;
    ks230.createParmSrc();
    Initialize(ks230);
    COTTThaliDataSrc thali;
    thali.createParmSrc();
    Initialize(thali);
    for (CBaseDataSrc* pDataSrc : {static_cast<CBaseDataSrc*>(&ks230), static_cast<CBaseDataSrc*>(&thali)}) {
        services.now = At(9, 55);
        pDataSrc->setSampleInterval(600);
        pDataSrc->GetInterrogateSch()->SetEnabled(FALSE);
    }
    services.now = At(10, 7);
    shell.diag.clear();

    CInterogateDevContext ks230Context;
    EXPECT_FALSE(ks230.interrogateDevData(&ks230Context));
    EXPECT_EQ(ks230.GetStatus(), CBaseDataSrc::kStatusNotDue);
    EXPECT_FALSE(shell.DiagHas("CKS230ParmSrc::"));

    // The Thalimedes polls; without parameters it has nothing to read.
    CInterogateDevContext thaliContext;
    EXPECT_TRUE(thali.interrogateDevData(&thaliContext));
    EXPECT_TRUE(shell.DiagHas("COTTThaliParmSrc::pollNLogDevData() - numparm=0")) << shell.diag;
}

// ---- Ownership of the parameter source

class CCountedSimSondeParmSrc : public CSimSondeParmSrc {
public:
    CCountedSimSondeParmSrc() { ++alive; }
    ~CCountedSimSondeParmSrc() override { --alive; }
    static int alive;
};
int CCountedSimSondeParmSrc::alive = 0;

class CCountedSimSondeDataSrc : public CSimSondeDataSrc {
public:
    void createParmSrc() override { MakeParmSrc<CCountedSimSondeParmSrc>(); }
};

TEST_F(DataSrcKindBehaviourTest, ParameterSourceIsMadeOnceAndDeletedOnce)
{
    {
        CCountedSimSondeDataSrc sonde;
        sonde.createParmSrc();
        CBaseParmSrc* pFirst = sonde.GetParmSrc();
        sonde.createParmSrc();
        EXPECT_EQ(sonde.GetParmSrc(), pFirst);
        EXPECT_EQ(CCountedSimSondeParmSrc::alive, 1);
    }
    EXPECT_EQ(CCountedSimSondeParmSrc::alive, 0);

    // Every kind, under the sanitizer build: no source leaks, none is
    // deleted twice.
    for (const TypeCodeRow& row : TypeCodeRows()) {
        SCOPED_TRACE(row.className);
        std::unique_ptr<CBaseDataSrc> dataSrc = MakeDataSrc(row);
        CBaseParmSrc* pFirst = dataSrc->GetParmSrc();
        ASSERT_NE(pFirst, nullptr);
        dataSrc->createParmSrc();
        EXPECT_EQ(dataSrc->GetParmSrc(), pFirst);
    }
    CTroll9000DataSrc troll;
    troll.createParmSrc();
    EXPECT_STREQ(troll.GetParmSrc()->GetRuntimeClass()->m_lpszClassName, "CTroll9000ParmSrc");
}

} // namespace
