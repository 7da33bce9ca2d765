#include "shell/CShellProjectServices.h"

#include "core/CBaseFile.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "core/ui/CoreUiStrings.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CWinApp.h"
#include "project/CCustViewInfo.h"
#include "project/CQuorixDoc.h"
#include "settings/ui/CFieldNoteDlg.h"
#include "shell/BackupCommands.h"
#include "shell/CDataMarkingDlg.h"
#include "shell/CDataSrcGroupDlg.h"
#include "shell/CMainFrame.h"
#include "shell/CODBCSetupDlg.h"
#include "shell/CODBCSourceDlg.h"
#include "shell/CPromptFromToTimeDlg.h"
#include "shell/CQPRDocMsgDlg.h"
#include "shell/CQuorixApp.h"
#include "shell/CPromptBasemapNameDlg.h"
#include "shell/CServerAddressDlg.h"
#include "shell/CNavigatorBar.h"
#include "shell/CNavPanelMainViewDlgBar.h"
#include "shell/ProgramOptions.h"
#include "shell/CStopSignalWatcher.h"
#include "shell/StopSignalDocumentClose.h"
#include "settings/CAppCfg.h"
#include "widgets/SetupSheetHooks.h"
#include "widgets/CustViewHooks.h"
#include "widgets/GraphPropertyHook.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CView.h"
#include "platform/ui/ResourceStore.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <QApplication>

#include <cstring>
#include <vector>

void CShellProjectServices::ApplyCommandLine(const CQuorixCommandLineInfo& info)
{
    m_bSimulation = info.m_bSimulation && info.m_strFileName.IsEmpty() ? TRUE : FALSE;
    m_bQuorix5QPR = info.m_bQuorix5QPR;
    m_bLiveAlarm = info.m_bQLVAlarm;
}

void CShellProjectServices::ProcessLiveAlarms(CQuorixDoc& doc)
{
    doc.ProcessQLVAlarms();
}

void CShellProjectServices::ResetModes()
{
    m_bSimulation = FALSE;
    m_bQuorix5QPR = FALSE;
    m_bLiveAlarm = FALSE;
}

BOOL CShellProjectServices::ConfirmSupervisor()
{
    CQuorixApp* app = GetQuorixApp();
    if (app == nullptr || app->ConfirmSupervisor())
        return TRUE;
    AfxMessageBox(IDS_NEED_SUPERVISOR_MODE, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

std::unique_ptr<CDocMessageDisplay> CShellProjectServices::CreateDocMsgDlg(CQuorixDoc& doc)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return nullptr;
    auto dialog = std::make_unique<CQPRDocMsgDlg>(&doc);
    if (!dialog->CreateModeless()) {
        GetLogFile().Log("Fail creating the project message dialog.");
        return nullptr;
    }
    return dialog;
}

namespace {

CMainFrame* MainFrame()
{
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

// The frame class of the report template's windows.
constexpr const char* kReportFrameClass = "CMirelReportFrame";

bool IsReportFrame(const CFrameWnd& frame)
{
    for (const CRuntimeClass* pClass = frame.GetRuntimeClass(); pClass != nullptr; pClass = pClass->m_pBaseClass) {
        if (std::strcmp(pClass->m_lpszClassName, kReportFrameClass) == 0)
            return true;
    }
    return false;
}

} // namespace

namespace {

// Without a main frame, or while its navigation slot holds no navigation
// bar, there is nothing to show and nothing fails.
CNavPanelMainViewDlgBar* NavPanel()
{
    CMainFrame* pFrame = MainFrame();
    auto* pBar = pFrame != nullptr ? dynamic_cast<CNavigatorBar*>(pFrame->GetPanel(CMainFrame::kPanelNavigation))
                                   : nullptr;
    return pBar != nullptr ? &pBar->GetPanel() : nullptr;
}

} // namespace

BOOL CShellProjectServices::InitNavPanel(CQuorixDoc& doc)
{
    CNavPanelMainViewDlgBar* pPanel = NavPanel();
    if (pPanel == nullptr)
        return TRUE;
    if (!pPanel->SetupControls())
        return FALSE;
    pPanel->SetDocument(&doc);
    if (CMainFrame* pFrame = MainFrame())
        pFrame->SetZentroBarDocument(&doc);
    const BOOL bTree = pPanel->RebuildSiteTree();
    const BOOL bBasemaps = pPanel->FillBasemapList();
    return bTree && bBasemaps;
}

// The panel of the project that is shown; another project's pages are not
// its business.
BOOL CShellProjectServices::RefreshNavPanel(CQuorixDoc& doc)
{
    CNavPanelMainViewDlgBar* pPanel = NavPanel();
    if (pPanel == nullptr || pPanel->GetDocument() != &doc)
        return TRUE;
    return pPanel->RebuildSiteTree() && pPanel->FillBasemapList();
}

void CShellProjectServices::RebuildSiteTree(CQuorixDoc& doc)
{
    // The tree is rebuilt after devices were added, removed or renamed.
    FollowDDEDevices(doc);
    CNavPanelMainViewDlgBar* pPanel = NavPanel();
    if (pPanel != nullptr && pPanel->GetDocument() == &doc)
        pPanel->RebuildSiteTree();
}

void CShellProjectServices::DetachNavPanel()
{
    if (CNavPanelMainViewDlgBar* pPanel = NavPanel())
        pPanel->SetDocument(nullptr);
    if (CMainFrame* pFrame = MainFrame())
        pFrame->SetZentroBarDocument(nullptr);
}

void CShellProjectServices::HideCompanionViewerBar()
{
    if (CMainFrame* pFrame = MainFrame())
        pFrame->ShowZentroBar(FALSE);
}

void CShellProjectServices::ClearMainBackground()
{
    if (CMainFrame* pFrame = MainFrame())
        pFrame->ClearWallpaper();
}

void CShellProjectServices::SetCommQualityPane(int nPercent)
{
    if (CMainFrame* pFrame = MainFrame())
        pFrame->SetCommQualityPane(nPercent);
}

void CShellProjectServices::SetSamplePane(DWORD nCount, DWORD nTotal)
{
    if (CMainFrame* pFrame = MainFrame())
        pFrame->SetSamplePane(nCount, nTotal);
}

void CShellProjectServices::RunDataMarking(CQuorixDoc& doc)
{
    CDataMarkingDlg dialog(&doc, AfxGetMainWnd());
    dialog.DoModal();
}

BOOL CShellProjectServices::EditDataSrcGroups(CQuorixDoc& doc, int nMode, CGroupDataSrcArray& groups,
                                              CGroupFloxwebInfoArray* pWebInfo)
{
    CDataSrcGroupDlg dialog(AfxGetMainWnd());
    dialog.m_DataSrcList = DataSrcList(doc.m_DataSrcArray);
    dialog.m_GroupArray.CopyFrom(groups);
    if (pWebInfo != nullptr)
        dialog.m_WebInfoArray.CopyFrom(*pWebInfo);
    dialog.m_nMode = nMode;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    groups.CopyFrom(dialog.m_GroupArray);
    if (pWebInfo != nullptr)
        pWebInfo->CopyFrom(dialog.m_WebInfoArray);
    return TRUE;
}

void CShellProjectServices::SendNavBarMessage(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (CMainFrame* pFrame = MainFrame())
        pFrame->PostMessage(nMsg, wParam, lParam);
}

BOOL CShellProjectServices::IsReportWindowActive()
{
    CMainFrame* pFrame = MainFrame();
    const CMDIChildWnd* pActive = pFrame != nullptr ? pFrame->MDIGetActive() : nullptr;
    return pActive != nullptr && IsReportFrame(*pActive);
}

void CShellProjectServices::ShowHelpPage(LPCTSTR page)
{
    if (CMainFrame* pFrame = MainFrame())
        pFrame->ShowHelpPage(page);
}

int CShellProjectServices::GetSelectedCustView(CQuorixDoc& /*doc*/)
{
    CMainFrame* pFrame = MainFrame();
    auto* pPanel = pFrame != nullptr ? dynamic_cast<CNavPanelMainViewDlgBar*>(pFrame->GetNavPanelWnd()) : nullptr;
    return pPanel != nullptr ? pPanel->GetSelectedBasemap() : -1;
}

void CShellProjectServices::HideWalkthroughHelp()
{
    if (CMainFrame* pFrame = MainFrame())
        pFrame->ShowProjectTour(FALSE);
}

BOOL CShellProjectServices::AskServerAddress(CString& address)
{
    CServerAddressDlg dialog;
    dialog.m_strAddress = address;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    address = dialog.m_strAddress;
    return TRUE;
}

BOOL CShellProjectServices::RunODBCSetup(CQuorixDoc& /*doc*/, CODBCDBase& db, BOOL& bPreview)
{
    CODBCSetupDlg dialog(db);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    bPreview = dialog.m_bPreview;
    return TRUE;
}

BOOL CShellProjectServices::HasReportTemplate()
{
    CQuorixApp* app = GetQuorixApp();
    return app != nullptr && app->GetReportTemplate() != nullptr ? TRUE : FALSE;
}

BOOL CShellProjectServices::OpenReportFile(LPCTSTR path)
{
    CQuorixApp* app = GetQuorixApp();
    CDocTemplate* pReports = app != nullptr ? app->GetReportTemplate() : nullptr;
    if (pReports == nullptr)
        return FALSE;
    if (app->ActivateOpenReport(path))
        return TRUE;
    return pReports->OpenDocumentFile(path) != nullptr ? TRUE : FALSE;
}

void CShellProjectServices::NewReportNamed(LPCTSTR projectPath)
{
    if (CQuorixApp* app = GetQuorixApp())
        app->NewReportNamed(projectPath);
}

BOOL CShellProjectServices::RunGraphProperty(CQuorixDoc& doc)
{
    if (const RunGraphPropertyFn run = GetGraphPropertyHook())
        return run(doc);
    return CProjectServices::RunGraphProperty(doc);
}

BOOL CShellProjectServices::HasCustViewTemplate()
{
    return GetCustViewTemplate() != nullptr ? TRUE : FALSE;
}

CFrameWnd* CShellProjectServices::CreateCustViewFrame(CQuorixDoc& doc)
{
    CDocTemplate* pTemplate = GetCustViewTemplate();
    return pTemplate != nullptr ? pTemplate->CreateNewFrame(&doc, nullptr) : nullptr;
}

void CShellProjectServices::ShowCustViewFrame(CFrameWnd& frame, UINT nMsg, CCustViewInfo& info)
{
    // The frame has no active view before its initial update: the
    // record names the project.
    CDocument* pDoc = dynamic_cast<CDocument*>(info.GetProjectDoc());
    if (pDoc == nullptr)
        pDoc = frame.GetActiveDocument();
    if (CDocTemplate* pTemplate = GetCustViewTemplate())
        pTemplate->InitialUpdateFrame(&frame, pDoc, TRUE);
    if (CView* pView = frame.GetActiveView())
        pView->SendMessage(nMsg, 0, reinterpret_cast<LPARAM>(&info));
}

void CShellProjectServices::BringFrameToTop(CFrameWnd& frame)
{
    if (frame.IsKindOf(RUNTIME_CLASS(CMDIChildWnd)))
        static_cast<CMDIChildWnd&>(frame).MDIActivate();
    else
        frame.BringWindowToTop();
}

void CShellProjectServices::DestroyFrame(CFrameWnd& frame)
{
    frame.DestroyWindow();
}

namespace {

CView* ActiveCustView(CFrameWnd& frame)
{
    CView* pView = frame.GetActiveView();
    CRuntimeClass* pViewClass = GetCustViewHooks().pViewClass;
    return pView != nullptr && pViewClass != nullptr && pView->IsKindOf(pViewClass) ? pView : nullptr;
}

} // namespace

BOOL CShellProjectServices::IsCustViewEditing(CFrameWnd& frame)
{
    CView* pView = ActiveCustView(frame);
    const auto isEditing = GetCustViewHooks().isViewEditing;
    return pView != nullptr && isEditing != nullptr ? isEditing(*pView) : FALSE;
}

void CShellProjectServices::SendCustViewCommand(CFrameWnd& frame, UINT nID)
{
    if (CView* pView = ActiveCustView(frame))
        pView->SendMessage(WM_COMMAND, nID, 0);
}

BOOL CShellProjectServices::CustomViewsMayClose(CQuorixDoc& doc)
{
    const CCustViewHooks& hooks = GetCustViewHooks();
    if (hooks.pViewClass == nullptr || hooks.saveModifiedView == nullptr)
        return TRUE;
    // The views are collected first: a view's question must not meet a
    // list that changes under it.
    std::vector<CView*> views;
    for (POSITION pos = doc.GetFirstViewPosition(); pos != nullptr;) {
        CView* pView = doc.GetNextView(pos);
        if (pView != nullptr && pView->IsKindOf(hooks.pViewClass))
            views.push_back(pView);
    }
    // Under the system's stop nobody answers, and Cancel would keep the
    // project open for good: the pages are saved without the question.
    const bool bUnasked = CStopSignalWatcher::IsStopRequested();
    for (CView* pView : views) {
        if (bUnasked)
            SaveCustomViewOnStopSignal(*pView);
        else if (hooks.saveModifiedView(*pView) == IDCANCEL)
            return FALSE;
    }
    return TRUE;
}

void CShellProjectServices::RunParmTextSheet(CQuorixDoc& doc)
{
    if (const auto run = GetCustViewHooks().runParmTextSheet)
        run(doc);
}

BOOL CShellProjectServices::RunCustomTableNames(CQuorixDoc& doc)
{
    if (const auto run = GetCustViewHooks().runCustomTableNames)
        return run(doc);
    return FALSE;
}

BOOL CShellProjectServices::ChooseODBCDataSource(CString& connect)
{
    CODBCSourceDlg dialog;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    connect = dialog.m_strConnect;
    return TRUE;
}

BOOL CShellProjectServices::AskFieldNote(CQuorixDoc& /*doc*/, FieldNoteRec& note)
{
    CFieldNoteDlg dialog;
    dialog.m_note = note;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    note = dialog.m_note;
    return TRUE;
}

BOOL CShellProjectServices::AskRepostWindow(CRepostRequest& request)
{
    CPromptFromToTimeDlg dialog;
    dialog.m_tFrom = request.from;
    dialog.m_tTo = request.to;
    dialog.m_bSendToFile = request.bSendToFile;
    dialog.m_strFileName = request.strFileName;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    request.from = dialog.m_tFrom;
    request.to = dialog.m_tTo;
    request.bSendToFile = dialog.m_bSendToFile;
    request.strFileName = dialog.m_strFileName;
    return TRUE;
}

BOOL CShellProjectServices::CheckFieldNoteFile(CQuorixDoc& doc)
{
    CBaseFile file;
    if (!doc.OpenFieldNoteFile(file))
        return FALSE;
    file.Close();
    return TRUE;
}

CString CShellProjectServices::GetFieldNotePath(CQuorixDoc& doc)
{
    return doc.GetFieldNoteFilePath();
}

CShellProjectServices& GetShellProjectServices()
{
    static CShellProjectServices services;
    return services;
}

INT_PTR CShellProjectServices::RunBackupSheet(CQuorixDoc& /*doc*/, CBackupSheetData& data)
{
    return ::RunBackupSheet(data, MainFrame());
}

BOOL CShellProjectServices::IsShiftKeyDown()
{
    if (QApplication::instance() == nullptr)
        return FALSE;
    return (QApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0 ? TRUE : FALSE;
}

int CShellProjectServices::ChooseDevice(CQuorixDoc& doc, const CStringArray& names)
{
    if (const auto choose = GetSetupSheetHooks().chooseDevice)
        return choose(names);
    return CProjectServices::ChooseDevice(doc, names);
}

INT_PTR CShellProjectServices::RunProjectSetupSheet(CQuorixDoc& doc)
{
    if (const auto run = GetSetupSheetHooks().runProjectSetupSheet)
        return run(doc);
    return CProjectServices::RunProjectSetupSheet(doc);
}

INT_PTR CShellProjectServices::RunNewDeviceWizard(CQuorixDoc& doc)
{
    if (const auto run = GetSetupSheetHooks().runNewDeviceWizard)
        return run(doc);
    return CProjectServices::RunNewDeviceWizard(doc);
}

BOOL CShellProjectServices::SelectNewDeviceParms(CDWordArray& ids)
{
    if (const auto select = GetSetupSheetHooks().selectNewDeviceParms)
        return select(ids);
    return CProjectServices::SelectNewDeviceParms(ids);
}

void CShellProjectServices::SaveAppSettings()
{
    if (!HasSettingsServices())
        return;
    CQuorixApp* app = GetQuorixApp();
    CString failure;
    if (app == nullptr || !app->IsReportOnly()) {
        CAppProfile& profile = GetAppProfile();
        if (!profile.SaveProfile(FALSE))
            failure = profile.GetLastSaveError();
    }
    CAppCfg& config = GetAppCfg();
    if (!config.Save())
        failure = config.GetLastSaveError();
    if (!failure.IsEmpty())
        GetLogFile().Log(CString("Fail saving the settings: ") + failure);
}

BOOL CShellProjectServices::AskCustViewName(CString& name)
{
    CPromptBasemapNameDlg dialog;
    dialog.m_strName = name;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    name = dialog.m_strName;
    return TRUE;
}

int CShellProjectServices::RunCustViewManager(CQuorixDoc& doc, int& nSelected)
{
    constexpr int kExit = 1856;
    nSelected = -1;
    if (const auto run = GetCustViewHooks().runCustViewManager)
        return run(doc, nSelected);
    AfxMessageBox("The custom view manager is not available yet in this version.", MB_OK | MB_ICONINFORMATION);
    return kExit;
}
