// The laboratory result-file sources without a peer: the Inficon date code
// that chooses the month folder, the run-local fetches (the Inficon copy
// that is never filed, the Sentex files stored and queued), a port that
// never opens, and detection on this computer.
#include "LabResultSourceTestSupport.h"

#include "comm/CProgressDisplay.h"
#include "drivers/base/sampledb/CLogDataQ.h"

#include <algorithm>
#include <initializer_list>

namespace labtest {
namespace {

TEST(InficonDateCode, TheNamesLastTwentyCharactersGiveTheDay)
{
    struct Case {
        const char* name;
        bool ok;
        int year, month, day;
    } const cases[] = {
        {"DOREVOR_20130115_007.rql_sum", true, 2013, 1, 15},
        {"20130115_007.rql_sum", true, 2013, 1, 15},
        {"x20240229_000.rql_sum", true, 2024, 2, 29},
        {"0130115_007.rql_sum", false, 0, 0, 0},       // too short
        {"R_20230229_001.rql_sum", false, 0, 0, 0},    // no 29 February that year
        {"R_20131301_001.rql_sum", false, 0, 0, 0},    // month 13
        {"R_20130100_001.rql_sum", false, 0, 0, 0},    // day 0
        {"R_2013011a_001.rql_sum", false, 0, 0, 0},    // a letter for a digit
        {"R_2013 115_001.rql_sum", false, 0, 0, 0},    // a blank for a digit
        {"R_20130115-001.rql_sum", false, 0, 0, 0},    // not the separator
        {"R_20130115_001.rql_sum.bak", false, 0, 0, 0}, // the code not at the end
        {"R_20130115_001.RQL_SUM", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTime day;
        ASSERT_EQ(CInficonParmSrc::ParseDateCode(c.name, day), c.ok ? TRUE : FALSE);
        if (c.ok) {
            EXPECT_EQ(day, CTime(c.year, c.month, c.day, 0, 0, 0));
        }
    }
}

class LabResultLocalTest : public LabResultSourceTest {};

// The copy has no remote name, so it carries no date code: it is fetched
// but never filed, and the interrogation fails.
TEST_F(LabResultLocalTest, InficonRunningLocalCopiesTheFileButFilesNothing)
{
    WriteProgramFile("inficon/index.asc", "local result\r\n");
    CInficonParmSrc source;
    source.GetConfig().m_bRunLocal = 1;
    ASSERT_NO_FATAL_FAILURE(UsePlaceholder(source));

    EXPECT_FALSE(source.interrogateDevData(&Context()));
    EXPECT_TRUE(shell.DiagHas("Bad .rql_sum file date code.")) << shell.diag;
    EXPECT_EQ(ReadBytes(home.Path() + "~tmp/~Inficon1.rql_sum"), "local result\r\n");
    EXPECT_FALSE(std::filesystem::exists(DataFolder()));
    EXPECT_FALSE(source.isCommOpen(source.getComm()));
}

struct SentexLocalCase {
    const char* name;
    std::vector<int> present; // which of asc, idx, log the program folder holds
    int bPosting;
    BOOL result;
};

// Run local, the three fixed files are copied, stored under their names in
// the month folder and queued as if fetched; what is missing in both
// rounds is neither stored nor queued, and the result says so.
TEST_F(LabResultLocalTest, SentexRunningLocalStoresAndQueuesWhatItFinds)
{
    const SentexLocalCase cases[] = {
        {"all three, posting on", {0, 1, 2}, 1, TRUE},
        {"all three, posting off", {0, 1, 2}, 0, TRUE},
        {"only the log", {2}, 1, FALSE},
    };
    const char* const kLocal[] = {"sentex/index.asc", "sentex/sentex.idx", "sentex/sentex.log"};
    const char* const kStored[] = {"index.asc", "sentex.idx", "sentex.log"};
    for (const SentexLocalCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(home.Path() + "sentex");
        std::filesystem::remove_all(DataFolder());
        CWebpostFile::DeleteQueueFile();
        for (int i : c.present)
            WriteProgramFile(kLocal[i], std::string("bytes of ") + kStored[i]);

        CSentexParmSrc source;
        CSentexConfig& config = source.GetSentexConfig();
        config.m_bRunLocal = 1;
        config.m_bWebPosting = c.bPosting;
        config.m_strURL = "ftp://results.example/lab";
        config.m_strLoginName = "lab";
        config.m_strPassword = "pw-not-for-the-log";
        ASSERT_NO_FATAL_FAILURE(UsePlaceholder(source));

        const CTime before = CTime::GetCurrentTime();
        EXPECT_EQ(source.interrogateDevData(&Context()), c.result);
        const std::string folder = MonthFolder(before);
        std::vector<std::string> expectedQueue;
        for (int i = 0; i < 3; ++i) {
            const bool bPresent = std::find(c.present.begin(), c.present.end(), i) != c.present.end();
            EXPECT_EQ(std::filesystem::exists(folder + kStored[i]), bPresent) << kStored[i];
            if (bPresent) {
                EXPECT_EQ(ReadBytes(folder + kStored[i]), std::string("bytes of ") + kStored[i]);
                if (c.bPosting)
                    expectedQueue.push_back(folder + kStored[i]);
            }
        }
        const std::vector<CWebpostEntry> entries = QueuedEntries();
        std::vector<std::string> queued;
        for (const CWebpostEntry& entry : entries) {
            queued.push_back(entry.m_strSrcFile.GetString());
            EXPECT_EQ(entry.m_strCmd, "ftp");
            EXPECT_EQ(entry.m_strDstURL, "ftp://results.example/lab");
            EXPECT_EQ(entry.m_strDstDir, before.Format("%Y/%m"));
            EXPECT_EQ(entry.m_strDstUser, "lab");
            EXPECT_EQ(entry.m_strDstPwd, "pw-not-for-the-log");
        }
        EXPECT_EQ(queued, expectedQueue);
        if (c.present.size() < 3) {
            EXPECT_TRUE(shell.DiagHas("Upload Asc file timeout")) << shell.diag;
        }
        EXPECT_FALSE(shell.DiagHas("pw-not-for-the-log"));
        for (const std::string& box : shell.boxes)
            EXPECT_EQ(box.find("pw-not-for-the-log"), std::string::npos);
    }
}

// The operation's progress window, whose Cancel button the test presses
// just before check number nCancelAt.
class CCancelBox : public CProgressDisplay {
public:
    BOOL CheckCancel() override
    {
        if (++nChecks == nCancelAt)
            bCancel = TRUE;
        return bCancel;
    }
    BOOL CheckStop() override { return FALSE; }
    void ResetCancel() override { bCancel = FALSE; }
    void SetCancel() override { bCancel = TRUE; }
    void ResetStop() override {}
    void HideStop(BOOL) override {}
    void SetMsg(int, LPCTSTR) override {}
    void SetMsgID(int, UINT) override {}
    CString GetMsgText(int) const override { return CString(); }
    void ShowProgressWindow(BOOL) override {}
    BOOL IsProgressWindowVisible() const override { return FALSE; }
    void SetProgressParent(CWnd*) override {}

    BOOL bCancel = FALSE;
    int nChecks = 0;
    int nCancelAt = 0;
};

// Cancel pressed while the peer is given its moment: no file is asked for
// or stored, and the source has its own window back.
TEST_F(LabResultLocalTest, CancelBeforeTheFirstRequestStoresNothing)
{
    for (const char* name : {"sentex/index.asc", "sentex/sentex.idx", "sentex/sentex.log"})
        WriteProgramFile(name, "bytes");
    CCancelBox own;
    CCancelBox box;
    box.nCancelAt = 2; // the loop's check passes, the one after the pause cancels
    CSentexParmSrc source;
    source.GetConfig().m_bRunLocal = 1;
    source.SetStatusWnd(&own);
    ASSERT_NO_FATAL_FAILURE(UsePlaceholder(source));
    Context().m_pStatusWnd = &box;

    EXPECT_FALSE(source.interrogateDevData(&Context()));
    EXPECT_TRUE(shell.DiagHas("User cancelled.")) << shell.diag;
    EXPECT_FALSE(std::filesystem::exists(home.Path() + "~tmp/~Sentex1.asc"));
    EXPECT_FALSE(std::filesystem::exists(DataFolder()));
    EXPECT_TRUE(QueuedEntries().empty());
    EXPECT_EQ(source.GetStatusWnd(), &own);
    EXPECT_EQ(own.nChecks, 0);
}

// A port that never opens uses up both tries without a request; nothing is
// fetched and the result is 0.
TEST_F(LabResultLocalTest, TwoFailedOpensUseUpBothTries)
{
    CScopedComPort missing(kLabPeerCom, home.Path() + "no-such-port");
    CInficonParmSrc inficon;
    CSentexParmSrc sentex;
    for (CLabResultParmSrc* pSource : std::initializer_list<CLabResultParmSrc*>{&inficon, &sentex}) {
        SCOPED_TRACE(pSource->GetRuntimeClass()->m_lpszClassName);
        shell.diag.clear();
        ASSERT_NO_FATAL_FAILURE(UsePlaceholder(*pSource));
        ASSERT_NO_FATAL_FAILURE(PointAt(*pSource, kLabPeerCom));
        EXPECT_FALSE(pSource->interrogateDevData(&Context()));
        EXPECT_EQ(CountDiag("Fail to open communication channel."), 2) << shell.diag;
        EXPECT_FALSE(shell.DiagHas("timeout")) << shell.diag;
        EXPECT_FALSE(std::filesystem::exists(DataFolder()));
    }
    EXPECT_TRUE(QueuedEntries().empty());
}

// Detection on this computer opens nothing, gives the source its one
// placeholder parameter and takes the page's configuration.
TEST_F(LabResultLocalTest, DetectionRunningLocalTakesThePagesConfiguration)
{
    CScopedComPort missing(kLabPeerCom, home.Path() + "no-such-port");
    CSentexParmSrc source;
    ASSERT_NO_FATAL_FAILURE(PointAt(source, kLabPeerCom));
    CSentexConfig page;
    page.m_bRunLocal = 1;
    page.m_bWebPosting = 0;
    page.m_strURL = "ftp://results.example/";
    page.m_strLoginName = "lab";
    page.m_nLogInterval = 3600;
    CCreateDevContext creation;
    creation.m_pDevConfig = &page;
    CDWordArray nids;
    ASSERT_TRUE(source.detectDeviceParmList(nids, &creation)) << shell.diag;
    ASSERT_EQ(nids.GetSize(), 1);
    EXPECT_EQ(nids.GetAt(0), 0U);
    ASSERT_EQ(creation.m_ParmProps.GetSize(), 1);
    EXPECT_EQ(creation.m_ParmProps.GetAt(0)->m_dwNID, 0U);
    EXPECT_EQ(source.GetParmMap().m_DevNIDs.GetSize(), 1);
    EXPECT_EQ(source.GetLogDataQCount(), 1);
    const CSentexConfig& config = source.GetSentexConfig();
    EXPECT_EQ(config.m_bRunLocal, 1);
    EXPECT_EQ(config.m_bWebPosting, 0);
    EXPECT_EQ(config.m_strURL, "ftp://results.example/");
    EXPECT_EQ(config.m_strLoginName, "lab");
    EXPECT_EQ(config.GetLogInterval(), 3600);
    EXPECT_FALSE(source.isCommOpen(source.getComm()));

    // The parameter list the wizard then builds from it.
    EXPECT_TRUE(source.buildDeviceParmList(nids, 8));
    EXPECT_EQ(source.GetParmDataCount(), 1);

    // Without the page's configuration there is nothing to detect with.
    CCreateDevContext empty;
    EXPECT_FALSE(source.detectDeviceParmList(nids, &empty));
    EXPECT_EQ(shell.boxes, std::vector<std::string>{"CSentexParmSrc::detectDeviceParmList(): NULL argument."});
}

} // namespace
} // namespace labtest
