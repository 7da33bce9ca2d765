// libEMF's headers declare the Win32 types themselves: this file includes
// nothing of the program's platform layer and compiles on its own (see
// the folder's CMakeLists.txt).

#include "platform/ui/EmfRecorder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <libEMF/emf.h>
// libEMF's Win32 headers define these as macros.
#undef min
#undef max

namespace {

std::u16string EmfWideText(const std::string& utf8)
{
    std::u16string wide;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        char32_t code = c;
        int extra = 0;
        if (c >= 0xF0) {
            code = c & 0x07;
            extra = 3;
        } else if (c >= 0xE0) {
            code = c & 0x0F;
            extra = 2;
        } else if (c >= 0xC0) {
            code = c & 0x1F;
            extra = 1;
        } else if (c >= 0x80) {
            code = 0xFFFD;
        }
        ++i;
        for (int k = 0; k < extra && i < utf8.size(); ++k, ++i)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
        if (code >= 0x10000) {
            code -= 0x10000;
            wide += static_cast<char16_t>(0xD800 + (code >> 10));
            wide += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            wide += static_cast<char16_t>(code);
        }
    }
    return wide;
}

} // namespace

struct CEmfRecorder::Impl {
    FILE* file = nullptr;
    HDC dc = 0;
    HPEN nullPen = 0;

    ~Impl()
    {
        if (dc != 0) {
            HENHMETAFILE metafile = CloseEnhMetaFileWithFILE(dc);
            DeleteEnhMetaFile(metafile);
        }
        if (file != nullptr)
            std::fclose(file);
    }
};

CEmfRecorder::CEmfRecorder() : m_impl(std::make_unique<Impl>()) {}

CEmfRecorder::~CEmfRecorder() = default;

// libEMF's reference device is fixed; a throw-away metafile reads it.
static int EmfReferenceCaps(int index)
{
    FILE* probe = std::tmpfile();
    if (probe == nullptr)
        return 0;
    RECT frame{0, 0, 100, 100};
    HDC dc = CreateEnhMetaFileWithFILEA(0, probe, &frame, nullptr);
    const int value = dc != 0 ? GetDeviceCaps(dc, index) : 0;
    if (dc != 0)
        DeleteEnhMetaFile(CloseEnhMetaFileWithFILE(dc));
    std::fclose(probe);
    return value;
}

int CEmfRecorder::HiMetricPerPixelX()
{
    static const int value = EmfReferenceCaps(HORZSIZE) * 100 / std::max(1, EmfReferenceCaps(HORZRES));
    return value;
}

int CEmfRecorder::HiMetricPerPixelY()
{
    static const int value = EmfReferenceCaps(VERTSIZE) * 100 / std::max(1, EmfReferenceCaps(VERTRES));
    return value;
}

bool CEmfRecorder::Begin(int frameRight, int frameBottom, const std::string& description)
{
    m_impl = std::make_unique<Impl>();
    m_impl->file = std::tmpfile();
    if (m_impl->file == nullptr)
        return false;
    RECT frame{0, 0, frameRight, frameBottom};
    // The description is a list of texts, each ended, the list ended too.
    std::string texts = description;
    texts.push_back('\0');
    texts.push_back('\0');
    m_impl->dc = CreateEnhMetaFileWithFILEA(0, m_impl->file, &frame, texts.c_str());
    if (m_impl->dc == 0)
        return false;
    SetBkMode(m_impl->dc, TRANSPARENT);
    SetTextAlign(m_impl->dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    return true;
}

void CEmfRecorder::FillRect(int left, int top, int right, int bottom, std::uint32_t color)
{
    if (m_impl->dc == 0 || right <= left || bottom <= top)
        return;
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ oldBrush = SelectObject(m_impl->dc, brush);
    HGDIOBJ oldPen = SelectObject(m_impl->dc, GetStockObject(NULL_PEN));
    // A rectangle without a pen leaves its right and bottom edges out.
    Rectangle(m_impl->dc, left, top, right + 1, bottom + 1);
    SelectObject(m_impl->dc, oldPen);
    SelectObject(m_impl->dc, oldBrush);
    DeleteObject(brush);
}

void CEmfRecorder::Line(int x1, int y1, int x2, int y2, std::uint32_t color)
{
    if (m_impl->dc == 0)
        return;
    HPEN pen = CreatePen(PS_SOLID, 0, color);
    HGDIOBJ oldPen = SelectObject(m_impl->dc, pen);
    MoveToEx(m_impl->dc, x1, y1, nullptr);
    LineTo(m_impl->dc, x2, y2);
    SelectObject(m_impl->dc, oldPen);
    DeleteObject(pen);
}

void CEmfRecorder::Text(const std::string& text, int left, int top, int right, int bottom, Align align,
                        const Font& font, std::uint32_t color)
{
    if (m_impl->dc == 0 || text.empty())
        return;
    const int dpi = std::max(1, GetDeviceCaps(m_impl->dc, LOGPIXELSY));
    const int points = font.points > 0 ? font.points : 9;
    const int height = (points * dpi + 36) / 72;
    LOGFONTW logFont;
    std::memset(&logFont, 0, sizeof logFont);
    logFont.lfHeight = -height;
    logFont.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = font.italic ? 1 : 0;
    logFont.lfUnderline = font.underline ? 1 : 0;
    logFont.lfStrikeOut = font.strikeOut ? 1 : 0;
    logFont.lfCharSet = DEFAULT_CHARSET;
    const std::u16string face = EmfWideText(font.face.empty() ? std::string("Liberation Sans") : font.face);
    for (std::size_t i = 0; i < face.size() && i + 1 < LF_FACESIZE; ++i)
        logFont.lfFaceName[i] = static_cast<WCHAR>(face[i]);
    HFONT hFont = CreateFontIndirectW(&logFont);
    HGDIOBJ oldFont = SelectObject(m_impl->dc, hFont);
    SetTextColor(m_impl->dc, color);
    UINT textAlign = TA_TOP | TA_NOUPDATECP;
    int x = left;
    if (align == Align::Center) {
        textAlign |= TA_CENTER;
        x = (left + right) / 2;
    } else if (align == Align::Right) {
        textAlign |= TA_RIGHT;
        x = right;
    } else {
        textAlign |= TA_LEFT;
    }
    SetTextAlign(m_impl->dc, textAlign);
    const int y = top + std::max(0, (bottom - top - height) / 2);
    const std::u16string wide = EmfWideText(text);
    std::vector<WCHAR> chars(wide.begin(), wide.end());
    RECT clip{left, top, right, bottom};
    ExtTextOutW(m_impl->dc, x, y, ETO_CLIPPED, &clip, chars.data(), static_cast<UINT>(chars.size()), nullptr);
    SelectObject(m_impl->dc, oldFont);
    DeleteObject(hFont);
}

void CEmfRecorder::Picture(int left, int top, int right, int bottom, const std::uint32_t* pixels, int width,
                           int height)
{
    if (m_impl->dc == 0 || pixels == nullptr || width <= 0 || height <= 0)
        return;
    BITMAPINFO info;
    std::memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // Rows top down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4;
    StretchDIBits(m_impl->dc, left, top, right - left, bottom - top, 0, 0, width, height, pixels, &info,
                  DIB_RGB_COLORS, SRCCOPY);
}

std::vector<unsigned char> CEmfRecorder::End()
{
    std::vector<unsigned char> bytes;
    if (m_impl->dc == 0 || m_impl->file == nullptr)
        return bytes;
    HENHMETAFILE metafile = CloseEnhMetaFileWithFILE(m_impl->dc);
    m_impl->dc = 0;
    DeleteEnhMetaFile(metafile);
    std::fflush(m_impl->file);
    const long size = std::ftell(m_impl->file);
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        std::rewind(m_impl->file);
        if (std::fread(bytes.data(), 1, bytes.size(), m_impl->file) != bytes.size())
            bytes.clear();
    }
    std::fclose(m_impl->file);
    m_impl->file = nullptr;
    return bytes;
}
