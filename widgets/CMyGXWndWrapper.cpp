#include "widgets/CMyGXWndWrapper.h"

#include "platform/ui/CDC.h"

#include <QPainter>

CMyGXWndWrapper::CMyGXWndWrapper(CGXGridCore* pGrid, CWnd* pWnd, BOOL bNeedDestroy, BOOL bCanActivate,
                                 BOOL bInvertBorders)
    : CGXWndWrapper(pGrid, pWnd, bNeedDestroy, bCanActivate, bInvertBorders)
{
}

CMyGXWndWrapper::CMyGXWndWrapper(CGXGridCore* pGrid) : CGXWndWrapper(pGrid) {}

BOOL CMyGXWndWrapper::OnGridWndProc(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (nMessage == WM_HSCROLL || nMessage == WM_VSCROLL) {
        SetActive(FALSE);
        Refresh();
    }
    return CGXWndWrapper::OnGridWndProc(nMessage, wParam, lParam, result);
}

void CMyGXWndWrapper::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style)
{
    const BOOL bPrinting = m_pGrid != nullptr && m_pGrid->IsPrinting();
    QPainter* painter = pDC != nullptr ? pDC->GetPainter() : nullptr;
    // Without a chart of its own to draw, the window's picture is printed.
    if (!bPrinting || painter == nullptr || m_pChart == nullptr) {
        if (m_pChart != nullptr)
            m_pChart->SetOutputRect(rect, FALSE);
        CGXWndWrapper::Draw(pDC, rect, nRow, nCol, style);
        return;
    }
    // The cell in device units, drawn with no scaling or offset.
    const QRect device = painter->transform().mapRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
    painter->save();
    painter->resetTransform();
    m_pChart->SetOutputRect(CRect(device.left(), device.top(), device.left() + device.width(),
                                  device.top() + device.height()),
                            TRUE);
    m_pChart->DrawChart(pDC);
    painter->restore();
}
