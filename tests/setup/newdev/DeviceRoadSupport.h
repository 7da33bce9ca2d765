#pragma once
// A device's road through the running program, as a user takes it: the
// new-device wizard from the selection page to the device's own page, on a
// COM port that a simulator plays (QUORIX_COMn to its pseudo-terminal); the
// run view's device list; the project closed and opened again; Project >
// Interrogate All chosen from the menu bar; the status bar's panes; what
// the device's storage holds. Nothing in it knows one device from another.

#include "NewDevWizTestSupport.h"

#include "tests/shell/MenuBarClicks.h"
#include "tests/shell/QuorixAppFixture.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataStorage.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "setup/CSelParmDlg.h"
#include "setup/newdev/CNewDevWizCommConnPg.h"
#include "setup/newdev/CNewDevWizCommPortPg.h"
#include "setup/newdev/CNewDevWizDevDescPg.h"
#include "shell/CMainFrame.h"
#include "shell/CRunCtrlView.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace devroad_test {

using namespace newdevwiz_test;

class DeviceRoadTest : public QuorixAppTest {
protected:
    // The device's simulator on COM<nCom>, and the program started on a new
    // project of that name.
    void StartWithDevice(const std::string& simulator, const std::vector<std::string>& args, int nCom,
                         const char* projectName)
    {
        std::string error;
        ASSERT_TRUE(device.Start(simulator, args, error)) << error;
        comPort = std::make_unique<CScopedComPort>(nCom, device.PtyPath());
        projectPath = MakeProject(projectName);
        ASSERT_TRUE(Start({projectPath.string()}));
        doc = OpenDocument();
        ASSERT_NE(doc, nullptr);
        responder.ClearMessageBoxes();
    }

    CQuorixDoc* OpenDocument() const
    {
        CDocTemplate* projects = app->GetProjectTemplate();
        POSITION pos = projects->GetFirstDocPosition();
        return pos != nullptr ? dynamic_cast<CQuorixDoc*>(projects->GetNextDoc(pos)) : nullptr;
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

    // The names in the device list view of the open project.
    std::vector<std::string> DeviceListNames() const
    {
        std::vector<std::string> names;
        CQuorixDoc* pDoc = OpenDocument();
        if (pDoc == nullptr)
            return names;
        POSITION pos = pDoc->GetFirstViewPosition();
        while (pos != nullptr) {
            auto* pView = dynamic_cast<CRunCtrlView*>(pDoc->GetNextView(pos));
            if (pView == nullptr)
                continue;
            CTreeCtrl& tree = pView->GetDeviceTree();
            std::function<void(HTREEITEM)> walk = [&](HTREEITEM item) {
                for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
                    names.emplace_back(tree.GetItemText(item).GetString());
                    walk(tree.GetChildItem(item));
                }
            };
            walk(tree.GetRootItem());
        }
        return names;
    }

    // Closes the project, which saves it, and opens it again.
    CQuorixDoc* Reopen()
    {
        app->CloseAllDocuments(TRUE);
        doc = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(projectPath.c_str()));
        return doc;
    }

    // Lets the program run until the condition holds; false after the
    // deadline.
    static bool WaitFor(const std::function<bool()>& condition, int nTimeoutMs = 60000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > nTimeoutMs)
                return false;
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return true;
    }

    // Project > Interrogate All from the menu bar, once, until the
    // document is done acquiring.
    void InterrogateAll()
    {
        ASSERT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, CQuorixDoc::kCmdInterrogateAll), "");
        ASSERT_TRUE(WaitFor([&] { return doc != nullptr && !doc->m_bAcquiringData; })) << DiagText();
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

    CSimProcess device;
    std::unique_ptr<CScopedComPort> comPort;
    fs::path projectPath;
    CQuorixDoc* doc = nullptr;
};

} // namespace devroad_test
