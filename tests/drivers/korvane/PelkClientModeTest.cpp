// A Pelk logger of a project in client mode takes its current values from
// the serving copy: the document's request stands in for the device, and
// only a full set of newer samples is kept.

#include "PelkSourceTestSupport.h"

#include "model/CCreateDevContext.h"
#include "tests/support/ScriptedServerRequester.h"

#include <functional>
#include <vector>

namespace {

using namespace pelksrctest;

using CScriptedServer = CScriptedServerRequester;

CTimeStampData PelkClientModeAt(long time, double value)
{
    CTimeStampData sample;
    sample.Set(CTime(static_cast<__time64_t>(time)), value);
    return sample;
}

class PelkClientMode : public PelkSourceTest {
protected:
    void SetUp() override
    {
        src.AddChannel({kTempC, kPressure});
        src.BuildParms();
        // The parameters' latest samples before the request.
        src.GetParmData(0)->AppendSample(PelkClientModeAt(1000, 1.0), TRUE);
        src.GetParmData(1)->AppendSample(PelkClientModeAt(1000, 2.0), TRUE);
        context.m_pProjectDoc = &server;
        context.m_SampleTime = CTime(static_cast<__time64_t>(5000));
    }

    double LatestValue(int nParm) { return src.GetParmData(nParm)->GetSample(-1).GetValue(); }

    CScriptedServer server;
    CInterogateDevContext context;
};

// Each case's sample times are seconds after the parameters' latest.
TEST_F(PelkClientMode, ServerSamplesReplaceThePoll)
{
    struct Case {
        const char* what;
        int code;
        std::vector<std::pair<long, double>> samples;
        BOOL result;
        const char* diag;
        bool firstTaken;
    };
    const Case cases[] = {
        {"all newer", 0, {{100, 11.0}, {100, 12.0}}, TRUE, "", true},
        {"request failed", 6, {}, FALSE, "", false},
        {"one parameter short", 0, {{100, 11.0}}, FALSE, "Mismatch num parm.", false},
        {"second not newer", 0, {{100, 21.0}, {0, 22.0}}, FALSE, "Fail received new data.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const long latest = static_cast<long>(src.GetParmData(1)->GetSample(-1).GetTime().GetTime());
        const double before = LatestValue(0);
        shell.diag.clear();
        server.code = c.code;
        server.samples.clear();
        for (const auto& [offset, value] : c.samples)
            server.samples.push_back(PelkClientModeAt(latest + offset, value));
        EXPECT_EQ(src.PollNLogDevData(&context), c.result) << shell.diag;
        EXPECT_NE(shell.diag.find(c.diag), std::string::npos) << shell.diag;
        EXPECT_DOUBLE_EQ(LatestValue(0), c.firstTaken ? c.samples[0].second : before);
        EXPECT_EQ(server.capacity, 64);
    }
    // No device was asked: the logger has no port at all.
    EXPECT_EQ(server.requests, 4);
}

TEST_F(PelkClientMode, StandaloneProjectPollsTheDevice)
{
    server.clientMode = FALSE;
    EXPECT_FALSE(src.PollNLogDevData(&context));
    EXPECT_EQ(server.requests, 0);
}

} // namespace

namespace {

// A logger that the serving copy reads opens no port of its own, whatever
// asks for one and whether or not the request names the document; the mark
// counts only while the project is in client mode.
TEST_F(PelkClientMode, ALoggerTheServerReadsOpensNoPortOfItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(StartSim({"--device", "addr=1,model=612"}));
    src.SetServedBy(&server);
    // A logger that logs, so that the upload gets as far as the port.
    src.GetKorvaneConfig()->m_wHardwareRev = 8;
    CInterogateDevContext noDocument;
    noDocument.m_SampleTime = CTime(static_cast<__time64_t>(5000));
    struct Case {
        const char* what;
        std::function<BOOL()> run;
    };
    const Case cases[] = {
        {"channel", [&] { return src.openCommChannel(); }},
        {"first hop", [&] { return src.openCommChannelTo(0); }},
        {"poll", [&] { return src.PollNLogDevData(&noDocument); }},
        {"log upload", [&] { return src.interrogateDevData(&noDocument); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shell.diag.clear();
        EXPECT_FALSE(c.run()) << shell.diag;
        EXPECT_TRUE(shell.DiagHas("Client mode: the server reads this device; its port 'COM64' is not opened here."))
            << shell.diag;
        EXPECT_FALSE(src.isCommChannelOpen());
    }
    EXPECT_TRUE(sim.Events().empty());
    EXPECT_EQ(server.requests, 0);

    server.clientMode = FALSE;
    ASSERT_TRUE(src.openCommChannel()) << shell.diag;
    src.closeCommChannel();
}

} // namespace
