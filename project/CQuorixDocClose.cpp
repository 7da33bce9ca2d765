// Closing a project: the framework's close sequence (CanCloseFrame, then
// SaveModified, then OnCloseDocument) with the project's own steps. A
// project is saved without asking, its acquisitions are stopped, its custom
// views may still cancel, and the client or server link ends before its
// frames go. A close asked for while a device is read cancels the reading
// and is carried out by the operation that runs, once it has ended
// (CloseIfRequested); one asked for during the document tick's read runs
// from the event loop after the tick (PostCloseAfterTick).

#include "project/CQuorixDoc.h"
#include "project/QuorixDocShared.h"

#include "datasrc/CBaseDataSrc.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"

#include "platform/afx/CException.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CView.h"

#include <exception>

namespace {

using namespace quorixdoc;

constexpr const char* kCancellingText = "Cancelling data acquisition and preparing to close...\nPlease wait.";

// A failed save on closing does not stop the close, but it must not pass
// unseen: the changes since the last save are lost.
void ReportCloseSaveFailure(const CString& path, const CString& reason)
{
    CString text;
    text.Format("Fail saving project '%s' before closing: %s", static_cast<LPCTSTR>(path),
                static_cast<LPCTSTR>(reason));
    GetLogFile().Log(text);
    GetDebugObj().DiagLine(text);
}

} // namespace

BOOL CQuorixDoc::CheckSupervisor()
{
    CProjectServices& services = GetProjectServices();
    return services.IsSimulationMode() || services.ConfirmSupervisor();
}

BOOL CQuorixDoc::SaveModified()
{
    if (!CheckSupervisor())
        return FALSE;
    if (!m_bNewFormat &&
        DocMessageBox("Do you want to save the project in the new format?", MB_YESNO | MB_ICONQUESTION) == IDYES)
        OnSave();
    if (!GetProjectServices().CustomViewsMayClose(*this))
        return FALSE;

    m_bClosing = TRUE;
    if (m_bAcquiringData || m_bAutoAcquiringData) {
        // The running operation carries the close out when it ends.
        if (m_pProgressDlg) {
            m_pProgressDlg->SetCancel();
            ShowDocMsg(kCancellingText, FALSE);
        }
        return FALSE;
    }
    SaveBeforeClose();
    StopAllDataSrcs();
    GetProjectServices().HideWalkthroughHelp();
    if (IsRunQPROffline())
        return TRUE;
    if (CDocument::SaveModified())
        return TRUE;
    RefuseClose();
    return FALSE;
}

void CQuorixDoc::RefuseClose()
{
    // Left set, m_bClosing would stop all automatic work for good and the
    // cancel flag would stop every later walk after one device: the project
    // goes on as before the request, and the user's next close request
    // decides. Only a close waiting for a running acquisition keeps it.
    m_bClosing = FALSE;
    ResetMsgDlg();
    HideDocMsg();
    GetDebugObj().DiagLine("Close refused: the project stays open.");
}

void CQuorixDoc::SaveBeforeClose()
{
    const CString path = GetPathName();
    try {
        OnSaveDocument(path);
    } catch (CException* e) {
        TCHAR message[256] = {};
        e->GetErrorMessage(message, sizeof message);
        e->Delete();
        ReportCloseSaveFailure(path, message);
    } catch (const std::exception& e) {
        ReportCloseSaveFailure(path, e.what());
    }
}

void CQuorixDoc::StopAllDataSrcs()
{
    for (int i = GetDataSrcCount() - 1; i >= 0; --i) {
        if (CBaseDataSrc* pDataSrc = GetDataSrc(i))
            pDataSrc->stopAcquisition();
    }
}

BOOL CQuorixDoc::CanCloseFrame(CFrameWnd* pFrame)
{
    if (!CheckSupervisor())
        return FALSE;
    if (!GetProjectServices().CustomViewsMayClose(*this))
        return FALSE;
    ReleaseCustViewFrame(pFrame);
    return CDocument::CanCloseFrame(pFrame);
}

void CQuorixDoc::ReleaseCustViewFrame(CFrameWnd* pFrame)
{
    BOOL bReleased = FALSE;
    for (int i = 0; i < m_CustViewArray.GetSize(); ++i) {
        CCustViewInfo* pInfo = m_CustViewArray.GetAt(i);
        if (pInfo != nullptr && pInfo->GetFrame() == pFrame) {
            pInfo->SetFrame(nullptr);
            bReleased = TRUE;
        }
    }
    if (bReleased)
        return;
    // The two web-service maps are tried only when no custom view showed
    // the frame, the area map first.
    for (CCustViewInfo* pMap : {m_pAreaMapView.get(), m_pSiteMapView.get()}) {
        if (pMap != nullptr && pMap->GetFrame() == pFrame) {
            pMap->SetFrame(nullptr);
            return;
        }
    }
}

void CQuorixDoc::OnCloseDocument()
{
    CProjectServices& services = GetProjectServices();
    services.SendQuit(*this);
    services.CloseServerSocket(*this);
    const BOOL bReportDoc = m_bReportDoc;
    // Destroys the frames and deletes the document: nothing of it is used
    // after this.
    CDocument::OnCloseDocument();
    if (!bReportDoc) {
        services.ResetAlarmExecutors();
        services.DetachNavPanel();
    }
    services.HideCompanionViewerBar();
}

void CQuorixDoc::OnChangedViewList()
{
    CDocument::OnChangedViewList();
}

BOOL CQuorixDoc::CloseIfRequested(BOOL bOuterInOperation)
{
    if (!m_bClosing || bOuterInOperation)
        return FALSE;
    if (SaveModified()) {
        OnCloseDocument();
        return TRUE;
    }
    // Refused (supervisor, a custom view, the save question, or an
    // acquisition still running, as always inside the tick).
    if (m_bClosing)
        RefuseClose();
    return FALSE;
}

void CQuorixDoc::PostCloseAfterTick()
{
    POSITION pos = GetFirstViewPosition();
    CView* pView = pos != nullptr ? GetNextView(pos) : nullptr;
    // The view routes the command to this document; a view gone by then
    // gets nothing, so a deleted document is never reached.
    if (pView != nullptr && pView->PostMessage(WM_COMMAND, ID_FILE_CLOSE, 0))
        return;
    RefuseClose();
}

void CQuorixDoc::OnUpdateFileClose(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CQuorixDoc::OnUpdateFileSaveAs(CCmdUI* pCmdUI)
{
    // A project is saved under its own name only.
    pCmdUI->Enable(FALSE);
}
