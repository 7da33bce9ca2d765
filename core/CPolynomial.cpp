#include "core/CPolynomial.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

namespace {
constexpr int kPolynomialVersion = 1;
}

IMPLEMENT_SERIAL(CPolynomial, CObject, 1)

CPolynomial::CPolynomial()
{
    m_c[1] = 1.0;
}

CPolynomial& CPolynomial::operator=(const CPolynomial& other)
{
    m_c = other.m_c;
    m_nCount = other.m_nCount;
    return *this;
}

void CPolynomial::SetArray(int n, const double* values, int available)
{
    if (n < 1 || n > kMaxCoefficients || n > available) {
        m_nCount = 0;
        return;
    }
    m_nCount = n;
    for (int i = 0; i < n; ++i)
        m_c[static_cast<std::size_t>(i)] = values[i];
}

double CPolynomial::Evaluate(double x) const
{
    if (m_nCount <= 0)
        return x;
    double r = m_c[static_cast<std::size_t>(m_nCount - 1)];
    for (int i = m_nCount - 2; i >= 0; --i)
        r = r * x + m_c[static_cast<std::size_t>(i)];
    return r;
}

void CPolynomial::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kPolynomialVersion << m_nCount;
        for (int i = 0; i < m_nCount; ++i)
            ar << m_c[static_cast<std::size_t>(i)];
        return;
    }
    int version = 0;
    int count = 0;
    ar >> version >> count;
    if (count < 0 || count > kMaxCoefficients)
        AfxThrowArchiveException(CArchiveException::genericException, "polynomial with a bad coefficient count");
    // Read into a copy so that a stream ending inside the list leaves the
    // polynomial as it was.
    std::array<double, kMaxCoefficients> c = m_c;
    for (int i = 0; i < count; ++i)
        ar >> c[static_cast<std::size_t>(i)];
    m_c = c;
    m_nCount = count;
}
