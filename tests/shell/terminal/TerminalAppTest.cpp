// The four terminals in the running program, on COM1, whose far end is a
// pseudo-terminal the test plays the device on: each menu command opens
// its terminal (the port settings confirmed), which sends typed keys,
// shows and captures what the device sends and keeps its settings file;
// the kinds' own buttons put their bytes on the wire; a settings file that
// is not one is refused; a device that floods the terminal leaves the
// program responsive.

#include "tests/shell/MenuBarClicks.h"
#include "tests/shell/QuorixAppFixture.h"

#include "comm/CCommPortInfo.h"
#include "datasrc/CBaseDataSrc.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CFile.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/QtMessagePump.h"
#include "platform/win/MessagePump.h"
#include "protocols/ui/CCommSetupDlg.h"
#include "shell/terminal/CAirmarTerm.h"
#include "shell/terminal/CBaseTermDoc.h"
#include "shell/terminal/CBaseTermView.h"
#include "shell/terminal/CGenTerm.h"
#include "shell/terminal/CSondeTerm.h"
#include "shell/terminal/CSontekTerm.h"
#include "tests/comm/XferTestSupport.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/EventWait.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kTerminalComNumber = 1;
constexpr int kWaitMs = 30000;

class TerminalAppTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        // As the program's main loop does: waits for the device dispatch
        // the window events.
        AfxSetMessagePump(&pump);
        std::string error;
        ASSERT_TRUE(pair.Start(error)) << error;
        port = std::make_unique<CScopedComPort>(kTerminalComNumber, pair.EndA());
        ASSERT_TRUE(device.Open(pair.EndB(), error)) << error;
        ASSERT_TRUE(Start({"/nodoc"}));
        app->m_pMainWnd->m_hWnd->resize(1000, 700);
    }

    void TearDown() override
    {
        EndApp();
        StopFlood();
        AfxSetMessagePump(nullptr);
        QuorixAppTest::TearDown();
    }

    static bool WaitFor(const std::function<bool()>& condition, int nLimitMs = kWaitMs)
    {
        return quorix_test::WaitUntil(condition, nLimitMs);
    }

    void ChooseFromMenuBar(UINT nID)
    {
        ASSERT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, nID), "") << nID;
    }

    // The port settings dialog of the connection, confirmed as it stands.
    void ExpectPortSettingsConfirmed()
    {
        responder.ExpectWindow([](CWnd& window) {
            ASSERT_NE(dynamic_cast<CCommSetupDlg*>(&window), nullptr);
            CUserInput::Press(window, 977);
        });
    }

    static CBaseTermDoc* OpenTerminal(CDocTemplate& terminals)
    {
        POSITION pos = terminals.GetFirstDocPosition();
        return pos != nullptr ? dynamic_cast<CBaseTermDoc*>(terminals.GetNextDoc(pos)) : nullptr;
    }

    static CBaseTermView* ViewOf(CBaseTermDoc& doc)
    {
        POSITION pos = doc.GetFirstViewPosition();
        return pos != nullptr ? dynamic_cast<CBaseTermView*>(doc.GetNextView(pos)) : nullptr;
    }

    // Opens a terminal from its menu command; the test fails without one.
    CBaseTermView* OpenFromMenu(UINT nMenuID, int nKind)
    {
        ExpectPortSettingsConfirmed();
        ChooseFromMenuBar(nMenuID);
        CDocTemplate* terminals = app->GetTerminalTemplate(nKind);
        EXPECT_NE(terminals, nullptr);
        if (terminals == nullptr)
            return nullptr;
        CBaseTermDoc* doc = OpenTerminal(*terminals);
        return doc != nullptr ? ViewOf(*doc) : nullptr;
    }

    static void Type(CBaseTermView& view, const std::string& keys)
    {
        for (const char ch : keys) {
            const int nKey = ch == '\r' ? static_cast<int>(Qt::Key_Return) : ch == '\b' ? static_cast<int>(Qt::Key_Backspace) : ch;
            QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier, QString(QChar::fromLatin1(ch)));
            QCoreApplication::sendEvent(view.GetTextWidget(), &press);
        }
    }

    // The device reads until it has the text, or fails the wait.
    bool DeviceReads(const std::string& expected, std::string& got)
    {
        QElapsedTimer clock;
        clock.start();
        while (got.find(expected) == std::string::npos) {
            if (clock.elapsed() > kWaitMs)
                return false;
            got += device.Read(1, 20);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    // What an earlier terminal sent as it closed (a sonde is taken back to
    // its command line) is not what the next one sends.
    void DrainDevice()
    {
        while (!device.Read(256, 50).empty()) {
        }
    }

    bool ShowsText(CBaseTermView& view, const std::string& text)
    {
        return WaitFor([&] { return view.GetScreenText().find(text) != std::string::npos; });
    }

    static void Command(CBaseTermView& view, UINT nID) { view.GetParentFrame()->SendMessage(WM_COMMAND, nID, 0); }

    void CloseTerminal(CBaseTermView& view)
    {
        CBaseTermDoc* doc = view.GetTermDoc();
        ASSERT_TRUE(doc->SaveModified());
        doc->OnCloseDocument();
    }

    void StartFlood()
    {
        m_floodPid = fork();
        if (m_floodPid == 0) {
            const int fd = ::open(pair.EndB().c_str(), O_RDWR | O_NOCTTY);
            dup2(fd, STDOUT_FILENO);
            execlp("yes", "yes", "0123456789 a device that never stops sending", static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    void StopFlood()
    {
        if (m_floodPid > 0) {
            kill(m_floodPid, SIGKILL);
            waitpid(m_floodPid, nullptr, 0);
            m_floodPid = -1;
        }
    }

    CQtMessagePump pump;
    CPtyPair pair;
    std::unique_ptr<CScopedComPort> port;
    CPtyPeer device;
    pid_t m_floodPid = -1;
};

TEST_F(TerminalAppTest, EachMenuCommandOpensItsTerminalWhichTypesCapturesAndSavesItsSettings)
{
    struct Case {
        const char* what;
        UINT nMenuID;
        int nKind;
        const char* title;
        const char* settingsFile;
        const char* sentFirst; // what the kind sends as it opens, before typed keys
        bool bOwnDriver;       // the kind's device has a driver of its own
    } const cases[] = {
        {"generic", 36036, CMainFrame::kDocTerminal, "Terminal", "genterm.qtr", "", false},
        {"Airmar", 36409, CMainFrame::kDocAirmarTerm, "Terminal", "genterm.qtr", nullptr, false},
        {"YSI sonde", 36033, CMainFrame::kDocSondeTerm, "Sonde Terminal", "sondeterm.qtr", " \r", true},
        {"SonTek", 36262, CMainFrame::kDocSontekTerm, "Sontek Terminal", "sontekterm.qtr", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        responder.ClearMessageBoxes();
        DrainDevice();
        CBaseTermView* view = OpenFromMenu(c.nMenuID, c.nKind);
        if (view == nullptr && c.bOwnDriver && Messages() == std::vector<std::string>{"Unable to initialize I/O device."}) {
            // A device whose driver is not in the program yet cannot be
            // reached: the terminal says so and opens no window.
            EXPECT_EQ(app->GetTerminalTemplate(c.nKind)->GetDocumentCount(), 0);
            continue;
        }
        ASSERT_NE(view, nullptr) << ::testing::PrintToString(Messages());
        CBaseTermDoc* doc = view->GetTermDoc();
        EXPECT_TRUE(doc->IsConnected());
        EXPECT_EQ(CString(doc->GetTitle()), CString(c.title));
        EXPECT_TRUE(Messages().empty()) << Messages().front();

        // The settings were saved beside the others in the Users folder.
        const fs::path settings = UsersFolder() / c.settingsFile;
        ASSERT_TRUE(fs::exists(settings));
        const std::string head = ReadText(settings).substr(0, 12);
        EXPECT_EQ(head, std::string("vroK1RTq\x01\0\0\0", 12));

        // A second choice of the command brings the same terminal forward.
        ChooseFromMenuBar(c.nMenuID);
        EXPECT_EQ(app->GetTerminalTemplate(c.nKind)->GetDocumentCount(), 1);

        // Typed keys reach the device.
        std::string got;
        Type(*view, "ver\r");
        ASSERT_TRUE(DeviceReads("ver\r", got)) << ::testing::PrintToString(got);
        if (c.sentFirst != nullptr) {
            EXPECT_EQ(got, std::string(c.sentFirst) + "ver\r");
        }

        // What the device sends shows, and while capture is on it goes to
        // the chosen file too.
        const fs::path capture = UsersFolder() / (std::to_string(c.nMenuID) + "-capture.txt");
        responder.ExpectCommonDialog([&](CCommonDialog& dialog) {
            static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(capture.c_str())});
            return static_cast<int>(IDOK);
        });
        Command(*view, CBaseTermView::ID_CAPTURE_TEXT);
        EXPECT_TRUE(view->IsCapturing());
        ASSERT_TRUE(device.Write("Firmware 4.2\r\nready>"));
        ASSERT_TRUE(ShowsText(*view, "Firmware 4.2\r\nready>"));
        Command(*view, CBaseTermView::ID_CAPTURE_TEXT);
        EXPECT_FALSE(view->IsCapturing());
        EXPECT_EQ(ReadText(capture), "Firmware 4.2\r\nready>");
        quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "terminal-" + std::to_string(c.nMenuID) + ".png");

        CloseTerminal(*view);
        EXPECT_EQ(app->GetTerminalTemplate(c.nKind)->GetDocumentCount(), 0);
    }
}

// What a menu item or button of the command would show while the terminal
// is the active window.
struct CRecordedCmdUI : CCmdUI {
    void Enable(BOOL bOn) override
    {
        bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override { nChecked = nCheck; }
    BOOL bEnabled = TRUE;
    int nChecked = -1;
};

TEST_F(TerminalAppTest, ATerminalDisablesSaveAsAndTheServerAndCodeUpdateCommands)
{
    CBaseTermView* view = OpenFromMenu(36036, CMainFrame::kDocTerminal);
    ASSERT_NE(view, nullptr) << ::testing::PrintToString(Messages());
    for (const UINT nID : {36342U, 36379U, 35972U, 57604U}) {
        SCOPED_TRACE(nID);
        CRecordedCmdUI state;
        state.m_nID = nID;
        state.DoUpdate(view->GetParentFrame(), FALSE);
        EXPECT_FALSE(state.bEnabled);
    }
    // The capture button shows whether capture is on.
    CRecordedCmdUI capture;
    capture.m_nID = CBaseTermView::ID_CAPTURE_TEXT;
    capture.DoUpdate(view->GetParentFrame(), FALSE);
    EXPECT_EQ(capture.nChecked, 0);
    CloseTerminal(*view);
}

TEST_F(TerminalAppTest, SettingsFilesRoundTripAndForeignFilesAreRefused)
{
    CBaseTermView* view = OpenFromMenu(36036, CMainFrame::kDocTerminal);
    ASSERT_NE(view, nullptr) << ::testing::PrintToString(Messages());
    CBaseTermDoc* doc = view->GetTermDoc();
    // A changed font marks the terminal changed: closing saves it.
    responder.ExpectCommonDialog([](CCommonDialog& dialog) {
        static_cast<CFontDialog&>(dialog).SetChosenFont("DejaVu Sans Mono", 140, 700, FALSE, FALSE, FALSE, 0x008000);
        return static_cast<int>(IDOK);
    });
    Command(*view, CBaseTermView::ID_CHANGE_FONT);
    EXPECT_TRUE(doc->IsModified());
    const int nPort = doc->GetDataSrc()->GetPortInfo()->GetPortIndex();
    CloseTerminal(*view);

    // The saved file read into a new generic terminal gives the same font
    // and device.
    CGenTermDoc reread;
    ASSERT_TRUE(reread.LoadSettings("genterm"));
    EXPECT_EQ(CString(reread.GetFont().m_LogFont.lfFaceName), CString("DejaVu Sans Mono"));
    EXPECT_EQ(reread.GetFont().m_nPointSize, 140);
    EXPECT_EQ(reread.GetFont().m_LogFont.lfWeight, 700);
    ASSERT_NE(reread.GetDataSrc(), nullptr);
    EXPECT_EQ(reread.GetDataSrc()->GetDevType(), CGenTermDoc::kDevType);
    EXPECT_EQ(reread.GetDataSrc()->GetPortInfo()->GetPortIndex(), nPort);
    EXPECT_EQ(CString(reread.GetDataSrc()->GetName()), CString("genterm"));

    // Saved, read and saved again: the same bytes.
    reread.GetDataSrc()->SetName("copy");
    ASSERT_EQ(reread.SaveSettings(reread.GetDataSrc()), 1);
    const std::string bytes = ReadText(UsersFolder() / "copy.qtr");
    CGenTermDoc again;
    ASSERT_TRUE(again.LoadSettings("copy"));
    again.GetDataSrc()->SetName("copy2");
    ASSERT_EQ(again.SaveSettings(again.GetDataSrc()), 1);
    std::string copy2 = ReadText(UsersFolder() / "copy2.qtr");
    // The names differ by the one character and the length before it.
    const size_t nName = copy2.find("copy2");
    ASSERT_NE(nName, std::string::npos);
    copy2.replace(nName - 1, 6, std::string(1, '\x04') + "copy");
    EXPECT_EQ(copy2, bytes);

    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } const cases[] = {
        {"another program's file", std::string("NotATerminalFile\x01\0\0\0", 20), "Unknown file format."},
        {"a newer version", std::string("vroK1RTq\x02\0\0\0\0\0\0\0", 16),
         "File was created with a newer version of Quorix."},
        {"a file cut short in its device", bytes.substr(0, 30), nullptr},
        {"a file cut short in its font", bytes.substr(0, bytes.size() - 20), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        responder.ClearMessageBoxes();
        const fs::path path = UsersFolder() / "foreign.qtr";
        std::ofstream(path, std::ios::binary) << c.bytes;
        CGenTermDoc foreign;
        EXPECT_FALSE(foreign.LoadSettings("foreign"));
        // Nothing half read stays: no device, the terminal font.
        EXPECT_EQ(foreign.GetDataSrc(), nullptr);
        EXPECT_EQ(CString(foreign.GetFont().m_LogFont.lfFaceName), CString("Terminal"));
        if (c.message != nullptr) {
            ASSERT_EQ(Messages().size(), 1U);
            EXPECT_EQ(Messages().front(), c.message);
        }
        // The file is not changed by the failed read.
        EXPECT_EQ(ReadText(path), c.bytes);
    }
}

TEST_F(TerminalAppTest, TheKindsButtonsPutTheirBytesOnTheWire)
{
    // Generic: a fixed logger packet, and the "0" key.
    CBaseTermView* view = OpenFromMenu(36036, CMainFrame::kDocTerminal);
    ASSERT_NE(view, nullptr);
    std::string got;
    Command(*view, 36010);
    ASSERT_TRUE(DeviceReads(std::string("\x21\x0C\x64\x0E\x26\x06\x00\x01\x01\x00\x00\x01\x53", 13), got));
    Command(*view, 36016);
    ASSERT_TRUE(DeviceReads(std::string("\x53", 1) + "0", got));
    CloseTerminal(*view);

    // Airmar: NMEA sentences with their checksums.
    view = OpenFromMenu(36409, CMainFrame::kDocAirmarTerm);
    ASSERT_NE(view, nullptr);
    got.clear();
    Command(*view, 36413);
    ASSERT_TRUE(DeviceReads("$PAMTX,0*4C\r\n", got)) << ::testing::PrintToString(got);
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(window, 2917, "  $PAMTC,EN,S  ");
        CUserInput::Press(window, 977);
    });
    Command(*view, 36424);
    // The IIR constant: the value (cut to an integer), then the query.
    responder.ExpectWindow([](CWnd& window) {
        EXPECT_NE(window.GetDlgItem(1863), nullptr);
        CUserInput::Type(window, 1862, "25.7");
        CUserInput::Press(window, 977);
    });
    Command(*view, 36418);
    ASSERT_TRUE(DeviceReads("$PAMTC,WIND,FILTER,SET,1,25*07\r\n$PAMTC,WIND,FILTER,Q*22\r\n", got))
        << ::testing::PrintToString(got);
    // The altitude: metres with one decimal, the fixed-altitude and the
    // pressure-correction choices, then the query.
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::SetCheck(window, 2913, BST_CHECKED);
        CUserInput::Type(window, 1266, "123.44");
        CUserInput::Choose(window, 2914, 1);
        CUserInput::Press(window, 977);
    });
    Command(*view, 36420);
    ASSERT_TRUE(DeviceReads("$PAMTC,ALT,SET,123.4,1,1*56\r\n$PAMTC,ALT,Q*43\r\n", got)) << ::testing::PrintToString(got);
    // The exclusive-or of "PAMTC,EN,S" is 0x13; the blanks and the "$" typed
    // are not part of the body.
    ASSERT_TRUE(DeviceReads("$PAMTC,EN,S*13\r\n", got)) << ::testing::PrintToString(got);
    responder.ClearMessageBoxes();
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(window, 2917, "   ");
        CUserInput::Press(window, 977);
    });
    Command(*view, 36424);
    ASSERT_EQ(Messages().size(), 1U);
    EXPECT_EQ(Messages().front(), "Empty command.");
    CloseTerminal(*view);

    // Sonde: the menu keys, once the sonde's driver can reach it.
    responder.ClearMessageBoxes();
    view = OpenFromMenu(36033, CMainFrame::kDocSondeTerm);
    if (view == nullptr) {
        EXPECT_EQ(Messages(), std::vector<std::string>{"Unable to initialize I/O device."});
        return;
    }
    got.clear();
    Command(*view, 36005);
    Command(*view, 36001);
    Command(*view, 36000);
    ASSERT_TRUE(DeviceReads("MENU\r0\x1b", got)) << ::testing::PrintToString(got);
    CloseTerminal(*view);
}

TEST_F(TerminalAppTest, AFloodingDeviceLeavesTheProgramResponsive)
{
    CBaseTermView* view = OpenFromMenu(36036, CMainFrame::kDocTerminal);
    ASSERT_NE(view, nullptr);
    StartFlood();
    ASSERT_TRUE(ShowsText(*view, "never stops sending\r\n"));
    // Timers and input keep running while the device sends: a short timer
    // fires each time well within a second, and the window stays bounded.
    for (int i = 0; i < 20; ++i) {
        bool bFired = false;
        QTimer::singleShot(10, [&] { bFired = true; });
        ASSERT_TRUE(WaitFor([&] { return bFired; }, 2000)) << i;
        EXPECT_LT(view->GetScreenText().size(), 16384U + 255U);
    }
    EXPECT_LT(view->GetTextWidget()->document()->characterCount(), 16384 + 255);
    // Keys typed meanwhile still reach the device.
    std::string got;
    Type(*view, "stop\r");
    EXPECT_TRUE(DeviceReads("stop\r", got)) << got.size();
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "terminal-flooded.png");
    StopFlood();
    CloseTerminal(*view);
}

TEST_F(TerminalAppTest, ACancelledOrFailedConnectionOpensNoWindow)
{
    // Cancel in the port settings: nothing opens, nothing is said.
    responder.ExpectWindow([](CWnd& window) { CUserInput::Press(window, 1000); });
    ChooseFromMenuBar(36036);
    EXPECT_EQ(app->GetTerminalTemplate(CMainFrame::kDocTerminal)->GetDocumentCount(), 0);
    EXPECT_TRUE(Messages().empty()) << Messages().front();

    // A port that cannot be opened: said, and no window.
    port.reset();
    port = std::make_unique<CScopedComPort>(kTerminalComNumber, "/nonexistent/tty-of-no-device");
    CBaseTermView* view = OpenFromMenu(36036, CMainFrame::kDocTerminal);
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(app->GetTerminalTemplate(CMainFrame::kDocTerminal)->GetDocumentCount(), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Fail opening connection to device."});
}

TEST_F(TerminalAppTest, AKermitSendIsReceivedAndCloseWaitsForIt)
{
    CBaseTermView* view = OpenFromMenu(36036, CMainFrame::kDocTerminal);
    ASSERT_NE(view, nullptr) << ::testing::PrintToString(Messages());
    CBaseTermDoc* doc = view->GetTermDoc();
    xfertest::CScratchFolder folder;
    const std::string theirs = folder.Sub("theirs");
    const std::string ours = folder.Sub("ours");
    const std::string content = xfertest::RandomBytes(64 * 1024 + 3, 91);
    xfertest::WriteFile(theirs + "/cast.dat", content);
    xfertest::CScopedCurrentFolder current(ours);
    xfertest::CPeerProcess sender;
    std::string error;
    ASSERT_TRUE(sender.StartOnTty({"gkermit", "-q", "-i", "-s", "cast.dat"}, pair.EndB(), theirs, error)) << error;

    // While the reception runs inside the view's timer tick, a close is
    // refused and the terminal goes on. The check is a posted call that
    // posts itself again, so it runs inside the tick's waits.
    int nRefused = 0;
    bool bWatching = true;
    std::function<void()> watch = [&] {
        if (!bWatching)
            return;
        if (view->IsBusy() && nRefused == 0 && !doc->SaveModified())
            ++nRefused;
        QMetaObject::invokeMethod(qApp, watch, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(qApp, watch, Qt::QueuedConnection);
    EXPECT_TRUE(WaitFor([&] {
        return fs::exists(ours + "/CAST.DAT") && fs::file_size(ours + "/CAST.DAT") == content.size() && !view->IsBusy();
    })) << sender.Log() << DiagText();
    bWatching = false;
    EXPECT_EQ(sender.Wait(kWaitMs), 0) << sender.Log();
    EXPECT_TRUE(xfertest::SameBytes(xfertest::ReadFile(ours + "/CAST.DAT"), content));
    EXPECT_GE(nRefused, 1);
    EXPECT_FALSE(view->IsStopped());
    EXPECT_TRUE(Messages().empty()) << Messages().front();

    // The terminal still works, then closes.
    std::string got;
    Type(*view, "ok\r");
    // (gkermit leaves its end of the line turning CR into LF.)
    ASSERT_TRUE(DeviceReads("ok", got)) << ::testing::PrintToString(got);
    CloseTerminal(*view);
}

TEST_F(TerminalAppTest, AirmarSwitchedPowerTogglesThroughTheLogger)
{
    // The terminal's logger, played by the logger simulator at address 1.
    CSimProcess logger;
    std::string error;
    ASSERT_TRUE(logger.Start(QUORIX_SOURCE_DIR "/tests/sim/pelk_sim.py", {"--device", "addr=1,id=4660,model=800,ver=1/5"},
                             error))
        << error;
    port.reset();
    port = std::make_unique<CScopedComPort>(kTerminalComNumber, logger.PtyPath());
    CBaseTermView* view = OpenFromMenu(36409, CMainFrame::kDocAirmarTerm);
    ASSERT_NE(view, nullptr) << ::testing::PrintToString(Messages());
    auto* airmar = dynamic_cast<CAirmarTermView*>(view);
    ASSERT_NE(airmar, nullptr);

    // On, then off: the state byte 1, then 0, between channel 0 and 1.
    Command(*view, 36425);
    ASSERT_TRUE(logger.WaitEvent("SWITCHPWR 1 000101", kWaitMs)) << ::testing::PrintToString(logger.Events());
    EXPECT_TRUE(airmar->IsSwitchedPowerOn());
    Command(*view, 36425);
    ASSERT_TRUE(logger.WaitEvent("SWITCHPWR 1 000001", kWaitMs)) << ::testing::PrintToString(logger.Events());
    EXPECT_FALSE(airmar->IsSwitchedPowerOn());
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    CloseTerminal(*view);

    // A logger that does not answer: said, and the state stays.
    port.reset();
    port = std::make_unique<CScopedComPort>(kTerminalComNumber, pair.EndA());
    view = OpenFromMenu(36409, CMainFrame::kDocAirmarTerm);
    ASSERT_NE(view, nullptr) << ::testing::PrintToString(Messages());
    responder.ClearMessageBoxes();
    Command(*view, 36425);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Fail switching SWPWR_12Vma_A."});
    EXPECT_FALSE(dynamic_cast<CAirmarTermView*>(view)->IsSwitchedPowerOn());
    CloseTerminal(*view);
}

} // namespace
