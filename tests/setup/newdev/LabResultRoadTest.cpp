// The laboratory instruments' result files, fetched in the running program
// from a second running copy of it: that copy sits beside the instrument at
// the far end of a serial cable (a pseudo-terminal pair) with its remote-
// access port open, holding the Sentex files and a DOREVOR result file.
// The new-device wizard adds a Sentex Scentograph, or, in the advanced
// interface, an Inficon DOREVOR, on the cable's COM port; Project >
// Interrogate All fetches the files by XMODEM while the File Transfer window
// shows, and files them in the project's data folder: the Sentex files
// under this month, the DOREVOR file under the month its name's date code
// gives. Screenshots of the pages, the transfer window and the main window.

#include "DeviceRoadSupport.h"

#include "comm/CCommBase.h"
#include "comm/CFileTransferDisplay.h"
#include "drivers/base/CBaseParmSrc.h"
#include "protocols/ui/CFileTransferDlg.h"
#include "settings/CAppProfile.h"
#include "setup/newdev/CNewDevWizDetSumaryPg.h"
#include "setup/newdev/CNewDevWizSentexPg.h"
#include "setup/newdev/CNewDevWizSumaryPg.h"
#include "tests/shell/RemoteCopyProcess.h"
#include "tests/support/Screenshot.h"


#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <memory>
#include <string>
#include <utility>

namespace {

using namespace devroad_test;

constexpr DWORD kLabRoadSentexType = 0x10600;
constexpr DWORD kLabRoadInficonType = 0x10880;
// The test's end of the cable.
constexpr int kLabRoadCom = 5;
constexpr const char* kLabRoadDorevorName = "LAB1_20130115_007.rql_sum";

// XMODEM carries no length: a received file is the sent bytes, padded with
// SUB up to a whole 128-byte block.
bool IsXmodemCopy(const std::string& received, const std::string& sent)
{
    if (received.size() < sent.size() || received.size() % 128 != 0 || received.compare(0, sent.size(), sent) != 0)
        return false;
    return received.find_first_not_of('\x1A', sent.size()) == std::string::npos;
}

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Filler(size_t nBytes)
{
    std::string bytes(nBytes, ' ');
    for (size_t i = 0; i < nBytes; ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    return bytes;
}

class LabResultRoadTest : public DeviceRoadTest {
protected:
    void SetUp() override
    {
        DeviceRoadTest::SetUp();
        SRemoteCopySetup setup;
        setup.sentexFiles["index.asc"] = "1,01/15/2013 10:00:00,BENZENE,0.125\r\n2,01/15/2013 10:30:00,TOLUENE,0.5\r\n";
        // Large enough for the transfer to last a while on a pseudo-terminal.
        setup.sentexFiles["sentex.idx"] = Filler(256 * 1024);
        setup.sentexFiles["sentex.log"] = "run 1 ok\r\nrun 2 ok\r\n";
        setup.dorevorFiles[kLabRoadDorevorName] = "Compound,Amount\r\nBenzene,0.25\r\n" + Filler(256 * 1024);
        sent = setup;
        std::string error;
        ASSERT_TRUE(remote.Start(setup, error)) << error << remote.Output();
        comPort = std::make_unique<CScopedComPort>(kLabRoadCom, remote.ClientPort());
        projectPath = MakeProjectWithComputerSensor("Lab.qpr", kLabRoadSentexType, "Laboratory");
        ASSERT_TRUE(Start({projectPath.string()}));
        doc = OpenDoc();
        ASSERT_NE(doc, nullptr);
        responder.ClearMessageBoxes();
    }

    void TearDown() override
    {
        DeviceRoadTest::TearDown();
        remote.Stop();
    }

    // From the selection page to the port page, on the cable's COM port.
    static void WalkToPort(CWnd& window, DWORD dwType)
    {
        ChooseDevice(window, dwType);
        for (UINT nPage :
             {UINT(CNewDevWizDevDescPg::IDD), UINT(CNewDevWizCommConnPg::IDD), UINT(CNewDevWizCommPortPg::IDD)}) {
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), nPage);
        }
        CUserInput::Choose(ActivePage(window), CNewDevWizCommPortPg::IDC_PORT, kLabRoadCom - 1);
    }

    // The Summary's Next asks the copy for its identity; the detection
    // summary lists the one placeholder parameter; Finish adds the device.
    void DetectAndFinish(CWnd& window, const char* shotName)
    {
        ASSERT_EQ(ActivePageID(window), CNewDevWizSumaryPg::IDD) << DiagText();
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD) << DiagText() << remote.Output();
        EXPECT_EQ(static_cast<CListBox*>(ActivePage(window).GetDlgItem(CNewDevWizDetSumaryPg::IDC_PARMS))->GetCount(),
                  1);
        Screenshot(window, shotName);
        Press(window, kFinish);
    }

    // Project > Interrogate All, with every File Transfer window the
    // program opens watched: its protocol, and a screenshot of the first
    // one once bytes arrive.
    void InterrogateWatchingTransfers(const char* shotName)
    {
        SetFileTransferDisplayFactory([this, shotName] {
            return std::make_unique<CWatchedTransferWindow>(*this, shotName);
        });
        InterrogateAll();
        SetFileTransferDisplayFactory(&MakeFileTransferDlg);
    }

    // The program's transfer window, looked at while it shows.
    class CWatchedTransferWindow : public CFileTransferDisplay {
    public:
        CWatchedTransferWindow(LabResultRoadTest& test, std::string shotName)
            : m_test(test)
            , m_shotName(std::move(shotName))
            , m_pWindow(MakeFileTransferDlg())
        {
        }
        void SetProtocolText(LPCTSTR text) override { m_pWindow->SetProtocolText(text); }
        void SetFileText(LPCTSTR text) override { m_pWindow->SetFileText(text); }
        void SetStatusText(LPCTSTR text) override { m_pWindow->SetStatusText(text); }
        void SetCounts(long nBytes, long nBlocks, int nErrors) override
        {
            m_pWindow->SetCounts(nBytes, nBlocks, nErrors);
        }
        long GetByteCount() const override { return m_pWindow->GetByteCount(); }
        void Show(BOOL bShow) override { m_pWindow->Show(bShow); }
        BOOL IsCancelled() const override { return m_pWindow->IsCancelled(); }
        void UpdateDisplay() override
        {
            m_pWindow->UpdateDisplay();
            auto* pDlg = dynamic_cast<CFileTransferDlg*>(m_pWindow.get());
            if (pDlg == nullptr || pDlg->m_hWnd == nullptr || !pDlg->m_hWnd->isVisible())
                return;
            CString protocol;
            pDlg->GetDlgItemText(CFileTransferDlg::IDC_PROTOCOL, protocol);
            m_test.protocolsShown.insert(protocol.GetString());
            if (!m_test.bTransferShot && GetByteCount() > 0) {
                m_test.bTransferShot = true;
                quorix_test::SaveScreenshot(pDlg->m_hWnd, m_shotName + ".png");
            }
        }

    private:
        LabResultRoadTest& m_test;
        std::string m_shotName;
        std::unique_ptr<CFileTransferDisplay> m_pWindow;
    };

    fs::path MonthFolder(int nYear, int nMonth) const
    {
        char month[8];
        std::snprintf(month, sizeof month, "%04d/%02d", nYear, nMonth);
        fs::path data = projectPath;
        data.replace_extension(".Data");
        return data / month;
    }

    CRemoteCopyProcess remote;
    SRemoteCopySetup sent;
    std::set<std::string> protocolsShown;
    bool bTransferShot = false;
};

TEST_F(LabResultRoadTest, SentexFilesAreFetchedFromTheOtherCopyAndFiledUnderThisMonth)
{
    ExpectWizard([&](CWnd& window) {
        ASSERT_NO_FATAL_FAILURE(WalkToPort(window, kLabRoadSentexType));
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSentexPg::IDD);
        CUserInput::SetCheck(ActivePage(window), CNewDevWizSentexPg::IDC_WEB_POSTING, BST_UNCHECKED);
        Screenshot(window, "labroad-sentex-page");
        Press(window, kNext);
        ASSERT_NO_FATAL_FAILURE(DetectAndFinish(window, "labroad-sentex-detected"));
    });
    ASSERT_EQ(doc->AddNewDevice(), 1) << DiagText() << testing::PrintToString(Messages());
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    EXPECT_EQ(doc->GetDataSrc(0)->GetDevType(), kLabRoadSentexType);

    const CTime now = CTime::GetCurrentTime();
    ASSERT_NO_FATAL_FAILURE(InterrogateWatchingTransfers("labroad-sentex-transfer"));
    EXPECT_EQ(protocolsShown, std::set<std::string>{"XMODEM"}) << DiagText();
    const fs::path month = MonthFolder(now.GetYear(), now.GetMonth());
    for (const auto& [name, bytes] : sent.sentexFiles) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsXmodemCopy(ReadWhole(month / name), bytes)) << DiagText() << remote.Output();
    }
    EXPECT_EQ(doc->GetDataSrc(0)->GetSuccessCount(), 1) << DiagText();
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "labroad-sentex-interrogated.png");
}

TEST_F(LabResultRoadTest, DorevorResultIsFetchedFromTheOtherCopyAndFiledUnderItsDateCodesMonth)
{
    CAppProfile& profile = GetAppProfile();
    const int bWasAdvanced = profile.m_bAdvanceInterface;
    profile.m_bAdvanceInterface = TRUE;
    ExpectWizard([&](CWnd& window) {
        ASSERT_NO_FATAL_FAILURE(WalkToPort(window, kLabRoadInficonType));
        Press(window, kNext);
        ASSERT_NO_FATAL_FAILURE(DetectAndFinish(window, "labroad-inficon-detected"));
    });
    const int nAdded = doc->AddNewDevice();
    profile.m_bAdvanceInterface = bWasAdvanced;
    ASSERT_EQ(nAdded, 1) << DiagText() << testing::PrintToString(Messages());
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    EXPECT_EQ(doc->GetDataSrc(0)->GetDevType(), kLabRoadInficonType);

    ASSERT_NO_FATAL_FAILURE(InterrogateWatchingTransfers("labroad-inficon-transfer"));
    EXPECT_EQ(protocolsShown, std::set<std::string>{"XMODEM"}) << DiagText();
    const fs::path filed = MonthFolder(2013, 1) / kLabRoadDorevorName;
    EXPECT_TRUE(IsXmodemCopy(ReadWhole(filed), sent.dorevorFiles.at(kLabRoadDorevorName)))
        << DiagText() << remote.Output();
    // The copy moves what it sent into its archive folder.
    EXPECT_TRUE(WaitFor([&] { return fs::exists(remote.DorevorArchiveFolder() / kLabRoadDorevorName); }, 30000))
        << remote.Output();
    EXPECT_EQ(doc->GetDataSrc(0)->GetSuccessCount(), 1) << DiagText();
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "labroad-inficon-interrogated.png");
}

} // namespace
