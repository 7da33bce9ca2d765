// The project's Setup Device with a device choice, Graph Property and the
// Ctrl+Alt+X key of Clear Device Data in the running program on the sample
// project, as a user reaches them: Project > Setup Device... asks which
// device and opens that device's setup sheet (nothing after a cancel),
// Project > Graph Property... opens the graph dialog over the project and
// leaves the project changed, and Ctrl+Alt+X empties the recent values of
// the device chosen; with one device Setup Device... opens its sheet without
// asking.

#include "SampleProjectFixture.h"

#include "MenuBarClicks.h"

#include "core/CTimeStampData.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "drivers/base/sampledb/CParmData.h"
#include "graphics/charts/ui/CGraphPropDlg.h"
#include "graphics/charts/ui/GraphPropertyRun.h"
#include "setup/CSelDeviceDlg.h"
#include "setup/device/CKiv2_DevSetupSht.h"
#include "tests/support/Screenshot.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

class ProjectChoiceCommandsTest : public SampleProjectTest {
protected:
    void SetUp() override
    {
        SampleProjectTest::SetUp();
        // As the program's main() does.
        RegisterGraphPropertyDialog();
        doc = OpenSample();
        ASSERT_NE(doc, nullptr);
        ASSERT_GT(doc->GetDataSrcCount(), 1);
        responder.ClearMessageBoxes();
    }

    std::string Choose(UINT nID) { return menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, nID); }

    // The device selection dialog answered with device nChoice (-1:
    // Cancel).
    void ExpectDeviceChoice(int nChoice)
    {
        responder.ExpectWindow([nChoice](CWnd& window) {
            ASSERT_NE(dynamic_cast<CSelDeviceDlg*>(&window), nullptr);
            if (nChoice < 0) {
                CUserInput::Press(window, IDCANCEL);
                return;
            }
            CUserInput::Choose(window, CSelDeviceDlg::IDC_DEVICES, nChoice);
            CUserInput::Press(window, IDOK);
        });
    }

    // The keys pressed on the shown, active main window, as a user does.
    void PressKeys(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QWidget* window = app->m_pMainWnd->m_hWnd;
        window->show();
        window->activateWindow();
        ASSERT_TRUE(WaitFor([window] { return window->isActiveWindow(); }));
        QTest::keyClick(window, key, modifiers);
    }

    CQuorixDoc* doc = nullptr;
};

TEST_F(ProjectChoiceCommandsTest, SetupDeviceAsksWhichDeviceAndOpensThatDevicesSheet)
{
    struct Case {
        const char* name;
        int nChoice;
        bool bSheet;
    };
    const Case cases[] = {{"cancelled", -1, false}, {"second device", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CBaseDataSrc* pShown = nullptr;
        ExpectDeviceChoice(c.nChoice);
        if (c.bSheet)
            responder.ExpectWindow([&](CWnd& window) {
                auto* pSheet = dynamic_cast<CKiv2_DevSetupSht*>(&window);
                ASSERT_NE(pSheet, nullptr);
                pShown = pSheet->GetDataSrc();
                quorix_test::SaveScreenshot(window.m_hWnd, "setup-chosen-device-sheet.png");
                CUserInput::Press(window, IDCANCEL);
            });
        ASSERT_EQ(Choose(CQuorixDoc::kCmdSetupChosenDevice), "");
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        EXPECT_EQ(pShown, c.bSheet ? doc->GetDataSrc(1) : nullptr);
        EXPECT_FALSE(doc->m_bSetup);
    }
}

// With one device left, Project > Setup Device... opens that device's sheet
// at once, asking nothing.
TEST_F(ProjectChoiceCommandsTest, SetupDeviceOfAProjectOfOneDeviceOpensItsSheetAtOnce)
{
    while (doc->GetDataSrcCount() > 1)
        ASSERT_TRUE(doc->RemoveDevice(doc->GetDataSrcCount() - 1));
    responder.ClearMessageBoxes();
    const CBaseDataSrc* pShown = nullptr;
    responder.ExpectWindow([&](CWnd& window) {
        auto* pSheet = dynamic_cast<CKiv2_DevSetupSht*>(&window);
        ASSERT_NE(pSheet, nullptr) << "no device choice before the sheet";
        pShown = pSheet->GetDataSrc();
        CUserInput::Press(window, IDCANCEL);
    });
    ASSERT_EQ(Choose(CQuorixDoc::kCmdSetupChosenDevice), "");
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(pShown, doc->GetDataSrc(0));
    EXPECT_FALSE(doc->m_bSetup);
}

TEST_F(ProjectChoiceCommandsTest, GraphPropertyOpensOverTheProjectAndMarksItChanged)
{
    doc->SetModifiedFlag(FALSE);
    CString shownProject;
    responder.ExpectWindow([&](CWnd& window) {
        ASSERT_NE(dynamic_cast<CGraphPropDlg*>(&window), nullptr);
        window.GetDlgItemText(CGraphPropDlg::IDC_PROJECT_TEXT, shownProject);
        quorix_test::SaveScreenshot(window.m_hWnd, "graph-property-from-menu.png");
        CUserInput::Press(window, CGraphPropDlg::IDC_CLOSE);
    });
    ASSERT_EQ(Choose(CQuorixDoc::kCmdGraphProperty), "");
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(shownProject, doc->m_strProjectName);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(doc->m_bSetup);
}

TEST_F(ProjectChoiceCommandsTest, CtrlAltXEmptiesTheRecentValuesOfTheChosenDevice)
{
    auto recent = [this](int nDevice) {
        CParmData* pData = doc->GetDataSrc(nDevice)->GetParmObj(0)->GetParmData();
        // The samples written since the queue was last emptied.
        return pData != nullptr ? pData->GetWriteIndex() + (pData->IsRingFull() ? pData->GetRingSize() : 0) : -1;
    };
    for (int d = 0; d < 2; ++d) {
        ASSERT_GT(doc->GetDataSrc(d)->SetRingSize(10), 0);
        CParmData* pData = doc->GetDataSrc(d)->GetParmObj(0)->GetParmData();
        ASSERT_NE(pData, nullptr);
        pData->AppendSample(CTimeStampData(0, CTime::GetCurrentTime(), 1.5), TRUE);
        ASSERT_GT(recent(d), 0);
    }
    ExpectDeviceChoice(-1);
    ASSERT_NO_FATAL_FAILURE(PressKeys(Qt::Key_X, Qt::ControlModifier | Qt::AltModifier));
    EXPECT_EQ(responder.PendingWindowActions(), 0) << "the key asked for no device";
    EXPECT_GT(recent(1), 0);
    ExpectDeviceChoice(1);
    ASSERT_NO_FATAL_FAILURE(PressKeys(Qt::Key_X, Qt::ControlModifier | Qt::AltModifier));
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(recent(1), 0);
    EXPECT_GT(recent(0), 0);
}

} // namespace
