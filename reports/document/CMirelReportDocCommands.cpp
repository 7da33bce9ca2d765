// The report document's commands: the report tools, the report mode, the
// saves, and the project commands a report swallows or disables.

#include "reports/document/CMirelReportDoc.h"

#include "core/ProgramPaths.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CView.h"
#include "reports/document/CReportPageWriter.h"
#include "reports/document/CReptModeDlg.h"
#include "reports/document/ReportCommandIds.h"
#include "reports/document/ReportSetupHook.h"

BEGIN_MESSAGE_MAP(CMirelReportDoc, CQuorixDoc)
    ON_COMMAND(ReportIds::ID_VIEW_REPORT_TOOLS, OnReportTools)
    ON_UPDATE_COMMAND_UI(ReportIds::ID_VIEW_REPORT_TOOLS, OnUpdateReportTools)
    ON_COMMAND(ReportIds::ID_REPORT_MODE, OnReportMode)
    ON_COMMAND(ReportIds::ID_REPORT_PAGE_PROPERTY, SetHtmlPageMargins)
    ON_COMMAND(ReportIds::ID_REPORT_CREATE_PDF, OnCreatePdfReport)
    ON_COMMAND(ReportIds::ID_REPORT_OTHER_SETUP, OnReportOtherSetup)
    ON_UPDATE_COMMAND_UI(ReportIds::ID_REPORT_OTHER_SETUP, OnUpdateReportOtherSetup)
    ON_COMMAND(ReportIds::ID_FILE_SAVE, OnFileSave)
    ON_UPDATE_COMMAND_UI(ReportIds::ID_FILE_SAVE, OnUpdateEnabled)
    ON_COMMAND(ReportIds::ID_REPORT_SAVE_AS, OnFileSaveAs)
    ON_UPDATE_COMMAND_UI(ReportIds::ID_REPORT_SAVE_AS, OnUpdateEnabled)
    ON_UPDATE_COMMAND_UI(ReportIds::ID_NEW_REPORT, OnUpdateNewReport)
    ON_COMMAND(CQuorixDoc::kCmdAddFieldNote, OnDoNothing)
    ON_COMMAND(CQuorixDoc::kCmdToggleLiveChart, OnDoNothing)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdToggleLiveChart, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdInterrogateAll, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdNewBasemap, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdManageBasemap, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdToggleAutoInterrogation, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdClearWarningMessage, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdSetupSite, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdAddDevice, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdRemoveDevice, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdToggleDevice, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdCustomizeTableName, OnUpdateDisabled)
END_MESSAGE_MAP()

// The project's per-data-source commands (interrogate one device, the
// automatic entry after them, import into one device) do nothing in a
// report and are shown disabled.
BOOL CMirelReportDoc::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const UINT nCount = static_cast<UINT>(GetDataSrcCount());
    const BOOL bInterrogate = nID >= kFirstInterrogateCmd && nID <= kFirstInterrogateCmd + nCount;
    const BOOL bImport = nID >= kFirstImportCmd && nID < kFirstImportCmd + nCount;
    if (!bInterrogate && !bImport)
        return CQuorixDoc::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    if (nCode == CN_UPDATE_COMMAND_UI && pExtra != nullptr)
        static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
    return TRUE;
}

void CMirelReportDoc::OnUpdateReportTools(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(GetReportShellLink().IsReportBarVisible() ? 1 : 0);
}

void CMirelReportDoc::OnUpdateEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CMirelReportDoc::OnUpdateDisabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

void CMirelReportDoc::OnUpdateNewReport(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetReportShellLink().IsReportOnly());
}

void CMirelReportDoc::OnDoNothing()
{
}

void CMirelReportDoc::OnReportTools()
{
    m_bNewReport = FALSE;
    const int nStatModeBefore = m_nStatMode;
    UpdateReportBar();
    if (PrepareTimeWindows()) {
        if (!LoadReportData()) {
            ReportMessage(kLowMemoryText, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        ComputeStatistics();
    }
    SetModifiedFlag(TRUE);
    UpdateAllViews(nullptr, nStatModeBefore == m_nStatMode ? kHintRefreshed : kHintStatModeChanged);
    CReportShellLink& link = GetReportShellLink();
    m_bBarWasHidden = !link.IsReportBarVisible();
    link.ShowReportBar(m_bBarWasHidden);
    m_bBarShown = link.IsReportBarVisible();
    link.ShowIntervalEdit(*this);
    if (m_bBarShown && m_bBarWasHidden)
        link.ShowHelpPage("17report_reporttools.mht");
}

// The chosen mode takes effect the next time the report property applies
// its mode; the document is not marked changed.
void CMirelReportDoc::OnReportMode()
{
    CReptModeDlg dialog(nullptr);
    dialog.m_nMode = m_ReptProperty.GetTimeLimitMode();
    if (dialog.DoModal() == IDOK)
        m_ReptProperty.SetTimeLimitMode(dialog.m_nMode);
}

// The sheet stores what its pages hold; whichever button closed it, the
// side bar and the page then take the settings.
void CMirelReportDoc::OnReportOtherSetup()
{
    ReportSetupShower pShow = GetReportOtherSetupShower();
    if (pShow == nullptr)
        return;
    pShow(*this);
    UpdateReportBar();
    GenerateHtmlReport();
}

void CMirelReportDoc::OnUpdateReportOtherSetup(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetReportOtherSetupShower() != nullptr);
}

CString CMirelReportDoc::GetCreatePdfPath(CTime now) const
{
    CString stamp;
    stamp.Format(" %ld", static_cast<long>(now.GetTime()));
    return ReplaceFileExt(m_strHtmlPath, "_" + stamp + ".PDF");
}

void CMirelReportDoc::OnCreatePdfReport()
{
    const CString path = GetCreatePdfPath(CTime::GetCurrentTime());
    // The schedule page's values count. A page that refuses its data has
    // said why; the report then keeps the values it last accepted.
    GetReportShellLink().AcceptSchedulePage(*this);
    POSITION pos = GetFirstViewPosition();
    CView* pView = pos != nullptr ? GetNextView(pos) : nullptr;
    if (auto* pWriter = dynamic_cast<CReportPageWriter*>(pView))
        pWriter->OutputToPdf(path, *this, TRUE);
}
