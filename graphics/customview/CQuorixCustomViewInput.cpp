// The custom display page's editing input: drawing tools, the mouse and
// keyboard gestures, text entry with its caret, data components, snapping,
// and the view's size.

#include "graphics/customview/CQuorixCustomView.h"

#include "core/CDebugObj.h"
#include "graphics/drawing/CCompObjProp.h"
#include "graphics/drawing/CDrawingObj.h"
#include "project/CCustViewInfo.h"
#include "project/CQuorixDoc.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CDC.h"
#include "platform/ui/LogFontQt.h"

#include "graphics/drawing/EditCursors.h"
#include "platform/ui/CMenu.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QWidget>

namespace {

struct CToolCommand {
    UINT nCommand;
    int nTool;
};

const CToolCommand kToolCommands[] = {
    {32831, 0}, {32833, 1}, {32834, 2}, {32835, 3}, {32836, 4}, {32837, 5},
    {32839, 6}, {32832, 7}, {32838, 8}, {32825, 9}, {36317, 19},
};

int ToolOfCommand(UINT nID)
{
    for (const CToolCommand& entry : kToolCommands)
        if (entry.nCommand == nID)
            return entry.nTool;
    return -1;
}

constexpr int kTextWndId = 0xFFFF;

} // namespace

void CQuorixCustomView::OnSelectTool(UINT nID)
{
    const int nTool = ToolOfCommand(nID);
    if (nTool >= 0)
        m_nDrawTool = nTool;
}

void CQuorixCustomView::OnUpdateSelectTool(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(ToolOfCommand(pCmdUI->m_nID) == m_nDrawTool);
}

void CQuorixCustomView::OnUpdateComponentTool(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pCurViewInfo == nullptr || m_pCurViewInfo->GetKind() == CCustViewInfo::kBasemap);
}

void CQuorixCustomView::OnUpdateWebLinkTool(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pCurViewInfo == nullptr || m_pCurViewInfo->GetKind() == CCustViewInfo::kFloxwebAreaMap ||
                   m_pCurViewInfo->GetKind() == CCustViewInfo::kFloxwebSiteMap);
}

CPoint CQuorixCustomView::SnapToGrid(CPoint point) const
{
    if (!m_bSnapToGrid)
        return point;
    if (m_nGridWidth != 0)
        point.x = (point.x / m_nGridWidth) * m_nGridWidth;
    if (m_nGridHeight != 0)
        point.y = (point.y / m_nGridHeight) * m_nGridHeight;
    return point;
}

void CQuorixCustomView::InvalidateLogical(const CRect& /*rect*/, BOOL bErase)
{
    // The page repaints whole: its objects are few and paint quickly.
    Invalidate(bErase);
}

void CQuorixCustomView::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!m_bEditMode)
        return;
    CDC dc(nullptr);
    m_bButtonDown = 1;
    if (m_nDrawTool != kToolFreehand)
        point = SnapToGrid(point);
    if (m_nDrawTool != kToolSelect)
        m_CustomDoc.DeselectAll(&dc);
    if (m_wDrawState == DRA_TEXT) {
        EndDrawText(TRUE);
        return;
    }
    if (m_wDrawState != DRA_IDLE)
        return;
    const int x = point.x;
    const int y = point.y;
    switch (m_nDrawTool) {
    case kToolLine:
    case kToolPolyline:
    case kToolFreehand:
        m_pCreateObj = m_CustomDoc.AddOpenShape(static_cast<WORD>(m_nDrawTool), m_CurPen, x, y, m_ClientSize.cx,
                                                m_ClientSize.cy);
        if (m_pCreateObj != nullptr)
            m_wDrawState = m_nDrawTool == kToolLine       ? DRA_STROKE
                           : m_nDrawTool == kToolPolyline ? DRA_MULTISTROKE
                                                          : DRA_FREEHAND;
        break;
    case kToolRect:
    case kToolRoundRect:
    case kToolEllipse:
    case kToolPolygon:
        m_pCreateObj = m_CustomDoc.AddClosedShape(static_cast<WORD>(m_nDrawTool), m_CurPen, m_CurBrush, x, y,
                                                  m_ClientSize.cx, m_ClientSize.cy);
        if (m_pCreateObj != nullptr)
            m_wDrawState = m_nDrawTool == kToolPolygon ? DRA_MULTISTROKE : DRA_STROKE;
        break;
    case kToolText:
        if (BeginDrawText(x, y))
            m_wDrawState = DRA_TEXT;
        break;
    case kToolSelect:
        if (m_nGrabbedHandle != 0) {
            m_bFirstMove = 1;
            m_wDrawState = DRA_RESIZE;
        } else if (m_CustomDoc.SelectAt(&dc, x, y, (nFlags & MK_SHIFT) != 0)) {
            m_bFirstMove = 1;
            m_wDrawState = DRA_MOVE;
        }
        Invalidate();
        break;
    case kToolComponent: {
        CCompObjProp prop;
        prop.m_lPictureIndex = m_nCompPictIndex;
        prop.m_lWebLinkMarker = 0;
        if (CreateComponent(m_nDrawTool, x, y, prop)) {
            m_wDrawState = DRA_COMPONENT;
            m_ptCreate = point;
        } else {
            AfxMessageBox("Fail creating control component.", MB_OK);
        }
        break;
    }
    case kToolWebLink: {
        if (m_pCurViewInfo == nullptr)
            break;
        CCompObjProp prop;
        prop.m_lPictureIndex = m_nWebLinkPictIndex;
        prop.m_lWebLinkMarker = IsFloxwebMap() ? m_pCurViewInfo->GetKind() : 0;
        if (CreateComponent(m_nDrawTool, x, y, prop)) {
            m_wDrawState = DRA_WEBLINK;
            m_ptCreate = point;
        } else {
            AfxMessageBox("Fail creating FloxwebLink.", MB_OK);
        }
        break;
    }
    default:
        break;
    }
    if (m_wDrawState != DRA_IDLE && m_nDrawTool != kToolText && m_wDrawState != DRA_MOVE &&
        m_wDrawState != DRA_RESIZE)
        m_bCapture = 1;
}

// The pencil and picture cursors are pictures: made once for the tool and
// picture chosen, not on every move.
void CQuorixCustomView::SetToolCursor()
{
    if (m_hWnd == nullptr)
        return;
    switch (m_nDrawTool) {
    case kToolSelect:
        m_hWnd->setCursor(Qt::ArrowCursor);
        return;
    case kToolText:
        m_hWnd->setCursor(Qt::IBeamCursor);
        return;
    case kToolFreehand:
    case kToolComponent:
    case kToolWebLink:
        break;
    default:
        m_hWnd->setCursor(Qt::CrossCursor);
        return;
    }
    const int nPicture = m_nDrawTool == kToolComponent ? m_nCompPictIndex
                       : m_nDrawTool == kToolWebLink   ? m_nWebLinkPictIndex
                                                       : 0;
    const int nKey = m_nDrawTool * 10000 + nPicture;
    if (m_pPictureCursor == nullptr || m_nPictureCursorKey != nKey) {
        m_pPictureCursor = std::make_unique<QCursor>(m_nDrawTool == kToolFreehand ? FreehandCursor()
                                                                                  : ComponentPictureCursor(nPicture));
        m_nPictureCursorKey = nKey;
    }
    m_hWnd->setCursor(*m_pPictureCursor);
}

void CQuorixCustomView::OnMouseMove(UINT nFlags, CPoint point)
{
    // A component window forwarding its mouse shows its own cursor.
    if ((nFlags & kForwardedMouse) == 0)
        SetToolCursor();
    if (!m_bEditMode)
        return;
    CDC dc(nullptr);
    if (m_wDrawState == DRA_IDLE) {
        m_nGrabbedHandle = m_CustomDoc.HitTestSelectionHandle(&dc, point.x, point.y);
        if (m_nGrabbedHandle != 0 && m_hWnd != nullptr)
            m_hWnd->setCursor(HandleSizingCursor(m_nGrabbedHandle));
    }
    if (m_wDrawState != DRA_FREEHAND)
        point = SnapToGrid(point);
    if (m_wDrawState == DRA_MOVE && m_bFirstMove) {
        m_OldSelBounds = m_CustomDoc.GetSelectionBounds();
        m_CustomDoc.BeginMoveSelection(&dc, point.x, point.y);
        m_bFirstMove = 0;
        m_bCapture = 1;
        return;
    }
    if (m_wDrawState == DRA_RESIZE && m_bFirstMove) {
        m_OldSelBounds = m_CustomDoc.GetSelectionBounds();
        m_CustomDoc.BeginResizeSelection(&dc, point.x, point.y, m_nGrabbedHandle);
        m_bFirstMove = 0;
        m_bCapture = 1;
        return;
    }
    if (!m_bCapture)
        return;
    const bool bButton = m_bButtonDown != 0 || (nFlags & MK_LBUTTON) != 0;
    switch (m_wDrawState) {
    case DRA_STROKE:
    case DRA_MULTISTROKE:
        if (m_pCreateObj != nullptr)
            m_pCreateObj->TrackCreateLast(&dc, point.x, point.y);
        break;
    case DRA_FREEHAND:
        if (bButton && m_pCreateObj != nullptr) {
            m_pCreateObj->TrackCreateLast(&dc, point.x, point.y);
            m_pCreateObj->AddPointToLast(point.x, point.y);
        }
        break;
    case DRA_MOVE:
        if (bButton)
            m_CustomDoc.TrackMoveSelection(&dc, point.x, point.y);
        break;
    case DRA_RESIZE:
        if (bButton)
            m_CustomDoc.TrackResizeSelection(&dc, point.x, point.y);
        break;
    default:
        break;
    }
    Invalidate();
}

void CQuorixCustomView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bEditMode)
        return;
    CDC dc(nullptr);
    m_bButtonDown = 0;
    if (m_nDrawTool != kToolFreehand)
        point = SnapToGrid(point);
    if (m_nDrawTool != kToolSelect)
        m_CustomDoc.DeselectAll(&dc);
    switch (m_wDrawState) {
    case DRA_STROKE:
    case DRA_FREEHAND:
        if (m_bCapture) {
            m_bCapture = 0;
            EndCreateShape();
        }
        break;
    case DRA_MULTISTROKE:
        if (m_pCreateObj != nullptr)
            m_pCreateObj->AddPointToLast(point.x, point.y);
        break;
    case DRA_COMPONENT:
    case DRA_WEBLINK:
        if (m_bCapture) {
            // A data component is 24 x 24 at the button-down point,
            // whatever the drag.
            if (m_pCreateObj != nullptr)
                m_pCreateObj->TrackCreateLast(&dc, m_ptCreate.x + 24, m_ptCreate.y + 24);
            m_bCapture = 0;
            EndCreateComponent();
        }
        break;
    default:
        break;
    }
    if (m_wDrawState == DRA_MOVE) {
        if (!m_bFirstMove) {
            m_wDrawState = DRA_IDLE;
            m_CustomDoc.EndMoveSelection(&dc, (nFlags & MK_CONTROL) != 0);
            MarkModified();
        }
        m_bCapture = 0;
        m_wDrawState = DRA_IDLE;
    } else if (m_wDrawState == DRA_RESIZE) {
        if (!m_bFirstMove) {
            m_wDrawState = DRA_IDLE;
            m_CustomDoc.EndResizeSelection(&dc);
            MarkModified();
        }
        m_bCapture = 0;
        m_wDrawState = DRA_IDLE;
    }
    Invalidate();
}

void CQuorixCustomView::OnLButtonDblClk(UINT /*nFlags*/, CPoint /*point*/)
{
    if (m_bEditMode && m_wDrawState == DRA_MULTISTROKE && m_bCapture) {
        m_bCapture = 0;
        EndCreateShape();
    }
}

void CQuorixCustomView::EndCreateShape()
{
    m_wDrawState = DRA_IDLE;
    CDC dc(nullptr);
    if (m_pCreateObj != nullptr)
        m_pCreateObj->EndCreateLast(&dc);
    m_nDrawTool = kToolSelect;
    m_pCreateObj = nullptr;
    MarkModified();
    Invalidate();
}

BOOL CQuorixCustomView::CreateComponent(int nTool, int x, int y, const CCompObjProp& prop)
{
    const UINT nBrushStyle = m_CurBrush.lbStyle;
    const UINT nPenStyle = m_CurPen.lopnStyle;
    m_CurBrush.lbStyle = BS_HOLLOW;
    m_CurPen.lopnStyle = PS_NULL;
    const int nId = m_CustomDoc.NextCompId();
    m_pCreateObj = m_CustomDoc.AddComponent(static_cast<WORD>(nTool), m_CurPen, m_CurBrush, x, y, m_ClientSize.cx,
                                            m_ClientSize.cy, this, nId, prop);
    m_CurBrush.lbStyle = nBrushStyle;
    m_CurPen.lopnStyle = nPenStyle;
    return m_pCreateObj != nullptr;
}

void CQuorixCustomView::EndCreateComponent()
{
    m_wDrawState = DRA_IDLE;
    CDC dc(nullptr);
    CDrawingObj* pGroup = m_pCreateObj;
    m_pCreateObj = nullptr;
    const int nTool = m_nDrawTool;
    m_nDrawTool = kToolSelect;
    if (pGroup == nullptr)
        return;
    pGroup->EndCreateLast(&dc);
    Invalidate();
    // A hotspot on a Floxweb map links an area or a site; anything else a
    // device.
    const int nPageKind = m_pCurViewInfo != nullptr ? m_pCurViewInfo->GetKind() : 0;
    const bool bWebLink = nTool == kToolWebLink && (nPageKind == 1 || nPageKind == 2);
    const int nKind = bWebLink ? nPageKind : 0;
    const CCompObjProp* pCreated = pGroup->GetCompObjProp();
    const int nLinkNo = pCreated != nullptr ? static_cast<int>(pCreated->m_lWebLinkSite) : 0;
    CCompObjProp prop;
    if (!EditComponentLink(prop, nKind, nLinkNo, pGroup)) {
        m_CustomDoc.RemoveComponent(&dc, pGroup);
        return;
    }
    prop.m_lPictureIndex = nKind != 0 ? m_nWebLinkPictIndex : m_nCompPictIndex;
    prop.m_lWebLinkMarker = nKind;
    pGroup->SetCompObjProp(prop);
    MarkModified();
}

// ---- Text entry. The caret is painted by OnDraw at m_ptCaret.

BOOL CQuorixCustomView::BeginDrawText(int x, int y)
{
    m_pTextFont = std::make_unique<QFont>(AfxFontFromLogFont(m_CurFont.GetLogFont()));
    m_strText.Empty();
    m_ptTextOrigin = CPoint(x, y);
    m_ptCaret = CPoint(x, y);
    m_bCaretShown = 1;
    Invalidate();
    return TRUE;
}

LRESULT CQuorixCustomView::OnCharMsg(WPARAM wParam, LPARAM)
{
    if (m_wDrawState != DRA_TEXT)
        return 0;
    const int nChar = static_cast<int>(wParam);
    if (nChar == 8) {
        if (!m_strText.IsEmpty())
            m_strText = m_strText.Left(m_strText.GetLength() - 1);
    } else if (nChar == 10 || nChar == 13) {
        EndDrawText(TRUE);
        return 0;
    } else if (nChar == 27) {
        EndDrawText(FALSE);
        return 0;
    } else {
        m_strText += static_cast<char>(nChar);
    }
    const QFontMetrics metrics(m_pTextFont != nullptr ? *m_pTextFont : QFont());
    m_ptCaret = CPoint(m_ptTextOrigin.x + metrics.horizontalAdvance(QString::fromLocal8Bit(static_cast<LPCTSTR>(m_strText))),
                       m_ptTextOrigin.y);
    Invalidate();
    return 0;
}

void CQuorixCustomView::EndDrawText(BOOL bCommit)
{
    m_wDrawState = DRA_IDLE;
    m_bCaretShown = 0;
    if (bCommit && !m_strText.IsEmpty()) {
        const UINT nBrushStyle = m_CurBrush.lbStyle;
        const UINT nPenStyle = m_CurPen.lopnStyle;
        const CPoint penWidth = m_CurPen.lopnWidth;
        m_CurBrush.lbStyle = BS_HOLLOW;
        m_CurPen.lopnStyle = PS_NULL;
        m_CurPen.lopnWidth = CPoint(0, 0);
        m_pCreateObj = m_CustomDoc.AddTextObject(kToolText, m_CurFont, m_CurPen, m_CurBrush, m_ptTextOrigin.x,
                                                 m_ptTextOrigin.y, m_ClientSize.cx, m_ClientSize.cy, m_strText,
                                                 this, kTextWndId);
        m_CustomDoc.SetLastTextTransparent(FALSE);
        m_CurBrush.lbStyle = nBrushStyle;
        m_CurPen.lopnStyle = nPenStyle;
        m_CurPen.lopnWidth = penWidth;
        if (m_pCreateObj != nullptr) {
            const QFontMetrics metrics(m_pTextFont != nullptr ? *m_pTextFont : QFont());
            CDC dc(nullptr);
            m_pCreateObj->AddPointToLast(
                m_ptTextOrigin.x + metrics.horizontalAdvance(QString::fromLocal8Bit(static_cast<LPCTSTR>(m_strText))),
                m_ptTextOrigin.y + metrics.height());
            m_pCreateObj->EndCreateLast(&dc);
            MarkModified();
        }
        m_pCreateObj = nullptr;
    }
    m_strText.Empty();
    m_pTextFont.reset();
    m_nDrawTool = kToolSelect;
    Invalidate();
}

LRESULT CQuorixCustomView::OnSetFocusMsg(WPARAM, LPARAM)
{
    if (m_wDrawState == DRA_TEXT) {
        m_bCaretShown = 1;
        Invalidate();
    }
    return 0;
}

LRESULT CQuorixCustomView::OnKillFocusMsg(WPARAM, LPARAM)
{
    if (m_wDrawState == DRA_TEXT) {
        m_bCaretShown = 0;
        Invalidate();
    }
    return 0;
}

LRESULT CQuorixCustomView::OnKeyDownMsg(WPARAM wParam, LPARAM)
{
    if (wParam == VK_DELETE && m_bEditMode && m_CustomDoc.GetSelectedCount() > 0) {
        m_OldSelBounds = m_CustomDoc.GetSelectionBounds();
        DropParmsOfSelection();
        CDC dc(nullptr);
        m_CustomDoc.DeleteSelection(&dc);
        MarkModified();
        Invalidate();
    }
    return 0;
}

void CQuorixCustomView::OnSize(UINT nType, int cx, int cy)
{
    if (!m_bInitialised || cx == 0 || cy == 0 || (nType != SIZE_RESTORED && nType != SIZE_MAXIMIZED) ||
        (cx == m_ClientSize.cx && cy == m_ClientSize.cy))
        return;
    m_ClientSize = CSize(cx, cy);
    if (IsFloxwebMap() && m_DrawingRect.Width() != 0 && m_DrawingRect.Height() != 0) {
        if (cx < m_DrawingRect.right || cy < m_DrawingRect.bottom)
            GetDebugObj().DiagLine("OnSize()::The drawing area is too small.");
        m_ClientSize = CSize(m_DrawingRect.right, m_DrawingRect.bottom);
    }
    m_CustomDoc.SetLayersViewSize(m_ClientSize.cx, m_ClientSize.cy);
}

BOOL CQuorixCustomView::OnQtEvent(QEvent* event)
{
    if (event->type() == QEvent::ContextMenu) {
        const QPoint at = static_cast<QContextMenuEvent*>(event)->globalPos();
        ShowContextMenu(CPoint(at.x(), at.y()));
        return TRUE;
    }
    return CView::OnQtEvent(event);
}

void CQuorixCustomView::ShowContextMenu(CPoint ptScreen)
{
    // Enabled by this view's own update handlers (edit mode only where
    // they say so).
    AfxTrackContextMenu(kContextMenuID, ptScreen, this);
}
