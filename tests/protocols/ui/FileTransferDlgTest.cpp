// The file transfer window during real XMODEM receives: lrzsz's sx sends
// on the far end of a pseudo-terminal pair reached as a COM port, the
// program's own transfer window (the maker start-up registers) shows the
// progress, and the test looks at it and uses it as a user would while the
// transfer runs.

#include "comm/CCommBase.h"
#include "comm/CFileTransferDisplay.h"
#include "comm/XferCodes.h"
#include "platform/win/MessagePump.h"
#include "platform/ui/QtMessagePump.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "protocols/ui/CFileTransferDlg.h"
#include "tests/comm/CommTestShell.h"
#include "tests/comm/XferTestSupport.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/sim/PtyPair.h"
#include "tests/support/Screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace xfertest;
using quorix_test::SaveScreenshot;

namespace {

constexpr int kXferDlgComNumber = 63;
constexpr int kXferDlgPeerEndMs = 20000;
// How often the test looks at the window while a transfer runs.
constexpr int kXferDlgWatchMs = 5;

std::string ControlText(CWnd& window, int nID)
{
    CString text;
    window.GetDlgItemText(nID, text);
    return text.GetString();
}

// What the window's controls showed at one look.
struct SShown {
    std::string protocol;
    std::string file;
    std::string status;
    long bytes = 0;
    long blocks = 0;
    std::string errors;
    bool visible = false;
    bool cancelled = false;
};

SShown Look(CFileTransferDlg& dlg)
{
    SShown shown;
    shown.protocol = ControlText(dlg, CFileTransferDlg::IDC_PROTOCOL);
    shown.file = ControlText(dlg, CFileTransferDlg::IDC_FILE);
    shown.status = ControlText(dlg, CFileTransferDlg::IDC_STATUS);
    shown.bytes = std::stol(ControlText(dlg, CFileTransferDlg::IDC_BYTE_COUNT));
    shown.blocks = std::stol(ControlText(dlg, CFileTransferDlg::IDC_BLOCK_COUNT));
    shown.errors = ControlText(dlg, CFileTransferDlg::IDC_ERROR_COUNT);
    shown.visible = dlg.IsWindowVisible() != FALSE;
    shown.cancelled = dlg.IsCancelled() != FALSE;
    return shown;
}

void ClickCancel(CFileTransferDlg& dlg)
{
    auto* button = qobject_cast<QAbstractButton*>(dlg.GetDlgItem(CFileTransferDlg::IDC_CANCEL_TRANSFER)->m_hWnd);
    ASSERT_NE(button, nullptr);
    button->click();
}

class FileTransferDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        // Waits for the link pump Qt's events, as in the program.
        AfxSetMessagePump(&m_pump);
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        std::string error;
        ASSERT_TRUE(m_pair.Start(error)) << error;
        m_com = std::make_unique<CScopedComPort>(kXferDlgComNumber, m_pair.EndA());
        m_ours = m_folder.Sub("ours");
        m_theirs = m_folder.Sub("theirs");
        SetFileTransferDisplayFactory(&MakeFileTransferDlg);
        CCommPortInfo info;
        info.SetPortIndex(kXferDlgComNumber - 1);
        info.SetBaudRate(115200);
        m_comm.CopyPortInfo(info);
        ASSERT_EQ(m_comm.Open(), 1);
    }

    void TearDown() override
    {
        SetFileTransferDisplayFactory({});
        AfxSetMessagePump(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Starts sx on the far end with the file, then receives it while
    // `during` is called with the transfer's window every few milliseconds.
    int ReceiveWatching(const std::string& content, BOOL b1K, const std::function<void(CFileTransferDlg&)>& during)
    {
        WriteFile(m_theirs + "/sample.bin", content);
        std::vector<std::string> sender{"sx", "-q"};
        if (b1K)
            sender.push_back("-k");
        sender.push_back("sample.bin");
        std::string error;
        EXPECT_TRUE(m_peer.StartOnTty(sender, m_pair.EndB(), m_theirs, error)) << error;
        QTimer timer;
        timer.setInterval(kXferDlgWatchMs);
        QObject::connect(&timer, &QTimer::timeout, [this, &during] {
            auto* dlg = dynamic_cast<CFileTransferDlg*>(m_comm.GetXferDlg());
            if (dlg == nullptr || dlg->m_hWnd == nullptr)
                return;
            m_window = dlg->m_hWnd;
            during(*dlg);
        });
        timer.start();
        const int result = m_comm.XmodemRecvFile(Target().c_str(), b1K);
        timer.stop();
        return result;
    }

    std::string Target() const { return m_ours + "/sample.dat"; }

    // The window is gone once the transfer returned and Qt deleted it.
    void ExpectWindowGone()
    {
        EXPECT_EQ(m_comm.GetXferDlg(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(m_window.isNull());
    }

    CQtMessagePump m_pump;
    CCommTestShell m_shell;
    CPtyPair m_pair;
    std::unique_ptr<CScopedComPort> m_com;
    CScratchFolder m_folder;
    std::string m_ours;
    std::string m_theirs;
    CCommBase m_comm;
    CPeerProcess m_peer;
    QPointer<QWidget> m_window;
};

} // namespace

TEST_F(FileTransferDlgTest, ShowsProtocolFileCountsAndStatusWhileTheFileArrives)
{
    const struct {
        BOOL b1K;
        const char* protocol;
        long blockSize;
        size_t size;
    } cases[] = {
        {FALSE, "XMODEM", 128, 150 * 1024 + 50},
        {TRUE, "XMODEM-1K", 1024, 400 * 1024 + 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.protocol);
        const std::string content = RandomBytes(c.size, c.b1K ? 81 : 82);
        std::vector<SShown> looks;
        bool shot = false;
        const int result = ReceiveWatching(content, c.b1K, [&](CFileTransferDlg& dlg) {
            looks.push_back(Look(dlg));
            if (!shot && looks.back().bytes >= static_cast<long>(c.size / 2)) {
                EXPECT_EQ(dlg.m_hWnd->windowTitle(), "File Transfer");
                shot = SaveScreenshot(dlg.m_hWnd, std::string("FileTransferDlg-") + c.protocol + ".png");
            }
        });
        EXPECT_EQ(result, 1) << GetXferErrorText(result).GetString() << "\n" << m_peer.Log();
        EXPECT_EQ(m_peer.Wait(kXferDlgPeerEndMs), 0) << m_peer.Log();
        const std::string received = ReadFile(Target());
        ASSERT_GE(received.size(), content.size());
        EXPECT_TRUE(SameBytes(received.substr(0, content.size()), content));
        EXPECT_TRUE(shot) << "the window was never seen half-way";

        ASSERT_FALSE(looks.empty());
        long lastBytes = 0;
        int moving = 0;
        for (const SShown& look : looks) {
            EXPECT_EQ(look.protocol, c.protocol);
            EXPECT_TRUE(look.visible);
            EXPECT_FALSE(look.cancelled);
            EXPECT_GE(look.bytes, lastBytes) << "the byte count went back";
            lastBytes = look.bytes;
            if (look.bytes == 0)
                continue;
            ++moving;
            EXPECT_EQ(look.file, Target());
            EXPECT_EQ(look.status, "Receiving");
            EXPECT_EQ(look.errors, "0");
            // Whole blocks of the protocol's size, but for the sender's
            // shorter last blocks.
            if (look.bytes + c.blockSize <= static_cast<long>(content.size())) {
                EXPECT_EQ(look.bytes, look.blocks * c.blockSize);
            }
        }
        EXPECT_GT(moving, 1) << "the counts were never seen moving";
        ExpectWindowGone();
    }
}

TEST_F(FileTransferDlgTest, CancelEndsTheTransferWithTheAbortCodeAndThePeerStops)
{
    const std::string content = RandomBytes(400 * 1024, 83);
    const long cancelAt = 64 * 1024;
    std::vector<SShown> afterCancel;
    bool clicked = false;
    const int result = ReceiveWatching(content, FALSE, [&](CFileTransferDlg& dlg) {
        if (clicked) {
            afterCancel.push_back(Look(dlg));
            return;
        }
        if (Look(dlg).bytes < cancelAt)
            return;
        // A second click changes nothing.
        ClickCancel(dlg);
        ClickCancel(dlg);
        clicked = true;
        SaveScreenshot(dlg.m_hWnd, "FileTransferDlg-cancelled.png");
    });
    EXPECT_TRUE(clicked);
    EXPECT_EQ(result, XFER_USER_ABORT);
    EXPECT_STREQ(GetXferErrorText(result), "User hit the abort key");
    const int peerStatus = m_peer.Wait(kXferDlgPeerEndMs);
    EXPECT_NE(peerStatus, 0) << "the sender finished as if nothing happened";
    EXPECT_NE(peerStatus, -1) << "the sender did not stop";
    // Until the transfer ended, the window stayed and kept the request.
    for (const SShown& look : afterCancel) {
        EXPECT_TRUE(look.visible);
        EXPECT_TRUE(look.cancelled);
        EXPECT_LT(look.bytes, static_cast<long>(content.size()));
    }
    EXPECT_TRUE(FolderNames(m_ours).empty());
    ExpectWindowGone();
}

TEST_F(FileTransferDlgTest, EnterEscapeAndTheCloseBoxLeaveTheWindowAndTheTransferRunning)
{
    const std::string content = RandomBytes(200 * 1024 + 7, 84);
    const long pressAt = 16 * 1024;
    bool pressed = false;
    std::vector<SShown> afterPress;
    const int result = ReceiveWatching(content, FALSE, [&](CFileTransferDlg& dlg) {
        if (pressed) {
            afterPress.push_back(Look(dlg));
            return;
        }
        if (Look(dlg).bytes < pressAt)
            return;
        CUserInput::PressEnter(dlg);
        CUserInput::PressEscape(dlg);
        CUserInput::CloseWindow(dlg);
        pressed = true;
    });
    EXPECT_TRUE(pressed);
    EXPECT_EQ(result, 1) << GetXferErrorText(result).GetString() << "\n" << m_peer.Log();
    EXPECT_EQ(m_peer.Wait(kXferDlgPeerEndMs), 0) << m_peer.Log();
    EXPECT_TRUE(SameBytes(ReadFile(Target()).substr(0, content.size()), content));
    ASSERT_FALSE(afterPress.empty());
    for (const SShown& look : afterPress) {
        EXPECT_TRUE(look.visible);
        EXPECT_FALSE(look.cancelled);
    }
    EXPECT_GT(afterPress.back().bytes, pressAt);
    ExpectWindowGone();
}
