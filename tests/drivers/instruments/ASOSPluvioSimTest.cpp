// The ASOS Pluvio's poll against the simulated gauge: fifteen values at
// the sample time, one PX line per poll in the project's data folder, the
// retry of a query the gauge did not answer, and replies that fail.

#include "OTTSimSourceTestSupport.h"

#include "drivers/instruments/ott/CASOSPluvioParmSrc.h"
#include "drivers/base/sampledb/CParmData.h"

#include "comm/CCommTiming.h"
#include "tests/core/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string kAsosReplies =
    R"("p1": "P1F00123 0456", "pd": "PDFPFPFPF 0012 3.25-1.50N", "px": "PX 1.0 2.0")";

// A storage that names its project, so that the PX file has a folder.
class CProjectStorage : public parmsrctest::CTestSampleStorage {
public:
    CString GetLogProjectPath() const override { return projectPath.c_str(); }
    std::string projectPath;
};

class ASOSPluvioSimTest : public ottsimtest::OTTSimSourceTest {
protected:
    ASOSPluvioSimTest()
    {
        source.SetDeviceID(5);
        CDWordArray nids;
        source.GetConfig().GetParmNIDList(nids);
        std::vector<DWORD> list;
        for (int i = 0; i < nids.GetSize(); ++i)
            list.push_back(nids[i]);
        BuildParms(source, list);
        projectStorage.projectPath = home.Path() + "asos.qpr";
        arg.pStorage = &projectStorage;
    }

    void RetrySwitch(int nValue)
    {
        for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t)
            timingSettings.timing.GetRecord(TIMING_DEV_OTT, t)->SetValue(7, nValue);
    }

    std::string PXFile() const
    {
        std::ifstream in(home.Path() + "asos.Data/ASOSPluvio-5.PX", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CScopedTimeZone utc{"UTC"};
    CASOSPluvioParmSrc source;
    CProjectStorage projectStorage;
    ScheduledReadArg arg;
};

TEST_F(ASOSPluvioSimTest, PollGivesFifteenValuesAndAPXLine)
{
    ASSERT_EQ(source.GetParmDataCount(), 15);
    ASSERT_NO_FATAL_FAILURE(StartOtt(source, "{" + kAsosReplies + "}"));
    CTime times[1] = {CTime(2024, 6, 15, 12, 0, 0)};
    ASSERT_TRUE(source.rdDeviceParmLogData(times, 60, 0, &arg)) << shell.diag;
    const double expected[15] = {1, 123, 456, 1, 0, 1, 0, 1, 0, 1, -1, 12, 3.25, -1.5, 0};
    for (int i = 0; i < 15; ++i) {
        const CTimeStampData last = source.GetParmData(i)->GetSample(-1);
        EXPECT_EQ(last.GetTime(), times[0]) << i;
        EXPECT_DOUBLE_EQ(last.GetValue(), expected[i]) << i;
    }
    times[0] = CTime(2024, 6, 15, 12, 0, 30);
    ASSERT_TRUE(source.rdDeviceParmLogData(times, 60, 0, &arg)) << shell.diag;
    const std::string line = "\x02PX 1.0 2.0" + std::string("07") + "\x03\r\n";
    EXPECT_EQ(PXFile(), line + line);
}

struct AsosFailureCase {
    const char* name;
    std::string replies;
    std::vector<std::string> faults;
    int nRetry;
    bool bResult;
    int nP1Queries;
};

void PrintTo(const AsosFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

const AsosFailureCase kAsosFailureCases[] = {
    // The link asks twice itself; the switch adds one more query.
    {"SilentP1RetriedOnce", kAsosReplies, {"silent@P1x2"}, 1, true, 3},
    {"SilentP1WithoutRetry", kAsosReplies, {"silent@P1x2"}, 0, false, 2},
    {"BadSumPD", kAsosReplies, {"badsum@PD"}, 0, false, 1},
    {"ShortP1", R"("p1": "P1F001", "pd": "PDFPFPFPF 0012 3.25-1.50N", "px": "PX")", {}, 0, false, 1},
    {"ShortPD", R"("p1": "P1F00123 0456", "pd": "PDFPFPFPF 0012 3.2", "px": "PX")", {}, 0, false, 1},
    {"PXFailsValuesStay", kAsosReplies, {"noetx@PX"}, 0, true, 1},
};

class ASOSPluvioFailureTest : public ASOSPluvioSimTest, public ::testing::WithParamInterface<AsosFailureCase> {};

TEST_P(ASOSPluvioFailureTest, PollResult)
{
    const AsosFailureCase& c = GetParam();
    RetrySwitch(c.nRetry);
    std::vector<std::string> args;
    for (const std::string& fault : c.faults) {
        args.push_back("--fault");
        args.push_back(fault);
    }
    ASSERT_NO_FATAL_FAILURE(StartOtt(source, "{" + c.replies + "}", args));
    CTime times[1] = {CTime(2024, 6, 15, 12, 0, 0)};
    EXPECT_EQ(source.rdDeviceParmLogData(times, 60, 0, &arg) != FALSE, c.bResult) << shell.diag;
    EXPECT_EQ(Commands("P1"), c.nP1Queries);
    EXPECT_EQ(source.GetParmData(0)->GetSample(-1).GetTime() == times[0], c.bResult);
    if (std::string(c.name) == "PXFailsValuesStay") {
        EXPECT_TRUE(PXFile().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Polls, ASOSPluvioFailureTest, ::testing::ValuesIn(kAsosFailureCases),
                         [](const ::testing::TestParamInfo<AsosFailureCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
