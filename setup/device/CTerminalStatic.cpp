#include "setup/device/CTerminalStatic.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <functional>

IMPLEMENT_DYNAMIC(CTerminalStatic, CMyStatic)

namespace {

constexpr char kTermStaticBlank = ' ';
constexpr int kTermStaticLastRow = CTerminalStatic::kRows - 1;
constexpr int kTermStaticLastColumn = CTerminalStatic::kColumns - 1;

QColor TermStaticColor(COLORREF cr)
{
    return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

// Hands the key presses of the screen to the terminal; the control wants
// every key, Tab and Enter included, so none of them moves the focus.
class CTermKeyFilter : public QObject {
public:
    explicit CTermKeyFilter(std::function<bool(int, const QString&)> onKey) : m_onKey(std::move(onKey)) {}

    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        return m_onKey(key->key(), key->text());
    }

private:
    std::function<bool(int, const QString&)> m_onKey;
};

} // namespace

CTerminalStatic::CTerminalStatic()
{
    m_screen.fill(kTermStaticBlank);
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setFixedPitch(true);
}

CTerminalStatic::~CTerminalStatic() = default;

BOOL CTerminalStatic::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    // The base's own painting would draw the window text: the screen
    // paints itself instead.
    if (!CStatic::SubclassDlgItem(nID, pParent))
        return FALSE;
    m_hWnd->setFocusPolicy(Qt::StrongFocus);
    m_hWnd->setAttribute(Qt::WA_OpaquePaintEvent, true);
    m_painter = CFittedText::InstallPainter(m_hWnd, [this](QWidget* widget) { return OnPaint(widget); });
    m_keys = std::make_unique<CTermKeyFilter>([this](int key, const QString& text) { return OnKeyPress(key, text); });
    m_hWnd->installEventFilter(m_keys.get());
    return TRUE;
}

void CTerminalStatic::SetTermFont(const QFont& font)
{
    m_font = font;
    m_bMeasured = 0;
    if (m_hWnd == nullptr)
        return;
    const QFontMetrics metrics(m_font);
    m_hWnd->setMinimumSize(2 * 0 + metrics.averageCharWidth() * (kColumns + 1),
                           2 * 0 + (metrics.height() - metrics.leading()) * kRows + 4);
}

void CTerminalStatic::ClearScreen()
{
    m_screen.fill(kTermStaticBlank);
    m_nRow = 0;
    m_nColumn = 0;
}

void CTerminalStatic::ScrollUp()
{
    std::copy(m_screen.begin() + kColumns, m_screen.end(), m_screen.begin());
    std::fill(m_screen.end() - kColumns, m_screen.end(), kTermStaticBlank);
}

void CTerminalStatic::NewLine()
{
    if (m_nRow >= kTermStaticLastRow)
        ScrollUp();
    else
        ++m_nRow;
}

void CTerminalStatic::WriteText(const char* text, int nCount)
{
    for (int i = 0; text != nullptr && i < nCount; ++i) {
        const char c = text[i];
        switch (c) {
        case '\b':
            m_nColumn = std::max(m_nColumn - 1, 0);
            break;
        case '\r':
            m_nColumn = 0;
            break;
        case '\n':
            NewLine();
            break;
        default:
            m_screen[static_cast<size_t>(m_nRow * kColumns + m_nColumn)] = c;
            if (m_nColumn >= kTermStaticLastColumn) {
                m_nColumn = 0;
                NewLine();
            } else {
                ++m_nColumn;
            }
            break;
        }
    }
}

void CTerminalStatic::OnChar(UINT nChar)
{
    const int nNext = (m_nQueueHead + 1) % kQueueSize;
    if (nNext == m_nQueueTail)
        return;
    m_queue[static_cast<size_t>(m_nQueueHead)] = static_cast<BYTE>(nChar & 0xFF);
    m_nQueueHead = nNext;
}

BYTE CTerminalStatic::GetKey()
{
    if (m_nQueueHead == m_nQueueTail)
        return 0;
    const BYTE key = m_queue[static_cast<size_t>(m_nQueueTail)];
    m_nQueueTail = (m_nQueueTail + 1) % kQueueSize;
    return key;
}

CString CTerminalStatic::GetRow(int i) const
{
    if (i < 0 || i >= kRows)
        return CString(std::string(kColumns, kTermStaticBlank));
    return CString(std::string(m_screen.data() + i * kColumns, kColumns));
}

void CTerminalStatic::PaintBackground()
{
    if (m_hWnd == nullptr || m_nBkMode != OPAQUE)
        return;
    m_hWnd->update();
}

void CTerminalStatic::InvalidateScreen()
{
    if (m_hWnd != nullptr)
        m_hWnd->update();
}

bool CTerminalStatic::OnPaint(QWidget* widget)
{
    QPainter painter(widget);
    if (m_nBkMode == OPAQUE)
        painter.fillRect(widget->rect(), TermStaticColor(m_crBack));
    painter.setFont(m_font);
    painter.setPen(TermStaticColor(m_crText));
    const QFontMetrics metrics(m_font);
    if (!m_bMeasured) {
        m_nCharWidth = metrics.averageCharWidth();
        m_nLineHeight = metrics.height() - metrics.leading();
        m_bMeasured = 1;
    }
    for (int row = 0; row < kRows; ++row) {
        const QString text = QString::fromLatin1(m_screen.data() + row * kColumns, kColumns);
        painter.drawText(0, row * m_nLineHeight + metrics.ascent(), text);
    }
    if (widget->hasFocus()) {
        // The caret: an underline 1.5 characters wide under the cursor.
        const int nWidth = m_nCharWidth * 3 / 2;
        painter.fillRect(m_nCharWidth * m_nColumn, (m_nRow + 1) * m_nLineHeight - 2, nWidth, 2,
                         TermStaticColor(m_crText));
    }
    return true;
}

bool CTerminalStatic::OnKeyPress(int key, const QString& text)
{
    BYTE byte = 0;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        byte = '\r';
    else if (key == Qt::Key_Tab)
        byte = '\t';
    else if (key == Qt::Key_Backspace)
        byte = '\b';
    else if (key == Qt::Key_Escape)
        byte = 27;
    else if (!text.isEmpty())
        byte = static_cast<BYTE>(text.toLatin1().at(0));
    if (byte == 0)
        return false;
    OnChar(byte);
    return true;
}
