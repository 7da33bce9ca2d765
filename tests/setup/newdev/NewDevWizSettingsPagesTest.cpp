// The new-device wizard's pages that only take settings (PC logging, ISCO,
// SonTek): each shows its record's values and Next stores what was typed.

#include "tests/setup/newdev/NewDevWizPageTestSupport.h"

#include <string>
#include <vector>

namespace newdevwiz_test {
namespace {

struct Field {
    int nID;
    const char* shown; // the record's default as the page shows it
    const char* typed;
};

struct SettingsCase {
    const char* name;
    DWORD dwType;
    CPropertyPage& (*page)(CNewDevWizSheet& sheet);
    std::vector<Field> fields;
    std::vector<int> checks; // check boxes the user sets
    // The record after Next, as text.
    std::string (*stored)(CNewDevWizSheet& sheet);
    std::string expected;
};

std::string PCLogText(const CPCLogSetting& s)
{
    return std::to_string(s.m_nLogInterval) + " " + std::to_string(s.m_bLogToPC) + " " +
           std::to_string(s.m_dLevelOffset);
}

const SettingsCase kCases[] = {
    {"PCLog", 0x10680, [](CNewDevWizSheet& s) -> CPropertyPage& { return s.m_pcLogPg; },
     {{CNewDevWizPCLogPg::IDC_LOG_INTERVAL, "0", "45"}}, {CNewDevWizPCLogPg::IDC_LOG_TO_PC},
     [](CNewDevWizSheet& s) { return PCLogText(s.m_pcLogPg.GetConfig()); }, "45 1 0.000000"},
    {"ISCO", 0x10100, [](CNewDevWizSheet& s) -> CPropertyPage& { return s.m_iscoPropPg; },
     {{CNewDevWizISCOPropPg::IDC_LOG_INTERVAL, "0", "300"}, {CNewDevWizISCOPropPg::IDC_LEVEL_OFFSET, "0", "-0.75"}},
     {CNewDevWizISCOPropPg::IDC_LOG_TO_PC},
     [](CNewDevWizSheet& s) { return PCLogText(s.m_iscoPropPg.GetConfig()); }, "300 1 -0.750000"},
    {"Sontek", 0x10480, [](CNewDevWizSheet& s) -> CPropertyPage& { return s.m_sontekPg; },
     {{CNewDevWizSontekPg::IDC_LOG_INTERVAL, "1800", "900"}, {CNewDevWizSontekPg::IDC_AVG_INTERVAL, "600", "120"}}, {},
     [](CNewDevWizSheet& s) {
         return std::to_string(s.m_sontekPg.GetConfig().m_nLogInterval) + " " +
                std::to_string(s.m_sontekPg.GetConfig().m_nAvgInterval);
     },
     "900 120"},
};

class SettingsPageTest : public NewDevWizPageFixture {};

TEST_F(SettingsPageTest, ShowsTheRecordAndStoresWhatWasTyped)
{
    for (const SettingsCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CNewDevWizSheet sheet(nullptr, "Wizard");
        CPropertyPage& page = c.page(sheet);
        RunPage(sheet, page, c.dwType, [&](CWnd&, CWnd& pg) {
            for (const Field& field : c.fields) {
                EXPECT_EQ(Text(pg, field.nID), field.shown);
                CUserInput::Type(pg, field.nID, field.typed);
            }
            for (int nID : c.checks)
                CUserInput::SetCheck(pg, nID, BST_CHECKED);
            quorix_test::SaveScreenshot(sheet.m_hWnd, (std::string("NewDevWiz") + c.name + "Pg.png").c_str());
            EXPECT_TRUE(PressNext(sheet, pg));
        });
        EXPECT_TRUE(responder.MessageTexts().empty());
        EXPECT_EQ(c.stored(sheet), c.expected);
    }
}

// A value the exchange cannot read keeps the page and the record.
TEST_F(SettingsPageTest, RefusesAnIntervalThatIsNotANumber)
{
    CNewDevWizSheet sheet(nullptr, "Wizard");
    RunPage(sheet, sheet.m_sontekPg, 0x10480, [&](CWnd&, CWnd& pg) {
        CUserInput::Type(pg, CNewDevWizSontekPg::IDC_AVG_INTERVAL, "60");
        CUserInput::Type(pg, CNewDevWizSontekPg::IDC_LOG_INTERVAL, "ten");
        EXPECT_FALSE(PressNext(sheet, pg));
    });
    EXPECT_EQ(responder.MessageTexts().size(), 1u);
    EXPECT_EQ(sheet.m_sontekPg.GetConfig().m_nLogInterval, 1800);
    EXPECT_EQ(sheet.m_sontekPg.GetConfig().m_nAvgInterval, 600);
}

} // namespace
} // namespace newdevwiz_test
