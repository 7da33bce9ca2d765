#include "modbusserver/ui/CServerDoc.h"

#include "modbusserver/ui/CServerView.h"
#include "modbusserver/ui/ServerPortGuard.h"

#include "core/CDebugObj.h"
#include "comm/CCommPortInfo.h"
#include "core/ProgramPaths.h"
#include "datasrc/CInterrogateSch.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CTime.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CDocTemplate.h"

#include <vector>

IMPLEMENT_DYNAMIC(CServerDoc, CDocument)
IMPLEMENT_DYNCREATE(CDorevorDoc, CServerDoc)
IMPLEMENT_DYNCREATE(CBivioDoc, CServerDoc)
IMPLEMENT_DYNCREATE(CTFisherDoc, CServerDoc)
IMPLEMENT_DYNCREATE(CAgilentDoc, CServerDoc)
IMPLEMENT_DYNCREATE(CThermoTracefinderDoc, CServerDoc)
IMPLEMENT_DYNCREATE(CChromeleonDoc, CServerDoc)

IMPLEMENT_DYNCREATE(CServerFrame, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CDorevorFrame, CServerFrame)
IMPLEMENT_DYNCREATE(CBivioFrame, CServerFrame)
IMPLEMENT_DYNCREATE(CTFisherFrame, CServerFrame)
IMPLEMENT_DYNCREATE(CAgilentFrame, CServerFrame)
IMPLEMENT_DYNCREATE(CThermoTracefinderFrame, CServerFrame)
IMPLEMENT_DYNCREATE(CChromeleonFrame, CServerFrame)

BEGIN_MESSAGE_MAP(CDorevorDoc, CServerDoc)
    ON_COMMAND(CDorevorDoc::ID_SHOW_SERVER_STATUS, OnShowServerStatus)
END_MESSAGE_MAP()

namespace {

// The archive exceptions' causes of a refused document file.
constexpr int kCauseBadMagic = 10;
constexpr int kCauseBadVersion = 20;

// Commands a server document disables while it is active, besides its own
// kind's open command: new, open, save as, and the logger code update.
constexpr UINT kDisabledCommands[] = {57600, 57601, 57604, 35972};

const char* YesNo(BOOL bFlag)
{
    return bFlag ? "YES" : "NO";
}

} // namespace

CServerDoc::CServerDoc(int nKind) : m_info(ServerKind(nKind)), m_pServer(MakeModbusServer(nKind))
{
    ++s_nLiveCount;
}

CServerDoc::~CServerDoc()
{
    --s_nLiveCount;
}

CDorevorDoc::CDorevorDoc() : CServerDoc(kServerDorevor) {}
CBivioDoc::CBivioDoc() : CServerDoc(kServerBivio) {}
CTFisherDoc::CTFisherDoc() : CServerDoc(kServerFisher) {}
CAgilentDoc::CAgilentDoc() : CServerDoc(kServerAgilent) {}
CThermoTracefinderDoc::CThermoTracefinderDoc() : CServerDoc(kServerTracefinder) {}
CChromeleonDoc::CChromeleonDoc() : CServerDoc(kServerChromeleon) {}

CString CServerDoc::GetDefaultPath(int nKind)
{
    return GetUsersFolder() + ServerKind(nKind).defaultFile;
}

// ---------------------------------------------------------------------------
// The file

void CServerDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kServerDocMagic1 << m_info.dwMagic2 << kServerDocVersion;
        m_pServer->Serialize(ar);
        return;
    }
    DWORD dwMagic1 = 0;
    DWORD dwMagic2 = 0;
    int nVersion = 0;
    ar >> dwMagic1 >> dwMagic2 >> nVersion;
    if (dwMagic1 != kServerDocMagic1 || dwMagic2 != m_info.dwMagic2) {
        AfxMessageBox(IDS_UNKNOWN_FORMAT, MB_OK);
        AfxThrowArchiveException(kCauseBadMagic, "Unknown file format: Bad magic number.");
    }
    if (nVersion > kServerDocVersion) {
        AfxMessageBox(IDS_NEWER_VERSION, MB_OK);
        AfxThrowArchiveException(kCauseBadVersion, "Unknown file format: Bad version number.");
    }
    m_pServer->Serialize(ar);
}

// Every window of the kind carries the kind's caption, whatever file is open.
void CServerDoc::SetTitle(LPCTSTR)
{
    CDocument::SetTitle(m_info.title);
}

BOOL CServerDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    const CString path = GetDefaultPath(m_info.nKind);
    SetPathName(path);
    // With no free port the server keeps its default, which the automatic
    // start then refuses with the reason.
    m_pServer->ApplyNewDocumentDefaults(GetProjectPorts());
    OnSaveDocument(path);
    m_bInit = TRUE;
    return TRUE;
}

BOOL CServerDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    SetPathName(lpszPathName);
    if (!CDocument::OnOpenDocument(lpszPathName))
        return FALSE;
    m_bInit = TRUE;
    return TRUE;
}

void CServerDoc::OnCloseDocument()
{
    CDocument::OnCloseDocument();
}

// The server's thread works on this document's server: the document may
// not go while it runs.
BOOL CServerDoc::SaveModified()
{
    if (GetServerView() != nullptr && m_pServer->IsRunning()) {
        AfxMessageBox(m_info.stopBeforeClose, MB_OK);
        return FALSE;
    }
    return CDocument::SaveModified();
}

BOOL CServerDoc::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nCode == CN_UPDATE_COMMAND_UI && pExtra != nullptr) {
        bool bDisabled = nID == m_info.nOpenCommand;
        for (UINT nDisabled : kDisabledCommands)
            bDisabled = bDisabled || nID == nDisabled;
        if (bDisabled) {
            if (pHandlerInfo == nullptr)
                static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
            return TRUE;
        }
    }
    return CDocument::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---------------------------------------------------------------------------
// The main frame's tick

CServerView* CServerDoc::GetServerView() const
{
    POSITION pos = GetFirstViewPosition();
    return pos != nullptr ? dynamic_cast<CServerView*>(GetNextView(pos)) : nullptr;
}

template <class Fn>
void CServerDoc::ForEachServerView(Fn fn)
{
    POSITION pos = GetFirstViewPosition();
    while (pos != nullptr) {
        if (auto* pView = dynamic_cast<CServerView*>(GetNextView(pos)))
            fn(*pView);
    }
}

BOOL CServerDoc::StopServerForRestart()
{
    if (!m_bInit || !m_pServer->IsRunning())
        return FALSE;
    m_pServer->SetRunning(0);
    ForEachServerView([](CServerView& view) { view.OnServerStopped(); });
    return TRUE;
}

BOOL CServerDoc::AreFolderSettingsComplete() const
{
    if (m_pServer->GetResultFolder().IsEmpty())
        return FALSE;
    return !m_info.bPrefixRequired || !m_pServer->GetResultPrefix().IsEmpty();
}

void CServerDoc::CheckAutoStart()
{
    if (!m_bInit || m_pServer->IsRunning())
        return;
    if (m_nAutoStartDelay > 0) {
        --m_nAutoStartDelay;
        return;
    }
    if (m_nAutoStartDelay < 0)
        return;
    CServerView* pView = GetServerView();
    if (pView == nullptr || !pView->IsWindowVisible())
        return;
    // The attempt is used up before the message box, which lets other
    // ticks' work run meanwhile.
    --m_nAutoStartDelay;
    if (!AreFolderSettingsComplete())
        AfxMessageBox(m_info.emptyFolderText, MB_OK);
    else if (pView->IsEditChecked())
        return;
    else if (IsServerPortTaken())
        AfxMessageBox(PortTakenText(), MB_OK | MB_ICONEXCLAMATION);
    else
        pView->PostMessage(WM_COMMAND, CServerView::IDC_RUN, 0);
}

// Opening the loggers' line would cut the project off from its devices
// until the user stopped the server: the automatic start leaves it alone.
BOOL CServerDoc::IsServerPortTaken() const
{
    return IsProjectPort(m_pServer->GetPortInfo().GetPortIndex()) ? TRUE : FALSE;
}

CString CServerDoc::PortTakenText() const
{
    CString text;
    text.Format("The %s was not started: its port COM%d is used by a device of the open project.  "
                "Tick Edit, choose a free COM port, then press Run.",
                m_info.title, m_pServer->GetPortInfo().GetPortIndex() + 1);
    return text;
}

void CServerDoc::CheckNProcessResultFile()
{
    if (!m_bInit || !m_pServer->IsRunning())
        return;
    m_pServer->FlushSlaveDiagnostics();
    CInterrogateSch& sch = m_pServer->GetSchedule();
    if (sch.IsDue()) {
        ScanResultFolder();
        return;
    }
    if (!m_info.bShowsCountdown)
        return;
    const LONGLONG nLeft = (sch.GetNextTime() - CTime::GetCurrentTime()).GetTotalSeconds();
    ForEachServerView([nLeft](CServerView& view) { view.ShowCountdown(static_cast<int>(nLeft)); });
}

void CServerDoc::ScanResultFolder()
{
    GetDebugObj().DiagPrintf("%s", m_info.checkName);
    m_pServer->SetRestartCOMRequest(1);
    const int nResult = m_pServer->ScanWhileServing();
    ForEachServerView([](CServerView& view) { view.RefreshReadings(); });
    CInterrogateSch& sch = m_pServer->GetSchedule();
    if (m_info.bRescanAfterFiles && nResult == 0) {
        m_pServer->SetSendLOGRequest(1);
        sch.GetNextSch().Set(TRUE, CTime::GetCurrentTime() + CTimeSpan(0, 0, 0, kRescanDelaySec));
        return;
    }
    sch.UpdateNextTime();
}

void CDorevorDoc::OnShowServerStatus()
{
    CModbusServer& server = GetServer();
    CDebugObj& debug = GetDebugObj();
    debug.DiagPrintf("Init: %s", YesNo(IsInitialised()));
    debug.DiagPrintf("Server Running: %s", YesNo(server.IsRunning()));
    debug.DiagPrintf("COM Open: %s", YesNo(server.IsCOMOpen()));
    debug.DiagPrintf("Restart COM: %s", YesNo(server.IsRestartCOMRequested()));
    debug.DiagPrintf("Next RQLSum file schedule: %s", server.GetSchedule().GetNextTime().Format("%x %X").GetString());
}

// ---------------------------------------------------------------------------
// Frames

void CServerFrame::ActivateFrame(int)
{
    CMDIChildWnd::ActivateFrame(SW_SHOWMAXIMIZED);
}

// ---------------------------------------------------------------------------

void RunServerDocsStep(CDocTemplate& docTemplate, CInterrogateSch& restartSch)
{
    // A document may close while another one's message box is up: the list
    // is taken again before each document is used.
    auto openDocs = [&docTemplate] {
        std::vector<CServerDoc*> docs;
        POSITION pos = docTemplate.GetFirstDocPosition();
        while (pos != nullptr) {
            if (auto* pDoc = dynamic_cast<CServerDoc*>(docTemplate.GetNextDoc(pos)))
                docs.push_back(pDoc);
        }
        return docs;
    };
    auto isOpen = [&openDocs](CServerDoc* pDoc) {
        for (CServerDoc* pOpen : openDocs())
            if (pOpen == pDoc)
                return true;
        return false;
    };
    if (restartSch.IsDue(CTime::GetCurrentTime())) {
        for (CServerDoc* pDoc : openDocs()) {
            if (pDoc->StopServerForRestart())
                pDoc->SetAutoStartDelay(CServerDoc::kRestartAutoStartDelay);
        }
        restartSch.UpdateNextTime();
        return;
    }
    for (CServerDoc* pDoc : openDocs()) {
        pDoc->CheckAutoStart();
        if (isOpen(pDoc))
            pDoc->CheckNProcessResultFile();
    }
}
