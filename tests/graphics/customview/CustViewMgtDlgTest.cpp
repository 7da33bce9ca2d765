// The custom view manager: its list of pages with their state and icons,
// the buttons it ends with, removal inside the dialog, and a screenshot.

#include "graphics/customview/CCustViewMgtDlg.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/ScriptedResponder.h"
#include "project/CCustViewInfo.h"
#include "settings/CSettingsSet.h"
#include "tests/support/Screenshot.h"
#include "tests/widgets/SiteTreeTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class CustViewMgtDlgTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetSettingsServices(&settings);
        doc = std::make_unique<CQuorixDoc>();
    }
    void TearDown() override
    {
        for (int i = 0; i < doc->m_CustViewArray.GetSize(); ++i)
            doc->m_CustViewArray.GetAt(i)->SetFrame(nullptr);
        doc.reset();
        SetSettingsServices(nullptr);
        ShellTest::TearDown();
    }
    // Pages named in order; those listed in open have a frame.
    void AddPages(int nCount, std::initializer_list<int> open = {})
    {
        for (int i = 0; i < nCount; ++i) {
            auto* pInfo = new CCustViewInfo;
            pInfo->SetName(CString("Page ") + std::to_string(i).c_str());
            for (int nOpen : open)
                if (nOpen == i)
                    pInfo->SetFrame(&frame);
            doc->m_CustViewArray.Add(pInfo);
        }
    }
    static CListCtrl& List(CWnd& window)
    {
        return *static_cast<CListCtrl*>(window.GetDlgItem(CCustViewMgtDlg::IDC_VIEWS));
    }
    static std::vector<std::string> Rows(CWnd& window)
    {
        std::vector<std::string> rows;
        CListCtrl& list = List(window);
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows.push_back(std::string(list.GetItemText(i, 0).GetString()) + "|" + list.GetItemText(i, 1).GetString());
        return rows;
    }
    static BOOL Enabled(CWnd& window, int nID) { return window.GetDlgItem(nID)->IsWindowEnabled(); }

    CSettingsSet settings;
    CFrameWnd frame;
    std::unique_ptr<CQuorixDoc> doc;
};

TEST_F(CustViewMgtDlgTest, ListsThePagesWithTheirStateAndIcons)
{
    struct SListCase {
        int nPages = 0;
        BOOL bChoosing = FALSE;
    };
    const SListCase cases[] = {{0, FALSE}, {9, TRUE}};
    for (const SListCase& c : cases) {
        SCOPED_TRACE(c.nPages);
        doc->m_CustViewArray.DeleteAll();
        AddPages(c.nPages, {1});
        CCustViewMgtDlg dialog(doc.get());
        CScriptedResponder responder;
        responder.ExpectWindow([&](CWnd& window) {
            EXPECT_EQ(Rows(window).size(), static_cast<size_t>(c.nPages));
            for (int nID : {CCustViewMgtDlg::IDC_OPEN, CCustViewMgtDlg::IDC_EDIT, CCustViewMgtDlg::IDC_REMOVE})
                EXPECT_EQ(Enabled(window, nID), c.bChoosing) << nID;
            EXPECT_TRUE(Enabled(window, CCustViewMgtDlg::IDC_NEW));
            EXPECT_TRUE(Enabled(window, CCustViewMgtDlg::IDC_EXIT));
            if (c.nPages == 9) {
                EXPECT_EQ(Rows(window)[0], "Page 0|Close");
                EXPECT_EQ(Rows(window)[1], "Page 1|Open");
                EXPECT_EQ(Rows(window)[8], "Page 8|Close");
                EXPECT_EQ(dialog.m_ImageList.GetImageCount(), CCustViewMgtDlg::kIconCount);
                EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "custom-view-manager.png"));
            }
            CUserInput::Press(window, CCustViewMgtDlg::IDC_EXIT);
        });
        EXPECT_EQ(dialog.DoModal(), CCustViewMgtDlg::IDC_EXIT);
        EXPECT_EQ(dialog.GetSelIndex(), -1);
    }
}

TEST_F(CustViewMgtDlgTest, ButtonsEndWithTheirIdAndTheChosenRecord)
{
    AddPages(3);
    struct SButtonCase {
        int nRow = -1; // -1: nothing chosen
        int nButton = 0;
        int nResult = 0;
        int nSel = -1;
    };
    const SButtonCase cases[] = {
        {2, CCustViewMgtDlg::IDC_OPEN, CCustViewMgtDlg::IDC_OPEN, 2},
        {1, CCustViewMgtDlg::IDC_EDIT, CCustViewMgtDlg::IDC_EDIT, 1},
        {-1, CCustViewMgtDlg::IDC_NEW, CCustViewMgtDlg::IDC_NEW, -1},
        // No button: the close box, which is Exit.
        {1, 0, CCustViewMgtDlg::IDC_EXIT, -1},
    };
    for (const SButtonCase& c : cases) {
        SCOPED_TRACE(c.nButton);
        CCustViewMgtDlg dialog(doc.get());
        CScriptedResponder responder;
        responder.ExpectWindow([&](CWnd& window) {
            // Enter and Escape leave it open.
            CUserInput::PressEnter(window);
            CUserInput::PressEscape(window);
            EXPECT_TRUE(window.IsWindowVisible());
            if (c.nRow >= 0)
                CUserInput::Choose(window, CCustViewMgtDlg::IDC_VIEWS, c.nRow);
            if (c.nButton != 0)
                CUserInput::Press(window, c.nButton);
            else
                CUserInput::CloseWindow(window);
        });
        EXPECT_EQ(dialog.DoModal(), c.nResult);
        EXPECT_EQ(dialog.GetSelIndex(), c.nSel);
    }
}

TEST_F(CustViewMgtDlgTest, NoChoiceIsSaidAndRemovalKeepsTheDialogOpen)
{
    AddPages(3);
    CCustViewMgtDlg dialog(doc.get());
    CScriptedResponder responder;
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::Press(window, CCustViewMgtDlg::IDC_OPEN);
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{CString("Invalid list selection.")});
        responder.ClearMessageBoxes();
        // No: nothing goes.
        CUserInput::Choose(window, CCustViewMgtDlg::IDC_VIEWS, 1);
        responder.AnswerMessageBox(IDNO);
        CUserInput::Press(window, CCustViewMgtDlg::IDC_REMOVE);
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{CString("Do you want to remove 'Page 1'?")});
        EXPECT_EQ(doc->m_CustViewArray.GetSize(), 3);
        // Yes: the page goes and the list follows.
        responder.AnswerMessageBox(IDYES);
        CUserInput::Press(window, CCustViewMgtDlg::IDC_REMOVE);
        EXPECT_EQ(doc->m_CustViewArray.GetSize(), 2);
        EXPECT_EQ(Rows(window), (std::vector<std::string>{"Page 0|Close", "Page 2|Close"}));
        CUserInput::Choose(window, CCustViewMgtDlg::IDC_VIEWS, 1);
        CUserInput::Press(window, CCustViewMgtDlg::IDC_OPEN);
    });
    EXPECT_EQ(dialog.DoModal(), CCustViewMgtDlg::IDC_OPEN);
    EXPECT_EQ(dialog.GetSelIndex(), 1);
}

} // namespace
