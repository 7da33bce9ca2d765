#include "shell/CLinePickerCtrl.h"

#include "platform/ui/CDC.h"

#include <QPainter>

IMPLEMENT_DYNAMIC(CLineStylePickerCtrl, COXPopupBarCtrl)
IMPLEMENT_DYNAMIC(CLineThicknessPickerCtrl, COXPopupBarCtrl)

namespace {

// The pen of each line style, in index order.
constexpr Qt::PenStyle kPenStyles[CLineStylePickerCtrl::kNumStyles] = {
    Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen,
};

struct Thickness {
    const char* label;
    std::vector<int> offsets; // of the strokes, from the middle
};

// Plain lines first, then compound lines whose label gives the overall
// width.
const Thickness kThicknesses[CLineThicknessPickerCtrl::kNumThicknesses] = {
    {"1 pix", {0}},
    {"2 pix", {0, 1}},
    {"3 pix", {-1, 0, 1}},
    {"4 pix", {-1, 0, 1, 2}},
    {"6 pix", {-2, -1, 0, 1, 2, 3}},
    {"3 pix", {-1, 1}},
    {"4 pix", {-1, 1, 2}},
    {"4 pix", {-1, 0, 2}},
    {"7 pix", {-3, -2, 0, 2, 3}},
};

const CSize kStyleButtonSize(100, 18);
const CSize kThicknessButtonSize(120, 18);

} // namespace

CLineStylePickerCtrl::CLineStylePickerCtrl()
    : COXPopupBarCtrl(kNumStyles, kNumStyles, 0, kStyleButtonSize, AfxLoadString(IDS_DEFAULT_TEXT),
                      AfxLoadString(IDS_CUSTOM_TEXT))
{
}

BOOL CLineStylePickerCtrl::Pick(CRect* pParentRect, CSize sizeOffset)
{
    if (m_arrData.empty()) {
        for (DWORD i = 0; i < kNumStyles; ++i)
            m_arrData.push_back(i);
    }
    if (m_arrToolTipText.empty()) {
        for (UINT nID : kToolTipIds)
            m_arrToolTipText.push_back(AfxLoadString(nID));
    }
    SetPopupBarStyle(kBarStyle);
    return COXPopupBarCtrl::Pick(pParentRect, sizeOffset);
}

// Three 1-pixel black lines of the button's style across its middle.
void CLineStylePickerCtrl::DrawButton(CDC& dc, UINT nIndex, const CRect& rect)
{
    COXPopupBarCtrl::DrawButton(dc, nIndex, rect);
    if (nIndex >= kNumStyles)
        return;
    CRect area = rect;
    area.DeflateRect(1, 1);
    area.DeflateRect(2, 0);
    QPainter* painter = dc.GetPainter();
    painter->save();
    painter->setPen(QPen(Qt::black, 1, kPenStyles[nIndex]));
    const int middle = area.top + area.Height() / 2;
    for (int y = middle - 1; y <= middle + 1; ++y)
        painter->drawLine(area.left, y, area.right - 1, y);
    painter->restore();
}

CLineThicknessPickerCtrl::CLineThicknessPickerCtrl()
    : COXPopupBarCtrl(kNumThicknesses, kNumThicknesses, 0, kThicknessButtonSize,
                      AfxLoadString(CLineStylePickerCtrl::IDS_DEFAULT_TEXT), AfxLoadString(CLineStylePickerCtrl::IDS_CUSTOM_TEXT))
{
    SetButtonMargins(CRect(2, 2, 2, 2));
}

BOOL CLineThicknessPickerCtrl::Pick(CRect* pParentRect, CSize sizeOffset)
{
    if (m_arrData.empty()) {
        for (DWORD i = 0; i < kNumThicknesses; ++i)
            m_arrData.push_back(i);
    }
    SetPopupBarStyle(kBarStyle);
    return COXPopupBarCtrl::Pick(pParentRect, sizeOffset);
}

CString CLineThicknessPickerCtrl::GetLabel(UINT nIndex)
{
    return nIndex < kNumThicknesses ? CString(kThicknesses[nIndex].label) : CString();
}

std::vector<int> CLineThicknessPickerCtrl::GetStrokeOffsets(UINT nIndex)
{
    return nIndex < kNumThicknesses ? kThicknesses[nIndex].offsets : std::vector<int>();
}

// The label in a column at the left, then the strokes across the rest.
void CLineThicknessPickerCtrl::DrawButton(CDC& dc, UINT nIndex, const CRect& rect)
{
    COXPopupBarCtrl::DrawButton(dc, nIndex, rect);
    if (nIndex >= kNumThicknesses)
        return;
    CRect area = rect;
    area.DeflateRect(1, 1);
    QPainter* painter = dc.GetPainter();
    painter->save();
    painter->setPen(Qt::black);
    painter->drawText(QRect(area.left, area.top, kLabelWidth, area.Height()), Qt::AlignLeft | Qt::AlignVCenter,
                      QString::fromUtf8(kThicknesses[nIndex].label));
    painter->setPen(QPen(Qt::black, 1, Qt::SolidLine));
    const int left = area.left + kLabelWidth;
    const int right = area.right - 2;
    const int middle = area.top + area.Height() / 2;
    for (int offset : kThicknesses[nIndex].offsets)
        painter->drawLine(left, middle + offset, right - 1, middle + offset);
    painter->restore();
}
