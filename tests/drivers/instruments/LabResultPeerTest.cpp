// The laboratory result-file sources against tests/sim/keyword_peer.py, the
// keyword port of the copy of the program beside the instrument, on a
// pseudo-terminal: detection by the peer's identity, the Inficon report
// filed under the month of its date code (refused without one, and filed
// only under the last part of a path that climbs out of the folder), the
// Sentex files fetched over
// two rounds, stored and queued for the web post, and the Sentex scheduled
// read into the running file.
#include "LabResultSourceTestSupport.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace labtest {
namespace {

constexpr int kPeerEventMs = 20000;

class LabResultPeerTest : public LabResultSourceTest {
protected:
    // Every file below the program folder whose name holds the text,
    // leaving out the peer's own folders.
    std::vector<std::string> FilesNamed(const std::string& text) const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.Path())) {
            const std::string path = entry.path().string();
            if (path.rfind(home.Path() + "peer/", 0) == 0)
                continue;
            if (entry.is_regular_file() && entry.path().filename().string().find(text) != std::string::npos)
                found.push_back(path);
        }
        return found;
    }
};

// A file the peer only has once it was asked for another one: made by a
// watcher beside the conversation, which runs in the test's thread.
class CLateFile {
public:
    CLateFile(const CSimProcess& peer, const std::string& request, const std::string& path, const std::string& bytes)
        : m_thread([&peer, request, path, bytes, this] {
              const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPeerEventMs);
              while (!m_stop && std::chrono::steady_clock::now() < end) {
                  if (peer.HasEvent(request)) {
                      WriteBytes(path, bytes);
                      return;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          })
    {
    }
    ~CLateFile()
    {
        m_stop = true;
        m_thread.join();
    }
    CLateFile(const CLateFile&) = delete;
    CLateFile& operator=(const CLateFile&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

TEST_F(LabResultPeerTest, DetectionFindsThePeerByItsIdentity)
{
    CInficonParmSrc inficon;
    CSentexParmSrc sentex;
    for (CLabResultParmSrc* pSource : std::initializer_list<CLabResultParmSrc*>{&inficon, &sentex}) {
        SCOPED_TRACE(pSource->GetRuntimeClass()->m_lpszClassName);
        CSentexConfig page;
        page.m_bRunLocal = 0;
        page.m_strLoginName = "lab";
        CDWordArray nids;

        ASSERT_NO_FATAL_FAILURE(StartPeer(*pSource, {}));
        CCreateDevContext found;
        found.m_pDevConfig = &page;
        ASSERT_TRUE(pSource->detectDeviceParmList(nids, &found)) << shell.diag;
        EXPECT_EQ(Requests("ID"), 1);
        ASSERT_EQ(nids.GetSize(), 1);
        EXPECT_EQ(found.m_ParmProps.GetSize(), 1);
        EXPECT_EQ(pSource->GetParmMap().m_DevNIDs.GetSize(), 1);
        EXPECT_EQ(pSource->GetConfig().m_strLoginName, "lab");
        EXPECT_FALSE(pSource->isCommOpen(pSource->getComm()));

        // A peer that does not answer: no device, and no list left over.
        ASSERT_NO_FATAL_FAILURE(StartPeer(*pSource, {"--silent", "ID"}));
        CCreateDevContext silent;
        silent.m_pDevConfig = &page;
        EXPECT_FALSE(pSource->detectDeviceParmList(nids, &silent));
        EXPECT_TRUE(peer->WaitEvent("CMD ID", kPeerEventMs));
        EXPECT_EQ(pSource->GetParmMap().m_DevNIDs.GetSize(), 0);
        EXPECT_EQ(silent.m_ParmProps.GetSize(), 0);
    }
}

struct InficonCase {
    const char* name;
    const char* file;      // in the peer's report folder
    const char* shownPath; // what the peer's reply names instead; null: the file's path
    BOOL result;
    const char* filedAs;   // in the month folder of January 2013; null: nothing filed
    const char* diag;
};

TEST_F(LabResultPeerTest, InficonFilesTheReportUnderTheMonthOfItsDateCode)
{
    const std::string report = "DOREVOR summary\r\nbenzene,1.5\r\n";
    const InficonCase cases[] = {
        {"date code of 15 January 2013", "DOREVOR_20130115_007.rql_sum", nullptr, TRUE,
         "DOREVOR_20130115_007.rql_sum", nullptr},
        {"named by a Windows path", "a.rql_sum", "C:\\Reports\\Run_20130115_002.rql_sum", TRUE,
         "Run_20130115_002.rql_sum", nullptr},
        {"no date code", "report.rql_sum", nullptr, FALSE, nullptr, "Bad .rql_sum file date code."},
        {"a path that climbs out gives only its last part", "a.rql_sum",
         "C:\\Reports\\..\\..\\x/../../20130115_003.rql_sum", TRUE, "20130115_003.rql_sum", nullptr},
    };
    for (const InficonCase& c : cases) {
        SCOPED_TRACE(c.name);
        shell.diag.clear();
        std::filesystem::remove_all(DataFolder());
        std::filesystem::remove_all(DorevorRoot());
        WriteBytes(DorevorRoot() + c.file, report);
        CInficonParmSrc source;
        ASSERT_NO_FATAL_FAILURE(UsePlaceholder(source));
        std::vector<std::string> args;
        if (c.shownPath != nullptr)
            args = {"--shown-path", c.shownPath};
        ASSERT_NO_FATAL_FAILURE(StartPeer(source, args));

        EXPECT_EQ(source.interrogateDevData(&Context()), c.result) << shell.diag;
        if (c.filedAs != nullptr) {
            EXPECT_TRUE(HoldsSent(MonthFolder(CTime(2013, 1, 15, 0, 0, 0)) + c.filedAs, report));
            EXPECT_EQ(Requests("UPLOADDOREVORRQLSUMFILE"), 1);
        } else {
            EXPECT_FALSE(std::filesystem::exists(DataFolder()));
        }
        if (c.diag != nullptr) {
            EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
        }
        EXPECT_FALSE(source.isCommOpen(source.getComm()));
    }
    // The climbing path left nothing outside the month folder.
    EXPECT_EQ(FilesNamed("20130115_003"),
              std::vector<std::string>{MonthFolder(CTime(2013, 1, 15, 0, 0, 0)) + "20130115_003.rql_sum"});
}

struct SentexCase {
    const char* name;
    std::vector<int> present; // which of asc, idx, log the peer has from the start
    bool bIdxLate;            // the peer has the idx once it was asked for it
    int bPosting;
    BOOL result;
    std::vector<int> requests; // of asc, idx, log
    std::vector<int> stored;
};

// What a round misses is asked for again in the next, and nothing else;
// whatever arrived is stored in the month folder of the interrogation and,
// with posting on, queued; the result says whether all three arrived.
TEST_F(LabResultPeerTest, SentexStoresAndQueuesWhatArrivesOverTwoRounds)
{
    const char* const kNames[] = {"index.asc", "sentex.idx", "sentex.log"};
    const char* const kKeywords[] = {"UPLOADSENTEXASCFILE", "UPLOADSENTEXIDXFILE", "UPLOADSENTEXLOGFILE"};
    const SentexCase cases[] = {
        {"the idx late", {0, 2}, true, 1, TRUE, {1, 2, 1}, {1, 1, 1}},
        {"only the log", {2}, false, 1, FALSE, {2, 2, 1}, {0, 0, 1}},
        {"posting off", {0, 1, 2}, false, 0, TRUE, {1, 1, 1}, {1, 1, 1}},
    };
    for (const SentexCase& c : cases) {
        SCOPED_TRACE(c.name);
        shell.diag.clear();
        std::filesystem::remove_all(DataFolder());
        std::filesystem::remove_all(SentexRoot());
        CWebpostFile::DeleteQueueFile();
        for (int i : c.present)
            WriteBytes(SentexRoot() + kNames[i], std::string("result file ") + kNames[i]);
        CSentexParmSrc source;
        CSentexConfig& config = source.GetSentexConfig();
        config.m_bWebPosting = c.bPosting;
        config.m_strURL = "ftp://results.example/lab";
        config.m_strLoginName = "lab";
        config.m_strPassword = "pw-kept-out-of-the-log";
        ASSERT_NO_FATAL_FAILURE(UsePlaceholder(source));
        ASSERT_NO_FATAL_FAILURE(StartPeer(source, {}));
        std::unique_ptr<CLateFile> late;
        if (c.bIdxLate)
            late = std::make_unique<CLateFile>(*peer, "CMD UPLOADSENTEXIDXFILE", SentexRoot() + "sentex.idx",
                                               "result file sentex.idx");

        const CTime time = CTime::GetCurrentTime();
        EXPECT_EQ(source.interrogateDevData(&Context()), c.result) << shell.diag;
        late.reset();
        std::vector<int> requests;
        for (const char* keyword : kKeywords)
            requests.push_back(Requests(keyword));
        EXPECT_EQ(requests, c.requests);

        const std::string folder = MonthFolder(time);
        std::vector<std::string> expectedQueue;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(kNames[i]);
            if (!c.stored[static_cast<size_t>(i)]) {
                EXPECT_FALSE(std::filesystem::exists(folder + kNames[i]));
                continue;
            }
            EXPECT_TRUE(HoldsSent(folder + kNames[i], std::string("result file ") + kNames[i]));
            if (c.bPosting)
                expectedQueue.push_back(folder + kNames[i]);
        }
        std::vector<std::string> queued;
        for (const CWebpostEntry& entry : QueuedEntries()) {
            queued.push_back(entry.m_strSrcFile.GetString());
            EXPECT_EQ(entry.m_strDstDir, time.Format("%Y/%m"));
            EXPECT_EQ(entry.m_strDstPwd, "pw-kept-out-of-the-log");
        }
        EXPECT_EQ(queued, expectedQueue);
        EXPECT_FALSE(shell.DiagHas("pw-kept-out-of-the-log"));
        EXPECT_FALSE(source.isCommOpen(source.getComm()));
    }
}

// Each scheduled read appends the newest index to the running file; a
// refused upload appends nothing and fails.
TEST_F(LabResultPeerTest, SentexScheduledReadAppendsTheIndexToTheRunningFile)
{
    const std::string index = "Run,Compound,Area\r\n1,benzene,120\r\n";
    WriteBytes(SentexRoot() + "index.asc", index);
    CSentexParmSrc source;
    ASSERT_NO_FATAL_FAILURE(UsePlaceholder(source));
    ASSERT_NO_FATAL_FAILURE(StartPeer(source, {}));
    const std::string running = home.Path() + "Sentex.csv";
    EXPECT_TRUE(source.rdDeviceParmLogData(nullptr, 0, 0, nullptr)) << shell.diag;
    EXPECT_TRUE(HoldsSent(running, index));
    const size_t nFirst = ReadBytes(running).size();
    EXPECT_TRUE(source.rdDeviceParmLogData(nullptr, 0, 0, nullptr)) << shell.diag;
    EXPECT_EQ(ReadBytes(running).size(), 2 * nFirst);
    EXPECT_EQ(Requests("UPLOADSENTEXASCFILE"), 2);

    ASSERT_NO_FATAL_FAILURE(StartPeer(source, {"--err", "UPLOADSENTEXASCFILE"}));
    EXPECT_FALSE(source.rdDeviceParmLogData(nullptr, 0, 0, nullptr));
    EXPECT_EQ(ReadBytes(running).size(), 2 * nFirst);
    EXPECT_TRUE(shell.Showed("CSentexParmSrc::RdDeviceParmData() -  Error uploading data."))
        << ::testing::PrintToString(shell.boxes);
    EXPECT_FALSE(source.isCommOpen(source.getComm()));
}

} // namespace
} // namespace labtest
