#include "shell/terminal/CSontekTerm.h"

#include "datasrc/CSontekDataSrc.h"
#include "drivers/base/CBaseParmSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "protocols/CCommSontek.h"
#include "shell/terminal/TerminalHooks.h"

IMPLEMENT_DYNCREATE(CSontekTermDoc, CBaseTermDoc)
IMPLEMENT_DYNCREATE(CSontekTermFrame, CBaseTermFrame)
IMPLEMENT_DYNCREATE(CSontekTermView, CBaseTermView)

namespace {

constexpr UINT ID_DOWNLOAD_LOG_FILE = 36263;
constexpr UINT ID_SEND_BREAK = 36270;

} // namespace

// ---- document

CSontekTermDoc::CSontekTermDoc()
{
    m_strSettingsName = "sontekterm";
    m_dwDevType = kDevType;
    m_strTitle = "Sontek Terminal";
    m_strOpeningText = "Connecting to Sontek Argonaut and opening terminal...";
    m_strClosingText = "Disconnecting sontek Argonaut and closing terminal...";
}

CSontekTermDoc::~CSontekTermDoc()
{
    ReleaseDataSrc();
}

int CSontekTermDoc::CreateDataSrc()
{
    m_pDataSrc = new CSontekSWDataSrc;
    return m_pDataSrc != nullptr ? 1 : 0;
}

int CSontekTermDoc::DeleteDataSrc()
{
    delete m_pDataSrc;
    m_pDataSrc = nullptr;
    return 1;
}

// ---- frame

BEGIN_MESSAGE_MAP(CSontekTermFrame, CBaseTermFrame)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int CSontekTermFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CreateWithToolBar(lpCreateStruct, IDR_TOOLBAR);
}

// ---- view

BEGIN_MESSAGE_MAP(CSontekTermView, CBaseTermView)
    ON_COMMAND(ID_DOWNLOAD_LOG_FILE, OnDownloadLogFile)
    ON_COMMAND(ID_SEND_BREAK, OnSendBreak)
END_MESSAGE_MAP()

CSontekTermView::CSontekTermView()
{
    m_strCaption = "Sontek Terminal";
}

void CSontekTermView::DoPendingAction()
{
    const int nAction = m_nPendingAction;
    m_nPendingAction = kNone;
    if (nAction == kCopyRecorderFile)
        CopyRecorderFile();
    else if (nAction == kSendBreak)
        SendBreak();
}

void CSontekTermView::CopyRecorderFile()
{
    auto* pSontek = dynamic_cast<CCommSontek*>(m_pComm);
    const auto& choose = GetTerminalHooks().chooseSontekFile;
    CSontekFileChoice choice;
    if (pSontek == nullptr || !choose || choose(choice) != IDOK)
        return;
    if (pSontek->UploadFile(choice.strLocalPath, choice.strRecorderFile, TRUE) > 0)
        AfxMessageBox("Download Done.", MB_OK | MB_ICONINFORMATION);
    else
        AfxMessageBox("Download FAIL.", MB_OK | MB_ICONEXCLAMATION);
}

void CSontekTermView::SendBreak()
{
    auto* pLink = dynamic_cast<CCommKorvane*>(m_pComm);
    CBaseTermDoc* pDoc = GetTermDoc();
    const CBaseParmSrc* pParmSrc = pDoc != nullptr ? pDoc->GetParmSrc() : nullptr;
    if (pLink != nullptr && pParmSrc != nullptr)
        pLink->SendBreak(static_cast<int>(pParmSrc->GetDevAddr()));
}
