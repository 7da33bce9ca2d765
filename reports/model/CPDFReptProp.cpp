#include "reports/model/CPDFReptProp.h"

#include "reports/model/ReptRecordArchive.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CPDFReptProp, CObject, 1)

using reptrecord::Change;

namespace {

struct PaperInches {
    float width, height;
};

// Portrait sizes of the fixed paper sizes, in paper-size order.
constexpr PaperInches kPaperInches[] = {
    {8.5f, 11.0f},   // Letter
    {8.5f, 14.0f},   // Legal
    {11.0f, 17.0f},  // Oversize
};

template <class Array>
bool IsIndexOf(const Array& array, int nIndex)
{
    return nIndex >= 0 && static_cast<size_t>(nIndex) < array.size();
}

} // namespace

CPDFReptProp::CPDFReptProp() = default;

CPDFReptProp::CPDFReptProp(const CPDFReptProp& other) : CObject()
{
    *this = other;
}

CPDFReptProp& CPDFReptProp::operator=(const CPDFReptProp& other)
{
    m_nPaperSize = other.m_nPaperSize;
    m_nCustomWidth = other.m_nCustomWidth;
    m_nCustomHeight = other.m_nCustomHeight;
    m_margins = other.m_margins;
    m_pdfBreaks = other.m_pdfBreaks;
    m_htmlBreaks = other.m_htmlBreaks;
    m_nFontSize = other.m_nFontSize;
    m_nScale = other.m_nScale;
    m_nOrientation = other.m_nOrientation;
    m_nYScaleOrientation = other.m_nYScaleOrientation;
    return *this;
}

bool CPDFReptProp::operator==(const CPDFReptProp& other) const
{
    return m_nPaperSize == other.m_nPaperSize && m_nCustomWidth == other.m_nCustomWidth
        && m_nCustomHeight == other.m_nCustomHeight && m_margins == other.m_margins
        && m_pdfBreaks == other.m_pdfBreaks && m_htmlBreaks == other.m_htmlBreaks
        && m_nFontSize == other.m_nFontSize && m_nScale == other.m_nScale
        && m_nOrientation == other.m_nOrientation && m_nYScaleOrientation == other.m_nYScaleOrientation;
}

int CPDFReptProp::CheckedPaperSize()
{
    if (m_nPaperSize < kPaperLetter || m_nPaperSize > kPaperCustom)
        SetPaperSize(kPaperLetter);
    return m_nPaperSize;
}

float CPDFReptProp::PortraitWidth()
{
    const int nSize = CheckedPaperSize();
    return nSize == kPaperCustom ? static_cast<float>(m_nCustomWidth) / 1000.0f : kPaperInches[nSize].width;
}

float CPDFReptProp::PortraitHeight()
{
    const int nSize = CheckedPaperSize();
    return nSize == kPaperCustom ? static_cast<float>(m_nCustomHeight) / 1000.0f : kPaperInches[nSize].height;
}

float CPDFReptProp::GetPageWidth()
{
    return m_nOrientation == kLandscape ? PortraitHeight() : PortraitWidth();
}

float CPDFReptProp::GetPageHeight()
{
    return m_nOrientation == kLandscape ? PortraitWidth() : PortraitHeight();
}

void CPDFReptProp::SetPaperSize(int nSize) { Change(m_nPaperSize, nSize); }

void CPDFReptProp::SetCustomSize(int nWidth, int nHeight)
{
    Change(m_nCustomWidth, nWidth);
    Change(m_nCustomHeight, nHeight);
}

int CPDFReptProp::GetMargin(int nMargin) const
{
    return IsIndexOf(m_margins, nMargin) ? m_margins[static_cast<size_t>(nMargin)] : 0;
}

void CPDFReptProp::SetMargin(int nMargin, int nValue)
{
    if (IsIndexOf(m_margins, nMargin))
        Change(m_margins[static_cast<size_t>(nMargin)], nValue);
}

BOOL CPDFReptProp::GetPdfBreak(int nBreak) const
{
    return IsIndexOf(m_pdfBreaks, nBreak) ? m_pdfBreaks[static_cast<size_t>(nBreak)] : FALSE;
}

void CPDFReptProp::SetPdfBreak(int nBreak, BOOL bOn)
{
    if (IsIndexOf(m_pdfBreaks, nBreak))
        Change(m_pdfBreaks[static_cast<size_t>(nBreak)], bOn);
}

BOOL CPDFReptProp::GetHtmlBreak(int nBreak) const
{
    return IsIndexOf(m_htmlBreaks, nBreak) ? m_htmlBreaks[static_cast<size_t>(nBreak)] : FALSE;
}

void CPDFReptProp::SetHtmlBreak(int nBreak, BOOL bOn)
{
    if (IsIndexOf(m_htmlBreaks, nBreak))
        Change(m_htmlBreaks[static_cast<size_t>(nBreak)], bOn);
}

void CPDFReptProp::SetFontSize(int nSize) { Change(m_nFontSize, nSize); }
void CPDFReptProp::SetScale(int nScale) { Change(m_nScale, nScale); }
void CPDFReptProp::SetOrientation(int nOrientation) { Change(m_nOrientation, nOrientation); }
void CPDFReptProp::SetYScaleOrientation(int nOrientation) { Change(m_nYScaleOrientation, nOrientation); }

// The custom size and the margins are raw blocks of little-endian ints in
// the file: the same bytes as the ints archived one by one, which is how
// they go here (so that a short block raises the archive's exception).
void CPDFReptProp::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        Load(ar);
        return;
    }
    ar << Version << m_nPaperSize << m_nCustomWidth << m_nCustomHeight;
    for (int nMargin : m_margins)
        ar << nMargin;
    for (BOOL bBreak : m_pdfBreaks)
        ar << bBreak;
    ar << m_nFontSize << m_nScale << m_nOrientation << m_nYScaleOrientation;
    for (BOOL bBreak : m_htmlBreaks)
        ar << bBreak;
}

// Read into a copy, so that a short record leaves these properties as they
// were.
void CPDFReptProp::Load(CArchive& ar)
{
    CPDFReptProp loaded(*this);
    int nVersion = 0;
    ar >> nVersion >> loaded.m_nPaperSize >> loaded.m_nCustomWidth >> loaded.m_nCustomHeight;
    for (int& nMargin : loaded.m_margins)
        ar >> nMargin;
    for (BOOL& bBreak : loaded.m_pdfBreaks)
        ar >> bBreak;
    ar >> loaded.m_nFontSize >> loaded.m_nScale >> loaded.m_nOrientation;
    loaded.m_nYScaleOrientation = kYScaleHorizontal;
    if (nVersion >= 2)
        ar >> loaded.m_nYScaleOrientation;
    if (nVersion >= 3) {
        for (BOOL& bBreak : loaded.m_htmlBreaks)
            ar >> bBreak;
    }
    *this = loaded;
}
