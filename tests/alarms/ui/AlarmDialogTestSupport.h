#pragma once
// What the alarm dialog tests share: the application with the shipped
// dialogs and strings, the settings and shell the dialogs read, a project
// document whose devices a test adds, and a run of a dialog driven by a
// script as a user would drive it.

#include "alarms/CAlarmObjArray.h"
#include "alarms/CThresholdAlarmFactory.h"
#include "datasrc/CBaseDataSrc.h"
#include "drivers/base/sampledb/CParmData.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "model/CParmNID.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "project/CQuorixDoc.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "tests/core/CoreTestShell.h"
#include "tests/datasrc/DataSrcTestDoubles.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/support/Screenshot.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace alarmdlgtest {

// Data-source type codes of the project file.
constexpr int kPelkCode = 42;
constexpr int kSamplerCode = 7;

class AlarmDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        // Mail set up and tested, so that the e-mail type shows no notice.
        GetAppProfile().m_nEmailProtocol = 1;
        GetAppProfile().m_bTestSuccess = TRUE;
    }
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Adds a device of the kind with the parameters (NIDs) to the document,
    // and to the project's first site under its name.
    CBaseDataSrc* AddDevice(int nCode, const char* name, BOOL bEnabled = TRUE, std::vector<DWORD> nids = {})
    {
        DWORD dwType = 0;
        CBaseDataSrc* pDataSrc = CQuorixDoc::NewDataSrcOfTypeCode(nCode, &dwType);
        EXPECT_NE(pDataSrc, nullptr);
        if (pDataSrc == nullptr)
            return nullptr;
        pDataSrc->createParmSrc();
        pDataSrc->SetDevType(dwType);
        pDataSrc->SetName(name);
        pDataSrc->SetEnabled(bEnabled);
        for (DWORD nid : nids) {
            // Parameters with caches of the test's own, named without a
            // parameter library.
            m_caches.push_back(std::make_unique<CParmData>(4));
            m_caches.back()->SetNID(nid);
            auto* pParm = new CParmObj;
            pParm->SetDevParmNID(nid);
            pParm->SetParmNID(nid);
            pParm->SetPrecision(1);
            pParm->SetParmData(m_caches.back().get());
            pDataSrc->InsertParmObj(pParm, -1);
            pParm->SetCustomText(TRUE);
            pParm->SetLongName(ParmName(nid));
            pParm->SetLongUnit("u" + std::to_string(nid >> 16));
        }
        const int nIndex = doc.m_DataSrcArray.Add(pDataSrc);
        if (doc.m_SiteArray.GetSize() == 0) {
            auto* pSite = new CKiv2_SiteObj;
            pSite->SetName("Lake");
            doc.m_SiteArray.Add(pSite);
        }
        auto* pNode = new CKiv_DevNode;
        pNode->SetName(name);
        pNode->SetDataSrcIdx(nIndex);
        doc.m_SiteArray.GetSiteAt(0)->AddDevNode(pNode);
        return pDataSrc;
    }
    static CString ParmName(DWORD nid)
    {
        static const char* const kNames[] = {"Level", "Temperature", "pH", "Conductivity", "Oxygen"};
        return kNames[(nid >> 16) % 5];
    }
    static DWORD Nid(int nGroup) { return MakeParmNID(nGroup, 0); }
    static CAlarmObjArray& AlarmsOf(CBaseDataSrc& dataSrc, int nParm)
    {
        CAlarmObjArray* pAlarms = GetThresholdAlarms(dataSrc.GetParmObj(nParm));
        if (pAlarms == nullptr)
            throw std::logic_error("a parameter without an alarm list");
        return *pAlarms;
    }
    // An enabled high alarm at the set point, resetting 1 below it.
    static CAlarmObj* HighAlarm(double dSet, int nActionType = CAlarmAct::kFlashMessage)
    {
        auto* pAlarm = new CAlarmObj;
        pAlarm->SetEnabled(TRUE);
        pAlarm->SetCondType(CAlarmObj::kHighThreshold);
        pAlarm->GetCond().SetSetValue1(dSet);
        pAlarm->GetCond().SetResetValue(dSet - 1);
        pAlarm->GetAction(0)->SetType(nActionType);
        return pAlarm;
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const CString& text : responder.MessageTexts())
            texts.emplace_back(text.GetString());
        return texts;
    }

    static bool IsShown(CWnd& window, int nID)
    {
        CWnd* pControl = window.GetDlgItem(nID);
        return pControl != nullptr && pControl->IsWindowVisible();
    }
    static int IsDlgChecked(CWnd& window, int nID) { return static_cast<int>(window.IsDlgButtonChecked(nID)); }
    static bool IsOpen(CWnd& window) { return window.m_hWnd != nullptr && window.m_hWnd->isVisible(); }
    static CString Text(CWnd& window, int nID)
    {
        CString text;
        window.GetDlgItemText(nID, text);
        return text;
    }

    CThresholdAlarmRegistration alarmFactory;
    CCoreTestShell shell;
    datasrctest::CTestAppSettings settings;
    // Outlive the document's parameters.
    std::vector<std::unique_ptr<CParmData>> m_caches;
    CQuorixDoc doc;
    CScriptedResponder responder;
};

// The lines of a list box of the window, in order.
inline std::vector<std::string> ListLines(CWnd& window, int nID)
{
    auto* pList = static_cast<CListBox*>(window.GetDlgItem(nID));
    std::vector<std::string> lines;
    for (int i = 0; i < pList->GetCount(); ++i) {
        CString line;
        pList->GetText(i, line);
        lines.emplace_back(line.GetString());
    }
    return lines;
}

} // namespace alarmdlgtest
