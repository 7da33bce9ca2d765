#pragma once
// A polynomial of up to ten coefficients c0..c9 (ci multiplies x to the
// power i). A new one is the identity y = x.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

#include <array>

class CPolynomial : public CObject {
    DECLARE_SERIAL(CPolynomial)
public:
    static constexpr int kMaxCoefficients = 10;

    CPolynomial();
    CPolynomial(const CPolynomial& other) : CObject() { *this = other; }
    CPolynomial& operator=(const CPolynomial& other);

    // Stores n coefficients c0, c1, ... when n is between 1 and 10 and that
    // many are given; otherwise the count becomes 0 (Evaluate then returns
    // its argument).
    template <class... Coefficients>
    void Set(int n, Coefficients... c)
    {
        const double values[] = {0.0, static_cast<double>(c)...};
        SetArray(n, values + 1, static_cast<int>(sizeof...(c)));
    }
    template <class... Coefficients>
    void SetCoefficients(int n, Coefficients... c)
    {
        Set(n, c...);
    }
    void SetArray(int n, const double* values, int available);

    double Evaluate(double x) const;

    int GetCount() const { return m_nCount; }
    double GetCoefficient(int i) const { return i >= 0 && i < kMaxCoefficients ? m_c[i] : 0.0; }
    double GetOffset() const { return m_c[0]; }
    double GetGain() const { return m_c[1]; }

    // Version 1: version, count, that many doubles. A stored count outside
    // 0 to 10 raises CArchiveException.
    void Serialize(CArchive& ar) override;

private:
    std::array<double, kMaxCoefficients> m_c{};
    int m_nCount = 2;
};
