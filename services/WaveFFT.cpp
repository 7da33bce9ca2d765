#include "services/WaveFFT.h"

#include <cmath>
#include <numbers>

namespace wavefft {

namespace {

int ReverseBits(int index, int nBits)
{
    int reversed = 0;
    for (int b = 0; b < nBits; ++b) {
        reversed = (reversed << 1) | (index & 1);
        index >>= 1;
    }
    return reversed;
}

int Log2(int n)
{
    int nBits = 0;
    while ((1 << nBits) < n)
        ++nBits;
    return nBits;
}

} // namespace

void BitReverseCopy(const CWaveComplex* in, CWaveComplex* out, int n)
{
    const int nBits = Log2(n);
    for (int i = 0; i < n; ++i)
        out[ReverseBits(i, nBits)] = in[i];
}

// The twiddle factor advances by a recurrence (w = w*wp + w, with
// wp = exp(i theta) - 1 written through sin^2(theta/2)) rather than by a
// sine and cosine per step: it loses less precision than multiplying by
// exp(i theta) directly.
void FFTDanielsonLanczos(CWaveComplex* values, int n)
{
    for (int m = 1; m < n; m *= 2) {
        const double theta = -std::numbers::pi / m;
        const double halfSine = std::sin(0.5 * theta);
        const CWaveComplex wp(-2.0 * halfSine * halfSine, std::sin(theta));
        CWaveComplex w(1.0, 0.0);
        for (int k = 0; k < m; ++k) {
            for (int a = k; a < n; a += 2 * m) {
                const CWaveComplex t = w * values[a + m];
                values[a + m] = values[a] - t;
                values[a] += t;
            }
            w = w * wp + w;
        }
    }
}

void FFTForwardCopy(const CWaveComplex* in, CWaveComplex* out, int n)
{
    BitReverseCopy(in, out, n);
    FFTDanielsonLanczos(out, n);
}

} // namespace wavefft
