#pragma once
// What the alarm dialog tests share: the application with the shipped
// dialogs and strings, the settings and shell the dialogs read, a project
// document whose devices a test adds, and a run of a dialog driven by a
// script as a user would drive it.

#include "datasrc/CBaseDataSrc.h"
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

    // Adds a device of the kind with the parameters (NIDs) to the document.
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
        for (DWORD nid : nids)
            EXPECT_TRUE(pDataSrc->AddParmObj(nid, pDataSrc->GetParmObjCount()));
        doc.m_DataSrcArray.Add(pDataSrc);
        return pDataSrc;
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

    CCoreTestShell shell;
    datasrctest::CTestAppSettings settings;
    CQuorixDoc doc;
    CScriptedResponder responder;
};

} // namespace alarmdlgtest
