#pragma once
// A complex number of the wave spectrum: 16 bytes, real part then imaginary
// part, with the few operations the transform needs.

class CWaveComplex {
public:
    double re = 0.0;
    double im = 0.0;

    constexpr CWaveComplex() = default;
    constexpr CWaveComplex(double dRe, double dIm) : re(dRe), im(dIm) {}

    constexpr void SetZero()
    {
        re = 0.0;
        im = 0.0;
    }
    constexpr void SetReal(double dRe)
    {
        re = dRe;
        im = 0.0;
    }
    constexpr CWaveComplex& operator+=(const CWaveComplex& other)
    {
        re += other.re;
        im += other.im;
        return *this;
    }
};

constexpr CWaveComplex operator+(const CWaveComplex& a, const CWaveComplex& b)
{
    return {a.re + b.re, a.im + b.im};
}

constexpr CWaveComplex operator-(const CWaveComplex& a, const CWaveComplex& b)
{
    return {a.re - b.re, a.im - b.im};
}

constexpr CWaveComplex operator*(const CWaveComplex& a, const CWaveComplex& b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + b.re * a.im};
}

static_assert(sizeof(CWaveComplex) == 16);
