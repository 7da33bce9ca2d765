// The transform against the Fourier sum written out term by term.

#include "services/WaveFFT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

std::vector<CWaveComplex> DirectTransform(const std::vector<CWaveComplex>& x)
{
    const int n = static_cast<int>(x.size());
    std::vector<CWaveComplex> out(x.size());
    for (int k = 0; k < n; ++k) {
        CWaveComplex sum;
        for (int j = 0; j < n; ++j) {
            const double angle = -2.0 * std::numbers::pi * j * k / n;
            sum += x[static_cast<size_t>(j)] * CWaveComplex(std::cos(angle), std::sin(angle));
        }
        out[static_cast<size_t>(k)] = sum;
    }
    return out;
}

TEST(WaveFFT, MatchesTheFourierSumForEveryPowerOfTwo)
{
    std::mt19937 random(20240607);
    std::uniform_real_distribution<double> value(-3.0, 3.0);
    for (int n : {1, 2, 4, 8, 64, 512}) {
        SCOPED_TRACE(n);
        std::vector<CWaveComplex> x(static_cast<size_t>(n));
        for (CWaveComplex& c : x)
            c = CWaveComplex(value(random), value(random));
        const std::vector<CWaveComplex> input = x;
        std::vector<CWaveComplex> out(x.size());

        wavefft::FFTForwardCopy(x.data(), out.data(), n);

        const std::vector<CWaveComplex> expected = DirectTransform(input);
        for (int k = 0; k < n; ++k) {
            EXPECT_NEAR(out[static_cast<size_t>(k)].re, expected[static_cast<size_t>(k)].re, 1e-9) << k;
            EXPECT_NEAR(out[static_cast<size_t>(k)].im, expected[static_cast<size_t>(k)].im, 1e-9) << k;
        }
        // The input is copied, not transformed in place.
        for (int j = 0; j < n; ++j)
            EXPECT_EQ(x[static_cast<size_t>(j)].re, input[static_cast<size_t>(j)].re);
    }
}

TEST(WaveFFT, BitReversedOrderOfEight)
{
    std::vector<CWaveComplex> in;
    for (int i = 0; i < 8; ++i)
        in.emplace_back(i, 0.0);
    std::vector<CWaveComplex> out(8);
    wavefft::BitReverseCopy(in.data(), out.data(), 8);
    const double expected[] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out[static_cast<size_t>(i)].re, expected[i]) << i;
}

} // namespace
