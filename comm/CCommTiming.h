#pragma once
// The eight timing values of one device family on one connection type, all
// in milliseconds except the retry count. The settings hold one record per
// device index and connection type.

#include "platform/afx/AfxTypes.h"

class CCommTiming {
public:
    static constexpr int NumValues = 8;

    // Value indexes, in record order.
    enum : int {
        RETRY_COUNT = 0,
        RETRY_PAUSE = 1,
        RESPONSE_START_TIMEOUT = 2,
        TX_CHAR_SPACING = 3,
        RX_CHAR_TIMEOUT = 4,
        LONG_TIMEOUT_1 = 5,
        LONG_TIMEOUT_2 = 6,
        LONG_TIMEOUT_3 = 7,
    };

    CCommTiming() { SetDefaults(); }

    // 2, 250, 100, 0, 50, 1510, 0, 0.
    void SetDefaults();
    void Copy(const CCommTiming& other);
    // Raises each value to the other's where that one is larger.
    void Max(const CCommTiming& other);

    // An index outside 0..7 reads as 0 and is not written.
    int GetValue(int nIndex) const;
    void SetValue(int nIndex, int nValue);

    bool operator==(const CCommTiming& other) const;

private:
    int m_values[NumValues] = {};
};
