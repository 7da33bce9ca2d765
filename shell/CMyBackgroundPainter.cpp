#include "shell/CMyBackgroundPainter.h"

#include "platform/ui/CDC.h"

#include <QPainter>

namespace {

constexpr const char* TextFace = "Verdana";
constexpr double TextPoints = 26.0;
constexpr int TextWeight = 700;

} // namespace

CMyBackgroundPainter::CMyBackgroundPainter()
{
    m_font.setFamily(TextFace);
    m_font.setPointSizeF(TextPoints);
    m_font.setWeight(static_cast<QFont::Weight>(TextWeight));
}

void CMyBackgroundPainter::SetText(LPCTSTR lpszText)
{
    m_strText = lpszText != nullptr ? lpszText : "";
    Repaint();
}

void CMyBackgroundPainter::Paint(CDC* pDC, const CRect& client) const
{
    DrawWallpaper(pDC, client);
    QPainter* painter = pDC != nullptr ? pDC->GetPainter() : nullptr;
    if (painter == nullptr || m_strText.IsEmpty())
        return;
    painter->save();
    painter->setFont(m_font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_crText);
    pDC->TextOut(m_ptText.x, m_ptText.y, m_strText);
    painter->restore();
}
