// The Unit page of the report's other setup sheet over the shipped
// parameter library: the tree shows only the report's parameters, a unit
// chosen in the list is stored on the shown parameter at the next tree
// selection or Close and dropped by Escape, and the values the report then
// shows in the new unit agree with GNU units.

#include "tests/datasrc/StorageTestSupport.h"
#include "tests/reports/sidebar/ReportSetupTestSupport.h"
#include "tests/support/Screenshot.h"

#include "model/CParmDB.h"
#include "model/CParmNID.h"
#include "model/ParmLibServices.h"
#include "reports/model/CReptParm.h"
#include "reports/sidebar/CReptOtherSetupSht.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

// The shipped library, answered to the code under test.
class CShippedParmLib : public CParmLibServices {
public:
    CShippedParmLib() { SetParmLibServices(this); }
    ~CShippedParmLib() override { SetParmLibServices(nullptr); }
    CParmDB& GetParmDB() override { return db; }
    CISCOParmDB& GetISCOParmDB() override { return ::GetParmLibServices().GetISCOParmDB(); }
    CParmDB db;
};

class ReportUnitSetupTest : public reportsetuptest::ReportSetupTest {
protected:
    void SetUp() override
    {
        ReportSetupTest::SetUp();
        const std::filesystem::path system = std::filesystem::path(home.Path()) / "System";
        std::filesystem::create_directories(system);
        for (const char* name : {"_parm.nid", "_parm.yid", "_parm.cfg", "_parm.calc", "_parm.isc"})
            std::filesystem::copy_file(std::string(QUORIX_SOURCE_DIR) + "/resources/System/" + name, system / name,
                                       std::filesystem::copy_options::overwrite_existing);
        lib = std::make_unique<CShippedParmLib>();
        ASSERT_TRUE(lib->db.Load());
        ASSERT_TRUE(FindUnit("\xC2\xB0" "C", celsius));
        ASSERT_TRUE(FindUnit("\xC2\xB0" "F", fahrenheit));
        ASSERT_TRUE(FindUnit("m", metre));
        ASSERT_TRUE(FindUnit("ft", foot));
        ASSERT_EQ(celsius >> 16, fahrenheit >> 16);
        ASSERT_EQ(metre >> 16, foot >> 16);

        doc = NewReport();
        source = new CStorageTestDataSrc(3);
        doc->m_DataSrcArray.Add(source);
        source->Parm(0).SetParmNID(celsius);
        source->Parm(1).SetParmNID(metre);
        source->Parm(2).SetParmNID(celsius);
        for (int i = 0; i < 2; ++i) {
            auto* pItem = new CReptParm;
            pItem->SetParmAddr(static_cast<DWORD>(i));
            pItem->SetParm(&source->Parm(i));
            doc->GetItems().Add(pItem);
        }
        // One site whose logger holds the three parameters, one whose
        // logger holds only the unreported one.
        CKiv2_SiteObj* north = projecttest::AddSite(*doc, "North Basin");
        auto* logger = new CKiv_DevNode;
        logger->SetName("Pier logger");
        logger->SetDataSrcIdx(0);
        for (int i = 0; i < 3; ++i)
            logger->AddParmAddr(0, i);
        north->AddDevNode(logger);
        CKiv2_SiteObj* south = projecttest::AddSite(*doc, "South Basin");
        auto* dam = new CKiv_DevNode;
        dam->SetName("Dam logger");
        dam->SetDataSrcIdx(0);
        dam->AddParmAddr(0, 2);
        south->AddDevNode(dam);
    }
    void TearDown() override
    {
        doc->GetColumns().DeleteAll();
        doc->GetItems().DeleteAll();
        doc.reset();
        lib.reset();
        ReportSetupTest::TearDown();
    }

    bool FindUnit(const char* name, DWORD& dwNID) const
    {
        for (int g = 0; g < lib->db.GetGroupCount(); ++g) {
            for (int u = 0; u < lib->db.GetGroupItemCount(g); ++u) {
                const DWORD dwCandidate = static_cast<DWORD>(g) << 16 | static_cast<DWORD>(u);
                if (lib->db.GetNIDItemName(dwCandidate) == name) {
                    dwNID = dwCandidate;
                    return true;
                }
            }
        }
        return false;
    }

    // Selects the tree item of a parameter of data source 0.
    static void SelectParm(CReptUnitSetupPg& page, int nParm)
    {
        const int nItem = page.m_SiteTree.FindParmItem(page.GetReportDoc(), nParm, 0);
        ASSERT_GE(nItem, 0) << nParm;
        ASSERT_TRUE(page.m_SiteTree.SelectTreeItem(nItem));
    }

    static int UnitIndex(DWORD dwNID) { return static_cast<int>(dwNID & 0xFFFF); }

    // GNU units' answer for a value in one unit shown in another.
    static double GnuUnits(const std::string& have, const std::string& want)
    {
        const std::string command = "units -t -q -d 15 '" + have + "' '" + want + "'";
        FILE* pipe = ::popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        if (pipe == nullptr)
            return 0.0;
        char line[256] = {};
        const bool bRead = std::fgets(line, sizeof line, pipe) != nullptr;
        EXPECT_EQ(::pclose(pipe), 0) << "GNU units (Debian package units) must be installed: scripts/install-deps";
        EXPECT_TRUE(bRead);
        return std::atof(line);
    }

    std::unique_ptr<CShippedParmLib> lib;
    std::unique_ptr<reportdoctest::CTestReportDoc> doc;
    CStorageTestDataSrc* source = nullptr;
    DWORD celsius = 0, fahrenheit = 0, metre = 0, foot = 0;
};

// Only reported parameters stay in the tree; sites left without any go.
TEST_F(ReportUnitSetupTest, TheTreeHoldsOnlyTheReportsParameters)
{
    RunSheet(doc.get(), [](CReptOtherSetupSht& sheet) {
        CKiv2_SiteTreeCtrl& tree = sheet.m_UnitPage.m_SiteTree;
        CMirelReportDoc* pDoc = sheet.m_UnitPage.GetReportDoc();
        EXPECT_GE(tree.FindParmItem(pDoc, 0, 0), 0);
        EXPECT_GE(tree.FindParmItem(pDoc, 1, 0), 0);
        EXPECT_LT(tree.FindParmItem(pDoc, 2, 0), 0) << "not reported";
        HTREEITEM hRoot = tree.GetRootItem();
        ASSERT_NE(hRoot, nullptr);
        EXPECT_EQ(tree.GetItemText(hRoot), "North Basin");
        EXPECT_EQ(tree.GetNextSiblingItem(hRoot), nullptr) << "the site without reported parameters is gone";
        tree.ExpandLevels(3);
        SelectParm(sheet.m_UnitPage, 0);
        EXPECT_TRUE(quorix_test::SaveScreenshot(sheet.m_hWnd, "report-setup-unit-tree.png"));
        CUserInput::PressEscape(sheet);
    });
}

// A unit chosen for the shown parameter is stored when the next parameter
// is selected and at Close; the report's values in the new unit agree with
// GNU units.
TEST_F(ReportUnitSetupTest, AChosenUnitIsStoredAndConvertsAsGnuUnitsDoes)
{
    source->Parm(0).SetCustomText(TRUE);
    source->Parm(1).SetCustomText(FALSE);
    source->Parm(1).SetLongUnit("metres");
    const INT_PTR nResult = RunSheet(doc.get(), [&](CReptOtherSetupSht& sheet) {
        CReptUnitSetupPg& page = sheet.m_UnitPage;
        SelectParm(page, 0);
        EXPECT_EQ(page.m_UnitList.GetCount(), lib->db.GetGroupItemCount(static_cast<int>(celsius >> 16)));
        EXPECT_EQ(page.m_UnitList.GetCurSel(), UnitIndex(celsius));
        CUserInput::Choose(page, CReptUnitSetupPg::IDC_UNIT, UnitIndex(fahrenheit));
        EXPECT_EQ(source->Parm(0).GetParmNID(), celsius) << "stored only at the next tree event";
        SelectParm(page, 1);
        EXPECT_EQ(source->Parm(0).GetParmNID(), fahrenheit);
        EXPECT_EQ(page.m_UnitList.GetCurSel(), UnitIndex(metre));
        CUserInput::Choose(page, CReptUnitSetupPg::IDC_UNIT, UnitIndex(foot));
        CUserInput::Press(sheet, IDOK);
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(source->Parm(0).GetParmNID(), fahrenheit);
    EXPECT_EQ(source->Parm(0).GetCustomLongUnit(), lib->db.GetNIDItemName(fahrenheit));
    EXPECT_EQ(source->Parm(1).GetParmNID(), foot);
    EXPECT_EQ(source->Parm(1).GetCustomLongUnit(), "metres") << "custom text off: the unit texts stay";
    EXPECT_EQ(source->Parm(2).GetParmNID(), celsius);

    struct Conversion {
        double dValue;
        DWORD dwFrom;
        DWORD dwTo;
        std::string have;
        std::string want;
    };
    const Conversion conversions[] = {
        {25.0, celsius, fahrenheit, "tempC(25)", "tempF"},
        {-40.0, celsius, fahrenheit, "tempC(-40)", "tempF"},
        {10.0, metre, foot, "10 m", "ft"},
        {0.3048, metre, foot, "0.3048 m", "ft"},
    };
    for (const Conversion& c : conversions) {
        SCOPED_TRACE(c.have);
        EXPECT_NEAR(lib->db.ConvertParmValue(c.dwTo, c.dwFrom, c.dValue), GnuUnits(c.have, c.want), 1e-6);
    }
}

// Escape before any further tree event drops the choice; what an earlier
// tree event stored stays.
TEST_F(ReportUnitSetupTest, EscapeDropsAPendingChoice)
{
    const INT_PTR nResult = RunSheet(doc.get(), [&](CReptOtherSetupSht& sheet) {
        CReptUnitSetupPg& page = sheet.m_UnitPage;
        SelectParm(page, 1);
        CUserInput::Choose(page, CReptUnitSetupPg::IDC_UNIT, UnitIndex(foot));
        SelectParm(page, 0);
        CUserInput::Choose(page, CReptUnitSetupPg::IDC_UNIT, UnitIndex(fahrenheit));
        CUserInput::PressEscape(sheet);
    });
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_EQ(source->Parm(1).GetParmNID(), foot);
    EXPECT_EQ(source->Parm(0).GetParmNID(), celsius);
}

} // namespace
