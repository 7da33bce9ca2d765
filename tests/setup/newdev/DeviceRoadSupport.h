#pragma once
// A device's road through the running program, as a user takes it: the
// new-device wizard from the selection page to the device's own page, on a
// COM port that a simulator plays (QUORIX_COMn to its pseudo-terminal); the
// all-devices run view that lists the project's devices; the project closed
// and opened again; Project >
// Interrogate All chosen from the menu bar; the status bar's panes; what
// the device's storage holds. Nothing in it knows one device from another.

#include "NewDevWizTestSupport.h"

#include "tests/shell/MenuBarClicks.h"
#include "tests/shell/QuorixAppFixture.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataStorage.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "setup/CSelParmDlg.h"
#include "setup/newdev/CNewDevWizCommConnPg.h"
#include "setup/newdev/CNewDevWizCommPortPg.h"
#include "setup/newdev/CNewDevWizDevDescPg.h"
#include "shell/CMainFrame.h"
#include "shell/CRunDevAllView.h"
#include "widgets/COXSeparator.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace devroad_test {

using namespace newdevwiz_test;

// A YSI sonde's date and time screen showing the computer's clock, as the
// options of tests/sim/sonde6000_sim.py: a sonde whose clock agrees is
// detected without a warning.
inline std::vector<std::string> SondeClockArgs()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[16];
    char time[16];
    std::strftime(date, sizeof date, "%m/%d/%y", &local);
    std::strftime(time, sizeof time, "%H:%M:%S", &local);
    return {"--menu-date", date, "--menu-time", time};
}

class DeviceRoadTest : public QuorixAppTest {
protected:
    // The device's simulator on COM<nCom>, and the program started on the
    // project.
    void StartWithDevice(const std::string& simulator, const std::vector<std::string>& args, int nCom,
                         const fs::path& project)
    {
        std::string error;
        ASSERT_TRUE(device.Start(simulator, args, error)) << error;
        comPort = std::make_unique<CScopedComPort>(nCom, device.PtyPath());
        projectPath = project;
        ASSERT_TRUE(Start({projectPath.string()}));
        doc = OpenDoc();
        ASSERT_NE(doc, nullptr);
        responder.ClearMessageBoxes();
    }

    // A project of one site whose computer device holds one sensor entry,
    // as the project setup wizard enters an instrument read by the computer
    // itself, for the first device added (data source 0): Interrogate All
    // walks the sites, and reaches the device added through the new-device
    // wizard this way.
    fs::path MakeProjectWithComputerSensor(const char* name, DWORD dwSensorNID, const char* sensorName)
    {
        constexpr DWORD kComputerNID = 0x2D0000;
        constexpr int kPrimaryNode = 1;
        constexpr int kSecondaryNode = 2;
        const fs::path path = UsersFolder() / name;
        CQuorixDoc project;
        auto* pSite = new CKiv2_SiteObj;
        pSite->SetName("Site");
        auto* pComputer = new CKiv_DevNode;
        pComputer->m_dwNID = kComputerNID;
        pComputer->m_nCategory = kPrimaryNode;
        pComputer->SetName("Computer");
        pComputer->SetDataSrcIdx(-1);
        auto* pSensor = new CKiv_DevNode;
        pSensor->m_dwNID = dwSensorNID;
        pSensor->m_nCategory = kSecondaryNode;
        pSensor->SetName(sensorName);
        pSensor->SetDataSrcIdx(0);
        pSensor->SetParent(pComputer);
        pComputer->AddChild(pSensor);
        pSite->AddDevNode(pComputer);
        project.m_SiteArray.Add(pSite);
        EXPECT_TRUE(project.OnSaveDocument(path.c_str()));
        return path;
    }

    // The user's walk through the wizard that the next call opens; when it
    // fails part way the wizard is cancelled, so that the call comes back.
    void ExpectWizard(std::function<void(CWnd&)> walk)
    {
        responder.ExpectWindow([walk](CWnd& window) {
            walk(window);
            if (::testing::Test::HasFatalFailure())
                Press(window, IDCANCEL);
        });
    }

    // From the selection page to the device's own page: the device chosen,
    // its address typed, a direct connection on port nPortIndex (COM3 is
    // 2).
    static void WalkToDevicePage(CWnd& window, DWORD dwType, const char* address, int nPortIndex, UINT nDevicePage)
    {
        ChooseDevice(window, dwType);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDevDescPg::IDD);
        CUserInput::Type(ActivePage(window), CNewDevWizDevDescPg::IDC_ADDR, address);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizCommConnPg::IDD);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizCommPortPg::IDD);
        CUserInput::Choose(ActivePage(window), CNewDevWizCommPortPg::IDC_PORT, nPortIndex);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), nDevicePage);
    }

    // In the parameter picker: the parameter's group chosen, its unit
    // ticked, Add.
    static void PickParm(CWnd& dlg, DWORD dwNID)
    {
        const CString name = GetParmDB().GetGroupName(static_cast<WORD>(dwNID >> 16));
        auto* pList = static_cast<CListBox*>(dlg.GetDlgItem(CSelParmDlg::IDC_AVAILABLE));
        ASSERT_NE(pList, nullptr);
        const int nIndex = pList->FindStringExact(-1, name);
        ASSERT_GE(nIndex, 0) << name.GetString();
        CUserInput::Choose(dlg, CSelParmDlg::IDC_AVAILABLE, nIndex);
        CUserInput::SetCheck(dlg, CSelParmDlg::kUnitButtonIDs[dwNID & 0xFFFF], BST_CHECKED);
        CUserInput::Press(dlg, CSelParmDlg::IDC_ADD);
    }

    // The all-devices run view of the open project, in a window of the
    // test's own, as no command opens it: a header with each device's name,
    // then a row per parameter with its latest value.
    CRunDevAllView* OpenAllDevicesView()
    {
        CloseAllDevicesView();
        CQuorixDoc* pDoc = OpenDoc();
        if (pDoc == nullptr)
            return nullptr;
        allDevicesHost = std::make_unique<CWnd>();
        if (!allDevicesHost->Create(nullptr, "All devices", WS_VISIBLE, CRect(0, 0, 700, 500), nullptr, 0))
            return nullptr;
        auto* pView = new CRunDevAllView;
        if (!pView->CreateView(allDevicesHost.get(), AFX_IDW_PANE_FIRST, nullptr))
            return nullptr;
        pDoc->AddView(pView);
        pView->m_hWnd->setGeometry(0, 0, 700, 500);
        allDevicesHost->m_hWnd->show();
        pView->OnInitialUpdate();
        allDevicesView = pView;
        return pView;
    }

    void CloseAllDevicesView()
    {
        if (allDevicesHost)
            allDevicesHost->DestroyWindow();
        allDevicesHost.reset();
        allDevicesView = nullptr;
    }

    // The device names the all-devices view heads its rows with.
    std::vector<std::string> RunViewDeviceNames() const
    {
        std::vector<std::string> names;
        if (allDevicesView == nullptr)
            return names;
        const CDWordArray& codes = allDevicesView->GetRowCodes();
        for (int i = 0; i < codes.GetSize(); ++i) {
            if (!CRunDevAllView::IsHeaderCode(codes[i]))
                continue;
            if (auto* pHeader = dynamic_cast<COXSeparator*>(allDevicesView->GetDlgItem(CRunDevAllView::kHeaderIdBase + i))) {
                CString text;
                pHeader->GetWindowText(text);
                names.emplace_back(text.GetString());
            }
        }
        return names;
    }

    // Closes the project, which saves it, and opens it again.
    CQuorixDoc* Reopen()
    {
        CloseAllDevicesView();
        app->CloseAllDocuments(TRUE);
        doc = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(projectPath.c_str()));
        return doc;
    }

    // Project > Interrogate All from the menu bar, once, until the
    // document is done acquiring.
    void InterrogateAll()
    {
        ASSERT_NE(doc, nullptr);
        InterrogateAllFromMenu(*doc);
    }

    // A pane of the main frame's status bar.
    std::string StatusPane(int nIndex) const
    {
        auto* pFrame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        return pFrame != nullptr ? std::string(pFrame->GetStatusBar().GetPaneText(nIndex).GetString()) : "";
    }

    // The newest sample the device's storage holds for parameter nParm.
    CTimeStampData StoredLast(int nDevice, int nParm) const
    {
        CDataStorage* pStorage = doc->GetStorage(nDevice);
        CBaseDataSrc* pDataSrc = doc->GetDataSrc(nDevice);
        if (pStorage == nullptr || pDataSrc == nullptr)
            return CTimeStampData();
        return pStorage->FindParmLastLogData(projectPath.c_str(), *pDataSrc, nParm);
    }

    void TearDown() override
    {
        CloseAllDevicesView();
        QuorixAppTest::TearDown();
    }

    CSimProcess device;
    std::unique_ptr<CScopedComPort> comPort;
    std::unique_ptr<CWnd> allDevicesHost;
    CRunDevAllView* allDevicesView = nullptr;
    fs::path projectPath;
    CQuorixDoc* doc = nullptr;
};

} // namespace devroad_test
