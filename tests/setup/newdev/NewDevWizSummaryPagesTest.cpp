// The Summary and detected-settings pages inside the wizard without a
// project: creation refuses without a document, and the detected-settings
// page offers only Finish and hides the log interval of an import source.

#include "NewDevWizPageTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using namespace newdevwiz_test;

class NewDevWizSummaryPagesTest : public NewDevWizPageFixture {};

TEST_F(NewDevWizSummaryPagesTest, SummaryWithoutAProjectCreatesNothing)
{
    CNewDevWizSheet sheet(nullptr, "Wizard");
    bool bLeft = true;
    RunPage(sheet, sheet.m_sumaryPg, 0x10081, [&](CWnd& window, CWnd& page) { bLeft = PressNext(window, page); });
    EXPECT_FALSE(bLeft);
    EXPECT_EQ(responder.MessageTexts(),
              (std::vector<CString>{"Fatal error!\n\nInvalid Quorix Document.", "Fail detecting device."}));
    EXPECT_EQ(sheet.GetDataSrc(), nullptr);
}

struct DetectedCase {
    DWORD dwType;
    bool bIntervalShown;
};

TEST_F(NewDevWizSummaryPagesTest, DetectedSettingsOfferFinishAndHideTheIntervalOfAnImport)
{
    const DetectedCase cases[] = {{0x10703, false}, {0x10081, true}, {0x10480, true}};
    for (const DetectedCase& c : cases) {
        SCOPED_TRACE(c.dwType);
        CNewDevWizSheet sheet(nullptr, "Wizard");
        bool bShown = !c.bIntervalShown;
        bool bLabelShown = !c.bIntervalShown;
        RunPage(sheet, sheet.m_detSumaryPg, c.dwType, [&](CWnd& window, CWnd& page) {
            bShown = page.GetDlgItem(CNewDevWizDetSumaryPg::IDC_LOG_INTERVAL)->IsWindowVisible() != FALSE;
            bLabelShown = page.GetDlgItem(CNewDevWizDetSumaryPg::IDC_LOG_INTERVAL_LABEL)->IsWindowVisible() != FALSE;
            // Only Finish: Next and Back cannot be pressed.
            EXPECT_THROW(CUserInput::Press(window, ID_WIZNEXT), std::logic_error);
            EXPECT_THROW(CUserInput::Press(window, ID_WIZBACK), std::logic_error);
        });
        EXPECT_EQ(bShown, c.bIntervalShown);
        EXPECT_EQ(bLabelShown, c.bIntervalShown);
    }
}

} // namespace
