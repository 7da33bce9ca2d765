#include "graphics/drawing/CNormCoordArray.h"

#include "platform/afx/CArchive.h"

#include <cmath>

IMPLEMENT_SERIAL(CNormCoordArray, CObject, VERSIONABLE_SCHEMA | 2)

namespace {

// x / extent, divided in extended precision and rounded once to single.
// A view without size gives every point the fraction 0.
float Normalise(int value, LONG extent)
{
    if (extent == 0)
        return 0.0f;
    return static_cast<float>(static_cast<long double>(value) / static_cast<long double>(extent));
}

// extent x fraction, truncated toward zero. A fraction read from a damaged
// file may be no number or far too large: the pixel is held within
// +-MaxPixel, so that arithmetic on points and bounds cannot overflow.
int Denormalise(float fraction, LONG extent)
{
    const long double product = static_cast<long double>(extent) * static_cast<long double>(fraction);
    if (std::isnan(product))
        return 0;
    constexpr long double limit = CNormCoordArray::MaxPixel;
    if (product <= -limit)
        return -CNormCoordArray::MaxPixel;
    if (product >= limit)
        return CNormCoordArray::MaxPixel;
    return static_cast<int>(product);
}

void WriteFloats(CArchive& ar, const std::vector<float>& values)
{
    ar.WriteCount(static_cast<DWORD>(values.size()));
    for (float value : values)
        ar << value;
}

// Reads value by value: a count larger than the stream ends in
// CArchiveException::endOfFile, not in a huge allocation.
void ReadFloats(CArchive& ar, std::vector<float>& values)
{
    const DWORD count = ar.ReadCount();
    values.clear();
    for (DWORD i = 0; i < count; ++i) {
        float value = 0.0f;
        ar >> value;
        values.push_back(value);
    }
}

} // namespace

void CNormCoordArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Version;
        ar << m_cx << m_cy;
        WriteFloats(ar, m_x);
        WriteFloats(ar, m_y);
        return;
    }
    WORD wVersion = 0;
    ar >> wVersion;
    ar >> m_cx >> m_cy;
    ReadFloats(ar, m_x);
    ReadFloats(ar, m_y);
    // Every point needs both coordinates; lists of different lengths would
    // make points read past one of them.
    if (m_x.size() != m_y.size()) {
        m_x.clear();
        m_y.clear();
        AfxThrowArchiveException(CArchiveException::genericException);
    }
}

void CNormCoordArray::SetExtent(int cx, int cy)
{
    m_cx = cx;
    m_cy = cy;
}

void CNormCoordArray::AddPoint(int x, int y)
{
    m_x.push_back(Normalise(x, m_cx));
    m_y.push_back(Normalise(y, m_cy));
}

CPoint CNormCoordArray::GetPoint(int index) const
{
    const auto i = static_cast<size_t>(index);
    return CPoint(Denormalise(m_x.at(i), m_cx), Denormalise(m_y.at(i), m_cy));
}

CPoint CNormCoordArray::GetLastPoint() const
{
    return GetPoint(GetSize() - 1);
}

void CNormCoordArray::SetPoint(int index, int x, int y)
{
    const auto i = static_cast<size_t>(index);
    m_x.at(i) = Normalise(x, m_cx);
    m_y.at(i) = Normalise(y, m_cy);
}

void CNormCoordArray::CopyFrom(const CNormCoordArray& other)
{
    m_x.insert(m_x.end(), other.m_x.begin(), other.m_x.end());
    m_y.insert(m_y.end(), other.m_y.begin(), other.m_y.end());
    m_cx = other.m_cx;
    m_cy = other.m_cy;
}
