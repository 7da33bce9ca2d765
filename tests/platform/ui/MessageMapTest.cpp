// Message maps, command updates, window messages and timers.

#include "UiTest.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/ScriptedResponder.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

class CBaseTarget : public CCmdTarget {
public:
    std::vector<std::string> calls;

protected:
    void OnSave() { calls.push_back("base save"); }
    void OnPrint() { calls.push_back("base print"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
    ON_COMMAND(100, OnSave)
    ON_COMMAND(101, OnPrint)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget {
protected:
    void OnDerivedSave() { calls.push_back("derived save"); }
    void OnPage(UINT nID) { calls.push_back("page " + std::to_string(nID)); }
    BOOL OnMaybe(UINT nID)
    {
        calls.push_back("maybe " + std::to_string(nID));
        return nID == 300;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
    ON_COMMAND(100, OnDerivedSave)
    ON_COMMAND_RANGE(200, 209, OnPage)
    ON_COMMAND_EX(300, OnMaybe)
    ON_COMMAND_EX(301, OnMaybe)
END_MESSAGE_MAP()

TEST(MessageMap, LooksUpOwnTableBeforeBaseAndHonoursRangesAndExHandlers)
{
    struct Case {
        UINT nID;
        BOOL handled;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {100, TRUE, {"derived save"}},
        {101, TRUE, {"base print"}},
        {200, TRUE, {"page 200"}},
        {209, TRUE, {"page 209"}},
        {210, FALSE, {}},
        {300, TRUE, {"maybe 300"}},
        {301, FALSE, {"maybe 301"}},
        {999, FALSE, {}},
    };
    for (const Case& c : cases) {
        CDerivedTarget target;
        EXPECT_EQ(target.OnCmdMsg(c.nID, CN_COMMAND, nullptr, nullptr), c.handled) << "id " << c.nID;
        EXPECT_EQ(target.calls, c.calls) << "id " << c.nID;
    }
}

TEST(MessageMap, HandlerProbeFindsTheHandlerWithoutCallingIt)
{
    CDerivedTarget target;
    AFX_CMDHANDLERINFO info;
    EXPECT_TRUE(target.OnCmdMsg(101, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &target);
    EXPECT_TRUE(target.calls.empty());
}

// Records what an update asked of its command source.
class CRecordingCmdUI : public CCmdUI {
public:
    int enabled = -1;
    int checked = -1;
    CString text;
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        enabled = bOn;
    }
    void SetCheck(int nCheck) override { checked = nCheck; }
    void SetText(LPCTSTR lpszText) override { text = lpszText; }
};

class CUpdatingTarget : public CCmdTarget {
public:
    BOOL allowExport = FALSE;

protected:
    void OnImport() {}
    void OnExport() {}
    void OnUpdateExport(CCmdUI* pCmdUI)
    {
        pCmdUI->Enable(allowExport);
        pCmdUI->SetCheck(allowExport ? 1 : 0);
        pCmdUI->SetText("Export now");
    }
    void OnUpdatePassOn(CCmdUI* pCmdUI) { pCmdUI->ContinueRouting(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUpdatingTarget, CCmdTarget)
    ON_COMMAND(10, OnImport)
    ON_COMMAND(11, OnExport)
    ON_UPDATE_COMMAND_UI(11, OnUpdateExport)
    ON_UPDATE_COMMAND_UI(13, OnUpdatePassOn)
END_MESSAGE_MAP()

TEST(CommandUpdate, UpdateHandlerDecidesElseACommandHandlerEnablesTheSource)
{
    struct Case {
        UINT nID;
        BOOL allowExport;
        BOOL disableIfNoHandler;
        int enabled;
        BOOL handled;
    };
    const Case cases[] = {
        {10, FALSE, TRUE, TRUE, FALSE},  // a command handler, no update handler
        {11, FALSE, TRUE, FALSE, TRUE},  // the update handler disables
        {11, TRUE, TRUE, TRUE, TRUE},    // the update handler enables
        {12, FALSE, TRUE, FALSE, FALSE}, // nobody handles the command
        {12, FALSE, FALSE, -1, FALSE},   // and nothing asks to grey it out
        {13, FALSE, TRUE, FALSE, FALSE}, // the handler passes on; nobody handles
    };
    for (const Case& c : cases) {
        CUpdatingTarget target;
        target.allowExport = c.allowExport;
        CRecordingCmdUI state;
        state.m_nID = c.nID;
        EXPECT_EQ(state.DoUpdate(&target, c.disableIfNoHandler), c.handled) << "id " << c.nID;
        EXPECT_EQ(state.enabled, c.enabled) << "id " << c.nID;
    }
}

TEST(CommandUpdate, UpdateHandlerSetsCheckAndText)
{
    CUpdatingTarget target;
    target.allowExport = TRUE;
    CRecordingCmdUI state;
    state.m_nID = 11;
    state.DoUpdate(&target, TRUE);
    EXPECT_EQ(state.checked, 1);
    EXPECT_STREQ(state.text, "Export now");
}

// ---------------------------------------------------------------------------

constexpr UINT WM_APP_PING = WM_USER + 142;

class CMessageWnd : public CWnd {
public:
    std::vector<std::string> log;
    std::vector<UINT_PTR> ticks;

protected:
    LRESULT OnPing(WPARAM wParam, LPARAM lParam)
    {
        log.push_back("ping " + std::to_string(wParam) + " " + std::to_string(lParam));
        return static_cast<LRESULT>(wParam + static_cast<WPARAM>(lParam));
    }
    void OnTimer(UINT_PTR nIDEvent) { ticks.push_back(nIDEvent); }
    void OnRefresh() { log.push_back("refresh"); }
    void OnUpdateRefresh(CCmdUI* pCmdUI) { pCmdUI->Enable(refreshAllowed); }
    void OnDestroy() { log.push_back("destroy"); }

public:
    BOOL refreshAllowed = TRUE;

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMessageWnd, CWnd)
    ON_MESSAGE(WM_APP_PING, OnPing)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_COMMAND(500, OnRefresh)
    ON_UPDATE_COMMAND_UI(500, OnUpdateRefresh)
END_MESSAGE_MAP()

class WindowMessages : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(wnd.Create(nullptr, "messages", 0, CRect(0, 0, 100, 100), nullptr, 0));
    }

    // Runs the event loop until the condition holds or the deadline passes.
    static bool PumpUntil(const std::function<bool()>& done, int deadlineMs = 2000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < deadlineMs) {
            QEventLoop loop;
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return done();
    }

    CMessageWnd wnd;
};

TEST_F(WindowMessages, SendMessageCallsTheHandlerAtOnceAndReturnsItsResult)
{
    EXPECT_EQ(wnd.SendMessage(WM_APP_PING, 4, 5), 9);
    EXPECT_EQ(wnd.log, std::vector<std::string>{"ping 4 5"});
    EXPECT_EQ(::SendMessage(wnd.m_hWnd, WM_APP_PING, 1, 1), 2);
}

TEST_F(WindowMessages, PostMessageArrivesFromTheEventLoopOnly)
{
    ASSERT_TRUE(wnd.PostMessage(WM_APP_PING, 7, 0));
    EXPECT_TRUE(wnd.log.empty());
    EXPECT_TRUE(PumpUntil([&] { return !wnd.log.empty(); }));
    EXPECT_EQ(wnd.log, std::vector<std::string>{"ping 7 0"});
}

TEST_F(WindowMessages, PostedMessageToAWindowDestroyedMeanwhileIsDropped)
{
    CMessageWnd other;
    ASSERT_TRUE(other.Create(nullptr, "other", 0, CRect(0, 0, 10, 10), nullptr, 0));
    ASSERT_TRUE(other.PostMessage(WM_APP_PING, 1, 2));
    other.DestroyWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(other.log, std::vector<std::string>{"destroy"});
    EXPECT_FALSE(other.PostMessage(WM_APP_PING, 1, 2));
}

TEST_F(WindowMessages, PostedCommandIsRefusedWhileItsUpdateHandlerDisablesIt)
{
    wnd.refreshAllowed = FALSE;
    wnd.PostMessage(WM_COMMAND, 500);
    QCoreApplication::processEvents();
    EXPECT_TRUE(wnd.log.empty());
    wnd.refreshAllowed = TRUE;
    wnd.PostMessage(WM_COMMAND, 500);
    EXPECT_TRUE(PumpUntil([&] { return !wnd.log.empty(); }));
    EXPECT_EQ(wnd.log, std::vector<std::string>{"refresh"});
}

TEST_F(WindowMessages, TimersTickUntilKilledAndStopWithTheirWindow)
{
    EXPECT_EQ(wnd.SetTimer(14, 20), 14u);
    EXPECT_EQ(wnd.SetTimer(15, 25), 15u);
    ASSERT_TRUE(PumpUntil([&] {
        return std::count(wnd.ticks.begin(), wnd.ticks.end(), 14) >= 2 &&
               std::count(wnd.ticks.begin(), wnd.ticks.end(), 15) >= 2;
    }));
    EXPECT_TRUE(wnd.KillTimer(14));
    EXPECT_FALSE(wnd.KillTimer(14));
    wnd.ticks.clear();
    ASSERT_TRUE(PumpUntil([&] { return std::count(wnd.ticks.begin(), wnd.ticks.end(), 15) >= 2; }));
    EXPECT_EQ(std::count(wnd.ticks.begin(), wnd.ticks.end(), 14), 0);

    wnd.DestroyWindow();
    wnd.ticks.clear();
    PumpUntil([] { return false; }, 80);
    EXPECT_TRUE(wnd.ticks.empty());
    EXPECT_EQ(wnd.SetTimer(16, 20), 0u);
}

// ---------------------------------------------------------------------------

TEST_F(WindowMessages, MessageBoxesGoToTheResponderWithTextCaptionAndType)
{
    CScriptedResponder responder;
    responder.AnswerMessageBox(IDNO);
    EXPECT_EQ(AfxMessageBox("Delete the site?", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(wnd.MessageBox("Port busy.", "Port", MB_RETRYCANCEL | MB_DEFBUTTON2), IDCANCEL);
    EXPECT_EQ(AfxMessageBox(40001, MB_YESNOCANCEL), IDYES);
    EXPECT_EQ(AfxMessageBox(49999), IDOK);

    const auto& shown = responder.MessageBoxes();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_STREQ(shown[0].text, "Delete the site?");
    EXPECT_EQ(shown[0].nType, MB_YESNO | MB_ICONQUESTION);
    EXPECT_STREQ(shown[1].caption, "Port");
    EXPECT_STREQ(shown[2].text, "Save changes?");
    EXPECT_STREQ(shown[3].text, "(missing string 49999)");
}

TEST_F(WindowMessages, MessageBoxWithNobodyToAnswerFailsInsteadOfWaiting)
{
    EXPECT_THROW(AfxMessageBox("Nobody will see this."), std::logic_error);
}

} // namespace
