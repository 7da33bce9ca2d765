#pragma once
// Which statistics a report item shows: six switches indexed by statistic
// kind. The kind index is shared with the report items, the columns and the
// condensed buffer's per-interval values.
//
// Archive (version 1): version, the count of switches (6), the switches.
// A load keeps the first six stored switches and reads past the rest.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <array>

class CArchive;

class CReptStatOpt : public CObject {
    DECLARE_SERIAL(CReptStatOpt)
public:
    static constexpr int Version = 1;

    // Statistic kinds, in index order.
    enum StatKind : int {
        kStatSamples = 0,
        kStatSum = 1,
        kStatAvg = 2,
        kStatMax = 3,
        kStatMin = 4,
        kStatStd = 5,
    };
    static constexpr int kNumStat = 6;

    // All six switches on.
    CReptStatOpt();
    CReptStatOpt(const CReptStatOpt& other);
    CReptStatOpt& operator=(const CReptStatOpt& other);
    bool operator==(const CReptStatOpt& other) const { return m_flags == other.m_flags; }

    // Index 0 to 5; out of range reads 0 and writes nothing.
    int GetFlag(int nIndex) const;
    void SetFlag(int nIndex, int nValue);
    // The number of switches that are on.
    int GetCount() const;
    // The kind's name ("Samples", "Sum", "Avg", "Max", "Min", "Std"); a kind
    // outside 0 to 5 is the caller's error and gives an empty name.
    static CString GetStatName(int nKind);

    void Serialize(CArchive& ar) override;

private:
    std::array<int, kNumStat> m_flags{};
};
