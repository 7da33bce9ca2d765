// The SonTek sources' log reads against the simulated meter: the download
// into the queues, the interrogation into the data files, the SW's file
// upload, the newest record alone, and the import of a data file.
#include "SontekSourceTestSupport.h"

#include "tests/drivers/base/SampleLogTestSupport.h"
#include "tests/support/SystemPython.h"

#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/sampledb/CLogDataQ.h"
#include "drivers/base/sampledb/CParmData.h"
#include "core/ProgramPaths.h"

#include <cmath>
#include <functional>
#include <memory>
#include <fstream>
#include <sstream>

namespace sontektest {
namespace {

// Velocity X of sample n of the k-th recorder file, as the meter records it.
double VelocityX(int nFile, int nSample)
{
    return (100 * nFile + nSample) * 0.1;
}

std::vector<double> VelocitiesX(int nFile, int nFirst, int nLast)
{
    std::vector<double> values;
    for (int n = nFirst; n <= nLast; ++n)
        values.push_back(VelocityX(nFile, n));
    return values;
}

void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << i;
}

class SontekDownloadTest : public SontekSourceTest {
protected:
    void StoreInto(CInterogateDevContext& context)
    {
        LogInto(context, static_cast<long>(CTime::GetCurrentTime().GetTime()));
    }

    // The samples left in parameter nParm's queue, oldest first.
    static std::vector<double> QueuedValues(CSontekParmSrc& source, int nParm)
    {
        std::vector<double> values;
        CTimeStampData sample;
        while (source.GetLogDataQ(nParm)->Pop(sample))
            values.push_back(sample.GetValue());
        return values;
    }

    // An Argonaut data file of nRecords records; the velocities X a reader
    // must find in it.
    std::vector<double> WriteArgonautFile(const std::string& path, int nRecords)
    {
        int status = 0;
        std::istringstream lines(samplelogtest::RunCommand(testpython::Command() + " " + QUORIX_SOURCE_DIR +
                                                               "/tests/protocols/sontek_writer.py argonaut '" +
                                                               path + "' --count " + std::to_string(nRecords),
                                                           status));
        EXPECT_EQ(status, 0);
        std::vector<double> velocities;
        std::string word;
        long nTime = 0;
        double dX = 0;
        while (lines >> word >> nTime >> dX) {
            velocities.push_back(dX);
            std::string rest;
            std::getline(lines, rest);
        }
        return velocities;
    }
};

// The ADV's records are a byte longer; the SW fetches its first recorder
// file whole and reads it as an ADCM file.
TEST_F(SontekDownloadTest, LogDownloadQueuesTheRecordsAndFormatsTheFlashOnlyWhenThereWereAny)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CSontekParmSrc>()> make;
        std::vector<std::string> args;
        std::vector<DWORD> nids;
        int nRecords;
    } const cases[] = {
        {"Argonaut, five records", [] { return std::make_unique<CSontekParmSrc>(); }, {"--file", "ARG001:5"},
         ArgonautNIDs(), 5},
        {"Argonaut, an empty recorder", [] { return std::make_unique<CSontekParmSrc>(); }, {"--no-files"},
         ArgonautNIDs(), 0},
        {"ADV, three records", [] { return std::make_unique<CSontekADVParmSrc>(); },
         {"--model", "adv", "--file", "ADV001:3"}, ArgonautNIDs(), 3},
        {"SW, three records", [] { return std::make_unique<CSontekSWParmSrc>(); },
         {"--model", "sw", "--beams", "2", "--file", "SW0001:3"}, {NID(80), NID(81), NID(96), NID(89), NID(35)}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CSontekParmSrc> source = c.make();
        ASSERT_NO_FATAL_FAILURE(StartMeter(*source, c.args));
        ASSERT_NO_FATAL_FAILURE(UseAll(*source, c.nids));
        CTime last(0);
        EXPECT_TRUE(source->rdDeviceParmLogData(&last, 0, 0, nullptr)) << shell.diag;
        EXPECT_EQ(last.GetTime(), 0); // the caller's time is not changed

        EXPECT_TRUE(meter->WaitEvent("DEPLOY", kEventMs));
        EXPECT_EQ(Events("FORMAT"), c.nRecords > 0 ? 1 : 0);
        EXPECT_FALSE(source->isCommChannelOpen());
        EXPECT_FALSE(source->IsRecordsPending());
        if (c.nRecords > 0) {
            // One record went on into the caches, the rest wait in the
            // queues.
            EXPECT_NEAR(source->GetParmData(0)->GetSample(-1).GetValue(), VelocityX(1, 1), 1e-9);
            ExpectValues(QueuedValues(*source, 0), VelocitiesX(1, 2, c.nRecords));
        } else {
            EXPECT_TRUE(QueuedValues(*source, 0).empty());
        }
    }
}

TEST_F(SontekDownloadTest, ReadsThatCannotStartTellTheDataSourceWhy)
{
    CSontekParmSrc source;
    ASSERT_NO_FATAL_FAILURE(StartMeter(source, {"--file", "ARG001:5"}));
    ASSERT_NO_FATAL_FAILURE(UseAll(source, ArgonautNIDs()));

    CTime future = CTime::GetCurrentTime() + CTimeSpan(1, 0, 0, 0);
    EXPECT_FALSE(source.rdDeviceParmLogData(&future, 0, 0, nullptr));
    EXPECT_EQ(acqStatus.code, CAcqStatusServices::kNoMoreTimeStampData);
    EXPECT_TRUE(shell.DiagHas("CSontekParmSrc::rdDeviceParmLogData() -  Last sample time stamp '")) << shell.diag;

    CTime last(0);
    EXPECT_FALSE(source.rdDeviceParmLogData(&last, 0, 1, nullptr)); // continue, nothing pending
    EXPECT_EQ(acqStatus.code, CAcqStatusServices::kNoMoreData);
    EXPECT_EQ(Events("CMD"), 0);

    // A list that is not built is not read.
    source.GetParmMap().SetDeviceNIDs(CNIDList({NID(80)}));
    EXPECT_FALSE(source.rdDeviceParmLogData(&last, 0, 0, nullptr));
    EXPECT_EQ(Events("CMD"), 0);
    CSontekParmSrc empty;
    EXPECT_TRUE(empty.rdDeviceParmLogData(&last, 0, 0, nullptr));
}

// The flash is formatted after every download, so the meter's file grows
// again only when a format was lost; what was stored already is not stored
// twice.
TEST_F(SontekDownloadTest, InterrogationStoresTheLogAndAnotherOneOnlyTheNewSamples)
{
    CSontekParmSrc source;
    ASSERT_NO_FATAL_FAILURE(StartMeter(source, {"--file", "ARG001:4+2", "--fault", "stall@format"}));
    ASSERT_NO_FATAL_FAILURE(UseAll(source, ArgonautNIDs()));
    CInterogateDevContext context;
    StoreInto(context);

    ASSERT_TRUE(source.interrogateDevData(&context)) << shell.diag;
    ExpectValues(StoredValues(0), VelocitiesX(1, 1, 4));
    EXPECT_EQ(StoredValues(8).size(), 4U);
    EXPECT_NEAR(source.GetParmData(0)->GetLastRec().GetValue(), VelocityX(1, 4), 1e-9);
    EXPECT_TRUE(meter->WaitEvent("DEPLOY", kEventMs));

    ASSERT_TRUE(source.interrogateDevData(&context)) << shell.diag;
    ExpectValues(StoredValues(0), VelocitiesX(1, 1, 6));
    EXPECT_EQ(storage.closes, 2);
    EXPECT_FALSE(source.isCommChannelOpen());
}

// The flash is formatted once the log is downloaded: a log that could not be
// stored is stored from the kept file at the next interrogation, before the
// meter is read again.
TEST_F(SontekDownloadTest, ALogTheStorageRefusedIsStoredAtTheNextInterrogation)
{
    CSontekParmSrc source;
    ASSERT_NO_FATAL_FAILURE(StartMeter(source, {"--file", "ARG001:4"}));
    ASSERT_NO_FATAL_FAILURE(UseAll(source, ArgonautNIDs()));
    CInterogateDevContext context;
    StoreInto(context);

    storage.refuseOpen = TRUE;
    EXPECT_FALSE(source.interrogateDevData(&context));
    EXPECT_EQ(acqStatus.code, 16);
    EXPECT_TRUE(meter->WaitEvent("FORMAT", kEventMs));
    EXPECT_TRUE(storage.stored.empty());

    storage.refuseOpen = FALSE;
    const int nReads = Events("CMD od");
    ASSERT_TRUE(source.interrogateDevData(&context)) << shell.diag;
    ExpectValues(StoredValues(0), VelocitiesX(1, 1, 4));
    EXPECT_EQ(Events("CMD od"), nReads);
}

TEST_F(SontekDownloadTest, InterrogationThatCannotClearItsTemporaryFileTalksToNoMeter)
{
    CSontekParmSrc source;
    ASSERT_NO_FATAL_FAILURE(StartMeter(source, {"--file", "ARG001:4"}));
    ASSERT_NO_FATAL_FAILURE(UseAll(source, ArgonautNIDs()));
    const std::string path = source.GetTempDataPath().GetString();
    std::filesystem::create_directories(path + "/kept");
    CInterogateDevContext context;
    StoreInto(context);

    EXPECT_FALSE(source.interrogateDevData(&context));
    EXPECT_TRUE(shell.DiagHas("CSontekParmSrc::InterrogateDevData() Unable to remove file: " + path)) << shell.diag;
    EXPECT_EQ(Events("CMD"), 0);
    EXPECT_TRUE(storage.stored.empty());
}

TEST_F(SontekDownloadTest, SWUploadsItsFirstFileAndFormatsOnlyAfterItArrived)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        BOOL bResult;
        int nStored;
    } const cases[] = {
        {"two files", {"--file", "SW0001:3", "--file", "SW0002:2"}, TRUE, 3},
        {"an empty directory", {"--no-files"}, FALSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storage.stored.clear();
        CSontekSWParmSrc source;
        std::vector<std::string> args = {"--model", "sw", "--beams", "2"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ASSERT_NO_FATAL_FAILURE(StartMeter(source, args));
        ASSERT_NO_FATAL_FAILURE(UseAll(source, {NID(80), NID(81), NID(96), NID(89), NID(35)}));
        CInterogateDevContext context;
        StoreInto(context);

        EXPECT_EQ(source.interrogateDevData(&context), c.bResult) << shell.diag;
        ExpectValues(StoredValues(0), VelocitiesX(1, 1, c.nStored));
        EXPECT_TRUE(meter->WaitEvent("DEPLOY", kEventMs));
        EXPECT_EQ(Events("DOWNLOAD"), c.nStored > 0 ? 1 : 0);
        EXPECT_EQ(Events("DOWNLOAD SW0001"), c.nStored > 0 ? 1 : 0);
        EXPECT_EQ(Events("FORMAT"), c.nStored > 0 ? 1 : 0);
    }
}

TEST_F(SontekDownloadTest, PollLastSampleModeAppendsTheMeterNewestRecord)
{
    Profile().m_nSontekPollDataMode = 1;
    CSontekParmSrc source;
    ASSERT_NO_FATAL_FAILURE(StartMeter(source, {"--start", "deployed"}));
    ASSERT_NO_FATAL_FAILURE(UseAll(source, ArgonautNIDs()));
    CTime last(0);
    ASSERT_TRUE(source.rdDeviceParmLogData(&last, 0, 0, nullptr)) << shell.diag;
    EXPECT_EQ(Events("POLL"), 1);
    EXPECT_NEAR(source.GetParmData(0)->GetSample(-1).GetValue(), VelocityX(0, 1), 1e-9);
    EXPECT_EQ(Events("FORMAT"), 0);
    EXPECT_FALSE(source.isCommChannelOpen());
}

TEST_F(SontekDownloadTest, ImportReadsTheChosenFileAndCancelOrAMissingFileReadNothing)
{
    const std::string path = home.Path() + "import.arb";
    const std::vector<double> velocities = WriteArgonautFile(path, 4);
    ASSERT_EQ(velocities.size(), 4U);
    struct Case {
        const char* name;
        std::string chosen;
        BOOL bResult;
        size_t nQueued;
    } const cases[] = {
        {"cancel", "", TRUE, 0},
        {"a missing file", home.Path() + "missing.arb", FALSE, 0},
        {"the file", path, TRUE, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSontekParmSrc source;
        ASSERT_NO_FATAL_FAILURE(UseAll(source, ArgonautNIDs()));
        source.SetImportPathPrompt([&c] { return CString(c.chosen.c_str()); });
        CTime last(0);
        int nOffset = 0;
        int nContinue = 0;
        EXPECT_EQ(source.ImportDeviceParmLogData(&last, &nOffset, &nContinue, nullptr), c.bResult);
        const std::vector<double> queued = QueuedValues(source, 0);
        EXPECT_EQ(queued.size(), c.nQueued);
        if (c.nQueued > 0) {
            EXPECT_NEAR(source.GetParmData(0)->GetSample(-1).GetValue(), velocities[0], 1e-9);
            ExpectValues(queued, {velocities.begin() + 1, velocities.end()});
        }
    }
}

// A queue that fills up keeps the rest of the file for the following reads,
// which go on after the last record queued, neither repeating nor losing
// one.
TEST_F(SontekDownloadTest, AFullQueueLeavesTheRestOfTheFileForTheNextReads)
{
    const std::string path = home.Path() + "import.arb";
    const std::vector<double> velocities = WriteArgonautFile(path, 5);
    ASSERT_EQ(velocities.size(), 5U);
    CSontekParmSrc source;
    ASSERT_NO_FATAL_FAILURE(UseAll(source, ArgonautNIDs(), 3)); // two samples fit
    source.SetImportPathPrompt([&path] { return CString(path.c_str()); });

    std::vector<double> delivered;
    int nOffset = 0;
    for (int nRead = 0; nRead < 4; ++nRead) {
        SCOPED_TRACE(nRead);
        CTime last = nRead == 0 ? CTime(0) : source.GetParmData(0)->GetSample(-1).GetTime();
        int nContinue = nRead == 0 ? 0 : 1;
        ASSERT_TRUE(source.ImportDeviceParmLogData(&last, &nOffset, &nContinue, nullptr));
        delivered.push_back(source.GetParmData(0)->GetSample(-1).GetValue());
        EXPECT_EQ(source.IsRecordsPending(), nRead < 3);
    }
    ExpectValues(delivered, {velocities.begin(), velocities.begin() + 4});
    ExpectValues(QueuedValues(source, 0), {velocities[4]});
    // Every parameter's queue stopped at the same record.
    EXPECT_EQ(QueuedValues(source, 8).size(), 1U);
}

} // namespace
} // namespace sontektest
