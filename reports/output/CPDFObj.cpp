#include "reports/output/CPDFObj.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "graphics/charts/CGraphData.h"
#include "platform/afx/AtomicReplace.h"
#include "platform/win/WinUser.h"
#include "reports/model/CPDFReptProp.h"
#include "reports/output/PdfAxisScale.h"
#include "reports/output/PdfDesktopServices.h"
#include "reports/output/PdfPlotDomain.h"
#include "reports/output/PdfWinAnsiText.h"
#include "reports/output/ReportOutputMessage.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <hpdf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

constexpr float kPointsPerInch = 72.0f;
constexpr float kBandGray = 0.9f;
constexpr float kStripeLineGray = 0.7f;
// A table wider than this many columns is bad input, not a table.
constexpr int kMaxTableColumns = 1000;
// libharu writes reals with a few digits; coordinates far off the page are
// of no use and are held at this distance.
constexpr float kMaxPagePoints = 30000.0f;
// The piece of the finished document written to the file at a time.
constexpr HPDF_UINT32 kPdfWriteChunk = 64 * 1024;

// Entry family x 4 + style (bit 0 bold, bit 1 italic).
constexpr std::array<const char*, 12> kPdfFontTable = {
    "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
    "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
};


float ClampPoints(double value)
{
    if (!std::isfinite(value))
        return 0.0f;
    return static_cast<float>(std::clamp(value, -static_cast<double>(kMaxPagePoints),
                                         static_cast<double>(kMaxPagePoints)));
}

HPDF_Date CurrentPdfDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    HPDF_Date date{};
    date.year = local.tm_year + 1900;
    date.month = local.tm_mon + 1;
    date.day = local.tm_mday;
    date.hour = local.tm_hour;
    date.minutes = local.tm_min;
    date.seconds = std::min(local.tm_sec, 59);
    const long offset = local.tm_gmtoff;
    date.ind = offset > 0 ? '+' : offset < 0 ? '-' : 'Z';
    date.off_hour = static_cast<HPDF_INT>(std::labs(offset) / 3600);
    date.off_minutes = static_cast<HPDF_INT>(std::labs(offset) % 3600 / 60);
    return date;
}

// libharu reads a JPEG's header and copies the file as it is: a file cut
// short or not a JPEG at all would make a broken image stream. The file
// must open with SOI, reach a frame header and the scan through whole
// segments, and end its scan with EOI.
bool IsCompleteJpegFile(const CString& path)
{
    // Larger than any picture a report header holds.
    constexpr std::uintmax_t kLargestJpegBytes = 64u << 20;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path.GetString(), error);
    if (error || size > kLargestJpegBytes)
        return false;
    std::ifstream in(path.GetString(), std::ios::binary);
    if (!in)
        return false;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t n = bytes.size();
    if (n < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return false;
    bool frame = false;
    std::size_t at = 2;
    while (at + 4 <= n) {
        if (bytes[at] != 0xFF)
            return false;
        const unsigned char marker = bytes[at + 1];
        if (marker == 0xFF) {   // fill byte
            ++at;
            continue;
        }
        const std::size_t length = static_cast<std::size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length < 2 || at + 2 + length > n)
            return false;
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                                  marker != 0xCC;
        frame = frame || startOfFrame;
        if (marker == 0xDA) {
            // The entropy-coded data runs to the last EOI.
            if (!frame)
                return false;
            for (std::size_t k = n; k >= at + 2 + length + 2; --k) {
                if (bytes[k - 2] == 0xFF && bytes[k - 1] == 0xD9)
                    return true;
            }
            return false;
        }
        at += 2 + length;
    }
    return false;
}

}  // namespace

void CPDFObjKitError(unsigned long nError, unsigned long nDetail, void* pUser)
{
    auto* pObj = static_cast<CPDFObj*>(pUser);
    // The first error of an operation says what went wrong; later ones
    // follow from it.
    if (pObj->m_nKitError == 0) {
        pObj->m_nKitError = nError;
        pObj->m_nKitDetail = nDetail;
    }
}

namespace {

void PdfKitErrorHandler(HPDF_STATUS nError, HPDF_STATUS nDetail, void* pUser)
{
    CPDFObjKitError(nError, nDetail, pUser);
}

}  // namespace

CPDFObj::CPDFObj() = default;

CPDFObj::~CPDFObj()
{
    if (m_pdf != nullptr)
        HPDF_Free(m_pdf);
}

bool CPDFObj::KitOk(const char* pszWhat)
{
    if (m_nKitError == 0)
        return true;
    CString line;
    line.Format("PDF writer: error 0x%04lX (detail %lu) while %s.", m_nKitError, m_nKitDetail, pszWhat);
    GetDebugObj().DiagLine(line);
    GetLogFile().Log(line);
    m_nKitError = 0;
    m_nKitDetail = 0;
    if (m_pdf != nullptr)
        HPDF_ResetError(m_pdf);
    return false;
}

void CPDFObj::Report(const CString& text)
{
    ReportOutputMessage(text, m_bInteractive, MB_OK);
}

void CPDFObj::ApplyPageProp(CPDFReptProp& prop)
{
    m_fPageWidth = prop.GetPageWidth();
    m_fPageHeight = prop.GetPageHeight();
    m_fLeftMargin = prop.GetMargin(CPDFReptProp::kMarginLeft) / 1000.0f;
    m_fTopMargin = prop.GetMargin(CPDFReptProp::kMarginTop) / 1000.0f;
    m_fRightMargin = prop.GetMargin(CPDFReptProp::kMarginRight) / 1000.0f;
    m_fBottomMargin = prop.GetMargin(CPDFReptProp::kMarginBottom) / 1000.0f;
    m_fFontSize = prop.GetFontSize() / 10.0f;
    m_nYNumberOrientation = prop.GetYScaleOrientation();
}

bool CPDFObj::Open(const CString& path)
{
    if (m_pdf != nullptr) {
        HPDF_Free(m_pdf);
        m_pdf = nullptr;
        m_pPage = nullptr;
        m_pages.clear();
        m_fonts.clear();
        m_nCurrentPage = 0;
        m_nPageCount = 0;
    }
    m_nKitError = 0;
    m_pdf = HPDF_New(PdfKitErrorHandler, this);
    if (m_pdf == nullptr)
        return false;
    HPDF_SetCompressionMode(m_pdf, HPDF_COMP_ALL);
    HPDF_SetInfoAttr(m_pdf, HPDF_INFO_CREATOR, "Quorix");
    HPDF_SetInfoAttr(m_pdf, HPDF_INFO_KEYWORDS, "Korvane Quorix");
    HPDF_SetInfoAttr(m_pdf, HPDF_INFO_TITLE, "Quorix Report");
    HPDF_SetInfoAttr(m_pdf, HPDF_INFO_SUBJECT, "Quorix Report");
    m_strPath = path;
    HPDF_SetInfoAttr(m_pdf, HPDF_INFO_AUTHOR, "User: Quorix");
    HPDF_SetInfoDateAttr(m_pdf, HPDF_INFO_CREATION_DATE, CurrentPdfDate());
    return KitOk("starting the document");
}

void CPDFObj::SetSubject(const CString& text)
{
    if (m_pdf == nullptr)
        return;
    HPDF_SetInfoAttr(m_pdf, HPDF_INFO_SUBJECT, text.GetString());
    KitOk("setting the subject");
}

int CPDFObj::NewPage(CPDFReptProp& prop)
{
    ApplyPageProp(prop);
    if (m_pdf == nullptr)
        return 0;
    if (m_nPageCount >= MaxPages) {
        CString line;
        line.Format("PDF writer: page %d refused, a document holds at most %d pages.", m_nPageCount + 1, MaxPages);
        GetDebugObj().DiagLine(line);
        GetLogFile().Log(line);
        return 0;
    }
    HPDF_Page page = HPDF_AddPage(m_pdf);
    if (page == nullptr || !KitOk("adding a page"))
        return 0;
    // The media box in whole points, as the page properties give it.
    HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(static_cast<int>(m_fPageWidth * kPointsPerInch)));
    HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(static_cast<int>(m_fPageHeight * kPointsPerInch)));
    ++m_nPageCount;
    PageFrame frame;
    frame.page = page;
    frame.fOriginX = m_fLeftMargin * kPointsPerInch;
    frame.fOriginY = (m_fPageHeight - m_fTopMargin) * kPointsPerInch;
    m_pages.push_back(frame);
    m_pPage = page;
    m_nCurrentPage = m_pages.size() - 1;
    KitOk("sizing a page");
    return m_nPageCount;
}

BOOL CPDFObj::SetCurrentPage(int n)
{
    if (n < 1 || n > static_cast<int>(m_pages.size()))
        return FALSE;
    m_nCurrentPage = static_cast<std::size_t>(n - 1);
    m_pPage = m_pages[m_nCurrentPage].page;
    return TRUE;
}

BOOL CPDFObj::Finish()
{
    if (m_pdf == nullptr || m_strPath.IsEmpty())
        return FALSE;
    CAtomicReplace replace(m_strPath.GetString());
    if (WriteDocument(replace) && replace.Commit())
        return TRUE;
    CString line;
    line.Format("PDF writer: the file '%s' could not be written.", m_strPath.GetString());
    if (replace.GetError() != 0)
        line += CString(" ") + replace.GetErrorText().c_str() + ".";
    GetDebugObj().DiagLine(line);
    GetLogFile().Log(line);
    return FALSE;
}

bool CPDFObj::WriteDocument(CAtomicReplace& replace)
{
    // The kit's own file writer leaves the last write of a file unchecked:
    // the document is made in memory and written here, every write checked.
    if (!replace.Begin())
        return false;
    HPDF_SaveToStream(m_pdf);
    if (!KitOk("writing the file"))
        return false;
    const HPDF_UINT32 nTotal = HPDF_GetStreamSize(m_pdf);
    std::vector<HPDF_BYTE> chunk(kPdfWriteChunk);
    HPDF_UINT32 nWritten = 0;
    while (nWritten < nTotal) {
        HPDF_UINT32 nSize = std::min<HPDF_UINT32>(static_cast<HPDF_UINT32>(chunk.size()), nTotal - nWritten);
        HPDF_ReadFromStream(m_pdf, chunk.data(), &nSize);
        if (nSize == 0 || !replace.Write(chunk.data(), nSize))
            break;
        nWritten += nSize;
    }
    // Reading up to the stream's end is reported as its end, not a fault.
    if (m_nKitError == HPDF_STREAM_EOF) {
        m_nKitError = 0;
        HPDF_ResetError(m_pdf);
    }
    return KitOk("writing the file") && nWritten == nTotal;
}

BOOL CPDFObj::ViewFile()
{
    if (m_strPath.IsEmpty() || !FileExists(m_strPath))
        return FALSE;
    return OpenPdfInViewer(m_strPath, m_bInteractive) ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------
// Text

float CPDFObj::PageX(float x) const
{
    const float origin = m_pages.empty() ? m_fLeftMargin * kPointsPerInch : CurrentFrame().fOriginX;
    return ClampPoints(origin + static_cast<double>(x) * kPointsPerInch);
}

float CPDFObj::PageY(float y) const
{
    const float origin =
        m_pages.empty() ? (m_fPageHeight - m_fTopMargin) * kPointsPerInch : CurrentFrame().fOriginY;
    return ClampPoints(origin - static_cast<double>(y) * kPointsPerInch);
}

const CPDFObj::PageFrame& CPDFObj::CurrentFrame() const
{
    return m_pages[m_nCurrentPage];
}

HPDF_Font CPDFObj::KitFont(const char* pszName, const char* pszEncoding)
{
    // The kit searches its fonts by name on every request; a table or a
    // graph asks for the same few thousands of times.
    for (const LoadedFont& loaded : m_fonts) {
        if (loaded.name == pszName && loaded.encoding == pszEncoding)
            return loaded.font;
    }
    HPDF_Font font = HPDF_GetFont(m_pdf, pszName, pszEncoding);
    if (!KitOk("loading a font") || font == nullptr)
        return nullptr;
    m_fonts.push_back({pszName, pszEncoding, font});
    return font;
}

void CPDFObj::SetFont(int nFamily, float fSize, BOOL bBold, BOOL bItalic)
{
    m_nFontFamily = std::clamp(nFamily, 0, 2);
    m_fFontSize = fSize;
    m_nStyle = (bBold ? 1 : 0) | (bItalic ? 2 : 0);
    m_strFontName = kPdfFontTable[static_cast<std::size_t>(m_nFontFamily * 4 + m_nStyle)];
}

std::string CPDFObj::KitText(const CString& text)
{
    return PdfWinAnsiText(std::string_view(text.GetString(), static_cast<std::size_t>(text.GetLength())));
}

float CPDFObj::TextWidthPoints(const CString& text, HPDF_Font font, float fSize) const
{
    return KitTextWidthPoints(KitText(text), font, fSize);
}

float CPDFObj::KitTextWidthPoints(const std::string& bytes, HPDF_Font font, float fSize) const
{
    if (font == nullptr || bytes.empty())
        return 0.0f;
    const HPDF_TextWidth width = HPDF_Font_TextWidth(font, reinterpret_cast<const HPDF_BYTE*>(bytes.data()),
                                                     static_cast<HPDF_UINT>(bytes.size()));
    return static_cast<float>(width.width) * fSize / 1000.0f;
}

void CPDFObj::PlaceText(const CString& text, float fX, float fY, int nAnchor, float fAngle, HPDF_Font font,
                        float fSize)
{
    if (!HasPage() || font == nullptr || text.IsEmpty() || !(fSize > 0.0f))
        return;
    // The kit's codes: 3 x vertical (0 lower, 1 middle, 2 upper) + horizontal
    // (0 left, 1 middle, 2 right).
    const int code = std::clamp(nAnchor, 0, 8);
    const int horizontal = code % 3;
    const int vertical = code / 3;
    const std::string bytes = KitText(text);
    const float width = horizontal == 0 ? 0.0f : KitTextWidthPoints(bytes, font, fSize);
    const float ascent = static_cast<float>(HPDF_Font_GetAscent(font)) * fSize / 1000.0f;
    const float descent = static_cast<float>(HPDF_Font_GetDescent(font)) * fSize / 1000.0f;
    const float capHeight = static_cast<float>(HPDF_Font_GetCapHeight(font)) * fSize / 1000.0f;
    const float dx = horizontal == 0 ? 0.0f : horizontal == 1 ? -width / 2.0f : -width;
    const float dy = vertical == 0 ? -descent : vertical == 1 ? -capHeight / 2.0f : -ascent;
    HPDF_Page_BeginText(m_pPage);
    HPDF_Page_SetFontAndSize(m_pPage, font, fSize);
    if (fAngle == 0.0f) {
        // Upright text needs only its position (Td), not a whole matrix.
        HPDF_Page_TextOut(m_pPage, ClampPoints(fX + dx), ClampPoints(fY + dy), bytes.c_str());
    } else {
        const double radians = fAngle * 3.14159265358979323846 / 180.0;
        const auto c = static_cast<float>(std::cos(radians));
        const auto s = static_cast<float>(std::sin(radians));
        HPDF_Page_SetTextMatrix(m_pPage, c, s, -s, c, ClampPoints(fX + dx * c - dy * s),
                                ClampPoints(fY + dx * s + dy * c));
        HPDF_Page_ShowText(m_pPage, bytes.c_str());
    }
    HPDF_Page_EndText(m_pPage);
    KitOk("writing text");
}

void CPDFObj::Text(const CString& text, float x, float y, float fAngle)
{
    if (!HasPage())
        return;
    HPDF_Font font = KitFont(m_strFontName.GetString(), m_strEncoding.GetString());
    PlaceText(text, PageX(x), PageY(y), m_nTextAnchor, fAngle, font, m_fFontSize);
}

void CPDFObj::CenteredLinkText(const CString& text, const CString& url, float y)
{
    if (!HasPage())
        return;
    HPDF_Font font = KitFont(m_strFontName.GetString(), m_strEncoding.GetString());
    const float x = GetCentreColumn();
    PlaceText(text, PageX(x), PageY(y), kAnchorUpperMiddle, 0.0f, font, m_fFontSize);
    if (font == nullptr || url.IsEmpty())
        return;
    // The clickable area lies over the text: as wide as the text, reaching
    // 1.5 times the font's cap height above and below its middle.
    const float width = TextWidthPoints(text, font, m_fFontSize);
    const float h = static_cast<float>(HPDF_Font_GetCapHeight(font)) * m_fFontSize / 1000.0f;
    const float centreX = PageX(x);
    const float centreY = PageY(y) - h / 2.0f;
    HPDF_Rect rect{centreX - width / 2.0f, centreY - 1.5f * h, centreX + width / 2.0f, centreY + 1.5f * h};
    HPDF_Annotation link = HPDF_Page_CreateURILinkAnnot(m_pPage, rect, url.GetString());
    if (link != nullptr)
        HPDF_LinkAnnot_SetBorderStyle(link, 0.0f, 0, 0);
    KitOk("adding a link");
}

void CPDFObj::TextBox(float x, float y, float fWidth, float fHeight, float fFontSize, const CString& text)
{
    if (!HasPage() || !(fFontSize > 0.0f) || !(fWidth > 0.0f))
        return;
    HPDF_Font font = KitFont("Helvetica", kWinAnsiEncodingName);
    if (font == nullptr)
        return;
    const float left = PageX(x);
    const float bottom = PageY(y);
    const float top = bottom + fHeight * kPointsPerInch;
    const float widthPoints = fWidth * kPointsPerInch;
    const float lineStep = 1.1f * fFontSize;
    float baseline = top - static_cast<float>(HPDF_Font_GetAscent(font)) * fFontSize / 1000.0f;

    // One byte a character, so that the kit's wrapping counts characters.
    const std::string all = KitText(text);
    std::size_t start = 0;
    HPDF_Page_BeginText(m_pPage);
    HPDF_Page_SetFontAndSize(m_pPage, font, fFontSize);
    while (start <= all.size() && baseline >= bottom) {
        // One paragraph up to the next line feed.
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos)
            end = all.size();
        std::string paragraph = all.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.pop_back();
        std::size_t from = 0;
        do {
            const auto* bytes = reinterpret_cast<const HPDF_BYTE*>(paragraph.data() + from);
            const auto rest = static_cast<HPDF_UINT>(paragraph.size() - from);
            HPDF_REAL used = 0;
            HPDF_UINT fits = rest == 0 ? 0 : HPDF_Font_MeasureText(font, bytes, rest, widthPoints, fFontSize, 0, 0,
                                                                   HPDF_TRUE, &used);
            // A word longer than the line is broken where the line ends.
            if (fits == 0 && rest > 0)
                fits = std::max<HPDF_UINT>(1, HPDF_Font_MeasureText(font, bytes, rest, widthPoints, fFontSize, 0,
                                                                    0, HPDF_FALSE, &used));
            std::string line = paragraph.substr(from, fits);
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            if (!line.empty())
                HPDF_Page_TextOut(m_pPage, left, baseline, line.c_str());
            baseline -= lineStep;
            from += fits;
        } while (from < paragraph.size() && baseline >= bottom);
        start = end + 1;
    }
    HPDF_Page_EndText(m_pPage);
    KitOk("writing a text box");
}

BOOL CPDFObj::ImportImage(const CString& path, int nKind, float x, float y, float fAngle, float& fWidth,
                          float& fHeight, float& fXScale, float& fYScale, int /*nFlags*/, BOOL bInPoints)
{
    if (!HasPage())
        return FALSE;
    auto fail = [this](const CString& reason) {
        GetDebugObj().DiagLine(reason);
        GetLogFile().Log(reason);
        return FALSE;
    };
    CString reason;
    if (!FileExists(path)) {
        reason.Format("PDF writer: the image '%s' was not found.", path.GetString());
        return fail(reason);
    }
    HPDF_Image image = nullptr;
    if (nKind == kImageJpeg) {
        if (!IsCompleteJpegFile(path)) {
            reason.Format("PDF writer: the image '%s' is not a readable JPEG image.", path.GetString());
            return fail(reason);
        }
        image = HPDF_LoadJpegImageFromFile(m_pdf, path.GetString());
    } else if (nKind == kImageGif) {
        CPdfRgbImage rgb;
        CString error;
        if (!DecodePdfImage(path, "GIF", rgb, error) || rgb.width <= 0 || rgb.height <= 0) {
            reason.Format("PDF writer: the image '%s' is not a readable GIF image (%s).", path.GetString(),
                          error.GetString());
            return fail(reason);
        }
        image = HPDF_LoadRawImageFromMem(m_pdf, rgb.rgb.data(), static_cast<HPDF_UINT>(rgb.width),
                                         static_cast<HPDF_UINT>(rgb.height), HPDF_CS_DEVICE_RGB, 8);
    } else {
        reason.Format("PDF writer: images of kind %d are not drawn ('%s').", nKind, path.GetString());
        return fail(reason);
    }
    if (!KitOk("reading an image") || image == nullptr) {
        reason.Format("PDF writer: the image '%s' is not a readable %s image.", path.GetString(),
                      nKind == kImageJpeg ? "JPEG" : "GIF");
        return fail(reason);
    }
    const auto pixelWidth = static_cast<float>(HPDF_Image_GetWidth(image));
    const auto pixelHeight = static_cast<float>(HPDF_Image_GetHeight(image));
    if (!(fWidth > 0.0f))
        fWidth = pixelWidth;
    if (!(fHeight > 0.0f))
        fHeight = pixelHeight;
    fXScale = pixelWidth > 0.0f ? fWidth / pixelWidth : 1.0f;
    fYScale = pixelHeight > 0.0f ? fHeight / pixelHeight : 1.0f;
    const float unit = bInPoints ? 1.0f : kPointsPerInch;
    const PageFrame& frame = CurrentFrame();
    const float left = ClampPoints(frame.fOriginX + static_cast<double>(x) * unit);
    const float bottom = ClampPoints(frame.fOriginY + static_cast<double>(y) * unit);
    if (fAngle != 0.0f) {
        const double radians = fAngle * 3.14159265358979323846 / 180.0;
        const auto c = static_cast<float>(std::cos(radians));
        const auto s = static_cast<float>(std::sin(radians));
        HPDF_Page_GSave(m_pPage);
        HPDF_Page_Concat(m_pPage, c, s, -s, c, left, bottom);
        HPDF_Page_DrawImage(m_pPage, image, 0, 0, fWidth, fHeight);
        HPDF_Page_GRestore(m_pPage);
    } else {
        HPDF_Page_DrawImage(m_pPage, image, left, bottom, fWidth, fHeight);
    }
    return KitOk("drawing an image") ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------
// Rectangles and tables

void CPDFObj::Line(float x0, float y0, float x1, float y1)
{
    HPDF_Page_MoveTo(m_pPage, x0, y0);
    HPDF_Page_LineTo(m_pPage, x1, y1);
    HPDF_Page_Stroke(m_pPage);
}

// h runs downward from y, as the writer's y does.
void CPDFObj::StrokeBox(float x, float y, float w, float h, bool bFill)
{
    HPDF_Page_Rectangle(m_pPage, PageX(x), PageY(y), ClampPoints(static_cast<double>(w) * kPointsPerInch),
                        ClampPoints(-static_cast<double>(h) * kPointsPerInch));
    if (bFill)
        HPDF_Page_FillStroke(m_pPage);
    else
        HPDF_Page_Stroke(m_pPage);
}

void CPDFObj::ResetToBlack()
{
    HPDF_Page_SetGrayFill(m_pPage, 0.0f);
    HPDF_Page_SetGrayStroke(m_pPage, 0.0f);
}

void CPDFObj::SetStrokeColor(COLORREF color)
{
    HPDF_Page_SetRGBStroke(m_pPage, static_cast<HPDF_REAL>(CGraphData::RedFraction(color)),
                           static_cast<HPDF_REAL>(CGraphData::GreenFraction(color)),
                           static_cast<HPDF_REAL>(CGraphData::BlueFraction(color)));
}

void CPDFObj::SetFillColor(COLORREF color)
{
    HPDF_Page_SetRGBFill(m_pPage, static_cast<HPDF_REAL>(CGraphData::RedFraction(color)),
                         static_cast<HPDF_REAL>(CGraphData::GreenFraction(color)),
                         static_cast<HPDF_REAL>(CGraphData::BlueFraction(color)));
}

void CPDFObj::DrawRect(float x, float y, float w, float h)
{
    if (!HasPage())
        return;
    // h runs upward from y.
    StrokeBox(x, y, w, -h, false);
    KitOk("drawing a rectangle");
}

void CPDFObj::DrawGrayBar(float x, float y, float w, float h)
{
    if (!HasPage())
        return;
    HPDF_Page_SetGrayFill(m_pPage, kBandGray);
    StrokeBox(x, y, w, -h, true);
    ResetToBlack();
    KitOk("drawing a bar");
}

std::vector<float> CPDFObj::BandSeparators(float x, float w, int nColumns) const
{
    std::vector<float> xs;
    if (nColumns <= 1 || nColumns > kMaxTableColumns)
        return xs;
    // The first column is a quarter wider than an even share; the others
    // share the rest.
    const float first = 1.25f * w / static_cast<float>(nColumns);
    const float other = (w - first) / static_cast<float>(nColumns - 1);
    for (int k = 0; k < nColumns - 1; ++k)
        xs.push_back(x + first + static_cast<float>(k) * other);
    return xs;
}

std::vector<float> CPDFObj::EvenSeparators(float x, float fColumn, int nColumns) const
{
    std::vector<float> xs;
    if (nColumns <= 1 || nColumns > kMaxTableColumns)
        return xs;
    for (int k = 1; k < nColumns; ++k)
        xs.push_back(x + static_cast<float>(k) * fColumn);
    return xs;
}

void CPDFObj::DrawSeparators(float /*x*/, float y, float h, const std::vector<float>& xs)
{
    for (float sx : xs)
        Line(PageX(sx), PageY(y), PageX(sx), PageY(y + h));
}

void CPDFObj::DrawHeaderBand(float x, float y, float w, float h, int nColumns)
{
    if (!HasPage())
        return;
    HPDF_Page_SetGrayFill(m_pPage, kBandGray);
    StrokeBox(x, y, w, h, true);
    ResetToBlack();
    DrawSeparators(x, y, h, BandSeparators(x, w, nColumns));
    KitOk("drawing a header band");
}

void CPDFObj::DrawRowBox(float x, float y, float w, float h, int nColumns)
{
    if (!HasPage())
        return;
    StrokeBox(x, y, w, h, false);
    DrawSeparators(x, y, h, BandSeparators(x, w, nColumns));
    KitOk("drawing a row");
}

void CPDFObj::DrawStripedBand(float x, float y, float w, float h, float fColumn, int nColumns, float fGray)
{
    if (!HasPage())
        return;
    HPDF_Page_SetGrayStroke(m_pPage, kStripeLineGray);
    HPDF_Page_SetGrayFill(m_pPage, std::clamp(fGray, 0.0f, 1.0f));
    StrokeBox(x, y, w, h, true);
    DrawSeparators(x, y, h, EvenSeparators(x, fColumn, nColumns));
    ResetToBlack();
    KitOk("drawing a band");
}

void CPDFObj::DrawFilledColumns(float x, float y, float w, float h, float fColumn, int nColumns, float fGray)
{
    if (!HasPage())
        return;
    HPDF_Page_SetGrayFill(m_pPage, std::clamp(fGray, 0.0f, 1.0f));
    StrokeBox(x, y, w, h, true);
    ResetToBlack();
    DrawSeparators(x, y, h, EvenSeparators(x, fColumn, nColumns));
    KitOk("drawing filled columns");
}

void CPDFObj::DrawColumnBox(float x, float y, float w, float h, float fColumn, int nColumns)
{
    if (!HasPage())
        return;
    ResetToBlack();
    StrokeBox(x, y, w, h, false);
    DrawSeparators(x, y, h, EvenSeparators(x, fColumn, nColumns));
    KitOk("drawing a column box");
}
