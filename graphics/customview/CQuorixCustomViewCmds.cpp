// The custom display page's editing commands, drawing attributes from the
// basemap tool window, and the messages of component windows.

#include "graphics/customview/CQuorixCustomView.h"

#include "datasrc/CBaseDataSrc.h"
#include "graphics/charts/ui/CGridSettingDlg.h"
#include "graphics/customview/CCustomVwCompSheet.h"
#include "graphics/customview/CCustomVwPropSheet.h"
#include "graphics/customview/CustomVwPropCommand.h"
#include "graphics/drawing/CCompObjProp.h"
#include "graphics/drawing/CDrawingObj.h"
#include "project/CMapViewHooks.h"
#include "project/CQuorixDoc.h"
#include "settings/CCustViewProfile.h"
#include "settings/SettingsServices.h"

#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CommonDialogs.h"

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

void CQuorixCustomView::OnGridProperty()
{
    CGridSettingDlg dlg(this);
    dlg.m_nWidth = m_nGridWidth;
    dlg.m_nHeight = m_nGridHeight;
    dlg.m_bSnapToGrid = m_bSnapToGrid;
    dlg.m_bGridOn = m_bGridOn;
    // A cancelled dialog holds its starting values: take them either way.
    dlg.DoModal();
    const bool bChanged =
        dlg.m_nWidth != m_nGridWidth || dlg.m_nHeight != m_nGridHeight || dlg.m_bGridOn != m_bGridOn;
    m_nGridWidth = static_cast<short>(dlg.m_nWidth);
    m_nGridHeight = static_cast<short>(dlg.m_nHeight);
    m_bSnapToGrid = dlg.m_bSnapToGrid;
    m_bGridOn = dlg.m_bGridOn;
    if (bChanged)
        Invalidate();
    CDrawProfile& draw = GetCustViewProfile().GetDrawProfile();
    draw.m_nGridWidth = m_nGridWidth;
    draw.m_nGridHeight = m_nGridHeight;
    draw.m_bSnapToGrid = m_bSnapToGrid;
    draw.m_bGridShown = m_bGridOn;
}

void CQuorixCustomView::OnChangeFont()
{
    CFontDialog dlg(m_CurFont.m_strFaceName, m_CurFont.m_nSize, m_CurFont.m_bBold ? FW_BOLD : FW_NORMAL,
                    m_CurFont.m_bItalic, CF_EFFECTS | CF_SCREENFONTS, this);
    if (dlg.DoModal() != IDOK)
        return;
    m_CurFont.m_strFaceName = dlg.GetFaceName();
    m_CurFont.m_nSize = dlg.GetSize();
    m_CurFont.m_crColor = dlg.GetColor();
    m_CurFont.m_bBold = dlg.GetWeight() == FW_BOLD ? 1 : 0;
    m_CurFont.m_bItalic = dlg.IsItalic();
    m_CurFont.m_bUnderline = dlg.IsUnderline();
    m_CurFont.m_bStrikeOut = dlg.IsStrikeOut();
    GetCustViewProfile().GetDrawProfile().m_Font = m_CurFont;
    m_OldSelBounds = m_CustomDoc.GetSelectionBounds();
    m_CustomDoc.SetSelectionFont(m_CurFont);
    InvalidateLogical(m_OldSelBounds);
}

void CQuorixCustomView::OnObjectProperty()
{
    CCustomVwCompSheet sheet(this);
    sheet.m_ColorPage.m_nStyle = static_cast<int>(m_CurPen.lopnStyle);
    sheet.m_ColorPage.m_nWidth = static_cast<UINT>(m_CurPen.lopnWidth.x);
    sheet.m_ColorPage.m_crInitialFill = m_CurBrush.lbColor;
    sheet.m_ColorPage.m_crInitialLine = m_CurPen.lopnColor;
    sheet.m_ColorPage.m_bNoFill = m_CurBrush.lbStyle == BS_HOLLOW ? 1 : 0;
    if (sheet.DoModal() == IDOK)
        ApplyObjectProperties(sheet);
}

void CQuorixCustomView::ApplyObjectProperties(const CCustomVwCompSheet& sheet)
{
    CDrawProfile& draw = GetCustViewProfile().GetDrawProfile();
    const CCustomVwCompColorPg& page = sheet.m_ColorPage;
    m_CurPen.lopnStyle = static_cast<UINT>(page.m_nStyle);
    m_CurPen.lopnWidth = CPoint(static_cast<int>(page.m_nWidth), 0);
    m_CurPen.lopnColor = page.m_LineButton.GetColor();
    draw.m_dwPenStyle = m_CurPen.lopnStyle;
    draw.m_ptPenWidth = m_CurPen.lopnWidth;
    draw.m_crPen = m_CurPen.lopnColor;
    m_CustomDoc.SetSelectionPen(m_CurPen);
    m_CurBrush.lbStyle = page.m_bNoFill ? BS_HOLLOW : BS_SOLID;
    m_CurBrush.lbColor = page.m_FillButton.GetColor();
    draw.m_dwBrushStyle = m_CurBrush.lbStyle;
    draw.m_crBrush = m_CurBrush.lbColor;
    m_CustomDoc.SetSelectionBrush(m_CurBrush);
    InvalidateLogical(m_CustomDoc.GetSelectionBounds());
}

void CQuorixCustomView::OnPageProperties()
{
    RunPagePropertySheet(*this);
}

void CQuorixCustomView::ApplyPageProperties(const CCustomVwPropSheet& sheet)
{
    ApplyPagePropertySheet(sheet, *this);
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
        if (!doc.IsBusy())
            doc.SetupDeviceByID(static_cast<int>(prop.m_lLinkedDevice), 0);
        break;
    case kActionInterrogate:
        if (!doc.IsBusy())
            doc.InterrogateDeviceById(static_cast<int>(prop.m_lLinkedDevice));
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
    auto* pWnd = reinterpret_cast<CWnd*>(lParam);
    if (!m_bEditMode || pWnd == nullptr)
        return 0;
    CDrawingObj* pGroup = m_CustomDoc.FindComponentByWndId(pWnd->GetDlgCtrlID());
    const CCompObjProp* pProp = pGroup != nullptr ? pGroup->GetCompObjProp() : nullptr;
    if (pProp == nullptr)
        return 0;
    CCompObjProp prop = *pProp;
    if (EditComponentLink(prop, static_cast<int>(prop.m_lWebLinkMarker), 0, pGroup)) {
        pGroup->SetCompObjProp(prop);
        MarkModified();
    }
    return 0;
}

BOOL CQuorixCustomView::EditComponentLink(CCompObjProp& prop, int nKind, int nLinkNo, const CDrawingObj* pSelf)
{
    CQuorixDoc* pDoc = GetProjectDocument();
    if (pDoc == nullptr)
        return FALSE;
    CMapObjLinkRequest request;
    request.nKind = nKind;
    request.nLinkNo = nLinkNo;
    request.strText = prop.m_strReportLink;
    request.nCustView = static_cast<int>(prop.m_lCustViewLink);
    request.nAction = static_cast<int>(prop.m_lLeftAction);
    // The dialog opens on the device the component stands for, so OK
    // keeps its link.
    for (int i = 0; prop.m_lLinkedDevice != 0 && i < pDoc->GetDataSrcCount(); ++i) {
        const CBaseDataSrc* pDataSrc = pDoc->GetDataSrc(i);
        if (pDataSrc != nullptr && pDataSrc->GetDeviceID() == prop.m_lLinkedDevice)
            request.nDataSrc = i;
    }
    // The component's own link stays on offer.
    for (const auto& pGroup : m_CustomDoc.GetCompLayer()) {
        const CCompObjProp* pOther = pGroup.get() != pSelf ? pGroup->GetCompObjProp() : nullptr;
        if (pOther != nullptr && pOther->m_lWebLinkMarker != 0)
            request.pageWebLinks.push_back(
                {static_cast<int>(pOther->m_lWebLinkMarker), static_cast<int>(pOther->m_lWebLinkSite)});
    }
    if (!pDoc->EditMapObjProp(request, this))
        return FALSE;
    if (const CBaseDataSrc* pDataSrc = pDoc->GetDataSrc(request.nDataSrc))
        prop.m_lLinkedDevice = pDataSrc->GetDeviceID();
    prop.m_strReportLink = request.strText;
    prop.m_lCustViewLink = request.nCustView;
    prop.m_lLeftAction = request.nAction;
    prop.m_lWebLinkSite = request.nLinkNo;
    return TRUE;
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
