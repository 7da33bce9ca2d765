// The instrument tool bar of the running program on the sample project:
// View > Instrument Tools shows it beside the run view, on the project;
// readouts per column typed into it are applied after the user pauses (the
// main frame's timer), refused outside 1 to 100, and redraw the project's
// views; a colour chosen on it becomes the project's value colour, with
// which the run view draws its values. The Edit button hides it again.
// A screenshot of the main window with the bar.

#include "MainFrameTestSupport.h"
#include "MenuBarClicks.h"
#include "SampleProjectFixture.h"

#include "platform/ui/CView.h"
#include "platform/ui/CommonDialogs.h"
#include "reports/sidebar/CPendingEdit.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "shell/CMainFrame.h"
#include "shell/CRunDevOpView.h"
#include "shell/CZentroBar.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <algorithm>
#include <vector>

namespace {

DWORD g_instrumentBarTick = 100000;
DWORD InstrumentBarTicks()
{
    return g_instrumentBarTick;
}

// A view of the project that notes the update hints it is sent.
class CHintRecorder : public CView {
public:
    std::vector<LPARAM> hints;

protected:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM lHint, CObject*) override { hints.push_back(lHint); }
};

class InstrumentToolBarTest : public SampleProjectTest {
protected:
    void SetUp() override
    {
        SampleProjectTest::SetUp();
        CPendingEdit::SetTickSource(&InstrumentBarTicks);
    }
    void TearDown() override
    {
        if (m_pDoc != nullptr)
            m_pDoc->RemoveView(&recorder);
        SampleProjectTest::TearDown();
        CPendingEdit::SetTickSource(nullptr);
    }

    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(app->m_pMainWnd); }
    CZentroBar* Bar() const { return dynamic_cast<CZentroBar*>(Frame()->GetPanel(CMainFrame::kPanelZentro)); }

    CRunDevOpView* RunView(CQuorixDoc& doc) const
    {
        POSITION pos = doc.GetFirstViewPosition();
        while (pos != nullptr) {
            if (auto* view = dynamic_cast<CRunDevOpView*>(doc.GetNextView(pos)))
                return view;
        }
        return nullptr;
    }

    int EditCheck() const
    {
        struct CCheckState : CCmdUI {
            int nChecked = -1;
            void SetCheck(int nCheck) override { nChecked = nCheck; }
        } check;
        check.m_nID = CRunDevOpView::ID_EDIT_INSTRUMENT_BAR;
        check.DoUpdate(Frame(), TRUE);
        return check.nChecked;
    }

    // The user types text into the readouts field, a key every 150 ms.
    void TypeReadouts(CZentroGenDlgBar& page, const char* text)
    {
        CWnd* pEdit = page.GetDlgItem(CZentroGenDlgBar::IDC_READOUTS_PER_COLUMN);
        Frame()->m_hWnd->activateWindow();
        pEdit->SetFocus();
        // The window system hands the focus over with its own events.
        mainframetest::PumpUntil([pEdit] {
            const CWnd* pFocus = CWnd::GetFocus();
            return pFocus != nullptr && pFocus->m_hWnd == pEdit->m_hWnd;
        });
        CUserInput::Type(page, CZentroGenDlgBar::IDC_READOUTS_PER_COLUMN, text);
        for (const char* p = text; *p != '\0'; ++p) {
            g_instrumentBarTick += 150;
            page.OnWatchedKey(static_cast<UINT>(*p), FALSE);
        }
    }

    CQuorixDoc* m_pDoc = nullptr;
    CHintRecorder recorder;
};

TEST_F(InstrumentToolBarTest, ViewInstrumentToolsShowsTheBarWhoseReadoutsAndColoursRedrawTheRunView)
{
    m_pDoc = OpenSample();
    ASSERT_NE(m_pDoc, nullptr);
    CMainFrame* frame = Frame();
    CZentroBar* bar = Bar();
    ASSERT_NE(bar, nullptr);
    CRunDevOpView* view = RunView(*m_pDoc);
    ASSERT_NE(view, nullptr);
    m_pDoc->AddView(&recorder);
    EXPECT_FALSE(frame->IsZentroBarVisible());

    ASSERT_EQ(menuclicks::ChooseFromMenuBar(frame->m_hWnd, CRunDevOpView::ID_VIEW_INSTRUMENT_TOOLS), "");
    ASSERT_TRUE(frame->IsZentroBarVisible());
    EXPECT_FALSE(frame->GetPanel(CMainFrame::kPanelReport)->IsWindowVisible());
    EXPECT_EQ(EditCheck(), 1);
    EXPECT_EQ(bar->GetDocument(), m_pDoc);
    CZentroGenDlgBar& page = bar->GetGeneralPage();
    ASSERT_TRUE(mainframetest::PumpUntil([&] { return page.TextColorButton().m_hWnd != nullptr; }));
    CString shown;
    page.GetDlgItemText(CZentroGenDlgBar::IDC_READOUTS_PER_COLUMN, shown);
    EXPECT_STREQ(shown, "12");

    // Typed readouts wait for the user's pause, then one tick of the frame's
    // timer applies them and the project's views are redrawn.
    TypeReadouts(page, "25");
    page.OnTypingTimer();
    EXPECT_EQ(GetAppProfile().m_nNumReadoutPerCol, 12);
    ASSERT_TRUE(page.GetPendingEdit().IsPending());
    CWnd* pFocus = CWnd::GetFocus();
    ASSERT_TRUE(pFocus != nullptr && pFocus->GetDlgCtrlID() == CZentroGenDlgBar::IDC_READOUTS_PER_COLUMN)
        << (pFocus != nullptr ? pFocus->GetDlgCtrlID() : -1);
    g_instrumentBarTick += 10000;
    ASSERT_TRUE(mainframetest::PumpUntil([] { return GetAppProfile().m_nNumReadoutPerCol == 25; }))
        << page.GetPendingEdit().IsPending() << " keys " << GetAppProfile().m_bAdapativeKeyStrokes;
    EXPECT_EQ(std::count(recorder.hints.begin(), recorder.hints.end(), CZentroGenDlgBar::kHintReadoutsPerColumn), 1);

    // Out of range: the range message, and the setting keeps its value.
    for (const char* bad : {"0", "101"}) {
        SCOPED_TRACE(bad);
        responder.ClearMessageBoxes();
        TypeReadouts(page, bad);
        page.CommitEdit(CZentroGenDlgBar::IDC_READOUTS_PER_COLUMN);
        EXPECT_EQ(responder.MessageBoxes().size(), 1u);
        EXPECT_EQ(GetAppProfile().m_nNumReadoutPerCol, 25);
    }
    TypeReadouts(page, "25");
    page.CommitEdit(CZentroGenDlgBar::IDC_READOUTS_PER_COLUMN);

    // A text colour chosen on the bar becomes the project's value colour;
    // the run view draws its values with it.
    constexpr COLORREF kChosen = RGB(200, 30, 90);
    responder.ExpectCommonDialog([](CCommonDialog& dialog) {
        dynamic_cast<CColorDialog&>(dialog).SetCurrentColor(kChosen);
        return IDOK;
    });
    CUserInput::Press(page, CZentroGenDlgBar::IDC_TEXT_COLOR);
    EXPECT_EQ(m_pDoc->GetValueColorProp()->m_crText, kChosen);
    EXPECT_EQ(std::count(recorder.hints.begin(), recorder.hints.end(), CZentroGenDlgBar::kHintValueColors), 1);
    CUGCell cell;
    ASSERT_EQ(view->GetGrid().GetCell(1, 0, &cell), UG_SUCCESS);
    EXPECT_EQ(cell.GetTextColor(), kChosen);
    QCoreApplication::processEvents();
    EXPECT_TRUE(quorix_test::SaveScreenshot(frame->m_hWnd, "instrument-tool-bar-window.png"));

    // The Edit button hides the bar again.
    frame->SendMessage(WM_COMMAND, CRunDevOpView::ID_EDIT_INSTRUMENT_BAR, 0);
    EXPECT_FALSE(frame->IsZentroBarVisible());
    EXPECT_EQ(EditCheck(), 0);
}

// Without a project the page changes only itself; a page number the bar
// does not have leaves it empty until page 0 is asked for.
TEST_F(InstrumentToolBarTest, WithoutAProjectAColourChangesOnlyThePicker)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    CZentroBar* bar = Bar();
    ASSERT_NE(bar, nullptr);
    Frame()->ShowZentroBar(TRUE);
    CZentroGenDlgBar& page = bar->GetGeneralPage();
    ASSERT_TRUE(mainframetest::PumpUntil([&] { return page.TextColorButton().m_hWnd != nullptr; }));
    EXPECT_EQ(bar->GetDocument(), nullptr);
    responder.ExpectCommonDialog([](CCommonDialog& dialog) {
        dynamic_cast<CColorDialog&>(dialog).SetCurrentColor(RGB(1, 2, 3));
        return IDOK;
    });
    CUserInput::Press(page, CZentroGenDlgBar::IDC_ALARM_COLOR);
    EXPECT_EQ(page.AlarmColorButton().GetColor(), RGB(1, 2, 3));
    TypeReadouts(page, "30");
    page.CommitEdit(CZentroGenDlgBar::IDC_READOUTS_PER_COLUMN);
    EXPECT_EQ(GetAppProfile().m_nNumReadoutPerCol, 12);

    Frame()->SetZentroBarPage(2);
    EXPECT_FALSE(page.IsWindowVisible());
    Frame()->SetZentroBarPage(0);
    EXPECT_TRUE(page.IsWindowVisible());
}

} // namespace

// At its first width, shown from the menu, the bar shows each of its
// controls whole: none reaches past the bar's right edge or is narrower
// than its text needs.
TEST_F(InstrumentToolBarTest, AtItsFirstWidthEveryButtonShowsWhole)
{
    m_pDoc = OpenSample();
    ASSERT_NE(m_pDoc, nullptr);
    CMainFrame* frame = Frame();
    ASSERT_EQ(menuclicks::ChooseFromMenuBar(frame->m_hWnd, CRunDevOpView::ID_VIEW_INSTRUMENT_TOOLS), "");
    ASSERT_TRUE(frame->IsZentroBarVisible());
    CZentroGenDlgBar& page = Bar()->GetGeneralPage();
    ASSERT_TRUE(mainframetest::PumpUntil([&] { return page.TextColorButton().m_hWnd != nullptr; }));
    QCoreApplication::processEvents();
    QWidget* client = page.m_hWnd->parentWidget();
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(quorix_test::SaveScreenshot(frame->m_hWnd, "instrument-tool-bar-first-width.png"));
    const QList<QPushButton*> buttons = page.m_hWnd->findChildren<QPushButton*>();
    ASSERT_FALSE(buttons.empty());
    for (QPushButton* button : buttons) {
        SCOPED_TRACE(button->text().toStdString());
        const QRect shown(button->mapTo(client, QPoint(0, 0)), button->size());
        EXPECT_LE(shown.right(), client->rect().right()) << "cut at the bar's right edge";
        EXPECT_GE(button->width(), button->minimumSizeHint().width()) << "narrower than its text";
    }
}
