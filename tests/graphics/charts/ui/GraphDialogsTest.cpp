// The graph dialogs: the eight time markers and the page grid, driven as a
// user would.

#include "tests/graphics/charts/ui/ChartsUiTestSupport.h"

#include "graphics/charts/ui/CGraphMarkerDlg.h"
#include "graphics/charts/ui/CGridSettingDlg.h"
#include "platform/ui/ScriptedResponder.h"
#include "tests/support/Screenshot.h"

#include <QDateTimeEdit>

namespace {

QDateTimeEdit* PickerOf(CWnd& window, UINT nID)
{
    CWnd* item = window.GetDlgItem(static_cast<int>(nID));
    return item != nullptr ? qobject_cast<QDateTimeEdit*>(item->m_hWnd) : nullptr;
}

CString TextOf(CWnd& window, UINT nID)
{
    CString text;
    window.GetDlgItem(static_cast<int>(nID))->GetWindowText(text);
    return text;
}

} // namespace

class GraphDialogsTest : public ChartsUiTest {
protected:
    CScriptedResponder responder;
};

// The markers show in their rows with the caller's times; Enter and Esc
// leave the dialog open; OK hands back the edited texts and picked times,
// Cancel nothing.
TEST_F(GraphDialogsTest, TheMarkerDialogShowsAndReturnsTheEightMarkers)
{
    const struct {
        const char* name;
        UINT button;
        int result;
        bool changed;
    } cases[] = {
        {"OK", CGraphMarkerDlg::IDC_MARKER_OK, IDOK, true},
        {"Cancel", CGraphMarkerDlg::IDC_MARKER_CANCEL, IDCANCEL, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGraphMarkerDlg dlg;
        for (int i = 0; i < CGraphMarkerDlg::kMarkers; ++i) {
            dlg.m_strText[i].Format("Mark %d", i + 1);
            dlg.m_Time[i] = CTime(2026, 4, 1 + i, 9, 30, 0);
        }
        responder.ExpectWindow([&](CWnd& window) {
            for (int i = 0; i < CGraphMarkerDlg::kMarkers; ++i) {
                QDateTimeEdit* picker = PickerOf(window, CGraphMarkerDlg::kTimeIds[i]);
                ASSERT_NE(picker, nullptr);
                EXPECT_EQ(picker->dateTime(), QDateTime(QDate(2026, 4, 1 + i), QTime(9, 30)));
                EXPECT_EQ(picker->displayFormat(), QString("MM/dd/yy h:mm AP"));
                EXPECT_EQ(TextOf(window, CGraphMarkerDlg::kTextIds[i]), dlg.m_strText[i]);
            }
            CUserInput::Type(window, CGraphMarkerDlg::kTextIds[7], "Storm");
            PickerOf(window, CGraphMarkerDlg::kTimeIds[7])->setDateTime(QDateTime(QDate(2026, 5, 2), QTime(18, 5)));
            CUserInput::PressEnter(window);
            CUserInput::PressEscape(window);
            EXPECT_TRUE(window.IsWindowVisible());
            if (c.result == IDOK) {
                EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "graph-marker-dialog.png"));
            }
            CUserInput::Press(window, static_cast<int>(c.button));
        });
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_EQ(dlg.m_strText[7], c.changed ? "Storm" : "Mark 8");
        EXPECT_EQ(dlg.m_Time[7], c.changed ? CTime(2026, 5, 2, 18, 5, 0) : CTime(2026, 4, 8, 9, 30, 0));
        EXPECT_EQ(dlg.m_Time[0], CTime(2026, 4, 1, 9, 30, 0));
        EXPECT_TRUE(responder.MessageTexts().empty());
    }
}

// The grid dialog exchanges its four values with the standard OK and
// Cancel; a height that is no number keeps it open.
TEST_F(GraphDialogsTest, TheGridDialogExchangesItsFourValues)
{
    CGridSettingDlg dlg;
    dlg.m_bGridOn = 1;
    dlg.m_nHeight = 12;
    dlg.m_nWidth = 16;
    dlg.m_bSnapToGrid = 0;
    responder.ExpectWindow([](CWnd& window) {
        EXPECT_EQ(TextOf(window, CGridSettingDlg::IDC_GRID_HEIGHT), "12");
        CUserInput::Type(window, CGridSettingDlg::IDC_GRID_HEIGHT, "20");
        CUserInput::SetCheck(window, CGridSettingDlg::IDC_SNAP_TO_GRID, BST_CHECKED);
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_nHeight, 12);
    EXPECT_EQ(dlg.m_bSnapToGrid, 0);

    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(window, CGridSettingDlg::IDC_GRID_HEIGHT, "tall");
        CUserInput::Press(window, IDOK);
        EXPECT_TRUE(window.IsWindowVisible());
        CUserInput::Type(window, CGridSettingDlg::IDC_GRID_HEIGHT, "20");
        CUserInput::Type(window, CGridSettingDlg::IDC_GRID_WIDTH, "8");
        CUserInput::SetCheck(window, CGridSettingDlg::IDC_GRID_ON, BST_UNCHECKED);
        CUserInput::SetCheck(window, CGridSettingDlg::IDC_SNAP_TO_GRID, BST_CHECKED);
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "grid-setting-dialog.png"));
        CUserInput::Press(window, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_bGridOn, 0);
    EXPECT_EQ(dlg.m_nHeight, 20);
    EXPECT_EQ(dlg.m_nWidth, 8);
    EXPECT_EQ(dlg.m_bSnapToGrid, 1);
    EXPECT_EQ(responder.MessageTexts().size(), 1u);
}
