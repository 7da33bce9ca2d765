#include "setup/device/CTerminalEdit.h"

#include "comm/CCommBase.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

IMPLEMENT_DYNAMIC(CTerminalEdit, CMyEdit)

namespace {

constexpr char kTermEditBlank = ' ';
constexpr BYTE kTermEditEsc = 27;
constexpr BYTE kTermEditXon = 17;
constexpr BYTE kTermEditXoff = 19;
constexpr const char* kTermEditUp = "\33[A";
constexpr const char* kTermEditDown = "\33[B";
constexpr const char* kTermEditRight = "\33[C";
constexpr const char* kTermEditLeft = "\33[D";
// The gauge's cancel key, which Esc stands for.
constexpr BYTE kTermEditCancel = 'C';
constexpr size_t kTermEditMaxDigits = 2;

QColor TermEditColor(COLORREF cr)
{
    return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

// The screen's keys: characters go to OnChar, the arrows to OnKeyUp at
// their release; none of them edits the control's own text.
class CTermEditKeyFilter : public QObject {
public:
    CTermEditKeyFilter(std::function<void(UINT)> onChar, std::function<void(int)> onKeyUp)
        : m_onChar(std::move(onChar)), m_onKeyUp(std::move(onKeyUp))
    {
    }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return false;
        }
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool bArrow = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Up
                            || key->key() == Qt::Key_Down;
        if (event->type() == QEvent::KeyRelease) {
            if (bArrow && !key->isAutoRepeat())
                m_onKeyUp(key->key());
            return bArrow;
        }
        if (bArrow)
            return true;
        UINT nChar = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            nChar = '\r';
        else if (key->key() == Qt::Key_Escape)
            nChar = kTermEditEsc;
        else if (key->key() == Qt::Key_Backspace)
            nChar = '\b';
        else if (!key->text().isEmpty())
            nChar = static_cast<BYTE>(key->text().toLatin1().at(0));
        if (nChar != 0)
            m_onChar(nChar);
        return true;
    }

private:
    std::function<void(UINT)> m_onChar;
    std::function<void(int)> m_onKeyUp;
};

} // namespace

CTerminalEdit::CTerminalEdit()
{
    m_screen.fill(kTermEditBlank);
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setFixedPitch(true);
}

CTerminalEdit::~CTerminalEdit() = default;

BOOL CTerminalEdit::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    // The screen paints itself: the base's own painting would draw the
    // edit's text.
    if (!CEdit::SubclassDlgItem(nID, pParent))
        return FALSE;
    m_hWnd->setAttribute(Qt::WA_OpaquePaintEvent, true);
    m_painter = CFittedText::InstallPainter(m_hWnd, [this](QWidget* widget) { return OnPaint(widget); });
    m_keys = std::make_unique<CTermEditKeyFilter>([this](UINT nChar) { OnChar(nChar); },
                                                  [this](int nKey) { OnKeyUp(nKey); });
    m_hWnd->installEventFilter(m_keys.get());
    return TRUE;
}

void CTerminalEdit::MoveCursor(int nRow, int nColumn)
{
    m_nRow = std::clamp(nRow, 0, kRows - 1);
    m_nColumn = std::clamp(nColumn, 0, kColumns - 1);
}

void CTerminalEdit::ClearToEnd()
{
    std::fill(m_screen.begin() + m_nRow * kColumns + m_nColumn, m_screen.end(), kTermEditBlank);
}

void CTerminalEdit::SetTermFont(const QFont& font)
{
    m_font = font;
    m_bMeasured = 0;
    if (m_hWnd == nullptr)
        return;
    const QFontMetrics metrics(m_font);
    m_hWnd->setMinimumSize(2 * kOrigin + metrics.averageCharWidth() * (kColumns + 1),
                           2 * kOrigin + (metrics.height() - metrics.leading()) * kRows + 4);
}

void CTerminalEdit::ClearScreen()
{
    m_screen.fill(kTermEditBlank);
    m_nRow = 0;
    m_nColumn = 0;
}

void CTerminalEdit::NewLine()
{
    if (m_nRow < kRows - 1) {
        ++m_nRow;
        return;
    }
    // The last row keeps its characters: the gauge rewrites it.
    std::copy(m_screen.begin() + kColumns, m_screen.end(), m_screen.begin());
}

void CTerminalEdit::AdvanceCursor()
{
    if (m_nColumn < kColumns - 1) {
        ++m_nColumn;
        return;
    }
    m_nColumn = 0;
    NewLine();
}

void CTerminalEdit::PutChar(BYTE byte)
{
    switch (byte) {
    case '\b':
        if (m_nColumn > 0) {
            --m_nColumn;
            m_screen[static_cast<size_t>(m_nRow * kColumns + m_nColumn)] = kTermEditBlank;
        }
        break;
    case '\n':
        NewLine();
        break;
    case '\r':
        m_nColumn = 0;
        break;
    default:
        m_screen[static_cast<size_t>(m_nRow * kColumns + m_nColumn)] = static_cast<char>(byte);
        AdvanceCursor();
        break;
    }
}

BOOL CTerminalEdit::QueueKey(BYTE byte)
{
    const int nNext = (m_nWrite + 1) % kRingSize;
    if (nNext == m_nRead)
        return FALSE;
    m_ring[static_cast<size_t>(m_nWrite)] = byte;
    m_nWrite = nNext;
    return TRUE;
}

BOOL CTerminalEdit::QueueKeys(const char* bytes)
{
    for (const char* p = bytes; p != nullptr && *p != '\0'; ++p)
        if (!QueueKey(static_cast<BYTE>(*p)))
            return FALSE;
    return TRUE;
}

BYTE CTerminalEdit::GetKey()
{
    if (m_nRead == m_nWrite)
        return 0;
    const BYTE byte = m_ring[static_cast<size_t>(m_nRead)];
    m_nRead = (m_nRead + 1) % kRingSize;
    return byte;
}

void CTerminalEdit::OnChar(UINT nChar)
{
    const BYTE byte = static_cast<BYTE>(nChar & 0xFF);
    QueueKey(byte == kTermEditEsc ? kTermEditCancel : byte);
}

void CTerminalEdit::OnKeyUp(int nQtKey)
{
    switch (nQtKey) {
    case Qt::Key_Left:
        QueueKeys(kTermEditLeft);
        break;
    case Qt::Key_Up:
        QueueKeys(kTermEditUp);
        break;
    case Qt::Key_Right:
        QueueKeys(kTermEditRight);
        break;
    case Qt::Key_Down:
        QueueKeys(kTermEditDown);
        break;
    default:
        break;
    }
}

CString CTerminalEdit::GetRow(int i) const
{
    if (i < 0 || i >= kRows)
        return CString(std::string(kColumns, kTermEditBlank));
    return CString(std::string(m_screen.data() + i * kColumns, kColumns));
}

void CTerminalEdit::PaintBackground()
{
    if (m_hWnd != nullptr)
        m_hWnd->update();
}

void CTerminalEdit::InvalidateScreen()
{
    if (m_hWnd != nullptr)
        m_hWnd->update();
}

bool CTerminalEdit::OnPaint(QWidget* widget)
{
    QPainter painter(widget);
    painter.fillRect(widget->rect(), TermEditColor(m_crBack));
    painter.setFont(m_font);
    painter.setPen(TermEditColor(m_crText));
    const QFontMetrics metrics(m_font);
    if (!m_bMeasured) {
        m_nCellWidth = metrics.averageCharWidth();
        m_nCellHeight = metrics.height() - metrics.leading();
        m_bMeasured = 1;
    }
    for (int row = 0; row < kRows; ++row) {
        const QString text = QString::fromLatin1(m_screen.data() + row * kColumns, kColumns);
        painter.drawText(kOrigin, kOrigin + row * m_nCellHeight + metrics.ascent(), text);
    }
    if (widget->hasFocus())
        painter.fillRect(kOrigin + m_nColumn * m_nCellWidth, kOrigin + (m_nRow + 1) * m_nCellHeight - 2,
                         m_nCellWidth * 3 / 2, 2, TermEditColor(m_crText));
    return true;
}

// ---- the link

void CTerminalEditLink::Reset()
{
    m_state = EState::Normal;
    m_nFirst = 0;
    m_nSecond = 0;
    m_digits.clear();
}

int CTerminalEditLink::Attach(CCommBase* pComm, CTerminalEdit* pScreen)
{
    Reset();
    if (pComm == nullptr || pScreen == nullptr || !pComm->IsOpen()) {
        Detach();
        return 0;
    }
    m_pComm = pComm;
    m_pScreen = pScreen;
    m_bActive = 1;
    return 1;
}

void CTerminalEditLink::Detach()
{
    m_pComm = nullptr;
    m_pScreen = nullptr;
    m_bActive = 0;
    Reset();
}

void CTerminalEditLink::SendKeys()
{
    while (m_bActive && m_pComm != nullptr && m_pScreen != nullptr) {
        const BYTE byte = m_pScreen->GetKey();
        if (byte == 0)
            break;
        m_pComm->WriteCharNoWait(byte);
    }
}

BOOL CTerminalEditLink::AddDigit(BYTE byte)
{
    if (m_digits.size() >= kTermEditMaxDigits) {
        Reset();
        return FALSE;
    }
    m_digits += static_cast<char>(byte);
    return TRUE;
}

void CTerminalEditLink::EndSequence(BYTE final)
{
    if (final == 'H')
        m_pScreen->MoveCursor(m_nFirst - 1, m_nSecond - 1);
    else if (final == 'J' && m_nFirst == 2)
        m_pScreen->ClearToEnd();
    Reset();
}

BOOL CTerminalEditLink::ParseByte(BYTE byte)
{
    if (m_pScreen == nullptr)
        return FALSE;
    const bool bDigit = byte >= '0' && byte <= '9';
    switch (m_state) {
    case EState::Normal:
        if (byte == kTermEditEsc) {
            m_state = EState::Escape;
            m_nFirst = 0;
            m_nSecond = 0;
            return FALSE;
        }
        if (byte == kTermEditXon || byte == kTermEditXoff)
            return FALSE;
        if ((byte < 32 || byte >= 127) && byte != '\r' && byte != '\n' && byte != '\b')
            byte = '#';
        m_pScreen->PutChar(byte);
        return TRUE;
    case EState::Escape:
        m_state = byte == '[' ? EState::First : EState::Normal;
        m_digits.clear();
        return FALSE;
    case EState::First:
        if (bDigit) {
            AddDigit(byte);
            return FALSE;
        }
        m_nFirst = m_digits.empty() ? 0 : std::atoi(m_digits.c_str());
        m_digits.clear();
        if (byte == ';') {
            m_state = EState::Second;
            return FALSE;
        }
        EndSequence(byte);
        return byte == 'H' || byte == 'J';
    case EState::Second:
        if (bDigit) {
            AddDigit(byte);
            return FALSE;
        }
        m_nSecond = m_digits.empty() ? 0 : std::atoi(m_digits.c_str());
        EndSequence(byte);
        return byte == 'H' || byte == 'J';
    }
    Reset();
    return FALSE;
}

BOOL CTerminalEditLink::ReceiveAndParse()
{
    if (m_pComm == nullptr || m_pScreen == nullptr)
        return FALSE;
    BOOL bChanged = FALSE;
    BYTE byte = 0;
    int nRead = 0;
    while (m_bActive && m_pComm != nullptr && nRead++ < kMaxBytesPerPass
           && m_pComm->ReadChar(byte, kByteTimeoutMs) > 0)
        bChanged = ParseByte(byte) || bChanged;
    if (bChanged && m_pScreen != nullptr)
        m_pScreen->InvalidateScreen();
    return bChanged;
}

void CTerminalEditLink::Service()
{
    SendKeys();
    ReceiveAndParse();
}

void CTerminalEditLink::ClearDisplay()
{
    if (m_pScreen == nullptr)
        return;
    m_pScreen->ClearScreen();
    m_pScreen->PaintBackground();
}
