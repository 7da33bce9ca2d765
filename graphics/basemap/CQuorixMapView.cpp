#include "graphics/basemap/CQuorixMapView.h"

#include "graphics/drawing/EditCursors.h"

#include "datasrc/CBaseDataSrc.h"
#include "graphics/basemap/CMapObjPropDlg.h"
#include "graphics/drawing/CCompBaseWnd.h"
#include "graphics/drawing/CCompObjProp.h"
#include "graphics/drawing/CDIBFileObj.h"
#include "graphics/drawing/CDrawingObj.h"
#include "graphics/drawing/CMetaWnd.h"
#include "project/CMapViewHooks.h"
#include "project/CQuorixDoc.h"

#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/InputState.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

#include <filesystem>

IMPLEMENT_DYNCREATE(CQuorixMapView, CView)

BEGIN_MESSAGE_MAP(CQuorixMapView, CView)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_SIZE()
    ON_COMMAND(ID_SELECT_TOOL, OnSelectTool)
    ON_UPDATE_COMMAND_UI(ID_SELECT_TOOL, OnUpdateSelectTool)
    ON_COMMAND(ID_DATA_COMPONENT_TOOL, OnDataComponentTool)
    ON_UPDATE_COMMAND_UI(ID_DATA_COMPONENT_TOOL, OnUpdateDataComponentTool)
    ON_COMMAND(ID_REDRAW, OnRedraw)
    ON_COMMAND(ID_IMPORT_IMAGE, OnImportImage)
    ON_UPDATE_COMMAND_UI(ID_IMPORT_IMAGE, OnUpdateImportImage)
    ON_COMMAND(ID_TOGGLE_EDIT_MODE, OnToggleEditMode)
    ON_UPDATE_COMMAND_UI(ID_TOGGLE_EDIT_MODE, OnUpdateToggleEditMode)
    ON_COMMAND(ID_TOGGLE_OUTLINES, OnToggleOutlines)
    ON_UPDATE_COMMAND_UI(ID_TOGGLE_OUTLINES, OnUpdateToggleOutlines)
    ON_COMMAND(ID_FIT_TO_WINDOW, OnFitToWindow)
    ON_UPDATE_COMMAND_UI(ID_FIT_TO_WINDOW, OnUpdateFitToWindow)
    ON_MESSAGE(WM_METAWND_CLICK, OnCompClick)
    ON_MESSAGE(WM_METAWND_COMMAND, OnCompMenuCommand)
    ON_MESSAGE(WM_METAWND_DBLCLK, OnCompDblClk)
END_MESSAGE_MAP()

namespace {

bool MapViewKeyIsDown(int nVirtKey)
{
    return (GetKeyState(nVirtKey) & 0x8000) != 0;
}

} // namespace

CQuorixMapView::CQuorixMapView()
{
    m_pen.lopnStyle = PS_SOLID;
    m_pen.lopnWidth = POINT{1, 1};
    m_pen.lopnColor = RGB(255, 0, 0);
    m_brush.lbStyle = BS_SOLID;
    m_brush.lbColor = RGB(255, 255, 0);
    m_brush.lbHatch = 3;
}

CQuorixMapView::~CQuorixMapView() = default;

CQuorixDoc* CQuorixMapView::GetProjectDoc() const
{
    return dynamic_cast<CQuorixDoc*>(GetDocument());
}

void CQuorixMapView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // An imported bitmap goes into, and is looked for in, the project's
    // folder.
    if (CQuorixDoc* pDoc = GetProjectDoc(); pDoc != nullptr && !pDoc->GetPathName().IsEmpty()) {
        const std::filesystem::path folder =
            std::filesystem::path(static_cast<LPCTSTR>(pDoc->GetPathName())).parent_path();
        m_map.SetProjectFolder(folder.string().c_str());
    }
    m_map.RestoreCompLayer(this);
    if (m_hWnd != nullptr) {
        m_hWnd->setFocusPolicy(Qt::ClickFocus);
        // Every move sets the tool's or a handle's cursor, not only those
        // with a button down.
        m_hWnd->setMouseTracking(true);
    }
    CRect client;
    GetClientRect(&client);
    m_viewSize = CSize(client.Width(), client.Height());
    m_bInitialised = TRUE;
    m_map.SetEditTitle();
}

void CQuorixMapView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(client, m_map.GetBackgroundColor());
    const CDIBFileObj& image = m_map.GetImage();
    if (m_map.IsImageShown() && image.GetDIB() != nullptr) {
        const CSize size(static_cast<int>(DIBWidth(*image.GetDIB())), static_cast<int>(DIBHeight(*image.GetDIB())));
        CRect dest = PictureDestination(size, pDC);
        // Fitted to the window also on a printed page.
        if (m_map.IsFitToWindow())
            dest = client;
        image.Paint(pDC, dest);
    }
    m_map.DrawObjects(pDC, client);
}

BOOL CQuorixMapView::OnQtEvent(QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
        OnDeleteKey();
    // A picture window in run mode shows its own menu; in edit mode its
    // right click comes here.
    if (event->type() == QEvent::ContextMenu) {
        const QPoint at = static_cast<QContextMenuEvent*>(event)->globalPos();
        ShowContextMenu(CPoint(at.x(), at.y()));
        return TRUE;
    }
    return CView::OnQtEvent(event);
}

void CQuorixMapView::ShowContextMenu(CPoint ptScreen)
{
    // Enabled and checked by this view's own update handlers, asked
    // through the frame's route.
    AfxTrackContextMenu(kContextMenuID, ptScreen, this);
}

void CQuorixMapView::SetToolCursor(UINT nFlags)
{
    // A picture window forwarding its mouse sets its own cursor.
    if ((nFlags & MK_COMPWND) != 0 || m_hWnd == nullptr)
        return;
    Qt::CursorShape shape = m_nTool == kToolDataComp ? Qt::CrossCursor : Qt::ArrowCursor;
    if (m_bEditMode && m_nDragMode == kDragNone && m_nHandle != 0)
        shape = HandleSizingCursor(m_nHandle);
    m_hWnd->setCursor(shape);
}

BOOL CQuorixMapView::PlaceComponent(int nTool, int x, int y, const CCompObjProp& prop)
{
    LOGPEN pen = m_pen;
    LOGBRUSH brush = m_brush;
    brush.lbStyle = BS_NULL;
    pen.lopnStyle = PS_NULL;
    const int nId = m_map.NextCompId();
    m_pPlacingObj = m_map.AddComponentObject(static_cast<WORD>(nTool), pen, brush, x, y, m_viewSize.cx,
                                             m_viewSize.cy, this, nId, prop);
    return m_pPlacingObj != nullptr;
}

void CQuorixMapView::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!m_bEditMode)
        return;
    m_bButtonDown = TRUE;
    CDC dc(nullptr);
    if (m_nTool != kToolSelect)
        m_map.DeselectAll(&dc);
    if (m_nDragMode == kDragNone) {
        if (m_nTool == kToolSelect && m_nHandle != 0) {
            m_bStartPending = TRUE;
            m_nDragMode = DRA_RESIZE;
        } else if (m_nTool == kToolSelect) {
            if (m_map.SelectAt(&dc, point.x, point.y, (nFlags & MK_SHIFT) != 0 || MapViewKeyIsDown(VK_SHIFT))) {
                m_bStartPending = TRUE;
                m_nDragMode = DRA_MOVE;
            }
            Invalidate();
        } else if (m_nTool == kToolDataComp && PlaceComponent(m_nTool, point.x, point.y, CCompObjProp())) {
            m_nDragMode = DRA_COMPONENT;
        }
        if (m_nDragMode == DRA_COMPONENT) {
            SetCapture(m_hWnd);
            m_bCaptured = TRUE;
        }
        return;
    }
    if (m_nDragMode == DRA_COMPONENT && m_bCaptured) {
        ReleaseCapture();
        m_bCaptured = FALSE;
        FinishPlacement();
    }
}

void CQuorixMapView::OnMouseMove(UINT nFlags, CPoint point)
{
    SetToolCursor(nFlags);
    if (!m_bEditMode)
        return;
    CDC dc(nullptr);
    switch (m_nDragMode) {
    case kDragNone:
        m_nHandle = m_map.HitTestSelHandle(&dc, point.x, point.y);
        SetToolCursor(nFlags);
        return;
    case DRA_MOVE:
        if (m_bStartPending) {
            m_rcSaved = m_map.GetSelectionBounds();
            m_map.BeginMoveSelected(&dc, point.x, point.y);
            m_bStartPending = FALSE;
            SetCapture(m_hWnd);
            m_bCaptured = TRUE;
            return;
        }
        break;
    case DRA_RESIZE:
        if (m_bStartPending) {
            m_rcSaved = m_map.GetSelectionBounds();
            m_map.BeginResizeSelected(&dc, point.x, point.y, m_nHandle);
            m_bStartPending = FALSE;
            SetCapture(m_hWnd);
            m_bCaptured = TRUE;
            return;
        }
        break;
    default:
        break;
    }
    if (!m_bCaptured)
        return;
    if (m_nDragMode == DRA_COMPONENT && !m_bButtonDown && m_pPlacingObj != nullptr)
        m_pPlacingObj->TrackCreateLast(&dc, point.x, point.y);
    else if (m_nDragMode == DRA_MOVE && m_bButtonDown)
        m_map.TrackMoveSelected(&dc, point.x, point.y);
    else if (m_nDragMode == DRA_RESIZE && m_bButtonDown)
        m_map.TrackResizeSelected(&dc, point.x, point.y);
    Invalidate();
}

void CQuorixMapView::OnLButtonUp(UINT nFlags, CPoint /*point*/)
{
    if (!m_bEditMode)
        return;
    m_bButtonDown = FALSE;
    if (m_nDragMode == kDragNone)
        return;
    if (!m_bCaptured) {
        // A click that never moved.
        if (m_nDragMode == DRA_MOVE || m_nDragMode == DRA_RESIZE)
            m_nDragMode = kDragNone;
        m_bStartPending = FALSE;
        return;
    }
    if (m_nDragMode == DRA_MOVE || m_nDragMode == DRA_RESIZE) {
        if (!m_bStartPending) {
            if (m_nDragMode == DRA_MOVE)
                FinishMove(nFlags);
            else
                FinishResize();
        }
        ReleaseCapture();
        m_bCaptured = FALSE;
        m_nDragMode = kDragNone;
    }
    // A placement runs on until the second press.
}

void CQuorixMapView::OnLButtonDblClk(UINT, CPoint) {}

void CQuorixMapView::FinishMove(UINT nFlags)
{
    m_nDragMode = kDragNone;
    CDC dc(nullptr);
    m_map.EndMoveSelected(&dc, (nFlags & MK_CONTROL) != 0 || MapViewKeyIsDown(VK_CONTROL));
    // The handles lie outside the bounds.
    InvalidateBounds(m_rcSaved, 10);
    InvalidateBounds(m_map.GetSelectionBounds(), 10);
}

void CQuorixMapView::FinishResize()
{
    m_nDragMode = kDragNone;
    CDC dc(nullptr);
    m_map.EndResizeSelected(&dc);
    InvalidateBounds(m_rcSaved, 10);
    InvalidateBounds(m_map.GetSelectionBounds(), 10);
}

void CQuorixMapView::InvalidateBounds(CRect /*rect*/, int /*nGrow*/)
{
    // The whole view repaints; the picture windows paint themselves.
    Invalidate();
}

void CQuorixMapView::FinishPlacement()
{
    m_nDragMode = kDragNone;
    CDrawingObj* pObj = m_pPlacingObj;
    m_pPlacingObj = nullptr;
    m_nTool = kToolSelect;
    if (pObj == nullptr)
        return;
    CDC dc(nullptr);
    pObj->EndCreateLast(&dc);
    Invalidate();
    WORD wDeviceID = 0;
    CString reportLink;
    if (EditLink(wDeviceID, reportLink)) {
        CCompObjProp prop;
        prop.m_lLinkedDevice = wDeviceID;
        prop.m_strReportLink = reportLink;
        pObj->SetCompObjProp(prop);
    }
}

BOOL CQuorixMapView::EditLink(WORD& wDeviceID, CString& reportLink)
{
    CQuorixDoc* pDoc = GetProjectDoc();
    if (pDoc == nullptr)
        return FALSE;
    int nDataSrc = -1;
    if (wDeviceID != 0) {
        for (int i = 0; i < pDoc->GetDataSrcCount(); ++i) {
            const CBaseDataSrc* pDataSrc = pDoc->GetDataSrc(i);
            if (pDataSrc != nullptr && pDataSrc->GetDeviceID() == wDeviceID)
                nDataSrc = i;
        }
    }
    CMapObjLinkRequest request;
    request.nDataSrc = nDataSrc;
    request.strText = reportLink;
    if (!pDoc->EditMapObjProp(request, this))
        return FALSE;
    reportLink = request.strText;
    const CBaseDataSrc* pDataSrc = pDoc->GetDataSrc(request.nDataSrc);
    wDeviceID = pDataSrc != nullptr ? pDataSrc->GetDeviceID() : 0;
    return TRUE;
}

void CQuorixMapView::OnDeleteKey()
{
    CDC dc(nullptr);
    m_rcSaved = m_map.GetSelectionBounds();
    m_map.DeleteSelected(&dc);
    InvalidateBounds(m_rcSaved, 0);
}

void CQuorixMapView::OnSize(UINT nType, int cx, int cy)
{
    if (!m_bInitialised || cx == 0 || cy == 0 || (nType != SIZE_RESTORED && nType != SIZE_MAXIMIZED))
        return;
    if (m_viewSize.cx == cx && m_viewSize.cy == cy)
        return;
    m_viewSize = CSize(cx, cy);
    m_map.SetViewSizeAll(cx, cy);
}

void CQuorixMapView::OnSelectTool()
{
    m_nTool = kToolSelect;
}

void CQuorixMapView::OnUpdateSelectTool(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_nTool == kToolSelect ? 1 : 0);
}

void CQuorixMapView::OnDataComponentTool()
{
    m_nTool = kToolDataComp;
}

void CQuorixMapView::OnUpdateDataComponentTool(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bEditMode);
    pCmdUI->SetCheck(m_nTool == kToolDataComp ? 1 : 0);
}

void CQuorixMapView::OnRedraw()
{
    Invalidate();
}

void CQuorixMapView::OnImportImage()
{
    CFileDialog dialog(TRUE, "bmp", nullptr, OFN_HIDEREADONLY,
                       "Bitmap files (*.bmp;*.dib) |*.bmp;*.dib |All Files (*.*) |*.* ||", this);
    dialog.m_ofn.lpstrTitle = "Import Image File";
    if (dialog.DoModal() != IDOK)
        return;
    m_map.ImportBasemapImage(dialog.GetPathName());
    m_map.SetShowImage(TRUE);
    Invalidate();
}

void CQuorixMapView::OnUpdateImportImage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bEditMode);
}

void CQuorixMapView::OnToggleEditMode()
{
    m_bEditMode = !m_bEditMode;
    m_map.SetEditModeAll(m_bEditMode);
    CDC dc(nullptr);
    m_map.DeselectAll(&dc);
    Invalidate();
}

void CQuorixMapView::OnUpdateToggleEditMode(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bEditMode ? 1 : 0);
}

void CQuorixMapView::OnToggleOutlines()
{
    m_map.ToggleOutlines();
    Invalidate();
}

// Leaves the command enabled.
void CQuorixMapView::OnUpdateToggleOutlines(CCmdUI*) {}

void CQuorixMapView::OnFitToWindow()
{
    m_map.ToggleFitToWindow();
    Invalidate();
}

// Offered in the view's menu and the basemap tools, so it can be chosen
// while the map is edited.
void CQuorixMapView::OnUpdateFitToWindow(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_map.IsFitToWindow() ? 1 : 0);
    pCmdUI->Enable(m_bEditMode);
}

LRESULT CQuorixMapView::OnCompDblClk(WPARAM, LPARAM lParam)
{
    const auto* pWnd = reinterpret_cast<const CMetaWnd*>(lParam);
    if (!m_bEditMode || pWnd == nullptr)
        return 0;
    CDrawingObj* pObj = m_map.FindByCompId(static_cast<int>(pWnd->m_nID));
    if (pObj == nullptr)
        return 0;
    const CCompObjProp* pProp = pObj->GetCompObjProp();
    WORD wDeviceID = pProp != nullptr ? static_cast<WORD>(pProp->m_lLinkedDevice) : 0;
    CString reportLink = pProp != nullptr ? pProp->m_strReportLink : CString();
    if (EditLink(wDeviceID, reportLink)) {
        CCompObjProp prop;
        if (pProp != nullptr)
            prop.CopyFrom(*pProp);
        prop.m_lLinkedDevice = wDeviceID;
        prop.m_strReportLink = reportLink;
        pObj->SetCompObjProp(prop);
    }
    return 0;
}

LRESULT CQuorixMapView::OnCompClick(WPARAM, LPARAM lParam)
{
    const auto* pWnd = reinterpret_cast<const CMetaWnd*>(lParam);
    CQuorixDoc* pDoc = GetProjectDoc();
    if (m_bEditMode || pWnd == nullptr || pDoc == nullptr)
        return 0;
    const CCompObjProp& prop = pWnd->m_prop.m_prop;
    pDoc->OpenReportLink(static_cast<int>(prop.m_lLinkedDevice), prop.m_strReportLink);
    return 0;
}

LRESULT CQuorixMapView::OnCompMenuCommand(WPARAM wParam, LPARAM lParam)
{
    const auto* pWnd = reinterpret_cast<const CMetaWnd*>(lParam);
    CQuorixDoc* pDoc = GetProjectDoc();
    if (m_bEditMode || pWnd == nullptr || pDoc == nullptr)
        return 0;
    const int nDeviceID = static_cast<int>(pWnd->m_prop.m_prop.m_lLinkedDevice);
    switch (static_cast<int>(HIWORD(wParam))) {
    case CMetaWnd::kCmdEditDevice:
        pDoc->SetupDeviceByID(nDeviceID, 0);
        break;
    case CMetaWnd::kCmdInterrogate:
        pDoc->InterrogateDeviceById(nDeviceID);
        break;
    default:
        // Report and Custom View do nothing on the map.
        break;
    }
    return 0;
}
