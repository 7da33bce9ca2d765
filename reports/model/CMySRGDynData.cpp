#include "reports/model/CMySRGDynData.h"

#include "core/CLogFile.h"
#include "core/ShellServices.h"

#include <algorithm>
#include <climits>
#include <new>

CMySRGDynData::CMySRGDynData(int initialSize, int growStep) : m_nGrowStep(std::max(growStep, 1))
{
    m_nCapacity = std::max(initialSize, 0);
    m_values.reserve(static_cast<std::size_t>(m_nCapacity));
}

void CMySRGDynData::ShowSamples(std::shared_ptr<const SampleBlock> samples, int n, int capacity, SampleField field)
{
    m_values.clear();
    m_values.shrink_to_fit();
    n = samples != nullptr ? std::clamp(n, 0, static_cast<int>(samples->size())) : 0;
    m_pShown = n > 0 ? std::move(samples) : nullptr;
    m_shownField = field;
    m_shownClock = CLocalClock();
    m_nCount = n;
    m_nCapacity = std::max(capacity, n);
    if (n > 0)
        m_nType = kTypeDouble;
}

double CMySRGDynData::ShownValue(int i) const
{
    const CTimeStampData& sample = (*m_pShown)[static_cast<std::size_t>(i)];
    if (m_shownField == SampleField::kValue)
        return sample.GetValue();
    return m_shownClock.OleDate(static_cast<time_t>(sample.GetTime().GetTime()));
}

bool CMySRGDynData::OwnValues()
{
    if (m_pShown == nullptr)
        return true;
    try {
        std::vector<double, CLargeBlockAllocator<double>> own;
        own.reserve(static_cast<std::size_t>(m_nCapacity));
        own.resize(static_cast<std::size_t>(m_nCount));
        for (int i = 0; i < m_nCount; ++i)
            own[static_cast<std::size_t>(i)] = ShownValue(i);
        m_values = std::move(own);
    } catch (const std::bad_alloc&) {
        DataError(kErrNoStorage);
        return false;
    }
    m_pShown.reset();
    return true;
}

void CMySRGDynData::DataError(int code)
{
    m_nLastError = code;
    GetLogFile().LogPrintf("Chart series: data error %d; the value is not stored.\n", code);
}

bool CMySRGDynData::MakeRoom()
{
    if (m_nCapacity <= 0) {
        DataError(kErrNoStorage);
        return false;
    }
    if (m_nCount == m_nCapacity) {
        if (m_bWrap) {
            m_nCount = 0;
        } else {
            // Grow by the step rather than doubling: a series holds up to a
            // year of samples, and doubling would leave most of that unused.
            m_nCapacity += m_nGrowStep;
            m_values.reserve(static_cast<std::size_t>(m_nCapacity));
        }
    }
    return true;
}

void CMySRGDynData::Store(double slotValue)
{
    const auto at = static_cast<std::size_t>(m_nCount);
    if (at < m_values.size())
        m_values[at] = slotValue;
    else
        m_values.push_back(slotValue);
    ++m_nCount;
}

double* CMySRGDynData::ReserveDoubles(int n)
{
    const bool doubles = m_nType == kTypeDouble0 || m_nType == kTypeDouble;
    if (!doubles || m_bWrap || m_nCapacity <= 0 || m_nCount != GetSize())
        return nullptr;
    const int needed = m_nCount + n;
    if (needed > m_nCapacity) {
        const int steps = (needed - m_nCapacity + m_nGrowStep - 1) / m_nGrowStep;
        m_nCapacity += steps * m_nGrowStep;
    }
    m_values.reserve(static_cast<std::size_t>(m_nCapacity));
    // The allocator leaves the new values unwritten; the caller fills them.
    m_values.resize(static_cast<std::size_t>(needed));
    double* out = m_values.data() + m_nCount;
    m_nType = kTypeDouble;
    m_nCount = needed;
    return out;
}

void CMySRGDynData::AppendByte(unsigned char value)
{
    if (!OwnValues())
        return;
    if (m_nType != kTypeUnset && m_nType != kTypeByte) {
        DataError(kErrType);
        return;
    }
    if (!MakeRoom())
        return;
    m_nType = kTypeByte;
    Store(static_cast<double>(value));
}

void CMySRGDynData::AppendInt(int value)
{
    if (!OwnValues())
        return;
    if (m_nType != kTypeUnset && m_nType != kTypeInt) {
        DataError(kErrType);
        return;
    }
    m_nType = kTypeInt;
    if (!MakeRoom())
        return;
    Store(static_cast<double>(value));
}

void CMySRGDynData::AppendDouble(double value)
{
    if (!OwnValues() || !MakeRoom())
        return;
    switch (m_nType) {
    case kTypeDouble0:
    case kTypeDouble:
        m_nType = kTypeDouble;
        Store(value);
        return;
    case kTypeInt:
        // NaN fails both comparisons and is refused with the out-of-range.
        if (value >= static_cast<double>(INT_MIN) && value <= static_cast<double>(INT_MAX)) {
            Store(static_cast<double>(static_cast<int>(value)));
            return;
        }
        break;
    case kTypeByte:
        // No lower limit: a negative value keeps its low byte. Values that
        // no integer holds are refused rather than converted undefined.
        if (value <= 255.0 && value >= static_cast<double>(INT_MIN)) {
            Store(static_cast<double>(static_cast<unsigned char>(static_cast<int>(value))));
            return;
        }
        break;
    default:
        break;
    }
    DataError(kErrValue);
}

void CMySRGDynData::SetSize(int n)
{
    if (m_pShown != nullptr && n == m_nCount)
        return;
    if (!OwnValues())
        return;
    m_values.resize(static_cast<std::size_t>(std::max(n, 0)), 0.0);
    m_nCount = GetSize();
    m_nCapacity = std::max(m_nCapacity, m_nCount);
}

double CMySRGDynData::GetValue(int i) const
{
    if (i < 0 || i >= GetSize())
        return 0.0;
    if (m_pShown != nullptr)
        return ShownValue(i);
    return m_values[static_cast<std::size_t>(i)];
}

void CMySRGDynData::SetValueAt(int i, double value)
{
    if (i >= 0 && i < GetSize() && OwnValues())
        m_values[static_cast<std::size_t>(i)] = value;
}
