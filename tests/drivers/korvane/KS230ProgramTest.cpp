// Programming a KS230 string's logger through the string's source: a new
// source that cannot be set up, a program that fails part-way, the
// reprogramming of an existing string, and the configuration writes, all on
// the simulated logger of tests/sim/prog_sim.py.

#include "KS230TestSupport.h"

#include "drivers/base/sampledb/CLogDataQ.h"

#include "model/CWrDevConfigContext.h"
#include "settings/CAppProfile.h"
#include "tests/core/ArchiveBytes.h"

#include <algorithm>

namespace {

using namespace ks230test;

class KS230Program : public KS230Test {
protected:
    size_t CountEvents(const std::string& prefix) const
    {
        const std::vector<std::string> events = sim.Events();
        return static_cast<size_t>(std::count_if(events.begin(), events.end(), [&](const std::string& line) {
            return line.rfind(prefix, 0) == 0;
        }));
    }

    BOOL CreateWith(CKorvaneConfig& request)
    {
        CCreateDevContext create;
        create.m_pDevConfig = &request;
        CDWordArray nids;
        return src.detectDeviceParmList(nids, &create);
    }
};

// A new source is refused before the string is touched when the logger
// cannot read strings or the wizard handed no configuration.
TEST_F(KS230Program, NewSourceWithoutAStringLoggerOrConfigurationIsRefused)
{
    shell.debugObj.SetEnabled(1);
    m_device = "addr=1,model=612";
    ASSERT_NO_FATAL_FAILURE(StartLogger(0));
    CKorvaneConfig request;
    FillRequest(request, false);
    EXPECT_FALSE(CreateWith(request));
    EXPECT_EQ(shell.boxes, std::vector<std::string>{"Unrecognized model number."});
    EXPECT_TRUE(Ops(90).empty());

    m_device = "addr=1,model=230,ver=101/2";
    ASSERT_NO_FATAL_FAILURE(StartLogger(0));
    CCreateDevContext create;
    CDWordArray nids;
    EXPECT_FALSE(src.detectDeviceParmList(nids, &create));
    EXPECT_TRUE(shell.DiagHas("NULL C420maConfigPtrArray arg.")) << shell.diag;
    EXPECT_TRUE(Ops(90).empty());
}

// A clock that will not be set stops the programming before the program;
// a program the logger refuses leaves the logger with both intervals at 0,
// so that it does not log with an old program.
TEST_F(KS230Program, FailedProgrammingLeavesTheLoggerNotLogging)
{
    struct Case {
        const char* fault;
        const char* message;
        bool bProgramSent;
    };
    const Case cases[] = {
        {"nak@53", "Fail setting Pelk real-time clock.", false},
        {"nak@114", "Fail to program Pelk.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        shell.boxes.clear();
        m_more = {"--fault", c.fault};
        ASSERT_NO_FATAL_FAILURE(StartLogger(0));
        CKorvaneConfig request;
        FillRequest(request, true);
        EXPECT_FALSE(CreateWith(request));
        EXPECT_TRUE(shell.Showed(c.message)) << shell.diag;
        EXPECT_EQ(!Ops(114).empty(), c.bProgramSent);
        const std::vector<std::string> stopped = c.bProgramSent ? std::vector<std::string>{"00"}
                                                                : std::vector<std::string>{};
        EXPECT_EQ(Logger(43), stopped);
        EXPECT_EQ(Logger(36), stopped);
    }
}

// Reprogramming detects the string again against the configuration's
// sensors: the same string is programmed once more; a string whose sensors
// changed is refused and the configuration keeps its sensors.
TEST_F(KS230Program, ReprogrammingDetectsTheStringAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(0));
    ASSERT_NO_FATAL_FAILURE(CreateSource(true));
    CKS230SensorCfgArray before;
    before.Copy(src.GetKorvaneConfig()->m_KS230Sensors);
    const size_t programsBefore = CountEvents("OP 114 ");

    CTestProgress progress;
    CWrDevConfigContext write;
    write.m_pMsgDlg = &progress;
    EXPECT_TRUE(src.programAttachedSensors(&write)) << shell.diag;
    EXPECT_GE(CountEvents("OP 90 "), 2u);
    EXPECT_GT(CountEvents("OP 114 "), programsBefore);
    EXPECT_TRUE(src.GetKorvaneConfig()->m_KS230Sensors.IsEqual(before));
    EXPECT_EQ(src.GetStatusWnd(), nullptr);

    // Sensor 0 of the string was swapped for another.
    m_ids = "6061626364656667" + LoggerIds().substr(LoggerIds().find(','));
    ASSERT_NO_FATAL_FAILURE(StartLogger(0));
    shell.boxes.clear();
    EXPECT_FALSE(src.programAttachedSensors(&write));
    EXPECT_EQ(shell.boxes, std::vector<std::string>{"Sensor ID '1716151413121110' from the profile is not in the list "
                                                    "of IDs detected from the KS230 string."});
    EXPECT_TRUE(Ops(114).empty());
    EXPECT_TRUE(src.GetKorvaneConfig()->m_KS230Sensors.IsEqual(before));
}

// A string loaded from a project is reprogrammed on the port its logger
// channel names, not on the default port of a new configuration.
TEST_F(KS230Program, LoadedStringIsReprogrammedOnItsOwnPort)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(0));
    ASSERT_NO_FATAL_FAILURE(CreateSource(false));
    const std::vector<BYTE> record = archivebytes::Stored(src);
    src.closeCommChannel();

    appSettings.settings.GetAppProfile().m_nKS230Port = 0;
    CKS230ParmSrc loaded;
    archivebytes::Load(record, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetKorvaneConfig()->m_dwKS230Port, static_cast<DWORD>(kStringPort));
    EXPECT_EQ(loaded.GetLogDataQCount(), 7 - 1); // no sonar: five sensors and the battery
    EXPECT_EQ(loaded.GetLogDataQ(0)->GetCapacity(), CKS230ParmSrc::kLogQueueCapacity);
    // Byte-for-byte the same record after the load.
    EXPECT_EQ(archivebytes::Stored(loaded), record);

    ASSERT_NO_FATAL_FAILURE(StartLogger(0));
    loaded.CopyPortInfo(src.GetPortInfo());
    loaded.SetCommOption(src.GetCommOption());
    CWrDevConfigContext write;
    EXPECT_TRUE(loaded.programAttachedSensors(&write)) << shell.diag;
    EXPECT_EQ(Ops(90), std::vector<std::string>{"0201"});
    // The channel programmed again on the same port.
    EXPECT_EQ(loaded.GetKorvaneConfig()->m_Channels.GetAt(0)->m_nChannel, kStringPort);
}

// Each requested change of the configuration reaches the logger and its
// request is cleared; nothing requested opens no channel.
TEST_F(KS230Program, ConfigurationWritesCarryOutWhatIsRequested)
{
    struct Case {
        const char* name;
        DWORD dwFlags;
        DWORD dwLogInterval;
        const char* event; // the logger's sign of the write; null: none
    };
    const Case cases[] = {
        {"nothing", 0, 900, nullptr},
        {"erase", CKorvaneConfig::FlagEraseMemory, 900, "OP 40 "},
        {"clock", CKorvaneConfig::FlagSyncClock, 900, "WRRTC "},
        {"log interval", 0, 1800, "LOGGER 36 1e"},
    };
    ASSERT_NO_FATAL_FAILURE(StartLogger(0));
    ASSERT_NO_FATAL_FAILURE(CreateSource(false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartLogger(0));
        CKorvaneConfig request;
        request.CopyFrom(*src.GetKorvaneConfig());
        request.m_dwFlags = c.dwFlags;
        request.m_dwLogInterval = c.dwLogInterval;
        CWrDevConfigContext write;
        write.m_pDevConfig = &request;
        EXPECT_TRUE(src.wrDevConfig(&write)) << shell.diag;
        if (c.event == nullptr) {
            EXPECT_EQ(CountEvents("RX "), 0u);
            continue;
        }
        EXPECT_GE(CountEvents(c.event), 1u);
        EXPECT_EQ(request.m_dwFlags & c.dwFlags, 0u);
        EXPECT_EQ(src.GetKorvaneConfig()->m_dwLogInterval, c.dwLogInterval);
        // The logger is identified again after a change.
        EXPECT_GE(CountEvents("RX 1 cmd=1 "), 1u);
    }
}

} // namespace
