#include "platform/ui/CDialogBar.h"

#include "platform/ui/ControlWidgets.h"
#include "platform/ui/ResourceStore.h"

#include <QWidget>

IMPLEMENT_DYNAMIC(CDialogBar, CDialog)

CDialogBar::CDialogBar() = default;

CDialogBar::~CDialogBar() = default;

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    if (m_hWnd != nullptr || pParentWnd == nullptr || pParentWnd->m_hWnd == nullptr)
        return FALSE;
    const CDialogTemplate* dialogTemplate = AfxFindDialogTemplate(nIDTemplate);
    if (dialogTemplate == nullptr)
        return FALSE;
    m_nIDTemplate = nIDTemplate;
    m_nIDHelp = nIDTemplate;
    m_pParentWnd = pParentWnd;
    m_dwBarStyle = nStyle;
    if (!CreateDialogWindow(pParentWnd, TRUE))
        return FALSE;
    SetDlgCtrlID(static_cast<int>(nID));
    const QSize size = afxui::DialogUnitsToPixels(m_hWnd, dialogTemplate->width, dialogTemplate->height);
    m_sizeDefault = CSize(size.width(), size.height());
    m_hWnd->show();
    return TRUE;
}

CSize CDialogBar::CalcDynamicLayout(int /*nLength*/, DWORD /*dwMode*/)
{
    return m_sizeDefault;
}
