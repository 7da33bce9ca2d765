// The device selection and description pages driven as a user: the maker
// remembered from the last run (or the first one when the remembered one
// is gone), the refusals of Next, the description proposed once and the
// address shown for the devices that have one.

#include "NewDevWizPageTestSupport.h"
#include "NewDevWizTestSupport.h"

#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace newdevwiz_test;

constexpr const char* kNotSupported =
    "This device is not supported in this version of Quorix.  Please contact Korvane for driver update.";

std::vector<std::string> DeviceNames(CWnd& page)
{
    auto* pList = static_cast<CListCtrl*>(page.GetDlgItem(CNewDevWizSelDevPg::IDC_DEVICES));
    std::vector<std::string> names;
    for (int i = 0; i < pList->GetItemCount(); ++i)
        names.emplace_back(pList->GetItemText(i, 0).GetString());
    return names;
}

bool ItemShown(CWnd& page, int nID)
{
    CWnd* pItem = page.GetDlgItem(nID);
    return pItem != nullptr && pItem->IsWindowVisible();
}

class NewDevWizSelectionPagesTest : public NewDevWizPageFixture {
protected:
    // Runs the wizard from its first page with the user's actions, then
    // cancels it.
    void RunWizard(const std::function<void(CWnd& sheet)>& act)
    {
        responder.ExpectWindow([&](CWnd& window) {
            act(window);
            CUserInput::Press(window, IDCANCEL);
        });
        sheet.DoModal();
        ASSERT_EQ(responder.PendingWindowActions(), 0);
    }

    CNewDevWizSheet sheet{nullptr, "Wizard"};
};

struct RememberedMakerCase {
    int nRemembered;
    const char* shown;
    std::vector<std::string> devices;
};

// The maker remembered last time is shown first; a position beyond the
// list (an edited or older persist.ini) falls back to the first maker.
TEST_F(NewDevWizSelectionPagesTest, StartsOnTheRememberedMakerWithNoDeviceChosen)
{
    const RememberedMakerCase cases[] = {
        {0, "Korvane", {"Q630", "KS230", "Pelk"}},
        {3, "In-Situ", {"Troll 9000"}},
        {13, "Inficon", {"DOREVOR"}},
        {99, "Korvane", {"Q630", "KS230", "Pelk"}},
        {-1, "Korvane", {"Q630", "KS230", "Pelk"}},
    };
    for (const RememberedMakerCase& c : cases) {
        SCOPED_TRACE(c.nRemembered);
        GetPersistProfile().m_nMfg = c.nRemembered;
        CNewDevWizSheet caseSheet(nullptr, "Wizard");
        std::string shown;
        std::vector<std::string> devices;
        UINT nSelected = 1;
        responder.ExpectWindow([&](CWnd& window) {
            CWnd& page = ActivePage(window);
            shown = Text(page, CNewDevWizSelDevPg::IDC_MFG).GetString();
            devices = DeviceNames(page);
            nSelected = static_cast<CListCtrl*>(page.GetDlgItem(CNewDevWizSelDevPg::IDC_DEVICES))->GetSelectedCount();
            Screenshot(window, "selection");
            CUserInput::Press(window, IDCANCEL);
        });
        caseSheet.DoModal();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(devices, c.devices);
        EXPECT_EQ(nSelected, 0U);
        EXPECT_EQ(GetPersistProfile().m_nMfg, c.nRemembered >= 0 && c.nRemembered < 14 ? c.nRemembered : 0);
    }
}

TEST_F(NewDevWizSelectionPagesTest, NextWithoutADeviceStays)
{
    RunWizard([](CWnd& window) {
        Press(window, kNext);
        EXPECT_EQ(ActivePageID(window), CNewDevWizSelDevPg::IDD);
    });
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Please select a device."});
    EXPECT_EQ(sheet.GetDevType(), 0U);
}

struct DoubleClickCase {
    DWORD dwType;
    UINT nExpectedPage;
    const char* message; // null: none
};

// A double click acts as Next: a device without a driver keeps the page
// with the message, another goes on and is remembered.
TEST_F(NewDevWizSelectionPagesTest, DoubleClickActsAsNext)
{
    const DoubleClickCase cases[] = {
        {0x10185, CNewDevWizSelDevPg::IDD, kNotSupported}, // OTT LogoSens
        {0x10501, CNewDevWizSelDevPg::IDD, kNotSupported}, // Hydrolab H2O
        {0x10880, CNewDevWizSelDevPg::IDD, kNotSupported}, // Inficon DOREVOR
        {0x10083, CNewDevWizDevDescPg::IDD, nullptr},      // Korvane KS230
    };
    for (const DoubleClickCase& c : cases) {
        SCOPED_TRACE(c.dwType);
        responder.ClearMessageBoxes();
        int nMfg = 0;
        int nDev = 0;
        ASSERT_TRUE(FindCatalogue(c.dwType, nMfg, nDev));
        CNewDevWizSheet caseSheet(nullptr, "Wizard");
        UINT nPage = 0;
        responder.ExpectWindow([&](CWnd& window) {
            CUserInput::Choose(ActivePage(window), CNewDevWizSelDevPg::IDC_MFG, nMfg);
            DoubleClickDevice(window, nDev);
            nPage = ActivePageID(window);
            CUserInput::Press(window, IDCANCEL);
        });
        caseSheet.DoModal();
        EXPECT_EQ(nPage, c.nExpectedPage);
        EXPECT_EQ(responder.MessageTexts(),
                  c.message != nullptr ? std::vector<CString>{c.message} : std::vector<CString>{});
        EXPECT_EQ(caseSheet.GetDevType(), c.dwType);
        EXPECT_EQ(GetPersistProfile().m_nMfg, nMfg);
        EXPECT_EQ(GetPersistProfile().m_nDev, nDev);
    }
}

// A description of spaces only is refused and the page stays; the trimmed
// one is taken.
TEST_F(NewDevWizSelectionPagesTest, BlankDescriptionIsRefused)
{
    sheet.m_devDescPg.m_nDevID = 12;
    RunWizard([](CWnd& window) {
        ChooseDevice(window, 0x10280);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDevDescPg::IDD);
        EXPECT_EQ(std::string(Text(ActivePage(window), CNewDevWizDevDescPg::IDC_DESC)), "Sonde-12");
        for (const char* blank : {"", "   "}) {
            CUserInput::Type(ActivePage(window), CNewDevWizDevDescPg::IDC_DESC, blank);
            Press(window, kNext);
            EXPECT_EQ(ActivePageID(window), CNewDevWizDevDescPg::IDD) << '"' << blank << '"';
        }
        CUserInput::Type(ActivePage(window), CNewDevWizDevDescPg::IDC_DESC, "  Lake sonde ");
        Press(window, kNext);
        EXPECT_EQ(ActivePageID(window), CNewDevWizCommConnPg::IDD);
    });
    EXPECT_EQ(responder.MessageTexts(),
              (std::vector<CString>{"Missing device description.", "Missing device description."}));
    EXPECT_EQ(std::string(sheet.GetDescription()), "Lake sonde");
}

// The description is proposed when the page is first shown and kept when
// another device is chosen later; the Address field follows the device.
TEST_F(NewDevWizSelectionPagesTest, DescriptionIsProposedOnceAndAddressFollowsTheDevice)
{
    sheet.m_devDescPg.m_nDevID = 7;
    struct Step {
        DWORD dwType;
        const char* description;
        bool bAddress;
    };
    const Step steps[] = {
        {0x10081, "Q630-7", true},  {0x10281, "Q630-7", true},  {0x10800, "Q630-7", false},
        {0x10084, "Q630-7", true},  {0x10580, "Q630-7", false}, {0x10083, "Q630-7", true},
    };
    RunWizard([&](CWnd& window) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.dwType);
            ChooseDevice(window, step.dwType);
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), CNewDevWizDevDescPg::IDD);
            CWnd& page = ActivePage(window);
            EXPECT_EQ(std::string(Text(page, CNewDevWizDevDescPg::IDC_DESC)), step.description);
            EXPECT_EQ(ItemShown(page, CNewDevWizDevDescPg::IDC_ADDR), step.bAddress);
            EXPECT_EQ(ItemShown(page, CNewDevWizDevDescPg::IDC_ADDR_LABEL), step.bAddress);
            EXPECT_FALSE(ItemShown(page, CNewDevWizDevDescPg::IDC_DEV_ID));
            Press(window, kBack);
            ASSERT_EQ(ActivePageID(window), CNewDevWizSelDevPg::IDD);
        }
    });
    EXPECT_TRUE(responder.MessageTexts().empty());
}

} // namespace
