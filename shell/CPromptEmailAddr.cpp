#include "shell/CPromptEmailAddr.h"

#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CPromptEmailAddr, CDialog)

CPromptEmailAddr::CPromptEmailAddr(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPromptEmailAddr::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ADDRESS, m_strAddress);
}
