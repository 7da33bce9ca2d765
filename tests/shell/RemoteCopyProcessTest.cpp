// A second copy of the real program serves its remote-access port on one
// end of a pseudo-terminal pair; this test program is the far computer on
// the other end, a logger-protocol link that asks for the Sentex index file
// and the DOREVOR result file and receives them by XMODEM while the
// program's own transfer window (registered at start-up) shows.

#include "tests/shell/RemoteCopyProcess.h"

#include "comm/CCommKorvane.h"
#include "comm/XferCodes.h"
#include "platform/ui/QtMessagePump.h"
#include "platform/win/MessagePump.h"
#include "protocols/ui/CFileTransferDlg.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "shell/AppStartup.h"
#include "tests/comm/CommTestShell.h"
#include "tests/comm/XferTestSupport.h"
#include "tests/shell/ShellSettings.h"
#include "tests/sim/PtyPair.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ShellTest.h"

#include <QTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

using xfertest::RandomBytes;
using xfertest::ReadFile;
using xfertest::SameBytes;

constexpr int kRemoteCopyClientCom = 71;
// The copy pauses twice 2111 ms before an upload's notice and transfer.
constexpr DWORD kRemoteCopyLineMs = 15000;
constexpr int kRemoteCopyArchiveMs = 15000;
constexpr int kRemoteCopyWatchMs = 10;

// An index file of the kind the instrument keeps: one text line a run.
std::string RemoteCopySentexIndex()
{
    std::string text;
    for (int run = 1; run <= 240; ++run) {
        char line[96];
        std::snprintf(line, sizeof line, "%04d,2024-03-%02d %02d:%02d:00,CHROM%04d.CHR,OK\r\n", run, 1 + run % 28,
                      run % 24, run % 60, run);
        text += line;
    }
    return text;
}

// The bytes as XMODEM delivers them: whole 128-byte blocks, the last one
// filled with SUB.
::testing::AssertionResult RemoteCopySameAsSent(const std::string& received, const std::string& sent)
{
    if (received.size() % 128 != 0 || received.size() < sent.size() || received.size() >= sent.size() + 128)
        return ::testing::AssertionFailure() << received.size() << " bytes received for " << sent.size();
    if (received.find_first_not_of('\x1A', sent.size()) != std::string::npos)
        return ::testing::AssertionFailure() << "the padding is not SUB";
    return SameBytes(received.substr(0, sent.size()), sent);
}

bool RemoteCopyWaitForFile(const fs::path& path, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!fs::exists(path) && std::chrono::steady_clock::now() < deadline)
        PauseBriefly();
    return fs::exists(path);
}

// What the transfer window showed while the bytes came.
struct SRemoteCopyWindowSeen {
    bool seen = false;
    std::string protocol;
    std::string status;
    std::string file;
    long maxBytes = 0;
    bool visible = false;
    bool shot = false;
};

class RemoteCopyProcessTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        AfxSetMessagePump(&m_pump);
        SetSettingsServices(&m_settings);
        RegisterSubsystemServices();
    }

    void TearDown() override
    {
        UnregisterSubsystemServices();
        SetSettingsServices(nullptr);
        AfxSetMessagePump(nullptr);
        ShellTest::TearDown();
    }

    std::string Line(CCommKorvane& link)
    {
        const char* line = link.getLine(kRemoteCopyLineMs, FALSE);
        return line != nullptr ? line : "<nothing>";
    }

    // Receives one file by XMODEM, looking at the transfer window as it goes.
    int ReceiveWatching(CCommKorvane& link, const std::string& target, SRemoteCopyWindowSeen& seen,
                        const std::string& shotName)
    {
        QTimer timer;
        timer.setInterval(kRemoteCopyWatchMs);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* dlg = dynamic_cast<CFileTransferDlg*>(link.GetXferDlg());
            if (dlg == nullptr || dlg->m_hWnd == nullptr)
                return;
            CString text;
            dlg->GetDlgItemText(CFileTransferDlg::IDC_BYTE_COUNT, text);
            const long bytes = std::stol(text.GetString());
            if (bytes == 0)
                return;
            seen.seen = true;
            seen.maxBytes = std::max(seen.maxBytes, bytes);
            dlg->GetDlgItemText(CFileTransferDlg::IDC_PROTOCOL, text);
            seen.protocol = text.GetString();
            dlg->GetDlgItemText(CFileTransferDlg::IDC_STATUS, text);
            seen.status = text.GetString();
            dlg->GetDlgItemText(CFileTransferDlg::IDC_FILE, text);
            seen.file = text.GetString();
            seen.visible = dlg->IsWindowVisible() != FALSE;
            if (!seen.shot)
                seen.shot = quorix_test::SaveScreenshot(dlg->m_hWnd, shotName);
        });
        timer.start();
        const int result = link.XmodemRecvFile(target.c_str(), FALSE);
        timer.stop();
        return result;
    }

    CQtMessagePump m_pump;
    CCommTestShell m_shell;
    CScratchProgramFolder m_home{"remote-copy-client"};
    CSettingsSet m_settings;
    xfertest::CScratchFolder m_scratch;
};

} // namespace

TEST_F(RemoteCopyProcessTest, TheCopyAnswersIdAndSendsItsSentexAndDorevorFilesByXmodem)
{
    const std::string index = RemoteCopySentexIndex();
    const std::string dorevorName = "LAB1_20240315_007.rql_sum";
    const std::string dorevor = RandomBytes(3000, 91);
    SRemoteCopySetup setup;
    setup.nBaudRate = 38400;
    setup.sentexFiles = {{"index.asc", index}, {"sentex.idx", RandomBytes(700, 92)}, {"sentex.log", "log\r\n"}};
    setup.dorevorFiles = {{dorevorName, dorevor}};
    CRemoteCopyProcess copy;
    std::string error;
    ASSERT_TRUE(copy.Start(setup, error)) << error << "\n" << copy.Output();
    EXPECT_EQ(copy.IdentityReply().rfind("OK: Quorix ", 0), 0u) << copy.IdentityReply();

    CScopedComPort com(kRemoteCopyClientCom, copy.ClientPort());
    CCommKorvane link;
    CCommPortInfo info;
    info.SetDefaultsDiag(kRemoteCopyClientCom - 1);
    info.SetBaudRate(setup.nBaudRate);
    link.CopyPortInfo(info);
    ASSERT_EQ(link.Open(), 1);

    ASSERT_EQ(link.WriteString("ID\r", 0), 0);
    EXPECT_EQ(Line(link), copy.IdentityReply());

    const struct {
        const char* command;
        fs::path remotePath;
        const std::string& content;
        const char* shot;
    } uploads[] = {
        {"UPLOADSENTEXASCFILE\r", copy.SentexFolder() / "index.asc", index, "RemoteCopy-SentexIndex.png"},
        {"UPLOADDOREVORRQLSUMFILE\r", copy.DorevorFolder() / dorevorName, dorevor, "RemoteCopy-Dorevor.png"},
    };
    for (const auto& upload : uploads) {
        SCOPED_TRACE(upload.command);
        ASSERT_EQ(link.WriteString(upload.command, 0), 0);
        EXPECT_EQ(Line(link), "OK: Uploading file: '" + upload.remotePath.string() + "'") << copy.Output();
        const std::string target = m_scratch.Sub("in") + "/" + upload.remotePath.filename().string();
        SRemoteCopyWindowSeen seen;
        const int result = ReceiveWatching(link, target, seen, upload.shot);
        EXPECT_EQ(result, 1) << GetXferErrorText(result).GetString() << "\n" << copy.Output();
        EXPECT_TRUE(RemoteCopySameAsSent(ReadFile(target), upload.content));
        EXPECT_TRUE(seen.seen) << "no transfer window with a byte count was seen";
        EXPECT_EQ(seen.protocol, "XMODEM");
        EXPECT_EQ(seen.status, "Receiving");
        EXPECT_EQ(seen.file, target);
        EXPECT_TRUE(seen.visible);
        EXPECT_GT(seen.maxBytes, 0);
        EXPECT_TRUE(seen.shot);
        EXPECT_EQ(link.GetXferDlg(), nullptr);
    }
    // A sent result file goes to the archive; the Sentex file stays.
    EXPECT_TRUE(RemoteCopyWaitForFile(copy.DorevorArchiveFolder() / dorevorName, kRemoteCopyArchiveMs)) << copy.Output();
    EXPECT_FALSE(fs::exists(copy.DorevorFolder() / dorevorName));
    EXPECT_EQ(ReadFile((copy.SentexFolder() / "index.asc").string()), index);

    // The port takes commands again after the uploads.
    link.ClearRxBuffer();
    ASSERT_EQ(link.WriteString("ID\r", 0), 0);
    EXPECT_EQ(Line(link), copy.IdentityReply());
    link.Close();

    EXPECT_TRUE(copy.Stop()) << "the copy did not end cleanly when asked\n" << copy.Output();
    EXPECT_FALSE(copy.IsRunning());
}
