#include "reports/model/CMySRGDynData.h"

#include <algorithm>

CMySRGDynData::CMySRGDynData(int initialSize, int growStep) : m_nGrowStep(std::max(growStep, 1))
{
    m_values.reserve(static_cast<std::size_t>(std::max(initialSize, 0)));
}

void CMySRGDynData::Append(double value)
{
    // Grow by the step rather than doubling: a series holds up to a year of
    // samples, and doubling would leave most of that much memory unused.
    if (m_values.size() == m_values.capacity())
        m_values.reserve(m_values.capacity() + static_cast<std::size_t>(m_nGrowStep));
    m_values.push_back(value);
}

void CMySRGDynData::SetSize(int n)
{
    m_values.resize(static_cast<std::size_t>(std::max(n, 0)), 0.0);
}

double CMySRGDynData::GetValue(int i) const
{
    if (i < 0 || i >= GetSize())
        return 0.0;
    return m_values[static_cast<std::size_t>(i)];
}
