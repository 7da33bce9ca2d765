#include "widgets/CMyStatic.h"

#include "platform/ui/COXSkin.h"
#include "platform/ui/QtBridge.h"
#include "settings/CColorProp.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <functional>

IMPLEMENT_DYNAMIC(CMyStatic, CStatic)
IMPLEMENT_DYNAMIC(CMyEdit, CEdit)

namespace {

int AlignmentOf(UINT nFormat)
{
    int alignment = (nFormat & DT_CENTER) ? Qt::AlignHCenter : (nFormat & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    if (nFormat & DT_SINGLELINE)
        alignment |= (nFormat & DT_VCENTER) ? Qt::AlignVCenter : (nFormat & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    else
        alignment |= Qt::AlignTop;
    if (nFormat & DT_WORDBREAK)
        alignment |= Qt::TextWordWrap;
    return alignment;
}

// The pixel height of a font, whether it was given in points or pixels.
int PixelHeight(const QFont& font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

// Hands the paint events of a control's widget to a paint function, which
// says whether it painted.
class CPaintFilter : public QObject {
public:
    explicit CPaintFilter(std::function<bool(QWidget*)> paint) : m_paint(std::move(paint)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        return widget != nullptr && m_paint(widget);
    }

private:
    std::function<bool(QWidget*)> m_paint;
};

} // namespace

std::unique_ptr<QObject> CFittedText::InstallPainter(QWidget* widget, std::function<bool(QWidget*)> paint)
{
    auto filter = std::make_unique<CPaintFilter>(std::move(paint));
    widget->installEventFilter(filter.get());
    widget->update();
    return filter;
}

int CFittedText::AlignmentOf(UINT nFormat)
{
    return ::AlignmentOf(nFormat);
}

BOOL CFittedText::FitFont(const QFont& font, const QString& text, int clientWidth, UINT nFormat, QFont& fitted)
{
    fitted = font;
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    if (textWidth <= clientWidth || !(nFormat & DT_SINGLELINE))
        return TRUE;
    const int height = static_cast<int>(static_cast<long long>(PixelHeight(font)) * clientWidth / textWidth);
    if (height < 1)
        return FALSE;
    fitted.setPixelSize(height);
    return TRUE;
}

void CFittedText::Paint(QWidget* widget, COLORREF crBack, COLORREF crText, int nBkMode, UINT nFormat)
{
    QPainter painter(widget);
    const QRect client = widget->rect();
    painter.setClipRect(client);
    if (nBkMode == OPAQUE)
        painter.fillRect(client, AfxColorToQt(crBack));
    const QString text = afxui::WindowText(widget);
    QFont font;
    if (!FitFont(widget->font(), text, client.width(), nFormat, font))
        return;
    painter.setFont(font);
    painter.setPen(AfxColorToQt(crText));
    painter.drawText(client, AlignmentOf(nFormat), text);
}

// ---------------------------------------------------------------------------

CMyStatic::CMyStatic() = default;
CMyStatic::~CMyStatic() = default;

BOOL CMyStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CStatic::Create(lpszText, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    StartPainting();
    return TRUE;
}

BOOL CMyStatic::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CStatic::SubclassDlgItem(nID, pParent))
        return FALSE;
    StartPainting();
    return TRUE;
}

void CMyStatic::StartPainting()
{
    m_painter = CFittedText::InstallPainter(m_hWnd, [this](QWidget* widget) {
        CFittedText::Paint(widget, m_crBack, m_crText, m_nBkMode, m_nFormat);
        return true;
    });
}

void CMyStatic::SetColors(const CColorProp& colors)
{
    m_crText = colors.m_crText;
    m_crBack = colors.m_crBack;
    m_nBkMode = colors.m_nOpaque != 0 ? OPAQUE : TRANSPARENT;
}

BOOL CMyStatic::GetPaintFont(QFont& font) const
{
    if (m_hWnd == nullptr)
        return FALSE;
    return CFittedText::FitFont(m_hWnd->font(), afxui::WindowText(m_hWnd), m_hWnd->width(), m_nFormat, font);
}

// ---------------------------------------------------------------------------

CMyEdit::CMyEdit() = default;
CMyEdit::~CMyEdit() = default;

BOOL CMyEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CEdit::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    StartPainting();
    return TRUE;
}

BOOL CMyEdit::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CEdit::SubclassDlgItem(nID, pParent))
        return FALSE;
    StartPainting();
    return TRUE;
}

// While the user types in the edit, the line edit paints itself (with the
// control's colours) so that the caret and the selection stay visible.
void CMyEdit::StartPainting()
{
    m_painter = CFittedText::InstallPainter(m_hWnd, [this](QWidget* widget) {
        if (widget->hasFocus())
            return false;
        CFittedText::Paint(widget, m_crBrush, m_crText, m_nBkMode, TextFormat);
        return true;
    });
}

void CMyEdit::SetColors(const CColorProp& colors)
{
    m_crText = colors.m_crText;
    m_crBack = colors.m_crBack;
    m_nBkMode = colors.m_nOpaque != 0 ? OPAQUE : TRANSPARENT;
    m_crBrush = m_crBack;
    if (m_hWnd == nullptr)
        return;
    QPalette palette = m_hWnd->palette();
    palette.setColor(QPalette::Base, AfxColorToQt(m_crBrush));
    palette.setColor(QPalette::Text, AfxColorToQt(m_crText));
    m_hWnd->setPalette(palette);
}
