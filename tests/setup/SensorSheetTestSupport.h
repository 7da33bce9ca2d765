#pragma once
// Support for the sensor setup sheet tests: the shipped parameter library,
// a logger node with its sensors, hand-made analog entries, and a fixture
// that runs a sheet offscreen with a scripted user.

#include "model/CISCOParmDB.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevNode.h"
#include "model/CKiv_DevParm.h"
#include "model/CParmDB.h"
#include "model/DevLibCodes.h"
#include "model/ParmLibServices.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/ScriptedResponder.h"
#include "platform/win/ProgramFolder.h"
#include "settings/CSettingsSet.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/setup/SheetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sensor_sheet_test {

constexpr DWORD kLoggerNID = 0x00100001;

inline DWORD NID(int nGroup, int nUnit)
{
    return (static_cast<DWORD>(nGroup) << 16) | static_cast<DWORD>(nUnit);
}

// The parameter library the program ships, loaded once per test program.
class CShippedParmLib : public CParmLibServices {
public:
    CShippedParmLib() { SetParmLibServices(this); }
    ~CShippedParmLib() override { SetParmLibServices(nullptr); }

    CParmDB& GetParmDB() override { return Library().db; }
    CISCOParmDB& GetISCOParmDB() override { return Library().isco; }

    static bool Loaded() { return Library().bLoaded; }

private:
    struct Loaded_ {
        CParmDB db;
        CISCOParmDB isco;
        bool bLoaded = false;
    };
    static Loaded_& Library()
    {
        static Loaded_* s_pLibrary = [] {
            auto* pLibrary = new Loaded_;
            std::optional<std::string> oldHome;
            if (const char* home = std::getenv("QUORIX_HOME"))
                oldHome = home;
            ::setenv("QUORIX_HOME", QUORIX_SOURCE_DIR "/resources/", 1);
            RefreshProgramFolder();
            pLibrary->bLoaded = pLibrary->db.Load() != FALSE;
            if (oldHome)
                ::setenv("QUORIX_HOME", oldHome->c_str(), 1);
            else
                ::unsetenv("QUORIX_HOME");
            RefreshProgramFolder();
            return pLibrary;
        }();
        return *s_pLibrary;
    }
};

// A parameter with the four arguments of a two-point scaling (4 mA = 0,
// 20 mA = 100) on an input.
inline CKiv_DevParm* MakeScalingParm(DWORD dwNID, int nConnType, int nDevAddr)
{
    auto* pParm = new CKiv_DevParm(dwNID);
    pParm->m_nConnType = nConnType;
    pParm->m_nDevAddr = nDevAddr;
    const float values[] = {4.0f, 0.0f, 20.0f, 100.0f};
    for (float fValue : values) {
        auto* pArg = new CKiv_DevArg;
        pArg->m_fValue = fValue;
        pArg->m_nPrec = 2;
        pParm->m_ArgList.Add(pArg);
    }
    return pParm;
}

// A parameter with non-linear arguments: "Gain" 0 to 10 and "Offset".
inline CKiv_DevParm* MakeNonLinearParm(DWORD dwNID, int nDevAddr)
{
    auto* pParm = new CKiv_DevParm(dwNID);
    pParm->m_nConnType = DEVCONN_SE;
    pParm->m_nDevAddr = nDevAddr;
    auto* pGain = new CKiv_DevArg;
    pGain->m_strLabel = "Gain\\n(mV/unit)";
    pGain->m_fValue = 1.5f;
    pGain->m_nPrec = 2;
    pGain->m_fMax = 10.0f;
    pParm->m_ArgList.Add(pGain);
    auto* pOffset = new CKiv_DevArg;
    pOffset->m_strLabel = "Offset";
    pOffset->m_nPrec = 1;
    pParm->m_ArgList.Add(pOffset);
    return pParm;
}

// An analog sensor entry of a device type on a connection; the records
// are taken over.
inline void MakeAnalogEntry(CKiv_DevLibNode& entry, int nType, int nConnType, int nListType,
                            const std::vector<CKiv_DevParm*>& selected, const std::vector<CKiv_DevParm*>& offered = {})
{
    entry.m_dwNID = 0x00200001;
    entry.m_nCategory = CAT_SECONDARY;
    entry.m_nType = nType;
    entry.m_strModel = "Gauge";
    entry.m_strSubModel = "A1";
    entry.m_CurConn.m_nConnType = nConnType;
    entry.m_nParmListType = nListType;
    entry.m_nPwrChannel = 0;
    entry.m_nPwrDuration = 10;
    entry.m_fResistor = 120.0f;
    for (CKiv_DevParm* pParm : selected)
        entry.m_DefParmList.Add(pParm);
    for (CKiv_DevParm* pParm : offered)
        entry.m_AltParmList.Add(pParm);
}

// Whether an entry holds what the sheets edit as another does.
inline bool SameEditedValues(const CKiv_DevLibNode& a, const CKiv_DevLibNode& b)
{
    return a.m_DefParmList.IsSame(b.m_DefParmList) && a.m_AltParmList.IsSame(b.m_AltParmList) &&
           a.m_nPwrChannel == b.m_nPwrChannel && a.m_nPwrDuration == b.m_nPwrDuration &&
           a.m_fResistor == b.m_fResistor;
}

using sheet_test::Page;
using sheet_test::Text;

inline bool Enabled(CWnd& window, int nID)
{
    return window.GetDlgItem(nID)->IsWindowEnabled() != FALSE;
}

inline bool Shown(CWnd& window, int nID)
{
    const CWnd* pItem = window.GetDlgItem(nID);
    return pItem != nullptr && pItem->m_hWnd != nullptr && !pItem->m_hWnd->isHidden();
}

inline int ListCount(CWnd& window, int nID)
{
    return static_cast<CListBox*>(window.GetDlgItem(nID))->GetCount();
}

inline int FindListItem(CWnd& window, int nID, const CString& text)
{
    return static_cast<CListBox*>(window.GetDlgItem(nID))->FindStringExact(-1, text);
}

inline CString ComboText(CWnd& window, int nID)
{
    auto* pCombo = static_cast<CComboBox*>(window.GetDlgItem(nID));
    CString text;
    if (pCombo->GetCurSel() >= 0)
        pCombo->GetLBText(pCombo->GetCurSel(), text);
    return text;
}

class SensorSheetFixture : public sheet_test::OffscreenSheetFixture<CKorvaneTestShell> {
protected:
    void SetUp() override
    {
        OffscreenSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        shell.debugObj.SetEnabled(1);
        ASSERT_TRUE(CShippedParmLib::Loaded());
    }

    // Another sensor of the logger on single-ended inputs.
    void AddOtherSensor(std::vector<int> inputs)
    {
        auto* pNode = new CKiv_DevNode(0x00200002, CAT_SECONDARY);
        std::vector<CKiv_DevParm*> parms;
        for (int nInput : inputs)
            parms.push_back(MakeScalingParm(NID(1, 0), DEVCONN_SE, nInput));
        MakeAnalogEntry(pNode->GetLibNode(), DEVTYPE_4_20MA, DEVCONN_SE, 0, parms);
        logger.AddChild(pNode);
    }

    // Runs a sheet with the action playing the user; the sheet must end.
    template <class TSheet>
    INT_PTR RunSheet(CKiv_DevLibNode& work, const CKiv_DevLibNode& ref, int nOptionFlag,
                     CScriptedResponder::WindowAction action, UINT nIDTitle, UINT nIDSubTitle)
    {
        responder.ExpectWindow(std::move(action));
        TSheet sheet(&logger, &work, &ref, TSheet::IDS_CAPTION, nullptr, 0, nullptr, nullptr, nullptr, nIDTitle,
                     nIDSubTitle);
        sheet.SetOptionFlag(nOptionFlag);
        const INT_PTR nResult = sheet.DoModal();
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        return nResult;
    }

    CShippedParmLib parmLib;
    CKiv_DevNode logger{kLoggerNID, CAT_PRIMARY};
};

} // namespace sensor_sheet_test
