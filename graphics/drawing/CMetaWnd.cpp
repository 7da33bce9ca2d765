#include "graphics/drawing/CMetaWnd.h"

IMPLEMENT_DYNCREATE(CMetaWnd, CWnd)

BOOL CMetaWnd::CreateMetaWnd(const CRect& rect, CWnd* pParent, UINT nID)
{
    if (!Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, pParent, nID))
        return FALSE;
    m_nID = nID;
    m_rect = rect;
    return TRUE;
}

void CMetaWnd::MoveComp(const CRect& rect)
{
    m_rect = rect;
    if (m_hWnd != nullptr)
        MoveWindow(&rect, TRUE);
}

void CMetaWnd::ResizeComp(const CRect& rect)
{
    MoveComp(rect);
}

void CMetaWnd::SetState(int nState)
{
    m_nState = nState;
    if (m_hWnd != nullptr)
        Invalidate();
}
