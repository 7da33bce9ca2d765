// A device of a project in client mode is read through the serving copy:
// whatever the schedules ask (a poll, a log, an interrogation), its latest
// samples come from the server, and neither its driver nor its queued
// commands run here.

#include "datasrc/CBaseDataSrc.h"

#include "DataSrcTestDoubles.h"

#include "drivers/base/sampledb/CParmData.h"
#include "tests/core/CoreTestShell.h"
#include "tests/support/ScriptedServerRequester.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace datasrctest;

constexpr DWORD kNID = 0x00010001;
constexpr long kNow = 1'000'000;

CTimeStampData SampleAt(long time, double value)
{
    CTimeStampData sample;
    sample.Set(CTime(static_cast<__time64_t>(time)), value);
    return sample;
}

class DataSrcServedByServer : public ::testing::Test {
protected:
    DataSrcServedByServer() { services.now = CTime(kNow); }

    // A device in LOG mode with two parameters whose latest samples are
    // older than the server's.
    struct Device {
        explicit Device(CTestAcquisitionServices& services) : parmSrc(services), dataSrc(&parmSrc)
        {
            dataSrc.callLog = &parmSrc.calls;
            parmSrc.SetLogMode(TRUE);
            parmSrc.SetDeviceID(7);
            for (int i = 0; i < 2; ++i) {
                parmSrc.addParmToExistingDataSrc(kNID, -1);
                parmSrc.GetParmData(i)->AppendSample(SampleAt(kNow - 600, 1.0), TRUE);
            }
            parmSrc.calls.clear();
        }
        double Latest(int nParm) { return parmSrc.GetParmData(nParm)->GetSample(-1).GetValue(); }

        CTestParmSrc parmSrc;
        CTestDataSrc dataSrc;
    };

    CCoreTestShell shell;
    CTestAppSettings appSettings;
    CTestScheduleFactory schedules;
    CTestAcquisitionServices services;
    CScriptedServerRequester server;
};

TEST_F(DataSrcServedByServer, EveryReadOfAServedDeviceAsksTheServerInsteadOfTheDriver)
{
    enum class Asks { kSample, kInterrogation, kForced };
    enum class Entry { kScheduled, kInterrogation };
    struct Case {
        const char* what;
        Asks asks;
        Entry entry;
        // The document named by the request, else the one the device was
        // marked with.
        bool byContext;
    };
    const Case cases[] = {
        {"poll on the sample schedule", Asks::kSample, Entry::kScheduled, true},
        {"due interrogation through the scheduled entry", Asks::kInterrogation, Entry::kScheduled, true},
        {"due interrogation of a marked device", Asks::kInterrogation, Entry::kScheduled, false},
        {"user's interrogation through the interrogation entry", Asks::kForced, Entry::kInterrogation, true},
        {"user's interrogation of a marked device", Asks::kForced, Entry::kInterrogation, false},
    };
    server.samples = {SampleAt(kNow - 60, 11.0), SampleAt(kNow - 60, 12.0)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shell.diag.clear();
        server.requests = 0;
        Device device(services);
        CInterogateDevContext context;
        if (c.byContext)
            context.m_pProjectDoc = &server;
        else
            device.parmSrc.SetServedBy(&server);
        if (c.asks == Asks::kSample) {
            device.dataSrc.Sample().kind = CDataSrcSchedule::kKindFixedInterval;
            device.dataSrc.Sample().period = 60;
            device.dataSrc.Sample().next = CTime(kNow);
        } else if (c.asks == Asks::kInterrogation) {
            device.dataSrc.Interrogate().due = TRUE;
        } else {
            context.m_bManual = TRUE;
        }
        const BOOL bResult = c.entry == Entry::kScheduled ? device.dataSrc.checkPollNLogData(&context)
                                                          : device.dataSrc.interrogateDevData(&context);
        EXPECT_TRUE(bResult) << shell.diag;
        EXPECT_EQ(device.parmSrc.calls, "") << "the device itself was read";
        EXPECT_EQ(server.requests, 1);
        EXPECT_EQ(server.askedFor, &device.dataSrc);
        EXPECT_DOUBLE_EQ(device.Latest(0), 11.0);
        EXPECT_DOUBLE_EQ(device.Latest(1), 12.0);
        const bool bTold = shell.DiagHas("Client mode: Lake [7] is read through the server, which uploads its log");
        EXPECT_EQ(bTold, c.asks != Asks::kSample) << shell.diag;
    }
}

// A standalone project reads its devices itself, marked or not.
TEST_F(DataSrcServedByServer, AStandaloneProjectReadsItsDevicesItself)
{
    server.clientMode = FALSE;
    Device device(services);
    device.parmSrc.SetServedBy(&server);
    CInterogateDevContext context;
    context.m_pProjectDoc = &server;
    context.m_bManual = TRUE;
    EXPECT_TRUE(device.dataSrc.checkPollNLogData(&context));
    EXPECT_TRUE(device.dataSrc.interrogateDevData(&context));
    EXPECT_EQ(device.parmSrc.calls, "before;interrogate;after;interrogate;");
    EXPECT_EQ(server.requests, 0);
    EXPECT_EQ(device.parmSrc.GetServedBy(), nullptr);
}

} // namespace
