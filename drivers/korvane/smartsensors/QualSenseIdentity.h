#pragma once
// The identity record of a QualSense sensor, 40 bytes as the sensor's
// memory holds them: the signature "FXW" and the record version (bytes 0-3),
// the sensor type (9), the hardware revision (10), the manufacturing date
// (12-14) and the serial number text (20-35). The record is its bytes, so
// that it is read from the sensor and stored in the project as they stand.

#include "platform/afx/AfxTypes.h"

#include <array>

struct QualSenseIdentity : std::array<BYTE, 40> {
    static constexpr int kVersionOffset = 3;

    // TRUE when the sensor has written the record: the signature is there
    // and the version byte is neither of the two "no record" values.
    BOOL IsValid() const;
};

static_assert(sizeof(QualSenseIdentity) == 40, "the record is read and stored as its 40 bytes");
