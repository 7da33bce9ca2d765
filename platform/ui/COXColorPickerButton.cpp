#include "platform/ui/COXColorPickerButton.h"

#include "platform/ui/CommonDialogs.h"

#include <QAbstractButton>
#include <QColor>
#include <QPainter>
#include <QPixmap>

IMPLEMENT_DYNAMIC(COXColorPickerButton, CButton)

COXColorPickerButton::COXColorPickerButton(COLORREF clrDefault)
    : m_color(clrDefault == kNoColor ? 0 : clrDefault), m_defaultColor(clrDefault)
{
}

COXColorPickerButton::~COXColorPickerButton() = default;

void COXColorPickerButton::SetColor(COLORREF color)
{
    m_color = color;
    PaintBand();
}

BOOL COXColorPickerButton::PickColor()
{
    CColorDialog dialog(m_color, CC_FULLOPEN | CC_RGBINIT, GetParent());
    if (dialog.DoModal() != IDOK)
        return FALSE;
    SetColor(dialog.GetColor());
    OnColorSelected();
    return TRUE;
}

void COXColorPickerButton::PaintBand()
{
    auto* button = qobject_cast<QAbstractButton*>(m_hWnd);
    if (button == nullptr)
        return;
    constexpr int kBandWidth = 24;
    QPixmap band(kBandWidth, kBandHeight);
    band.fill(QColor(GetRValue(m_color), GetGValue(m_color), GetBValue(m_color)));
    QPainter painter(&band);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, kBandWidth - 1, kBandHeight - 1);
    painter.end();
    button->setIcon(QIcon(band));
    button->setIconSize(band.size());
}
