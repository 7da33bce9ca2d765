#include "platform/ui/CMetaFileDC.h"

#include "platform/ui/EmfRecorder.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

namespace {

constexpr const char* kEmfMimeType = "image/emf";

CEmfRecorder::Font EmfFontOf(const CDCFont& font)
{
    CEmfRecorder::Font emfFont;
    emfFont.face = static_cast<LPCTSTR>(font.face);
    emfFont.points = font.nPoints;
    emfFont.bold = font.bBold != FALSE;
    emfFont.italic = font.bItalic != FALSE;
    emfFont.underline = font.bUnderline != FALSE;
    emfFont.strikeOut = font.bStrikeOut != FALSE;
    return emfFont;
}

} // namespace

CMetaFileDC::CMetaFileDC() : CDC(nullptr), m_pRecorder(std::make_unique<CEmfRecorder>()) {}

CMetaFileDC::~CMetaFileDC() = default;

int CMetaFileDC::HiMetricPerPixelX()
{
    return CEmfRecorder::HiMetricPerPixelX();
}

int CMetaFileDC::HiMetricPerPixelY()
{
    return CEmfRecorder::HiMetricPerPixelY();
}

BOOL CMetaFileDC::CreateEnhanced(const RECT& bounds, LPCTSTR lpszDescription)
{
    m_bOpen = m_pRecorder->Begin(bounds.right, bounds.bottom, lpszDescription != nullptr ? lpszDescription : "")
                  ? TRUE
                  : FALSE;
    return m_bOpen;
}

std::vector<BYTE> CMetaFileDC::CloseEnhanced()
{
    m_bOpen = FALSE;
    return m_pRecorder->End();
}

void CMetaFileDC::FillSolidRect(const RECT& rect, COLORREF color)
{
    if (m_bOpen)
        m_pRecorder->FillRect(rect.left, rect.top, rect.right - 1, rect.bottom - 1, color);
}

BOOL CMetaFileDC::DrawCellText(LPCTSTR lpszText, const RECT& rect, UINT nFormat, const CDCFont& font,
                               COLORREF color)
{
    if (!m_bOpen || lpszText == nullptr)
        return FALSE;
    CEmfRecorder::Align align = CEmfRecorder::Align::Left;
    if (nFormat & DT_CENTER)
        align = CEmfRecorder::Align::Center;
    else if (nFormat & DT_RIGHT)
        align = CEmfRecorder::Align::Right;
    m_pRecorder->Text(lpszText, rect.left, rect.top, rect.right, rect.bottom, align, EmfFontOf(font), color);
    return TRUE;
}

void CMetaFileDC::DrawCellLine(int x1, int y1, int x2, int y2, COLORREF color)
{
    if (m_bOpen)
        m_pRecorder->Line(x1, y1, x2, y2, color);
}

void CMetaFileDC::DrawPicture(const RECT& rect, const QImage& image)
{
    if (!m_bOpen || image.isNull())
        return;
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(pixels.width()) * static_cast<std::size_t>(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(pixels.constScanLine(y));
        std::copy(line, line + pixels.width(), rows.begin() + static_cast<std::ptrdiff_t>(y) * pixels.width());
    }
    m_pRecorder->Picture(rect.left, rect.top, rect.right, rect.bottom, rows.data(), pixels.width(), pixels.height());
}

BOOL AfxSetClipboardMetafile(const std::vector<BYTE>& metafile, const QImage& picture)
{
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard == nullptr)
        return FALSE;
    auto* data = new QMimeData;
    data->setData(kEmfMimeType, QByteArray(reinterpret_cast<const char*>(metafile.data()),
                                           static_cast<qsizetype>(metafile.size())));
    if (!picture.isNull())
        data->setImageData(picture);
    clipboard->setMimeData(data);
    return TRUE;
}
