#include "drivers/korvane/smartsensors/QualSenseIdentity.h"

namespace {

constexpr BYTE kSignature[] = {'F', 'X', 'W'};
// An erased memory reads 0xFF; a record never written reads 0.
constexpr BYTE kNoRecord = 0x00;
constexpr BYTE kErased = 0xFF;

} // namespace

BOOL QualSenseIdentity::IsValid() const
{
    for (size_t i = 0; i < sizeof kSignature; ++i)
        if ((*this)[i] != kSignature[i])
            return FALSE;
    const BYTE version = (*this)[kVersionOffset];
    return version != kNoRecord && version != kErased;
}
