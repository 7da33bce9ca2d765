#include "shell/CValWnd.h"

#include "platform/ui/CDC.h"
#include "platform/ui/QtBridge.h"
#include "settings/CColorProp.h"
#include "widgets/CMyStatic.h"

#include <QFont>

IMPLEMENT_DYNAMIC(CValWnd, CEdit)

CValWnd::CValWnd() = default;
CValWnd::~CValWnd() = default;

BOOL CValWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CEdit::Create(dwStyle | m_dwExtraStyle, rect, pParentWnd, nID))
        return FALSE;
    m_painter = CFittedText::InstallPainter(m_hWnd, [this](QWidget* widget) {
        CFittedText::Paint(widget, m_crBack, m_crText, OPAQUE, TextFormat);
        return true;
    });
    return TRUE;
}

void CValWnd::SetColors(const CColorProp* pColors, BOOL bAlarm)
{
    if (pColors == nullptr)
        return;
    m_crText = bAlarm ? pColors->m_crAlarmText : pColors->m_crText;
    m_crBack = bAlarm ? pColors->m_crAlarmBack : pColors->m_crBack;
}

BOOL CValWnd::GetPaintFont(QFont& font) const
{
    if (m_hWnd == nullptr)
        return FALSE;
    return CFittedText::FitFont(m_hWnd->font(), afxui::WindowText(m_hWnd), m_hWnd->width(), TextFormat, font);
}
