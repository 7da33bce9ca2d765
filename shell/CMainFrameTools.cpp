// The main frame's tool commands: the supervisor gate in front of the
// programming tools, the quick-upload guard, the instrument terminals and
// laboratory Modbus servers opened or brought forward, and the commands
// that only answer.

#include "shell/CMainFrame.h"

#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"
#include "project/CProjectServices.h"
#include "project/CQuorixDoc.h"
#include "shell/CQPRFrame.h"
#include "shell/CMainFrameHooks.h"
#include "programming/upload/CPelkQuickUpload.h"
#include "widgets/DevicePageHooks.h"

namespace {

// The tools behind the supervisor gate. Those that reach devices write
// settings or firmware into real loggers, radios, adapters and sensors, so
// simulation mode does not let them through.
struct SupervisorTool {
    UINT nID;
    BOOL bReachesDevices;
};

constexpr SupervisorTool kSupervisorTools[] = {
    {CMainFrame::ID_PREFERENCES, FALSE},
    {36034, FALSE}, // communication timing
    {35971, TRUE},  // Pelk programming
    {CMainFrame::ID_QUICK_UPLOAD, TRUE}, // Pelk quick upload (erases, sets roll-over)
    {CMainFrame::ID_PELK_DIAG, TRUE},    // Pelk diagnostic terminal (raw commands)
    {36293, TRUE},  // 7340-Pelk radio programming
    {35972, TRUE},  // Pelk code update
    {36438, TRUE},  // Pelk-V2 code update
    {36437, TRUE},  // R7 RTU programming
    {36388, TRUE},  // Z-Node FR/Ax-RS485 adapter setup
    {CMainFrame::ID_AX485_CODE_UPDATE, FALSE}, // only tells that no adapter was reached
    {36392, TRUE},  // StageMax programming
    {36402, TRUE},  // APG DO-500 programming
    {36399, TRUE},  // camera programming
};

// The adapter update reaches no adapter: it must not say that the firmware
// is current.
constexpr const char* kAx485NotCheckedText =
    "The Z-Node FR/Ax-RS485 adapter firmware was not checked: no adapter was reached, and nothing was updated.";
constexpr const char* kNoTemplateLogText = "NULL DocTemplate.";

// The quick upload talks to a logger on a port that these documents may
// hold; each open one stops it with its message.
struct QuickUploadBlocker {
    int nKind; // CMainFrame::DocKind, or one of the two below
    const char* text;
};
constexpr int kBlockerProject = -1;
constexpr int kBlockerReport = -2;

constexpr QuickUploadBlocker kQuickUploadBlockers[] = {
    {kBlockerProject, "Please close current project before running quick upload."},
    {kBlockerReport, "Please close all reports before running quick upload."},
    {CMainFrame::kDocMapView, "Please close all basemaps before running quick upload."},
    {CMainFrame::kDocCustView, "Please close all basemaps before running quick upload."},
    {CMainFrame::kDocDorevor, "Please close Dorevor Modbus server before running quick upload."},
    {CMainFrame::kDocSondeTerm, "Please close Sonde terminal before running quick upload."},
    {CMainFrame::kDocTerminal, "Please close terminal before running quick upload."},
    {CMainFrame::kDocSontekTerm, "Please close Sontek terminal before running quick upload."},
};

BOOL IsServerKind(int nKind)
{
    return nKind >= CMainFrame::kDocDorevor && nKind <= CMainFrame::kDocChromeleon;
}

CFrameWnd* FrameOfFirstView(CDocument& doc)
{
    POSITION pos = doc.GetFirstViewPosition();
    CView* view = pos != nullptr ? doc.GetNextView(pos) : nullptr;
    return view != nullptr ? view->GetParentFrame() : nullptr;
}

// A child window of the frame comes to the top of the other children; a
// window of its own to the top of the desktop.
void ActivateToolFrame(CFrameWnd& frame)
{
    if (frame.IsKindOf(RUNTIME_CLASS(CMDIChildWnd)))
        static_cast<CMDIChildWnd&>(frame).MDIActivate();
    else
        frame.BringWindowToTop();
}

} // namespace

// ---------------------------------------------------------------------------
// Supervisor gate

BOOL CMainFrame::IsSupervisorTool(UINT nID, BOOL* pbReachesDevices)
{
    for (const SupervisorTool& tool : kSupervisorTools) {
        if (tool.nID != nID)
            continue;
        if (pbReachesDevices != nullptr)
            *pbReachesDevices = tool.bReachesDevices;
        return TRUE;
    }
    return FALSE;
}

BOOL CMainFrame::PassSupervisorGate(BOOL bReachesDevices)
{
    CProjectServices& services = GetProjectServices();
    if (!bReachesDevices && services.IsSimulationMode())
        return TRUE;
    return services.ConfirmSupervisor();
}

void CMainFrame::OnAx485CodeUpdate()
{
    if (!PassSupervisorGate(FALSE))
        return;
    GetLogFile().Log(kAx485NotCheckedText);
    AfxMessageBox(kAx485NotCheckedText, MB_OK | MB_ICONEXCLAMATION);
}

// Send SMS and the two test commands are kept for the menus that carry
// them and do nothing.
void CMainFrame::OnNoEffect() {}

// ---------------------------------------------------------------------------
// Quick upload

BOOL CMainFrame::QuickUploadMayRun()
{
    for (const QuickUploadBlocker& blocker : kQuickUploadBlockers) {
        CDocTemplate* pTemplate = blocker.nKind == kBlockerProject  ? Hooks().GetProjectTemplate()
                                  : blocker.nKind == kBlockerReport ? Hooks().GetReportTemplate()
                                                                    : Hooks().GetDocTemplate(blocker.nKind);
        if (pTemplate == nullptr) {
            GetLogFile().Log(kNoTemplateLogText);
            continue;
        }
        if (pTemplate->GetFirstDocPosition() != nullptr) {
            AfxMessageBox(blocker.text, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
    }
    return TRUE;
}

void CMainFrame::OnQuickUpload()
{
    BOOL bReachesDevices = TRUE;
    IsSupervisorTool(ID_QUICK_UPLOAD, &bReachesDevices);
    if (!PassSupervisorGate(bReachesDevices) || !QuickUploadMayRun())
        return;
    CPelkQuickUpload dlg(this);
    dlg.DoModal();
}

// ---------------------------------------------------------------------------
// Terminals and servers

void CMainFrame::OpenOrActivateDocument(int nKind, LPCTSTR missingText)
{
    CDocTemplate* pTemplate = Hooks().GetDocTemplate(nKind);
    if (pTemplate == nullptr) {
        AfxMessageBox(missingText, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    POSITION pos = pTemplate->GetFirstDocPosition();
    while (pos != nullptr) {
        CDocument* pDoc = pTemplate->GetNextDoc(pos);
        CFrameWnd* pFrame = pDoc != nullptr ? FrameOfFirstView(*pDoc) : nullptr;
        if (pFrame != nullptr) {
            ActivateToolFrame(*pFrame);
            return;
        }
    }
    CString path;
    if (IsServerKind(nKind)) {
        path = Hooks().GetServerDocPath(nKind);
        if (!path.IsEmpty() && !FileExists(path))
            path.Empty();
    }
    pTemplate->OpenDocumentFile(path.IsEmpty() ? nullptr : path.GetString(), TRUE);
}

void CMainFrame::OnSondeTerminal()
{
    OpenOrActivateDocument(kDocSondeTerm, "Misconfigured sonde terminal document template.");
}

void CMainFrame::OnAirmarTerminal()
{
    OpenOrActivateDocument(kDocAirmarTerm, "Misconfigured Airmar WS terminal document template.");
}

void CMainFrame::OnSDI12Diag()
{
    if (const auto run = GetDevicePageHooks().runSDI12Terminal) {
        run(this);
        return;
    }
    AfxMessageBox("The SDI-12 diagnostic dialog is not available yet in this version.", MB_OK);
}

void CMainFrame::OnYsi6500Raw()
{
    if (const auto run = GetDevicePageHooks().run6500Diag) {
        run(this);
        return;
    }
    SayUnavailableDialog("The YSI 6500 diagnostic window");
}

void CMainFrame::OnYsi6500DataSrcDiag()
{
    if (const auto run = GetDevicePageHooks().run6500DataSrcDiag) {
        run(this);
        return;
    }
    SayUnavailableDialog("The YSI 6500 data source diagnostic window");
}

void CMainFrame::OnISCODiag()
{
    if (const auto run = GetDevicePageHooks().runISCODiag) {
        run(this);
        return;
    }
    SayUnavailableDialog("The ISCO 62xx/42xx diagnostic window");
}

void CMainFrame::OnMawsDiag()
{
    if (const auto run = GetDevicePageHooks().runMAWSDiag) {
        run(this);
        return;
    }
    AfxMessageBox("The MAWS diagnostic dialog is not available yet in this version.", MB_OK);
}

void CMainFrame::OnTerminal()
{
    OpenOrActivateDocument(kDocTerminal, "Misconfigured terminal document template.");
}

void CMainFrame::OnSontekTerminal()
{
    OpenOrActivateDocument(kDocSontekTerm, "Misconfigured Sontek terminal document template.");
}

void CMainFrame::OnDorevorServer()
{
    OpenOrActivateDocument(kDocDorevor, "Misconfigured Dorevor document template.");
}

void CMainFrame::OnBivioServer()
{
    OpenOrActivateDocument(kDocBivio, "Misconfigured Bivio document template.");
}

void CMainFrame::OnTFisherServer()
{
    OpenOrActivateDocument(kDocTFisher, "Misconfigured TFisher document template.");
}

void CMainFrame::OnAgilentServer()
{
    OpenOrActivateDocument(kDocAgilent, "Misconfigured Agilent document template.");
}

void CMainFrame::OnTracefinderServer()
{
    OpenOrActivateDocument(kDocTracefinder, "Misconfigured ThermoTracefinder document template.");
}

void CMainFrame::OnChromeleonServer()
{
    OpenOrActivateDocument(kDocChromeleon, "Misconfigured Chromeleon document template.");
}

// ---------------------------------------------------------------------------
// Instrument control

// The project's own window comes forward, then the navigation panel shows
// its instrument page.
void CMainFrame::OnInstrumentControl()
{
    const std::vector<CQuorixDoc*> projects = GetProjectDocs();
    if (projects.empty())
        return;
    CFrameWnd* pFrame = FrameOfFirstView(*projects.front());
    if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CQPRFrame)))
        ActivateToolFrame(*pFrame);
    Hooks().OpenInstrumentPage(*this);
}

void CMainFrame::OnUpdateInstrumentControl(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!GetProjectDocs().empty());
}
