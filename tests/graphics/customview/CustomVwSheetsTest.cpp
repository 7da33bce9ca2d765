// The page property sheet and the draw object sheet: what they show and
// read back, the background file check, whole numbers only in the grid
// and width fields, the six line styles, and screenshots.

#include "graphics/customview/CCustomVwCompSheet.h"
#include "graphics/customview/CCustomVwPropSheet.h"

#include "platform/ui/ScriptedResponder.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ShellTest.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

class CustomVwSheetsTest : public ShellTest {
protected:
    static CString Text(CWnd& page, int nID)
    {
        CString text;
        page.GetDlgItemText(nID, text);
        return text;
    }
};

TEST_F(CustomVwSheetsTest, PagePropertiesReadBackWhatTheUserSet)
{
    QTemporaryDir folder;
    const QString picture = QDir(folder.path()).filePath("lake.bmp");
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BM");
    file.close();

    CCustomVwPropSheet sheet;
    sheet.m_GenPage.m_strName = "Lake";
    sheet.m_GridPage.m_nGridWidth = 10;
    sheet.m_GridPage.m_nGridHeight = 12;
    sheet.m_BkgndPage.m_crBackground = RGB(1, 2, 3);
    CScriptedResponder responder;
    responder.ExpectWindow([&](CWnd& window) {
        CString caption;
        window.GetWindowText(caption);
        EXPECT_EQ(caption, CString("Basemap Properties"));
        CCustomVwPropGenPg& gen = sheet.m_GenPage;
        EXPECT_EQ(Text(gen, CCustomVwPropGenPg::IDC_NAME), CString("Lake"));
        CUserInput::SetCheck(gen, CCustomVwPropGenPg::IDC_AUTO_OPEN, 1);
        CUserInput::Type(gen, CCustomVwPropGenPg::IDC_NAME, "North shore");

        sheet.SetActivePage(1);
        CCustomVwPropGridPg& grid = sheet.m_GridPage;
        EXPECT_EQ(Text(grid, CCustomVwPropGridPg::IDC_WIDTH), CString("10"));
        CUserInput::SetCheck(grid, CCustomVwPropGridPg::IDC_GRID_ON, 1);
        CUserInput::SetCheck(grid, CCustomVwPropGridPg::IDC_SNAP, 1);
        CUserInput::Type(grid, CCustomVwPropGridPg::IDC_HEIGHT, "20");

        sheet.SetActivePage(2);
        CCustomVwPropBkgndPg& bkgnd = sheet.m_BkgndPage;
        // Off: the colour, not the file.
        EXPECT_FALSE(bkgnd.GetDlgItem(CCustomVwPropBkgndPg::IDC_FILE)->IsWindowEnabled());
        EXPECT_TRUE(bkgnd.GetDlgItem(CCustomVwPropBkgndPg::IDC_COLOR)->IsWindowEnabled());
        CUserInput::SetCheck(bkgnd, CCustomVwPropBkgndPg::IDC_ENABLE, 1);
        EXPECT_TRUE(bkgnd.GetDlgItem(CCustomVwPropBkgndPg::IDC_FILE)->IsWindowEnabled());
        EXPECT_FALSE(bkgnd.GetDlgItem(CCustomVwPropBkgndPg::IDC_COLOR)->IsWindowEnabled());
        CUserInput::Type(bkgnd, CCustomVwPropBkgndPg::IDC_FILE, picture.toUtf8().constData());
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "basemap-properties-sheet.png"));
        CUserInput::Press(window, IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(responder.MessageTexts().empty());
    EXPECT_EQ(sheet.m_GenPage.m_bAutoOpen, 1);
    EXPECT_EQ(sheet.m_GenPage.m_strName, CString("North shore"));
    EXPECT_EQ(sheet.m_GridPage.m_bGridOn, 1);
    EXPECT_EQ(sheet.m_GridPage.m_bSnap, 1);
    EXPECT_EQ(sheet.m_GridPage.m_nGridWidth, 10);
    EXPECT_EQ(sheet.m_GridPage.m_nGridHeight, 20);
    EXPECT_EQ(sheet.m_BkgndPage.m_bEnabled, 1);
    EXPECT_EQ(sheet.m_BkgndPage.m_strFile, CString(picture.toUtf8().constData()));
    EXPECT_EQ(sheet.m_BkgndPage.m_crBackground, RGB(1, 2, 3));
}

TEST_F(CustomVwSheetsTest, AnEnabledBackgroundNeedsAnExistingFile)
{
    QTemporaryDir folder;
    const std::string missing = QDir(folder.path()).filePath("gone.bmp").toStdString();
    struct SFileCase {
        std::string path;
        std::string message;
    };
    const SFileCase cases[] = {
        {"", "Invalid basemap file ''"},
        {missing, "Invalid basemap file '" + missing + "'"},
        // A folder is no picture file either.
        {folder.path().toStdString(), "Invalid basemap file '" + folder.path().toStdString() + "'"},
    };
    for (const SFileCase& c : cases) {
        SCOPED_TRACE(c.path);
        CCustomVwPropSheet sheet;
        sheet.m_BkgndPage.m_bEnabled = 1;
        sheet.m_BkgndPage.m_strFile = c.path.c_str();
        CScriptedResponder responder;
        responder.ExpectWindow([&](CWnd& window) {
            sheet.SetActivePage(2);
            CUserInput::Press(window, IDOK);
            EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{CString(c.message.c_str())});
            // The sheet stays, on that page.
            EXPECT_EQ(sheet.GetActiveIndex(), 2);
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    }
}

TEST_F(CustomVwSheetsTest, GridAndWidthFieldsTakeWholeNumbersOnly)
{
    const char* const refused[] = {"abc", "1.5", ""};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        for (int nField : {CCustomVwPropGridPg::IDC_WIDTH, CCustomVwPropGridPg::IDC_HEIGHT}) {
            CCustomVwPropSheet sheet;
            CScriptedResponder responder;
            responder.ExpectWindow([&](CWnd& window) {
                sheet.SetActivePage(1);
                CUserInput::Type(sheet.m_GridPage, nField, text);
                CUserInput::Press(window, IDOK);
                EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{CString("Please enter an integer.")});
                CUserInput::Press(window, IDCANCEL);
            });
            EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        }
        CCustomVwCompSheet sheet;
        CScriptedResponder responder;
        responder.ExpectWindow([&](CWnd& window) {
            CUserInput::Type(sheet.m_ColorPage, CCustomVwCompColorPg::IDC_WIDTH, text);
            CUserInput::Press(window, IDOK);
            EXPECT_EQ(responder.MessageTexts().size(), 1U);
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    }
}

TEST_F(CustomVwSheetsTest, DrawObjectSheetOffersSixStylesAndReadsBackTheChoice)
{
    CCustomVwCompSheet sheet;
    CCustomVwCompColorPg& page = sheet.m_ColorPage;
    page.m_nStyle = 2;
    page.m_nWidth = 3;
    page.m_crInitialFill = RGB(10, 20, 30);
    page.m_crInitialLine = RGB(200, 0, 0);
    CScriptedResponder responder;
    responder.ExpectWindow([&](CWnd& window) {
        CString caption;
        window.GetWindowText(caption);
        EXPECT_EQ(caption, CString("Draw Object Property"));
        ASSERT_EQ(page.m_StyleList.GetCount(), CPenStyleListBox::kStyleCount);
        for (int i = 0; i < CPenStyleListBox::kStyleCount; ++i)
            EXPECT_EQ(page.m_StyleList.GetItemData(i), static_cast<DWORD_PTR>(i));
        CRect client;
        page.m_StyleList.GetClientRect(&client);
        // Each item takes a sixth of the list's height as the list shows it.
        auto* widget = qobject_cast<QListWidget*>(page.m_StyleList.m_hWnd);
        ASSERT_NE(widget, nullptr);
        widget->doItemsLayout();
        EXPECT_EQ(widget->visualItemRect(widget->item(0)).height(), client.Height() / 6);
        EXPECT_EQ(page.m_StyleList.GetCurSel(), 2);
        EXPECT_EQ(Text(page, CCustomVwCompColorPg::IDC_WIDTH), CString("3"));
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "draw-object-property-sheet.png"));
        CUserInput::Choose(page, CCustomVwCompColorPg::IDC_STYLE, 4);
        CUserInput::Type(page, CCustomVwCompColorPg::IDC_WIDTH, "5");
        CUserInput::SetCheck(page, CCustomVwCompColorPg::IDC_NO_FILL, 1);
        CUserInput::Press(window, IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(page.m_nStyle, 4);
    EXPECT_EQ(page.m_nWidth, 5U);
    EXPECT_EQ(page.m_bNoFill, 1);
    EXPECT_EQ(page.m_FillButton.GetColor(), RGB(10, 20, 30));
    EXPECT_EQ(page.m_LineButton.GetColor(), RGB(200, 0, 0));
}

} // namespace
