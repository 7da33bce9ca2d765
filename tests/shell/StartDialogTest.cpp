// The start dialog: its four buttons, the check box that travels with the
// answer, and the keys that must not end it; and the program's version
// record.

#include "tests/support/ShellTest.h"

#include "core/ProgramVersion.h"
#include "platform/ui/CStdCtrls.h"
#include "platform/ui/ScriptedResponder.h"
#include "shell/CModuleVersion.h"
#include "shell/COpenChoiceDlg.h"
#include "tests/support/Screenshot.h"

#include <QAbstractButton>
#include <QDir>
#include <QPixmap>

#include <cstdlib>

namespace {

using StartDialogTest = ShellTest;

TEST_F(StartDialogTest, EachButtonEndsTheDialogWithItsIdAndTheCheckBox)
{
    struct Case {
        int button;
        int check;
    };
    const Case cases[] = {
        {OPEN_CHOICE_SAMPLE_PROJECT, BST_UNCHECKED}, {OPEN_CHOICE_LAST_PROJECT, BST_CHECKED},
        {OPEN_CHOICE_NEW_PROJECT, BST_CHECKED},      {OPEN_CHOICE_NO_PROJECT, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        CScriptedResponder responder;
        COpenChoiceDlg dlg;
        responder.ExpectWindow([&c](CWnd& window) {
            CUserInput::SetCheck(window, COpenChoiceDlg::IDC_DO_NOT_SHOW, c.check);
            CUserInput::Press(window, c.button);
        });
        EXPECT_EQ(dlg.DoModal(), c.button);
        EXPECT_EQ(dlg.m_bDoNotShowAgain, c.check == BST_CHECKED ? 1 : 0) << c.button;
    }
}

TEST_F(StartDialogTest, EnterEscapeAndTheCloseBoxDoNothing)
{
    CScriptedResponder responder;
    COpenChoiceDlg dlg;
    dlg.m_bDoNotShowAgain = 1; // the application presets the opposite of its setting
    responder.ExpectWindow([](CWnd& window) {
        EXPECT_EQ(static_cast<CButton*>(window.GetDlgItem(COpenChoiceDlg::IDC_DO_NOT_SHOW))->GetCheck(), BST_CHECKED);
        CUserInput::PressEnter(window);
        CUserInput::PressEscape(window);
        CUserInput::CloseWindow(window);
        EXPECT_TRUE(window.IsWindowVisible());
        CUserInput::Press(window, OPEN_CHOICE_NEW_PROJECT);
    });
    EXPECT_EQ(dlg.DoModal(), OPEN_CHOICE_NEW_PROJECT);
    EXPECT_EQ(dlg.m_bDoNotShowAgain, 1);
}

TEST_F(StartDialogTest, ScreenshotShowsTheFourChoices)
{
    COpenChoiceDlg dlg;
    ASSERT_TRUE(dlg.Create(COpenChoiceDlg::IDD));
    dlg.ShowWindow(SW_SHOW);
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_STREQ(caption, "Quorix Open Option");
    for (int nID : {OPEN_CHOICE_SAMPLE_PROJECT, OPEN_CHOICE_LAST_PROJECT, OPEN_CHOICE_NEW_PROJECT,
                    OPEN_CHOICE_NO_PROJECT}) {
        auto* button = qobject_cast<QAbstractButton*>(dlg.GetDlgItem(nID)->m_hWnd);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible()) << nID;
        EXPECT_TRUE(button->font().bold()) << nID;
    }
    EXPECT_FALSE(dlg.GetDlgItem(COpenChoiceDlg::IDC_FOCUS_DUMMY)->IsWindowVisible());
    EXPECT_TRUE(quorix_test::SaveScreenshot(dlg.m_hWnd, "start-dialog.png"));
    dlg.DestroyWindow();
}

TEST(ModuleVersionTest, NumbersComeFromTheProductVersion)
{
    struct Case {
        int major, minor, build;
        const char* text;
        int number;
    };
    const Case cases[] = {
        {6, 2, 15, "6.02.015", 602015},
        {6, 0, 0, "6.00.000", 600000},
        {7, 12, 345, "7.12.345", 712345},
    };
    for (const Case& c : cases) {
        CModuleVersion version;
        ASSERT_TRUE(version.Load(CModuleVersion::MakeFixedInfo(c.major, c.minor, c.build)));
        EXPECT_EQ(version.GetMajor(), c.major);
        EXPECT_EQ(version.GetMinor(), c.minor);
        EXPECT_EQ(version.GetBuild(), c.build);
        EXPECT_STREQ(version.Format(), c.text);
        EXPECT_STREQ(version.FormatVersion(), CString("Version ") + c.text);
        EXPECT_EQ(version.GetNumber(), c.number);
    }
    CModuleVersion version;
    version.Load(CModuleVersion::MakeFixedInfo(6, 2, 15));
    EXPECT_EQ(version.GetProductVersionMS(), 0x00060002u);
    EXPECT_EQ(version.GetProductVersionLS(), 0x000F0000u);
}

TEST(ModuleVersionTest, WithoutAVersionEveryNumberIsZero)
{
    CModuleVersion version;
    EXPECT_EQ(version.GetFixedInfo(), nullptr);
    EXPECT_EQ(version.GetFileVersionMS(), 0u);
    EXPECT_EQ(version.GetProductVersionLS(), 0u);
    EXPECT_STREQ(version.Format(), "0.00.000");
    EXPECT_STREQ(version.FormatVersion(), "Version 0.00.000");
    EXPECT_EQ(version.GetNumber(), 0);
}

TEST(ModuleVersionTest, TheRunningProgramHasTheBuildsVersion)
{
    CModuleVersion version;
    ASSERT_TRUE(version.Load());
    ASSERT_NE(version.GetFixedInfo(), nullptr);
    // The build's version, as CMake's project version gives it.
    EXPECT_EQ(version.GetMajor(), std::atoi(QUORIX_VERSION));
    const ProgramVersion built = GetBuildProgramVersion();
    EXPECT_EQ(version.GetMajor(), built.nMajor);
    EXPECT_EQ(version.GetMinor(), built.nMinor);
    EXPECT_EQ(version.GetBuild(), built.nBuild);
}

} // namespace
