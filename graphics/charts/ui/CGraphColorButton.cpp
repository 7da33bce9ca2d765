#include "graphics/charts/ui/CGraphColorButton.h"

#include "graphics/charts/ui/ChartQt.h"
#include "platform/ui/CommonDialogs.h"

#include <QAbstractButton>
#include <QPixmap>

IMPLEMENT_DYNAMIC(CGraphColorButton, CButton)

BOOL CGraphColorButton::Attach(UINT nID, CWnd* pDialog)
{
    if (!SubclassDlgItem(nID, pDialog))
        return FALSE;
    SetColor(m_color);
    return TRUE;
}

void CGraphColorButton::SetColor(COLORREF color)
{
    m_color = color;
    if (auto* button = qobject_cast<QAbstractButton*>(m_hWnd)) {
        QPixmap swatch(24, 12);
        swatch.fill(chartqt::ColorOf(color));
        button->setIcon(swatch);
        button->setIconSize(swatch.size());
    }
}

BOOL CGraphColorButton::PickColor(CWnd* pParent)
{
    CColorDialog dialog(m_color, CC_FULLOPEN | CC_RGBINIT, pParent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    SetColor(dialog.GetColor());
    return TRUE;
}
