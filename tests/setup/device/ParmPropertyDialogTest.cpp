// The parameter property dialog over a parameter of a project's logger:
// what OK writes into the parameter, the display unit and decimals taken
// from the parameter library, and the unique ids it refuses.

#include "DeviceSheetTestSupport.h"

#include "setup/device/CKiv2_ParmPropDlg.h"
#include "setup/device/DevicePages.h"

#include "datasrc/CParmObj.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "model/CParmDB.h"
#include "project/CPropertySheets.h"
#include "project/CQuorixDoc.h"
#include "tests/model/ParmTestSupport.h"
#include "widgets/DevicePageHooks.h"

#include <functional>

namespace {

using devpage_test::DevicePageTest;
using ParmDlg = CKiv2_ParmPropDlg;

constexpr DWORD kCelsius = 0x00000;
constexpr DWORD kFahrenheit = 0x00001;

class ParmPropertyDialogTest : public DevicePageTest {
protected:
    ParmPropertyDialogTest()
    {
        WriteLibrary(home, SampleGroups(), 6);
        parmDB.Load();
        // A logger of two temperatures in C, unique ids 1 and 2, both in
        // the site tree; the project owns it.
        auto* pLogger = new CPelkDataSrc;
        pLogger->createParmSrc();
        for (int i = 0; i < 2; ++i) {
            auto* pParm = new CParmObj;
            pParm->SetUniqueID(i + 1);
            pParm->SetDevParmNID(kCelsius);
            pParm->SetParmNID(kCelsius);
            pParm->SetPrecision(1);
            pLogger->InsertParmObj(pParm, -1);
        }
        doc.m_DataSrcArray.Add(pLogger);
        auto* pSite = new CKiv2_SiteObj;
        auto* pNode = new CKiv_DevNode;
        pNode->SetDataSrcIdx(0);
        pNode->AddParmAddr(0, 0);
        pNode->AddParmAddr(0, 1);
        pSite->AddDevNode(pNode);
        doc.m_SiteArray.Add(pSite);
        addr.m_nSiteIdx = 0;
        addr.m_nDevIdx = 0;
        addr.m_nParmIdx = 1;
        RegisterDevicePages();
    }

    CParmObj& Parm(int i) { return *doc.GetDataSrc(0)->GetParmObj(i); }

    INT_PTR Run(std::function<void(CWnd&)> action)
    {
        responder.ExpectWindow(std::move(action));
        const INT_PTR nResult = GetDevicePageHooks().runParmDialog(doc, addr);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        return nResult;
    }

    void SetAdvanceInterface(BOOL bOn)
    {
        shell.advanceInterface = bOn;
        settings.GetAppProfile().m_bAdvanceInterface = bOn;
    }

    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices services{parmDB};
    CQuorixDoc doc;
    CKiv2_SiteTreeAddr addr;
};

TEST_F(ParmPropertyDialogTest, UnitPrecisionAndTranslationAreWrittenOnOK)
{
    struct Case {
        const char* name;
        bool bCustom = false;
        int nUnit = 1;
        int nPrecisionIndex = 0;
        int nExpectedPrecision = 2;
        const char* expectedLongUnit = "";
    };
    const Case cases[] = {
        // The library's decimals of the parameter's own unit (C: 2).
        {"default decimals, library unit names", false, 1, 0, 2, "\xC2\xB0" "F"},
        {"custom names take the new unit's names", true, 2, 4, 3, "K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parm(1).SetParmNID(kCelsius);
        Parm(1).SetCustomText(FALSE);
        const INT_PTR nResult = Run([&](CWnd& window) {
            EXPECT_EQ(sheet_test::ComboItems(window, ParmDlg::IDC_UNIT).size(), 3u);
            EXPECT_EQ(sheet_test::Text(window, ParmDlg::IDC_UID), "2");
            CUserInput::SetCheck(window, ParmDlg::IDC_CUSTOM, c.bCustom ? BST_CHECKED : BST_UNCHECKED);
            EXPECT_EQ(window.GetDlgItem(ParmDlg::IDC_FULL_UNIT)->IsWindowEnabled() != FALSE, c.bCustom);
            CUserInput::Type(window, ParmDlg::IDC_FULL_UNIT, "typed unit");
            CUserInput::Choose(window, ParmDlg::IDC_UNIT, c.nUnit);
            CUserInput::Choose(window, ParmDlg::IDC_PRECISION, c.nPrecisionIndex);
            CUserInput::Type(window, ParmDlg::IDC_OFFSET, "1.5");
            CUserInput::Type(window, ParmDlg::IDC_SCALE, "2");
            quorix_test::SaveScreenshot(window.m_hWnd, "ParmPropertyDialog.png");
            CUserInput::Press(window, IDOK);
        });
        EXPECT_EQ(nResult, CPropertySheets::kOK);
        EXPECT_EQ(Parm(1).GetParmNID(), static_cast<DWORD>(c.nUnit));
        EXPECT_EQ(Parm(1).GetPrecision(), c.nExpectedPrecision);
        double a = 0.0;
        double b = 0.0;
        Parm(1).GetCoefficients(a, b);
        EXPECT_EQ(a, 1.5);
        EXPECT_EQ(b, 2.0);
        EXPECT_EQ(Parm(1).GetLongUnit(), c.expectedLongUnit);
        EXPECT_EQ(Parm(0).GetParmNID(), kCelsius);
    }
}

TEST_F(ParmPropertyDialogTest, TheUniqueIdChangesOnlyWhenAllowedTickedAndFree)
{
    struct Case {
        const char* name;
        BOOL bAdvanced = FALSE;
        const char* typed = "";
        const char* refusal = nullptr; // the message, after which the dialog stays
        int nExpected = 2;
    };
    const Case cases[] = {
        {"not allowed", FALSE, "9", nullptr, 2},
        {"held by another parameter", TRUE, "1", "Another parameter of this device already has the unique ID 1.", 2},
        {"zero", TRUE, "0", ParmDlg::kUniqueIdZero, 2},
        {"free", TRUE, "9", nullptr, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parm(1).SetUniqueID(2);
        SetAdvanceInterface(c.bAdvanced);
        responder.ClearMessageBoxes();
        const INT_PTR nResult = Run([&](CWnd& window) {
            EXPECT_EQ(window.GetDlgItem(ParmDlg::IDC_CHANGE_UID)->IsWindowEnabled() != FALSE, c.bAdvanced != FALSE);
            if (c.bAdvanced) {
                CUserInput::SetCheck(window, ParmDlg::IDC_CHANGE_UID, BST_CHECKED);
                CUserInput::Type(window, ParmDlg::IDC_UID, c.typed);
            }
            CUserInput::Press(window, IDOK);
            // A refused OK leaves the dialog to its Cancel.
            if (c.refusal != nullptr)
                CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_EQ(nResult, c.refusal != nullptr ? CPropertySheets::kCancel : CPropertySheets::kOK);
        if (c.refusal != nullptr) {
            EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{c.refusal});
        } else {
            EXPECT_TRUE(responder.MessageTexts().empty());
        }
        EXPECT_EQ(Parm(1).GetUniqueID(), c.nExpected);
        EXPECT_EQ(Parm(0).GetUniqueID(), 1);
    }
}

} // namespace
