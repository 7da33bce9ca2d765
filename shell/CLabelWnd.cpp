#include "shell/CLabelWnd.h"

#include "platform/ui/QtBridge.h"
#include "settings/CColorProp.h"
#include "widgets/CMyStatic.h"

#include <QFont>

IMPLEMENT_DYNAMIC(CLabelWnd, CStatic)

CLabelWnd::CLabelWnd() = default;
CLabelWnd::~CLabelWnd() = default;

BOOL CLabelWnd::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CStatic::Create(lpszText, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    m_painter = CFittedText::InstallPainter(m_hWnd, [this](QWidget* widget) {
        CFittedText::Paint(widget, m_crBack, m_crText, m_nBkMode, m_nFormat);
        return true;
    });
    return TRUE;
}

void CLabelWnd::SetColors(const CColorProp* pColors)
{
    if (pColors == nullptr)
        return;
    m_crText = pColors->m_crText;
    m_crBack = pColors->m_crBack;
    m_nBkMode = pColors->m_nOpaque != 0 ? OPAQUE : TRANSPARENT;
}

BOOL CLabelWnd::GetPaintFont(QFont& font) const
{
    if (m_hWnd == nullptr)
        return FALSE;
    return CFittedText::FitFont(m_hWnd->font(), afxui::WindowText(m_hWnd), m_hWnd->width(), m_nFormat, font);
}
