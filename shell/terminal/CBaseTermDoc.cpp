#include "shell/terminal/CBaseTermDoc.h"

#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "core/ProgramPaths.h"
#include "core/SleepWithMessages.h"
#include "datasrc/CBaseDataSrc.h"
#include "drivers/base/CBaseParmSrc.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CReplacingFile.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/AfxWaitCursor.h"
#include "shell/terminal/CBaseTermView.h"
#include "shell/terminal/TerminalHooks.h"
#include "widgets/CMsgDlg.h"
#include "widgets/CMsgDlgProgressBox.h"

#include <memory>

IMPLEMENT_DYNCREATE(CBaseTermDoc, CDocument)

BEGIN_MESSAGE_MAP(CBaseTermDoc, CDocument)
    ON_UPDATE_COMMAND_UI(36342, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(36379, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(35972, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(57604, OnUpdateDisabled)
END_MESSAGE_MAP()

namespace {

constexpr const char* kSettingsExtension = ".qtr";
constexpr const char* kDefaultSettingsName = "Default";
constexpr const char* kOpenTitle = "Open Terminal";
constexpr const char* kCloseTitle = "Close Terminal";
constexpr const char* kPleaseWait = "Please wait.";
constexpr const char* kUnableInitIOText = "Unable to initialize I/O device.";
constexpr const char* kUnknownFormatText = "Unknown file format.";
constexpr const char* kNewerVersionText = "File was created with a newer version of Quorix.";
constexpr const char* kBadMagicText = "Unknown terminal file format: Bad magic number.";
constexpr const char* kBadVersionText = "Unknown terminal file format: Bad version number.";
constexpr const char* kOpenFailedText = "Fail opening connection to device.";
constexpr const char* kNoDeviceText = "Unknown terminal file format: the device could not be made.";
constexpr int kArchiveBufferSize = 4096;
// How long closing waits for a timer pass of the view to end.
constexpr DWORD kCloseWaitMs = 100;

// The terminal font: "Terminal", normal weight, fixed pitch and Swiss
// family, 12 points.
void SetTerminalFont(CFontProp& font)
{
    font.SetFaceName("Terminal");
    font.m_LogFont.lfWeight = 400;
    font.m_LogFont.lfPitchAndFamily = 0x21;
    font.SetPointSize(120);
}

} // namespace

CBaseTermDoc::CBaseTermDoc()
{
    SetTerminalFont(m_Font);
}

CBaseTermDoc::~CBaseTermDoc()
{
    // A document that goes without SaveModified (the program's end) still
    // closes its link; the kind's data source went with DeleteDataSrc in
    // the kind's destructor.
    if (m_pDataSrc != nullptr && m_bConnected)
        m_pDataSrc->CloseCommChannel();
    m_bConnected = FALSE;
}

void CBaseTermDoc::ReleaseDataSrc()
{
    if (m_pDataSrc != nullptr && m_bConnected)
        m_pDataSrc->CloseCommChannel();
    m_bConnected = FALSE;
    if (m_pDataSrc != nullptr)
        DiscardDataSrc();
}

void CBaseTermDoc::DiscardDataSrc()
{
    POSITION pos = GetFirstViewPosition();
    while (pos != nullptr)
        if (auto* pView = dynamic_cast<CBaseTermView*>(GetNextView(pos)))
            pView->ReleaseComm();
    DeleteDataSrc();
}

CString CBaseTermDoc::SettingsPathOf(LPCTSTR lpszName)
{
    CString name = lpszName != nullptr ? lpszName : "";
    if (name.IsEmpty())
        name = kDefaultSettingsName;
    CString path = GetUsersFolder();
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '/')
        path += "/";
    return path + name + kSettingsExtension;
}

BOOL CBaseTermDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    LoadSettings(m_strSettingsName);
    if (m_pDataSrc == nullptr) {
        if (!CreateDataSrc())
            return FALSE;
        ApplyNewDataSrcDefaults();
    }
    CreateMsgWnd();
    if (!ConnectDevice(m_pDataSrc)) {
        DiscardDataSrc();
        return FALSE;
    }
    SetTitle(m_strTitle);
    return TRUE;
}

void CBaseTermDoc::ApplyNewDataSrcDefaults()
{
    m_pDataSrc->SetDevType(m_dwDevType);
    m_pDataSrc->createParmSrc();
    m_pDataSrc->SetDeviceID(1);
    m_pDataSrc->SetDeviceAddress(1);
    CCommPortInfo portInfo;
    if (const CCommPortInfo* pCurrent = m_pDataSrc->GetPortInfo())
        portInfo.Copy(*pCurrent);
    portInfo.SetDefaultsLogger(0);
    m_pDataSrc->SetPortInfo(portInfo);
}

void CBaseTermDoc::CreateMsgWnd()
{
    if (m_pMsgWnd != nullptr)
        return;
    auto* pBox = new CMsgDlg(nullptr);
    if (!pBox->CreateDlg()) {
        delete pBox;
        return;
    }
    pBox->ShowWindow(SW_HIDE);
    m_pMsgWnd = std::make_unique<CMsgDlgProgressBox>(pBox);
}

void CBaseTermDoc::ShowMsgWnd(LPCTSTR lpszTitle, LPCTSTR lpszLine1, LPCTSTR lpszLine2)
{
    ++m_nMsgShowCount;
    if (m_pMsgWnd == nullptr)
        return;
    m_pMsgWnd->SetMsg(0, lpszTitle);
    m_pMsgWnd->SetMsg(1, lpszLine1);
    m_pMsgWnd->SetMsg(2, lpszLine2);
    m_pMsgWnd->ShowProgressWindow(TRUE);
}

void CBaseTermDoc::HideMsgWnd()
{
    if (m_nMsgShowCount > 0)
        --m_nMsgShowCount;
    if (m_nMsgShowCount == 0 && m_pMsgWnd != nullptr)
        m_pMsgWnd->ShowProgressWindow(FALSE);
}

int CBaseTermDoc::ConnectDevice(CBaseDataSrc* pDataSrc)
{
    if (pDataSrc == nullptr)
        return 0;
    CCommPortInfo portInfo;
    if (const CCommPortInfo* pCurrent = pDataSrc->GetPortInfo())
        portInfo.Copy(*pCurrent);
    CCommOption chain;
    if (const CCommOption* pCurrent = pDataSrc->GetCommOption())
        chain.Copy(*pCurrent);
    CTermConnectionChoice choice{&portInfo, &chain, CString()};
    const auto& choose = GetTerminalHooks().chooseConnection;
    if (!choose || choose(*pDataSrc, choice) != IDOK)
        return 0;
    pDataSrc->SetPortInfo(portInfo);
    pDataSrc->SetCommOption(chain);
    if (!pDataSrc->InitializeIODevice()) {
        AfxMessageBox(kUnableInitIOText, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    pDataSrc->SetName(choice.strSettingsName.IsEmpty() ? m_strSettingsName : choice.strSettingsName);
    SaveSettings(pDataSrc);
    return OpenChannel();
}

BOOL CBaseTermDoc::OpenChannel()
{
    ShowMsgWnd(kOpenTitle, m_strOpeningText, kPleaseWait);
    if (m_pDataSrc->OpenCommChannel())
        m_bConnected = TRUE;
    HideMsgWnd();
    if (!m_bConnected)
        AfxMessageBox(kOpenFailedText, MB_OK | MB_ICONEXCLAMATION);
    return m_bConnected;
}

BOOL CBaseTermDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    SetPathName(lpszPathName, FALSE);
    if (!CDocument::OnOpenDocument(lpszPathName) || m_pDataSrc == nullptr)
        return FALSE;
    CreateMsgWnd();
    OpenChannel();
    SetTitle(m_strTitle);
    return TRUE;
}

void CBaseTermDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kMagicKorv << kMagicTerm << kFileVersion << static_cast<int>(m_pDataSrc != nullptr ? 1 : 0);
        if (m_pDataSrc != nullptr)
            m_pDataSrc->Serialize(ar);
    } else {
        ReadHeader(ar);
        int nPresent = 0;
        ar >> nPresent;
        if (nPresent != 0) {
            // A document that had a device takes the file's in its place.
            if (m_pDataSrc != nullptr)
                DiscardDataSrc();
            if (!CreateDataSrc() || m_pDataSrc == nullptr)
                AfxThrowArchiveException(CArchiveException::genericException, kNoDeviceText);
            m_pDataSrc->createParmSrc();
            m_pDataSrc->Serialize(ar);
        }
    }
    m_Font.Serialize(ar);
}

void CBaseTermDoc::ReadHeader(CArchive& ar)
{
    DWORD dwMagic1 = 0;
    DWORD dwMagic2 = 0;
    int nVersion = 0;
    ar >> dwMagic1 >> dwMagic2 >> nVersion;
    if (dwMagic1 != kMagicKorv || dwMagic2 != kMagicTerm) {
        AfxMessageBox(kUnknownFormatText, MB_OK | MB_ICONEXCLAMATION);
        AfxThrowArchiveException(kBadMagicCause, kBadMagicText);
    }
    if (nVersion > kFileVersion) {
        AfxMessageBox(kNewerVersionText, MB_OK | MB_ICONEXCLAMATION);
        AfxThrowArchiveException(kBadVersionCause, kBadVersionText);
    }
}

BOOL CBaseTermDoc::LoadSettings(LPCTSTR lpszName)
{
    CFile file;
    if (!file.Open(SettingsPathOf(lpszName), CFile::modeRead | CFile::shareDenyWrite))
        return FALSE;
    BOOL bLoaded = FALSE;
    const CBaseDataSrc* pBefore = m_pDataSrc;
    const CFontProp fontBefore = m_Font;
    try {
        CArchive ar(&file, CArchive::load, kArchiveBufferSize);
        Serialize(ar);
        ar.Close();
        bLoaded = TRUE;
    } catch (CException* e) {
        // A damaged file: nothing half read stays; a new terminal starts
        // from its defaults.
        e->Delete();
        if (m_pDataSrc != nullptr && m_pDataSrc != pBefore)
            DiscardDataSrc();
        m_Font = fontBefore;
    }
    file.Close();
    return bLoaded;
}

int CBaseTermDoc::SaveSettings(CBaseDataSrc* pDataSrc)
{
    const CString path = SettingsPathOf(pDataSrc != nullptr ? pDataSrc->GetName().GetString() : nullptr);
    CReplacingFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return 0;
    try {
        CArchive ar(&file, CArchive::store, kArchiveBufferSize);
        Serialize(ar);
        ar.Close();
        file.Close();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        return 0;
    }
    return 1;
}

CBaseParmSrc* CBaseTermDoc::GetParmSrc() const
{
    return m_pDataSrc != nullptr ? m_pDataSrc->GetParmSrc() : nullptr;
}

CCommBase* CBaseTermDoc::GetComm() const
{
    return m_pDataSrc != nullptr ? m_pDataSrc->GetComm() : nullptr;
}

BOOL CBaseTermDoc::SaveModified()
{
    if (m_bClosing)
        return FALSE;
    if (IsModified())
        SaveSettings(m_pDataSrc);
    ShowMsgWnd(kCloseTitle, m_strClosingText, kPleaseWait);
    AfxBeginWaitCursor();
    m_bClosing = TRUE;
    POSITION pos = GetFirstViewPosition();
    auto* pView = pos != nullptr ? dynamic_cast<CBaseTermView*>(GetNextView(pos)) : nullptr;
    if (pView != nullptr)
        pView->Stop();
    SleepWithMessages(kCloseWaitMs);
    if (pView != nullptr && pView->IsBusy()) {
        // A pass (a Kermit reception, a sonde exchange) is still running
        // inside a timer tick: the window stays, and goes on working.
        pView->Resume();
        m_bClosing = FALSE;
        AfxEndWaitCursor();
        HideMsgWnd();
        return FALSE;
    }
    if (m_pDataSrc != nullptr) {
        if (m_bConnected) {
            m_pDataSrc->CloseCommChannel();
            m_bConnected = FALSE;
        }
        DiscardDataSrc();
    }
    m_bClosing = FALSE;
    AfxEndWaitCursor();
    HideMsgWnd();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CBaseTermDoc::CanCloseFrame(CFrameWnd* pFrame)
{
    return CDocument::CanCloseFrame(pFrame);
}

void CBaseTermDoc::OnUpdateDisabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}
