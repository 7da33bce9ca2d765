#include "graphics/drawing/CMetaFile.h"

#include "core/ByteOrder.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CFile.h"
#include "platform/ui/CDC.h"

#include <QPainter>
#include <QSvgRenderer>

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
#include <uemf_safe.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

IMPLEMENT_SERIAL(CMetaFile, CObject, 1)

namespace {

constexpr std::uint32_t kMetaEmfEofType = 14;
constexpr std::uint32_t kMetaEmfMinHeader = 88;
constexpr std::uint32_t kMetaEmfSignature = 0x464D4520; // " EMF"
constexpr std::uint16_t kMetaWmfSetWindowOrg = 0x020B;
constexpr std::uint16_t kMetaWmfSetWindowExt = 0x020C;
constexpr std::uint16_t kMetaWmfHeaderWords = 9;
// The header's largest record size, in words.
constexpr std::size_t kMetaWmfMaxRecordField = 12;

std::uint32_t MetaU32(const std::vector<BYTE>& b, std::size_t at)
{
    return GetLE32(b.data() + at);
}

std::uint16_t MetaU16(const std::vector<BYTE>& b, std::size_t at)
{
    return GetLE16(b.data() + at);
}

std::int16_t MetaI16(const std::vector<BYTE>& b, std::size_t at)
{
    return GetSignedLE16(b.data() + at);
}

// The whole file; false when it cannot be opened or read.
bool ReadMetaFileBytes(LPCTSTR lpszPathName, std::vector<BYTE>& bytes)
{
    CFile file;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite))
        return false;
    try {
        const ULONGLONG length = file.GetLength();
        if (length > static_cast<ULONGLONG>(std::numeric_limits<UINT>::max()))
            return false;
        bytes.resize(static_cast<std::size_t>(length));
        if (length > 0 && file.Read(bytes.data(), static_cast<UINT>(length)) != length)
            return false;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    return true;
}

// Converts old-style metafile bits to SVG covering the given window, or
// the drawn extent when the window is empty.
QByteArray ConvertOldStyleToSvg(std::vector<BYTE>& bits, const CRect& window)
{
    wmfAPI* api = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    if (wmf_api_create(&api, WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL, &options) != wmf_E_None) {
        if (api != nullptr)
            wmf_api_destroy(api);
        return {};
    }
    QByteArray svg;
    wmfD_Rect bbox{};
    if (wmf_mem_open(api, bits.data(), static_cast<long>(bits.size())) == wmf_E_None &&
        wmf_scan(api, 0, &bbox) == wmf_E_None) {
        if (window.Width() != 0 && window.Height() != 0) {
            bbox.TL.x = static_cast<float>(window.left);
            bbox.TL.y = static_cast<float>(window.top);
            bbox.BR.x = static_cast<float>(window.right);
            bbox.BR.y = static_cast<float>(window.bottom);
        }
        wmf_svg_t* device = WMF_SVG_GetData(api);
        device->out = wmf_stream_create(api, nullptr);
        device->bbox = bbox;
        device->width = static_cast<unsigned int>(std::abs(bbox.BR.x - bbox.TL.x)) + 1;
        device->height = static_cast<unsigned int>(std::abs(bbox.BR.y - bbox.TL.y)) + 1;
        const bool bPlayed = wmf_play(api, 0, &bbox) == wmf_E_None;
        char* text = nullptr;
        unsigned long length = 0;
        wmf_stream_destroy(api, device->out, &text, &length);
        if (bPlayed && text != nullptr)
            svg = QByteArray(text, static_cast<qsizetype>(length));
        wmf_mem_close(api);
    }
    // The library frees what it allocated, the stream's text among it.
    wmf_api_destroy(api);
    return svg;
}

QByteArray ConvertEnhancedToSvg(const std::vector<BYTE>& bytes)
{
    std::vector<char> copy(bytes.begin(), bytes.end());
    char nameSpace[] = "";
    generatorOptions options{};
    options.nameSpace = nameSpace;
    options.svgDelimiter = true;
    char* out = nullptr;
    size_t length = 0;
    const int ok = emf2svg(copy.data(), copy.size(), &out, &length, &options);
    QByteArray svg;
    if (ok != 0 && out != nullptr)
        svg = QByteArray(out, static_cast<qsizetype>(length));
    std::free(out);
    return svg;
}

} // namespace

CMetaFile::CMetaFile() = default;

CMetaFile::~CMetaFile() = default;

void CMetaFile::Clear()
{
    m_pPicture.reset();
    m_svg.clear();
    m_bits.clear();
    m_bEnhanced = FALSE;
}

BOOL CMetaFile::Load(LPCTSTR lpszPathName)
{
    Clear();
    m_strPath = lpszPathName != nullptr ? lpszPathName : "";
    std::vector<BYTE> bytes;
    if (m_strPath.IsEmpty() || !ReadMetaFileBytes(m_strPath, bytes) || bytes.size() < 4)
        return FALSE;
    if (MetaU32(bytes, 0) == kEnhHeaderType)
        return LoadEnhanced(bytes) ? TRUE : FALSE;
    if (MetaU32(bytes, 0) == kPlaceableKey) {
        std::vector<BYTE> bits;
        return PlaceableBits(bytes, bits) && LoadOldStyle(bits) ? TRUE : FALSE;
    }
    return LoadOldStyle(bytes) ? TRUE : FALSE;
}

bool CMetaFile::LoadEnhanced(const std::vector<BYTE>& bytes)
{
    if (!EnhancedRecordsAreSound(bytes))
        return false;
    QByteArray svg = ConvertEnhancedToSvg(bytes);
    auto picture = std::make_unique<QSvgRenderer>(svg);
    if (svg.isEmpty() || !picture->isValid())
        return false;
    m_bits = bytes;
    m_svg = std::move(svg);
    m_pPicture = std::move(picture);
    m_bEnhanced = TRUE;
    return true;
}

bool CMetaFile::LoadOldStyle(const std::vector<BYTE>& bits)
{
    CRect window;
    std::size_t end = 0;
    if (!OldStyleRecordsAreSound(bits, &window, &end))
        return false;
    // The player reads exactly the records checked: the header's size is
    // set to where they end.
    m_bits.assign(bits.begin(), bits.begin() + static_cast<std::ptrdiff_t>(end));
    const auto words = static_cast<std::uint32_t>(end / 2);
    for (int i = 0; i < 4; ++i)
        m_bits[6 + static_cast<std::size_t>(i)] = static_cast<BYTE>(words >> (8 * i));
    QByteArray svg = ConvertOldStyleToSvg(m_bits, window);
    auto picture = std::make_unique<QSvgRenderer>(svg);
    if (svg.isEmpty() || !picture->isValid()) {
        m_bits.clear();
        return false;
    }
    m_svg = std::move(svg);
    m_pPicture = std::move(picture);
    m_bEnhanced = FALSE;
    return true;
}

bool CMetaFile::EnhancedRecordsAreSound(const std::vector<BYTE>& bytes)
{
    if (bytes.size() < kMetaEmfMinHeader || MetaU32(bytes, 0) != kEnhHeaderType ||
        MetaU32(bytes, 40) != kMetaEmfSignature)
        return false;
    std::size_t offset = 0;
    std::uint32_t nRecords = 0;
    std::uint32_t lastType = 0;
    while (offset < bytes.size() && lastType != kMetaEmfEofType) {
        if (bytes.size() - offset < 8)
            return false;
        const std::uint32_t type = MetaU32(bytes, offset);
        const std::uint32_t size = MetaU32(bytes, offset + 4);
        if (size < 8 || size % 4 != 0 || size > bytes.size() - offset)
            return false;
        if (offset == 0 && size < kMetaEmfMinHeader)
            return false;
        if (U_emf_record_safe(reinterpret_cast<const char*>(bytes.data() + offset)) == 0)
            return false;
        offset += size;
        ++nRecords;
        lastType = type;
    }
    return lastType == kMetaEmfEofType && MetaU32(bytes, 48) == offset && MetaU32(bytes, 52) == nRecords;
}

bool CMetaFile::OldStyleRecordsAreSound(const std::vector<BYTE>& bits, CRect* pWindow, std::size_t* pEnd)
{
    if (pWindow != nullptr)
        pWindow->SetRectEmpty();
    if (bits.size() < kWmfHeaderSize)
        return false;
    const std::uint16_t type = MetaU16(bits, 0);
    if ((type != 1 && type != 2) || MetaU16(bits, 2) != kMetaWmfHeaderWords)
        return false;
    // The records end where the header's size says, never past the bits:
    // a placeable file's size may count the placeable header as well.
    const std::uint64_t declared =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(MetaU32(bits, 6)) * 2, bits.size());
    if (declared < kWmfHeaderSize + 6)
        return false;
    // The player takes a buffer of the header's largest record size: one
    // beyond the records would have it take gigabytes for a file of a few
    // bytes.
    if (static_cast<std::uint64_t>(MetaU32(bits, kMetaWmfMaxRecordField)) * 2 > declared)
        return false;
    CPoint org;
    CSize ext;
    std::size_t offset = kWmfHeaderSize;
    while (offset + 6 <= declared) {
        const std::uint64_t size = static_cast<std::uint64_t>(MetaU32(bits, offset)) * 2;
        const std::uint16_t function = MetaU16(bits, offset + 4);
        if (size < 6 || size > declared - offset)
            return false;
        if (function == 0) {
            if (pEnd != nullptr)
                *pEnd = offset + static_cast<std::size_t>(size);
            if (pWindow != nullptr && ext.cx != 0 && ext.cy != 0)
                *pWindow = CRect(org.x, org.y, org.x + ext.cx, org.y + ext.cy);
            return true;
        }
        if ((function == kMetaWmfSetWindowOrg || function == kMetaWmfSetWindowExt) && size >= 10) {
            const int y = MetaI16(bits, offset + 6);
            const int x = MetaI16(bits, offset + 8);
            if (function == kMetaWmfSetWindowOrg)
                org = CPoint(x, y);
            else
                ext = CSize(x, y);
        }
        offset += static_cast<std::size_t>(size);
    }
    return false;
}

bool CMetaFile::PlaceableBits(const std::vector<BYTE>& file, std::vector<BYTE>& bits)
{
    bits.clear();
    if (file.size() < kPlaceableHeaderSize + kWmfHeaderSize || MetaU32(file, 0) != kPlaceableKey)
        return false;
    std::uint64_t words = MetaU32(file, kPlaceableHeaderSize + 6);
    if (words * 2 == file.size())
        words -= kPlaceableHeaderSize / 2;
    const std::uint64_t length = words * 2;
    if (length > file.size() - kPlaceableHeaderSize)
        return false;
    bits.assign(file.begin() + kPlaceableHeaderSize,
                file.begin() + static_cast<std::ptrdiff_t>(kPlaceableHeaderSize + length));
    return true;
}

BOOL CMetaFile::Draw(CDC* pDC, const CRect& rect)
{
    QPainter* painter = pDC != nullptr ? pDC->GetPainter() : nullptr;
    if (m_pPicture == nullptr || painter == nullptr)
        return FALSE;
    CRect target = rect;
    target.NormalizeRect();
    m_pPicture->render(painter, QRectF(target.left, target.top, target.Width(), target.Height()));
    return m_bEnhanced;
}

void CMetaFile::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
}
