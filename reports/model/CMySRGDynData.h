#pragma once
// One chart series of doubles that a report item fills while it loads and a
// graph may take over afterwards. It starts empty with room for an initial
// number of values and grows by a fixed step when an append finds it full,
// so a series sized to its data is never reallocated while loading.

#include "reports/model/LargeBlockAllocator.h"

#include <vector>

class CMySRGDynData {
public:
    CMySRGDynData(int initialSize, int growStep);

    void Append(double value);
    // Cuts or pads (with 0.0) the series to n values.
    void SetSize(int n);
    int GetSize() const { return static_cast<int>(m_values.size()); }
    // 0.0 outside 0 to size - 1.
    double GetValue(int i) const;
    int GetRoom() const { return static_cast<int>(m_values.capacity()); }

    int GetProperty() const { return m_nProperty; }
    void SetProperty(int value) { m_nProperty = value; }

private:
    std::vector<double, CLargeBlockAllocator<double>> m_values;
    int m_nGrowStep;
    int m_nProperty = 0;
};
