#include "platform/ui/COXPopupBarCtrl.h"

#include "platform/ui/CDC.h"
#include "platform/ui/ControlWidgets.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/QtBridge.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QPainter>
#include <QStyleOptionButton>

IMPLEMENT_DYNAMIC(COXPopupBarCtrl, CWnd)

namespace {

bool IsBlank(const CString& text)
{
    CString trimmed = text;
    trimmed.Trim();
    return trimmed.IsEmpty();
}

// Paints an owner-drawn button of the bar through the bar.
class CButtonPainter : public QObject {
public:
    CButtonPainter(COXPopupBarCtrl& bar, UINT nIndex, QObject* parent) : QObject(parent), m_bar(bar), m_nIndex(nIndex) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto* button = static_cast<QWidget*>(watched);
        QPainter painter(button);
        CDC dc(&painter);
        m_bar.PaintButton(dc, m_nIndex, CRect(0, 0, button->width(), button->height()));
        return true;
    }

private:
    COXPopupBarCtrl& m_bar;
    UINT m_nIndex;
};

} // namespace

COXPopupBarCtrl::COXPopupBarCtrl(UINT nButtons, UINT nRows, DWORD dwDefault, CSize sizeButton,
                                 LPCTSTR lpszDefaultText, LPCTSTR lpszCustomText)
    : m_nButtons(nButtons), m_nRows(nRows == 0 ? 1 : nRows), m_dwDefault(dwDefault), m_sizeButton(sizeButton),
      m_strDefaultText(lpszDefaultText), m_strCustomText(lpszCustomText), m_dwSelected(dwDefault)
{
}

COXPopupBarCtrl::~COXPopupBarCtrl()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL COXPopupBarCtrl::Pick(CRect* pParentRect, CSize sizeOffset)
{
    if (m_hWnd != nullptr || m_nButtons == 0)
        return FALSE;
    m_bEnded = false;
    m_bChosen = FALSE;
    if (!CreateBar(pParentRect, sizeOffset))
        return FALSE;
    struct Scope {
        COXPopupBarCtrl* bar;
        ~Scope()
        {
            bar->m_pLoop = nullptr;
            if (bar->m_hWnd != nullptr)
                bar->DestroyWindow();
        }
    } scope{this};
    afxui::RunModalLoop(*this, m_bEnded, m_pLoop);
    return m_bChosen;
}

BOOL COXPopupBarCtrl::CreateBar(const CRect* pParentRect, CSize sizeOffset)
{
    if (!CWnd::Create(nullptr, "", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0))
        return FALSE;
    m_hWnd->setWindowFlags(Qt::Popup);
    auto* grid = new QGridLayout(m_hWnd);
    grid->setSpacing(0);
    grid->setContentsMargins(2, 2, 2, 2);
    const int nColumns = static_cast<int>((m_nButtons + m_nRows - 1) / m_nRows);
    int row = 0;
    if (!IsBlank(m_strDefaultText))
        AddButton(kDefaultButtonId, m_strDefaultText, row++, 0, nColumns);
    const int firstRow = row;
    for (UINT i = 0; i < m_nButtons; ++i)
        AddButton(kFirstButtonId + static_cast<int>(i), CString(), firstRow + static_cast<int>(i % m_nRows),
                  static_cast<int>(i / m_nRows), 1);
    if (!IsBlank(m_strCustomText))
        AddButton(kCustomButtonId, m_strCustomText, firstRow + static_cast<int>(m_nRows), 0, nColumns);
    m_hWnd->adjustSize();
    if (pParentRect != nullptr)
        m_hWnd->move(pParentRect->left + sizeOffset.cx, pParentRect->bottom + sizeOffset.cy);
    return TRUE;
}

void COXPopupBarCtrl::AddButton(int nID, const CString& text, int row, int col, int span)
{
    QWidget* button = afxui::CreateControl(AfxControlKind::Button, nID, WS_CHILD | WS_VISIBLE, AfxToQt(text), m_hWnd);
    auto* grid = static_cast<QGridLayout*>(m_hWnd->layout());
    const int index = nID - kFirstButtonId;
    if (index >= 0) {
        const QSize size(m_sizeButton.cx + m_rectMargins.left + m_rectMargins.right,
                         m_sizeButton.cy + m_rectMargins.top + m_rectMargins.bottom);
        button->setFixedSize(size);
        button->installEventFilter(new CButtonPainter(*this, static_cast<UINT>(index), button));
        if (static_cast<size_t>(index) < m_arrToolTipText.size())
            button->setToolTip(AfxToQt(m_arrToolTipText[static_cast<size_t>(index)]));
    }
    grid->addWidget(button, row, col, 1, span);
}

void COXPopupBarCtrl::PaintButton(CDC& dc, UINT nIndex, const CRect& rect)
{
    QPainter* painter = dc.GetPainter();
    QWidget* button = nullptr;
    if (m_hWnd != nullptr)
        button = afxui::FindChildById(m_hWnd, kFirstButtonId + static_cast<int>(nIndex));
    QStyleOptionButton frame;
    frame.rect = QRect(rect.left, rect.top, rect.Width(), rect.Height());
    frame.state = QStyle::State_Enabled | QStyle::State_Raised;
    if (button != nullptr && button->underMouse())
        frame.state |= QStyle::State_MouseOver;
    if (nIndex < m_arrData.size() && m_arrData[nIndex] == m_dwSelected)
        frame.state |= QStyle::State_On;
    QStyle* style = button != nullptr ? button->style() : QApplication::style();
    painter->fillRect(frame.rect, QApplication::palette().button());
    style->drawControl(QStyle::CE_PushButtonBevel, &frame, painter, button);
    DrawButton(dc, nIndex, rect);
}

void COXPopupBarCtrl::DrawButton(CDC&, UINT, const CRect&) {}

BOOL COXPopupBarCtrl::OnCommand(WPARAM wParam, LPARAM)
{
    const int nID = LOWORD(wParam);
    if (HIWORD(wParam) != BN_CLICKED)
        return FALSE;
    if (nID == kDefaultButtonId) {
        m_dwSelected = m_dwDefault;
        End(TRUE);
        return TRUE;
    }
    const int index = nID - kFirstButtonId;
    if (index < 0 || static_cast<UINT>(index) >= m_nButtons)
        return FALSE;
    if (static_cast<size_t>(index) < m_arrData.size())
        m_dwSelected = m_arrData[static_cast<size_t>(index)];
    End(TRUE);
    return TRUE;
}

// Closing the popup (a click outside it, Escape) ends the pick with no
// choice.
BOOL COXPopupBarCtrl::OnQtEvent(QEvent* event)
{
    if (event->type() == QEvent::Close || event->type() == QEvent::Hide) {
        if (!m_bEnded)
            End(FALSE);
        return FALSE;
    }
    return CWnd::OnQtEvent(event);
}

void COXPopupBarCtrl::End(BOOL bChosen)
{
    m_bChosen = bChosen;
    m_bEnded = true;
    afxui::ExitModalLoop(m_pLoop);
    if (m_hWnd != nullptr)
        m_hWnd->hide();
}
