// The about box, the number-of-parameters prompt and the import-file
// prompt: what each shows, what it refuses, and how it closes.

#include "tests/support/ShellTest.h"

#include "platform/ui/CommonDialogs.h"
#include "platform/ui/ScriptedResponder.h"
#include "shell/CAboutDlg.h"
#include "widgets/CAskNumParm.h"
#include "shell/CBrowseFileDlg.h"
#include "shell/CModuleVersion.h"
#include "tests/support/Screenshot.h"
#include "widgets/CMyStatic.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>

#include <vector>

namespace {

using SmallDialogsTest = ShellTest;

TEST_F(SmallDialogsTest, AskNumParmTakesOneTo255)
{
    struct Case {
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {{"1", true}, {"255", true}, {"12", true}, {"0", false}, {"256", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CScriptedResponder responder;
        CAskNumParm dlg;
        EXPECT_EQ(dlg.m_nNumParm, 1u);
        dlg.m_nNumParm = 7;
        responder.ExpectWindow([&c](CWnd& window) {
            CString shown;
            window.GetDlgItemText(CAskNumParm::IDC_NUM_PARM, shown);
            EXPECT_STREQ(shown, "7");
            CUserInput::Type(window, CAskNumParm::IDC_NUM_PARM, c.typed);
            CUserInput::Press(window, IDOK);
            if (!c.accepted) {
                EXPECT_TRUE(window.IsWindowVisible());
                CUserInput::Press(window, IDCANCEL);
            }
        });
        EXPECT_EQ(dlg.DoModal(), c.accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(responder.MessageBoxes().size(), c.accepted ? 0u : 1u);
        if (c.accepted) {
            EXPECT_EQ(dlg.m_nNumParm, static_cast<UINT>(std::stoul(c.typed)));
        }
    }
}

TEST_F(SmallDialogsTest, BrowseFileDlgBrowsesImportFilesAndReturnsTheName)
{
    CScriptedResponder responder;
    CBrowseFileDlg dlg;
    dlg.m_strFileName = "/data/old.csv";
    responder.ExpectCommonDialog([](CCommonDialog& common) {
        auto& file = static_cast<CFileDialog&>(common);
        EXPECT_TRUE(file.IsOpenDialog());
        EXPECT_STREQ(file.m_ofn.lpstrTitle, "Import File");
        EXPECT_STREQ(file.GetDefExt(), "csv");
        EXPECT_STREQ(file.GetFilter(), CBrowseFileDlg::kFilter);
        EXPECT_STREQ(file.GetInitialFileName(), "/data/old.csv");
        file.SetChosenPaths({"/data/sonde.dat"});
        return IDOK;
    });
    responder.ExpectWindow([](CWnd& window) {
        auto* edit = qobject_cast<QLineEdit*>(window.GetDlgItem(CBrowseFileDlg::IDC_FILE_NAME)->m_hWnd);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text().toStdString(), "/data/old.csv");
        ASSERT_FALSE(edit->actions().isEmpty());
        edit->actions().first()->trigger(); // the browse button
        EXPECT_EQ(edit->text().toStdString(), "/data/sonde.dat");
        CUserInput::Press(window, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.m_strFileName, "/data/sonde.dat");
    EXPECT_STREQ(dlg.m_FileEdit.GetFileFilter(),
                 "Comma delimited files (*.csv)|*.csv|CSI data files (*.dat)|*.dat|YSI data files (*.dat)|*.dat|"
                 "s::can finger print files (*.fp)|*.fp|Text files (*.txt)|*.txt|All Files (*.*)|*.*||");
}

TEST_F(SmallDialogsTest, BrowseFileDlgKeepsTheNameWhenBrowsingIsCancelled)
{
    CScriptedResponder responder;
    CBrowseFileDlg dlg;
    responder.ExpectCommonDialog([](CCommonDialog&) { return IDCANCEL; });
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(window, CBrowseFileDlg::IDC_FILE_NAME, "/data/typed.txt");
        EXPECT_FALSE(static_cast<CBrowseFileDlg&>(window).m_FileEdit.Browse());
        CUserInput::PressEnter(window);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.m_strFileName, "/data/typed.txt");
}

TEST_F(SmallDialogsTest, AboutBoxShowsTheVersionInYellowVerdanaAndClosesOnEitherClick)
{
    CModuleVersion version;
    ASSERT_TRUE(version.Load(CModuleVersion::MakeFixedInfo(6, 2, 15)));
    for (UINT click : {WM_LBUTTONDOWN, WM_RBUTTONDOWN}) {
        CScriptedResponder responder;
        CAboutDlg dlg(version);
        responder.ExpectWindow([click](CWnd& window) {
            EXPECT_EQ(window.GetParent(), nullptr);
            auto* text = dynamic_cast<CMyStatic*>(window.GetDlgItem(CAboutDlg::IDC_VERSION_TEXT));
            ASSERT_NE(text, nullptr);
            CString shown;
            text->GetWindowText(shown);
            EXPECT_STREQ(shown, "V6.02.015");
            EXPECT_EQ(text->m_crText, RGB(255, 255, 0));
            EXPECT_EQ(text->m_crBack, RGB(175, 226, 52));
            EXPECT_EQ(text->m_nBkMode, TRANSPARENT);
            const QFont font = text->m_hWnd->font();
            EXPECT_EQ(font.family().toStdString(), "Verdana");
            EXPECT_EQ(font.pointSizeF(), 18.0);
            EXPECT_EQ(font.weight(), QFont::Black);
            // A real click on the version text reaches the box.
            const Qt::MouseButton button = click == WM_LBUTTONDOWN ? Qt::LeftButton : Qt::RightButton;
            QWidget* label = text->m_hWnd;
            const QPointF at(5, 5);
            QMouseEvent press(QEvent::MouseButtonPress, at, label->mapToGlobal(at), button, button, Qt::NoModifier);
            QApplication::sendEvent(label, &press);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK) << click;
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }
}

TEST_F(SmallDialogsTest, Screenshots)
{
    CModuleVersion version;
    ASSERT_TRUE(version.Load(CModuleVersion::MakeFixedInfo(6, 2, 15)));
    CAboutDlg about(version);
    CAskNumParm ask;
    ask.m_nNumParm = 4;
    CBrowseFileDlg browse;
    browse.m_strFileName = "/data/lake/sonde_2026.csv";
    struct Shot {
        CDialog* dlg;
        UINT nID;
        const char* file;
    };
    const Shot shots[] = {
        {&about, CAboutDlg::IDD, "about-box.png"},
        {&ask, CAskNumParm::IDD, "ask-num-parm.png"},
        {&browse, CBrowseFileDlg::IDD, "browse-import-file.png"},
    };
    for (const Shot& s : shots) {
        ASSERT_TRUE(s.dlg->Create(s.nID)) << s.file;
        s.dlg->ShowWindow(SW_SHOW);
        EXPECT_TRUE(quorix_test::SaveScreenshot(s.dlg->m_hWnd, s.file)) << s.file;
        s.dlg->DestroyWindow();
    }
}

} // namespace
