#include "protocols/ui/CFileTransferDlg.h"

#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CFileTransferDlg, CDialog)

BEGIN_MESSAGE_MAP(CFileTransferDlg, CDialog)
    ON_BN_CLICKED(CFileTransferDlg::IDC_CANCEL_TRANSFER, OnCancelTransfer)
END_MESSAGE_MAP()

CFileTransferDlg::CFileTransferDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

BOOL CFileTransferDlg::Create()
{
    return CDialog::Create(IDD, nullptr);
}

BOOL CFileTransferDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow();
    return TRUE;
}

void CFileTransferDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PROTOCOL, m_strProtocol);
    DDX_Text(pDX, IDC_BYTE_COUNT, m_nByteCount);
    DDX_Text(pDX, IDC_BLOCK_COUNT, m_nBlockCount);
    DDX_Text(pDX, IDC_FILE, m_strFile);
    DDX_Text(pDX, IDC_ERROR_COUNT, m_nErrorCount);
    DDX_Text(pDX, IDC_STATUS, m_strStatus);
}

void CFileTransferDlg::OnOK() {}
void CFileTransferDlg::OnCancel() {}

void CFileTransferDlg::OnCancelTransfer()
{
    m_bCancelRequested = 1;
}

void CFileTransferDlg::SetProtocolText(LPCTSTR text)
{
    m_strProtocol = text;
}

void CFileTransferDlg::SetFileText(LPCTSTR text)
{
    m_strFile = text;
}

void CFileTransferDlg::SetStatusText(LPCTSTR text)
{
    m_strStatus = text;
}

void CFileTransferDlg::SetCounts(long nBytes, long nBlocks, int nErrors)
{
    m_nByteCount = nBytes;
    m_nBlockCount = nBlocks;
    m_nErrorCount = nErrors;
}

long CFileTransferDlg::GetByteCount() const
{
    return m_nByteCount;
}

void CFileTransferDlg::UpdateDisplay()
{
    // The window goes with the main window when that closes first.
    if (m_hWnd == nullptr)
        return;
    UpdateData(FALSE);
    Invalidate(TRUE);
}

void CFileTransferDlg::Show(BOOL bShow)
{
    if (m_hWnd != nullptr)
        ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

BOOL CFileTransferDlg::IsCancelled() const
{
    return m_bCancelRequested != 0 ? TRUE : FALSE;
}

std::unique_ptr<CFileTransferDisplay> MakeFileTransferDlg()
{
    auto pDlg = std::make_unique<CFileTransferDlg>();
    if (!pDlg->Create())
        return nullptr;
    return pDlg;
}
