// The custom display page's editing commands, drawing attributes from the
// basemap tool window, and the messages of component windows.

#include "graphics/customview/CQuorixCustomView.h"

#include "graphics/drawing/CCompObjProp.h"
#include "graphics/drawing/CDrawingObj.h"
#include "project/CQuorixDoc.h"
#include "settings/CCustViewProfile.h"
#include "settings/SettingsServices.h"

#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CDC.h"

namespace {

constexpr int kReorderToBack = 4;
constexpr int kReorderToFront = 5;
constexpr int kRotateCW = 2;
constexpr int kRotateCCW = 3;
constexpr int kMirrorHorz = 0;
constexpr int kMirrorVert = 1;

constexpr WPARAM kAttrPenStyle = 32827;
constexpr WPARAM kAttrPenColor = 32828;
constexpr WPARAM kAttrPenWidth = 36142;
constexpr WPARAM kAttrBrushColor = 32829;
constexpr WPARAM kAttrFontColor = 36141;
constexpr WPARAM kAttrBackground = 36140;
constexpr WPARAM kAttrCompPicture = 32838;
constexpr WPARAM kAttrWebLinkPicture = 36317;

enum CCompAction : LONG { kActionSetup = 0, kActionInterrogate = 1, kActionOpenReport = 2, kActionOpenPage = 3 };

} // namespace

void CQuorixCustomView::OnRedraw()
{
    Invalidate();
}

void CQuorixCustomView::OnSendToBack()
{
    m_OldSelBounds = m_CustomDoc.GetSelectionBounds();
    m_CustomDoc.ReorderSelection(kReorderToBack);
    InvalidateLogical(m_OldSelBounds);
}

void CQuorixCustomView::OnSendToFront()
{
    m_OldSelBounds = m_CustomDoc.GetSelectionBounds();
    m_CustomDoc.ReorderSelection(kReorderToFront);
    InvalidateLogical(m_OldSelBounds);
}

void CQuorixCustomView::OnRotateCW()
{
    m_OldSelBounds = m_CustomDoc.GetSelectionBounds();
    m_CustomDoc.RotateSelection(kRotateCW);
    InvalidateLogical(m_OldSelBounds);
}

void CQuorixCustomView::OnRotateCCW()
{
    m_OldSelBounds = m_CustomDoc.GetSelectionBounds();
    m_CustomDoc.RotateSelection(kRotateCCW);
    InvalidateLogical(m_OldSelBounds);
}

void CQuorixCustomView::OnMirrorHorz()
{
    m_OldSelBounds = m_CustomDoc.GetSelectionBounds();
    m_CustomDoc.MirrorSelection(kMirrorHorz);
    InvalidateLogical(m_OldSelBounds);
}

void CQuorixCustomView::OnMirrorVert()
{
    m_OldSelBounds = m_CustomDoc.GetSelectionBounds();
    m_CustomDoc.MirrorSelection(kMirrorVert);
    InvalidateLogical(m_OldSelBounds);
}

void CQuorixCustomView::OnToggleGrid()
{
    m_bGridOn = !m_bGridOn;
    Invalidate();
    GetCustViewProfile().GetDrawProfile().m_bGridShown = m_bGridOn;
}

LRESULT CQuorixCustomView::OnTextChanged(WPARAM, LPARAM lParam)
{
    MarkModified();
    Invalidate();
    if (auto* pWnd = reinterpret_cast<CWnd*>(lParam))
        pWnd->Invalidate();
    return 0;
}

LRESULT CQuorixCustomView::OnNoEffect(WPARAM, LPARAM)
{
    return 0;
}

namespace {

// The property object of the data component whose picture window sent a
// message; null when no group of the page has that window.
const CCompObjProp* PropOfWindow(CQuorixCustomDoc& doc, LPARAM lParam)
{
    auto* pWnd = reinterpret_cast<CWnd*>(lParam);
    if (pWnd == nullptr)
        return nullptr;
    const CDrawingObj* pGroup = doc.FindComponentByWndId(pWnd->GetDlgCtrlID());
    return pGroup != nullptr ? pGroup->GetCompObjProp() : nullptr;
}

void RunComponentAction(CQuorixDoc& doc, const CCompObjProp& prop, LONG lAction)
{
    switch (lAction) {
    case kActionSetup:
    case kActionInterrogate:
        if (doc.IsBusy())
            return;
        if (lAction == kActionInterrogate)
            doc.InterrogateDeviceById(static_cast<int>(prop.m_lLinkedDevice));
        // The setup sheet of a device opens from the site tree; a data
        // component names its device only.
        break;
    case kActionOpenReport:
        doc.OpenReportLink(static_cast<int>(prop.m_lLinkedDevice), prop.m_strReportLink);
        break;
    case kActionOpenPage:
        doc.OpenCustViewLink(static_cast<int>(prop.m_lCustViewLink));
        break;
    default:
        break;
    }
}

} // namespace

LRESULT CQuorixCustomView::OnCompClicked(WPARAM, LPARAM lParam)
{
    CQuorixDoc* pDoc = GetProjectDocument();
    const CCompObjProp* pProp = PropOfWindow(m_CustomDoc, lParam);
    if (m_bEditMode || pDoc == nullptr || pProp == nullptr)
        return 0;
    const CCompObjProp prop = *pProp;
    RunComponentAction(*pDoc, prop, prop.m_lLeftAction);
    return 0;
}

LRESULT CQuorixCustomView::OnCompCommand(WPARAM wParam, LPARAM lParam)
{
    CQuorixDoc* pDoc = GetProjectDocument();
    const CCompObjProp* pProp = PropOfWindow(m_CustomDoc, lParam);
    if (m_bEditMode || pDoc == nullptr || pProp == nullptr)
        return 0;
    const CCompObjProp prop = *pProp;
    RunComponentAction(*pDoc, prop, HIWORD(static_cast<DWORD>(wParam)));
    return 0;
}

LRESULT CQuorixCustomView::OnCompDblClicked(WPARAM, LPARAM lParam)
{
    if (!m_bEditMode || PropOfWindow(m_CustomDoc, lParam) == nullptr)
        return 0;
    // The component's link is edited in the map-object dialog, which is
    // not part of this build yet.
    return 0;
}

LRESULT CQuorixCustomView::OnToolAttribute(WPARAM wParam, LPARAM lParam)
{
    CDrawProfile& draw = GetCustViewProfile().GetDrawProfile();
    const COLORREF color = static_cast<COLORREF>(lParam);
    enum { kNone, kPen, kBrush, kFont } applied = kNone;
    switch (wParam) {
    case kAttrPenStyle:
        m_CurPen.lopnStyle = static_cast<UINT>(lParam);
        applied = kPen;
        break;
    case kAttrPenColor:
        if (m_CurPen.lopnColor == color)
            return -1;
        m_CurPen.lopnColor = color;
        applied = kPen;
        break;
    case kAttrPenWidth:
        m_CurPen.lopnWidth = CPoint(static_cast<int>(lParam), 0);
        applied = kPen;
        break;
    case kAttrBrushColor:
        m_CurBrush.lbColor = color;
        m_CurBrush.lbStyle = BS_SOLID;
        applied = kBrush;
        break;
    case kAttrFontColor:
        m_CurFont.m_crColor = color;
        draw.m_Font = m_CurFont;
        applied = kFont;
        break;
    case kAttrBackground:
        if (m_CustomDoc.GetPage().crBackground != color) {
            m_CustomDoc.SetBackgroundColor(color);
            MarkModified();
            Invalidate();
            draw.m_crBackground = color;
        }
        return -1;
    case kAttrCompPicture:
        m_nCompPictIndex = static_cast<int>(lParam);
        PostMessage(WM_COMMAND, kAttrCompPicture, 0);
        return -1;
    case kAttrWebLinkPicture:
        m_nWebLinkPictIndex = static_cast<int>(lParam);
        PostMessage(WM_COMMAND, kAttrWebLinkPicture, 0);
        return -1;
    default:
        return -1;
    }
    m_OldSelBounds = m_CustomDoc.GetSelectionBounds();
    if (applied == kPen) {
        draw.m_dwPenStyle = m_CurPen.lopnStyle;
        draw.m_ptPenWidth = m_CurPen.lopnWidth;
        draw.m_crPen = m_CurPen.lopnColor;
        m_CustomDoc.SetSelectionPen(m_CurPen);
    } else if (applied == kBrush) {
        draw.m_dwBrushStyle = m_CurBrush.lbStyle;
        draw.m_crBrush = m_CurBrush.lbColor;
        draw.m_dwBrushHatch = m_CurBrush.lbHatch;
        m_CustomDoc.SetSelectionBrush(m_CurBrush);
    } else {
        m_CustomDoc.SetSelectionFont(m_CurFont);
    }
    MarkModified();
    InvalidateLogical(m_OldSelBounds);
    return -1;
}
