// Managing the Orra smart sensors (tests/sim/orra_sim.py, and
// tests/sim/prog_sim.py for the program records): polling into the
// configuration, the requests of a new configuration carried out with
// failed ones kept, programming by hardware revision, the parameter lists
// by model and the rain gauge's erase with a new interval.

#include "OrraSourceTestSupport.h"

#include "drivers/korvane/loggers/C420maConfigPtrArray.h"

#include "model/CCreateDevContext.h"
#include "model/CKVParm.h"
#include "model/CWrDevConfigContext.h"
#include "tests/core/ArchiveBytes.h"

#include <cmath>
#include <ctime>

namespace {

using namespace orratest;
using archivebytes::Load;
using archivebytes::Store;

class OrraDevice : public OrraSourceTest {
protected:
    OrraDevice() { shell.debugObj.SetEnabled(1); }

    static long SecondsFromNow(const CTime& time) { return std::labs(static_cast<long>(time.GetTime() - std::time(nullptr))); }
};

// ---- polling

TEST_F(OrraDevice, PollFillsTheConfigurationFromTheSensor)
{
    struct Case {
        const char* name;
        int nModel;
        bool bAttached;
        DWORD dwLogInterval;
        double dLastReading;
        double dRainPerTip;
    };
    // The simulated sensor: log interval 15 minutes, thermistor reading
    // 3450 (24.5 degrees C), 0.2 mm a tip and 10 tips (2 mm, in inches).
    const Case cases[] = {
        {"Orra230 read directly", 230, false, 900, 24.5, 0.2},
        {"Orra230 on a logger", 230, true, 60, 24.5, -1.0},
        {"Orra830", 830, false, 900, 2.0 / 25.4, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<COrraParmSrc> src;
        if (c.nModel == 230)
            src = std::make_unique<COrra230ParmSrc>();
        else
            src = std::make_unique<COrra830ParmSrc>();
        Configure(*src, c.nModel, 3, {c.nModel == 230 ? 0x30000u : 0x2E0002u});
        CKorvaneConfig& config = *src->GetKorvaneConfig();
        config.SetLoggerAttached(c.bAttached ? TRUE : FALSE);
        config.m_dwLogInterval = 60;
        ASSERT_NO_FATAL_FAILURE(StartSensor(*src, "model=" + std::to_string(c.nModel) + ",ver=1/3"));
        ASSERT_TRUE(src->openCommChannel());
        EXPECT_TRUE(src->PollDevice()) << shell.diag;
        src->closeCommChannel();
        EXPECT_EQ(config.m_dwLogInterval, c.dwLogInterval);
        EXPECT_NEAR(config.m_dLastReading, c.dLastReading, 1e-6);
        EXPECT_NEAR(config.m_dRainPerTip, c.dRainPerTip, 1e-9);
        EXPECT_LT(SecondsFromNow(config.m_DeviceTime), 30);
        EXPECT_EQ(config.m_wModel, c.nModel);
    }
}

TEST_F(OrraDevice, Orra630PollReadsItsIntervalsAndClock)
{
    COrra630ParmSrc src;
    Configure(src, 630, 3, DONIDs(1));
    ASSERT_NO_FATAL_FAILURE(StartSensor(src, "model=630,ver=3/7"));
    ASSERT_TRUE(src.openCommChannel());
    EXPECT_TRUE(src.PollDevice()) << shell.diag;
    src.closeCommChannel();
    const CKorvaneConfig& config = *src.GetKorvaneConfig();
    EXPECT_EQ(config.m_dwSampleInterval, 300u);
    EXPECT_EQ(config.m_dwLogInterval, 900u);
    EXPECT_LT(SecondsFromNow(config.m_DeviceTime), 30);
}

// Reads that fail: a directly read sensor without its log interval polls
// as failed; an attached one without its temperature fails, without its
// clock still succeeds.
TEST_F(OrraDevice, PollFailuresFollowWhatEachReadMeans)
{
    struct Case {
        const char* name;
        bool bAttached;
        std::string nak;
        BOOL bResult;
        const char* message;
    };
    const Case cases[] = {
        {"log interval refused", false, "37=0100", FALSE, ""},
        {"temperature refused on a logger", true, "98=0100", FALSE, "Fail reading device Temperature."},
        {"clock refused on a logger", true, "52=0100", TRUE, "Fail reading device RTC."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.diag.clear();
        COrra230ParmSrc src;
        Configure(src, 230, 3, {0x30000});
        src.GetKorvaneConfig()->SetLoggerAttached(c.bAttached ? TRUE : FALSE);
        ASSERT_NO_FATAL_FAILURE(StartSensor(src, "model=230", OrraLink::Pty, {"--nak", c.nak}));
        ASSERT_TRUE(src.openCommChannel());
        EXPECT_EQ(src.PollDevice(), c.bResult) << shell.diag;
        src.closeCommChannel();
        EXPECT_TRUE(sim.HasEvent("RX " + std::to_string(kSensorAddress) + " cmd=1 ")) << Events();
        if (*c.message != '\0') {
            EXPECT_TRUE(shell.DiagHas(c.message)) << shell.diag;
        }
    }
}

// ---- configuration requests

TEST_F(OrraDevice, NothingToChangeLeavesThePortAlone)
{
    COrra830ParmSrc src;
    Configure(src, 830, 3, {0x2E0002});
    ASSERT_NO_FATAL_FAILURE(StartSensor(src, "model=830"));
    CKorvaneConfig requested;
    requested.m_dwLogInterval = src.GetKorvaneConfig()->m_dwLogInterval;
    requested.m_dwSampleInterval = src.GetKorvaneConfig()->m_dwSampleInterval;
    CWrDevConfigContext context;
    context.m_pDevConfig = &requested;
    EXPECT_TRUE(src.wrDevConfig(&context));
    EXPECT_FALSE(sim.HasEvent("RX")) << Events();
}

TEST_F(OrraDevice, RequestsAreCarriedOutAndOnlyFailedOnesStayRequested)
{
    struct Case {
        const char* name;
        std::vector<std::string> simArgs;
        BOOL bResult;
        bool bEraseStillRequested;
        bool bResetStillRequested;
    };
    const Case cases[] = {
        {"all taken", {}, TRUE, false, false},
        {"erase refused", {"--nak", "40=0100"}, FALSE, true, false},
        {"rain reset refused", {"--nak", "33=0100"}, FALSE, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COrra830ParmSrc src;
        Configure(src, 830, 3, {0x2E0002});
        CKorvaneConfig& own = *src.GetKorvaneConfig();
        own.m_dLastReading = 5.0;
        ASSERT_NO_FATAL_FAILURE(StartSensor(src, "model=830,ver=1/3", OrraLink::Pty, c.simArgs));
        CKorvaneConfig requested;
        requested.m_dwLogInterval = 1800;
        requested.m_dwSampleInterval = own.m_dwSampleInterval;
        requested.SetSyncClock(TRUE);
        requested.SetResetRain(TRUE);
        requested.SetEraseMemory(TRUE);
        CWrDevConfigContext context;
        context.m_pDevConfig = &requested;
        EXPECT_EQ(src.wrDevConfig(&context), c.bResult) << shell.diag;
        EXPECT_FALSE(requested.IsSyncClock());
        EXPECT_EQ(requested.IsEraseMemory() != 0, c.bEraseStillRequested);
        EXPECT_EQ(requested.IsResetRain() != 0, c.bResetStillRequested);
        EXPECT_TRUE(sim.HasEvent("WRRTC")) << Events();
        EXPECT_EQ(sim.HasEvent("ERASELOG"), !c.bEraseStillRequested);
        EXPECT_EQ(sim.HasEvent("CLEARRAIN"), !c.bResetStillRequested);
        // The new interval went as 30 minutes, and the poll after the
        // changes shows the sensor's state.
        EXPECT_EQ(OrraOps(sim, 36), std::vector<std::string>{"1e"});
        EXPECT_EQ(own.m_dwLogInterval, 1800u);
        EXPECT_NEAR(own.m_dLastReading, c.bResetStillRequested ? 2.0 / 25.4 : 0.0, 1e-6);
    }
}

// ---- programming

TEST_F(OrraDevice, ProgrammingWritesIntervalsAndFromRevision4TheProgram)
{
    struct Case {
        const char* name;
        int nModel;
        int nHardwareRev;
        BOOL bResult;
    };
    const Case cases[] = {
        {"Orra230 of revision 3", 230, 3, FALSE},
        {"Orra230 of revision 4", 230, 4, TRUE},
        {"Orra830 of revision 4", 830, 4, TRUE},
        {"Orra630 of revision 4", 630, 4, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.diag.clear();
        std::unique_ptr<COrraParmSrc> src;
        if (c.nModel == 230)
            src = std::make_unique<COrra230ParmSrc>();
        else if (c.nModel == 630)
            src = std::make_unique<COrra630ParmSrc>();
        else
            src = std::make_unique<COrra830ParmSrc>();
        Configure(*src, c.nModel, c.nHardwareRev, c.nModel == 630 ? DONIDs(1) : std::vector<DWORD>{0x30000});
        ASSERT_NO_FATAL_FAILURE(StartSensor(*src, "model=" + std::to_string(c.nModel), OrraLink::Pty, {}, "prog_sim.py"));
        CKorvaneConfig given;
        given.m_dwLogInterval = 600;
        given.m_dwSampleInterval = 120;
        given.m_dwProbeCount = 2;
        CCreateDevContext context;
        context.m_pDevConfig = &given;
        ASSERT_TRUE(src->openCommChannel());
        EXPECT_EQ(src->ProgramPelk(&context), c.bResult) << shell.diag;
        src->closeCommChannel();
        EXPECT_EQ(src->GetKorvaneConfig()->m_dwLogInterval, 600u);
        EXPECT_EQ(src->GetKorvaneConfig()->m_dwSampleInterval, 120u);
        const bool bProgrammed = !OrraOps(sim, 114).empty() || !OrraOps(sim, 120).empty();
        EXPECT_EQ(bProgrammed, c.nHardwareRev >= 4) << Events();
        if (c.nModel == 630) {
            const size_t nLog = shell.diag.find("WrLogIntv...");
            ASSERT_NE(nLog, std::string::npos) << shell.diag;
            EXPECT_NE(shell.diag.find("WrSampIntv...", nLog), std::string::npos) << shell.diag;
            // One program record per probe, and the battery's.
            EXPECT_TRUE(shell.DiagHas("Setup progrec '1'...")) << shell.diag;
            EXPECT_FALSE(shell.DiagHas("Setup progrec '2'...")) << shell.diag;
            EXPECT_TRUE(shell.DiagHas("Setup BatV Progrec...")) << shell.diag;
            EXPECT_EQ(src->GetKorvaneConfig()->m_dwProbeCount, 2u);
            // The stored channel list does not take the probe channels.
            EXPECT_EQ(src->GetKorvaneConfig()->m_Channels.GetSize(), 0);
        }
    }
}

TEST_F(OrraDevice, ProgrammingWithoutAContextOrConfigurationIsRefused)
{
    COrra230ParmSrc src;
    Configure(src, 230, 4, {0x30000});
    ASSERT_NO_FATAL_FAILURE(StartSensor(src, "model=230"));
    CCreateDevContext empty;
    EXPECT_FALSE(src.ProgramPelk(nullptr));
    EXPECT_FALSE(src.ProgramPelk(&empty));
    EXPECT_FALSE(sim.HasEvent("RX")) << Events();
}

// ---- parameter lists

TEST_F(OrraDevice, ParameterListsFollowTheModelAndProbes)
{
    struct Case {
        const char* name;
        int nKind;
        int nModel;
        int nProbes; // given in the context's configuration; -1 for none
        std::vector<DWORD> nids;
        const char* box;
    };
    const Case cases[] = {
        {"Orra230", 230, 7311, -1, {0x30000}, ""},
        {"Orra230 of an unknown model", 230, 630, -1, {}, "Unrecognized model number."},
        {"Orra830", 830, 7317, -1, {0x2E0002}, ""},
        {"Orra830 of an unknown model", 830, 230, -1, {}, "Unrecognized model number."},
        {"Orra630 of three probes", 630, 7315, 3, DONIDs(3), ""},
        {"Orra630 of four probes", 630, 630, 4, DONIDs(4), ""},
        {"Orra630 without probes", 630, 630, 0, {}, ""},
        {"Orra630 of an unknown model", 630, 830, 1, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.boxes.clear();
        std::unique_ptr<COrraParmSrc> src;
        if (c.nKind == 230)
            src = std::make_unique<COrra230ParmSrc>();
        else if (c.nKind == 630)
            src = std::make_unique<COrra630ParmSrc>();
        else
            src = std::make_unique<COrra830ParmSrc>();
        src->GetKorvaneConfig()->m_wModel = static_cast<WORD>(c.nModel);
        src->GetKorvaneConfig()->m_dwProbeCount = 1;
        CKorvaneConfig given;
        given.m_dwProbeCount = static_cast<DWORD>(c.nProbes);
        CCreateDevContext context;
        context.m_pDevConfig = c.nProbes >= 0 ? &given : nullptr;
        CDWordArray nids;
        EXPECT_EQ(src->listDeviceParms(nids, &context), c.nids.empty() ? FALSE : TRUE);
        std::vector<DWORD> got(nids.GetData(), nids.GetData() + nids.GetSize());
        if (!c.nids.empty()) {
            EXPECT_EQ(got, c.nids);
        }
        if (*c.box != '\0') {
            EXPECT_TRUE(shell.Showed(c.box));
        } else {
            EXPECT_TRUE(shell.boxes.empty());
        }
    }
}

// ---- detection

// A new sensor: identified, its parameters listed, programmed, and one
// queue of a day's minute samples made per parameter.
TEST_F(OrraDevice, DetectionListsProgramsAndMakesTheQueues)
{
    COrra830ParmSrc src;
    Configure(src, 830, 4, {0x2E0002});
    src.createLogQueues(0, 1);
    ASSERT_NO_FATAL_FAILURE(StartSensor(src, "model=830,ver=1/4", OrraLink::Pty, {}, "prog_sim.py"));
    CKorvaneConfig given;
    given.m_dwLogInterval = 900;
    given.m_dwSampleInterval = 900;
    CCreateDevContext context;
    context.m_pDevConfig = &given;
    CDWordArray nids;
    ASSERT_TRUE(src.detectDeviceParmList(nids, &context)) << shell.diag;
    ASSERT_EQ(nids.GetSize(), 1);
    EXPECT_EQ(nids.GetAt(0), 0x2E0002u);
    ASSERT_EQ(src.GetLogDataQCount(), 1);
    ASSERT_NE(src.GetLogDataQ(0), nullptr);
    EXPECT_EQ(src.GetLogDataQ(0)->GetCapacity(), COrraParmSrc::kLogQueueCapacity);
    EXPECT_FALSE(OrraOps(sim, 114).empty() && OrraOps(sim, 120).empty()) << Events();
}

TEST_F(OrraDevice, Orra230IdentityCheckNeedsAKnownModel)
{
    for (int nModel : {7311, 630}) {
        SCOPED_TRACE(nModel);
        shell.boxes.clear();
        COrra230ParmSrc src;
        Configure(src, 230, 3, {0x30000});
        ASSERT_NO_FATAL_FAILURE(StartSensor(src, "model=" + std::to_string(nModel)));
        EXPECT_EQ(src.RdDevIDAndConfig(), nModel == 7311 ? TRUE : FALSE) << shell.diag;
        EXPECT_EQ(src.GetKorvaneConfig()->m_wModel, nModel);
        EXPECT_EQ(shell.Showed("Unrecognized model number."), nModel != 7311);
        EXPECT_FALSE(src.isCommChannelOpen());
    }
}

// ---- the rain gauge

TEST_F(OrraDevice, EraseWithNewIntervalStartsAFreshLog)
{
    COrra830ParmSrc src;
    Configure(src, 830, 3, {0x2E0000});
    const std::string log = WriteFile("rain.log", CountRecord(1700000100, 5));
    ASSERT_NO_FATAL_FAILURE(StartSensor(src, "model=830,ver=1/3,log=" + log + ",recsize=6"));
    EXPECT_TRUE(src.eraseLogAndSetInterval(300)) << shell.diag;
    EXPECT_TRUE(sim.HasEvent("ERASELOG")) << Events();
    EXPECT_EQ(OrraOps(sim, 36), std::vector<std::string>{"05"});
    EXPECT_TRUE(src.GetKorvaneConfig()->IsConfigValid());
    // From revision 3 the gauge logs item 2 of the rain group: a value of
    // 25.4 mm is stored as 1 inch.
    const CKVParm& ref = *src.GetParmRefs().GetAt(0);
    EXPECT_EQ(ref.GetID(), 0x2E0002);
    EXPECT_EQ(ref.GetNID(), 0x2E0000);
    EXPECT_NEAR(ref.ConvertValue(25.4), 1.0, 1e-6);

    // The log is empty now.
    CTime times[1] = {CTime(0)};
    EXPECT_FALSE(src.rdDeviceParmLogData(times, 0, 0, 0));
}

TEST_F(OrraDevice, EraseThatFailsMarksTheConfigurationNotRead)
{
    COrra830ParmSrc src;
    Configure(src, 830, 3, {0x2E0000});
    ASSERT_NO_FATAL_FAILURE(StartSensor(src, "model=830,ver=1/3", OrraLink::Pty, {"--nak", "40=0100"}));
    EXPECT_FALSE(src.eraseLogAndSetInterval(300));
    EXPECT_TRUE(shell.Showed("Fail erasing log memory."));
    EXPECT_FALSE(src.GetKorvaneConfig()->IsConfigValid());
    EXPECT_EQ(src.GetParmRefs().GetAt(0)->GetID(), 0x2E0000);
}

// A gauge loaded from the project takes the rain item of its revision.
TEST_F(OrraDevice, LoadedRainGaugeTakesTheItemOfItsRevision)
{
    for (int nRevision : {2, 3}) {
        SCOPED_TRACE(nRevision);
        COrra830ParmSrc stored;
        Configure(stored, 830, nRevision, {0x2E0000});
        stored.GetKorvaneConfig()->SetConfigValid(TRUE);
        const std::vector<BYTE> bytes = Store([&](CArchive& ar) { stored.Serialize(ar); });
        COrra830ParmSrc loaded;
        Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
        ASSERT_EQ(loaded.GetParmRefs().GetSize(), 1);
        EXPECT_EQ(loaded.GetParmRefs().GetAt(0)->GetID(), nRevision >= 3 ? 0x2E0002 : 0x2E0000);
        EXPECT_EQ(loaded.GetParmRefs().GetAt(0)->GetNID(), 0x2E0000);
        EXPECT_EQ(loaded.GetLogDataQCount(), 1);
        // The stored record is the gauge's as it was.
        EXPECT_EQ(Store([&](CArchive& ar) { stored.Serialize(ar); }), bytes);
    }
}

TEST_F(OrraDevice, RainReferenceMovesToItem2FromRevision3)
{
    for (int nRevision : {2, 3}) {
        SCOPED_TRACE(nRevision);
        COrra830ParmSrc src;
        Configure(src, 830, nRevision, {0x2E0000});
        src.GetKorvaneConfig()->SetConfigValid(TRUE);
        src.updateRainParmUnit();
        EXPECT_EQ(src.GetParmRefs().GetAt(0)->GetID(), nRevision >= 3 ? 0x2E0002 : 0x2E0000);
    }
}

} // namespace
