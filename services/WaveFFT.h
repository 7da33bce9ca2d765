#pragma once
// The forward fast Fourier transform of the wave analysis: radix 2, in place
// on the output array, with the unnormalised forward sign
//   X[k] = sum over j of x[j] * exp(-2 pi i j k / n).
// Every count here must be a power of two (1 included).

#include "services/CWaveComplex.h"

namespace wavefft {

// Copies n values into out in bit-reversed index order.
void BitReverseCopy(const CWaveComplex* in, CWaveComplex* out, int n);
// The butterflies over values already in bit-reversed order.
void FFTDanielsonLanczos(CWaveComplex* values, int n);
// The transform of in, written to out; in is left as it is.
void FFTForwardCopy(const CWaveComplex* in, CWaveComplex* out, int n);

} // namespace wavefft
