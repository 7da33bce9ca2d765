#include "graphics/drawing/CMetaWnd.h"

#include "graphics/drawing/CCompBaseWnd.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CImageList.h"
#include "platform/ui/QtBridge.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

IMPLEMENT_DYNCREATE(CMetaWnd, CWnd)

BEGIN_MESSAGE_MAP(CMetaWnd, CWnd)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace {

const char* const kMetaWndMenuTexts[] = {"&Edit Device", "&Interrogate", "&Report", "&Custom View"};

} // namespace

CMetaWnd::CMetaWnd() = default;

CMetaWnd::~CMetaWnd() = default;

BOOL CMetaWnd::CreateMetaWnd(const CRect& rect, CWnd* pParent, UINT nID)
{
    if (!Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, pParent, nID))
        return FALSE;
    m_nID = nID;
    m_rect = rect;
    // The window sets its own cursor as the mouse moves over it.
    m_hWnd->unsetCursor();
    m_hWnd->setMouseTracking(true);
    return TRUE;
}

int CMetaWnd::BuildContextMenu()
{
    m_items.clear();
    for (const char* text : kMetaWndMenuTexts)
        m_items.emplace_back(text);
    if (m_menu.m_hMenu == nullptr && !m_menu.LoadMenu(kContextMenuID)) {
        // Without the resource the menu is built here, one pop-up deep.
        m_menu.CreateMenu();
        CMenu popup;
        popup.CreatePopupMenu();
        m_menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), "Picture");
    }
    if (CMenu* pPopup = m_menu.GetSubMenu(0)) {
        while (pPopup->GetMenuItemCount() > 0)
            pPopup->DeleteMenu(0, MF_BYPOSITION);
        for (std::size_t i = 0; i < m_items.size(); ++i)
            pPopup->AppendMenu(MF_STRING, kFirstCommandID + static_cast<UINT>(i), m_items[i]);
    }
    return static_cast<int>(m_items.size());
}

void CMetaWnd::SetProp(const CMetaWnd& other)
{
    m_nID = other.m_nID;
    m_prop.CopyFrom(other.m_prop);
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

void CMetaWnd::ShowContextMenu(CPoint ptScreen)
{
    CMenu* pPopup = m_menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return;
    // The commands are this window's own: their state is asked of it, not
    // of the frame around the page (which knows nothing of them), and the
    // choice is carried out at once, while the window is certain to be there.
    pPopup->UpdateItems(this, FALSE);
    const UINT nChosen = static_cast<UINT>(
        pPopup->TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, ptScreen.x, ptScreen.y, nullptr));
    if (nChosen != 0)
        OnCmdMsg(nChosen, CN_COMMAND, nullptr, nullptr);
}

BOOL CMetaWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nID >= kFirstCommandID && nID <= kLastCommandID && pHandlerInfo == nullptr) {
        if (nCode == CN_COMMAND) {
            if (CWnd* pParent = GetParent()) {
                const WPARAM wParam = static_cast<WPARAM>(nID - kFirstCommandID) << 16;
                pParent->SendMessage(WM_METAWND_COMMAND, wParam, reinterpret_cast<LPARAM>(this));
            }
            return TRUE;
        }
        if (nCode == CN_UPDATE_COMMAND_UI) {
            if (pExtra != nullptr)
                static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
            return TRUE;
        }
    }
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMetaWnd::OnQtEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter painter(m_hWnd);
        CDC dc(&painter);
        PaintPicture(&dc, CRect(0, 0, m_hWnd->width(), m_hWnd->height()));
        return TRUE;
    }
    case QEvent::ContextMenu:
        // In edit mode the page owns the mouse; the menu is for run mode.
        if (!m_bEditMode) {
            const QPoint origin = m_hWnd->mapToGlobal(QPoint(0, 0));
            ShowContextMenu(CPoint(origin.x() + 5, origin.y() + 5));
            return TRUE;
        }
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!m_bEditMode && key->key() == Qt::Key_F10 && (key->modifiers() & Qt::ShiftModifier) != 0) {
            const QPoint origin = m_hWnd->mapToGlobal(QPoint(0, 0));
            ShowContextMenu(CPoint(origin.x() + 5, origin.y() + 5));
            return TRUE;
        }
        break;
    }
    default:
        break;
    }
    return CWnd::OnQtEvent(event);
}

void CMetaWnd::PaintPicture(CDC* pDC, const CRect& client) const
{
    QPainter* painter = pDC != nullptr ? pDC->GetPainter() : nullptr;
    if (painter == nullptr || (!m_bVisible && !m_bEditMode))
        return;
    // The strip is read at every paint, so a replaced picture file shows
    // at the next repaint.
    CImageList pictures;
    if (!pictures.Create(kPictureStripID, kPictureSize, 0, kPictureMaskColor)) {
        pDC->FillSolidRect(client, kNoPictureColor);
        return;
    }
    const int index = static_cast<int>(m_prop.m_prop.m_lPictureIndex);
    if (index < 0 || index >= pictures.GetImageCount())
        return;
    painter->drawPixmap(0, 0, pictures.Icon(index).pixmap(kPictureSize, kPictureSize));
}

void CMetaWnd::ForwardMouse(UINT message, UINT nFlags, CPoint point)
{
    CWnd* pParent = GetParent();
    if (pParent == nullptr)
        return;
    const int x = point.x + m_rect.left;
    const int y = point.y + m_rect.top;
    pParent->PostMessage(message, nFlags | MK_COMPWND, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

void CMetaWnd::PostToParent(UINT message, WPARAM wParam)
{
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(message, wParam, reinterpret_cast<LPARAM>(this));
}

void CMetaWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_hWnd != nullptr)
        m_hWnd->setCursor(m_bEditMode ? Qt::SizeAllCursor : Qt::PointingHandCursor);
    ForwardMouse(WM_MOUSEMOVE, nFlags, point);
}

void CMetaWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_bEditMode)
        ForwardMouse(WM_LBUTTONDOWN, nFlags, point);
    else
        PostToParent(WM_METAWND_CLICK, 0);
}

void CMetaWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    ForwardMouse(WM_LBUTTONUP, nFlags, point);
}

void CMetaWnd::OnLButtonDblClk(UINT, CPoint)
{
    PostToParent(WM_METAWND_DBLCLK, 0);
}
