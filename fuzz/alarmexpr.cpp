// Alarm conditions: the text (up to a NUL) becomes an alarm's alarm and
// reset condition (the reset one is the text after a '#', when there is
// one), evaluated over windows where every parameter of data source 0 to 3
// has three samples, the third without data; the bytes after the NUL give
// the sample values.

#include "FuzzSupport.h"

#include "project/Alarm.h"
#include "project/AlarmSampleProvider.h"

#include <string>

namespace {

class CFuzzSampleProvider : public AlarmSampleProvider {
public:
    CFuzzSampleProvider(const uint8_t* values, size_t count) : m_values(values), m_count(count) {}

    int GetRecentSamples(int nDataSrc, int nParm, CTime start, CTime end, CTimeStampDataArray& samples) override
    {
        if (nDataSrc < 0 || nDataSrc > 3 || nParm < 0)
            return -1;
        for (int k = 0; k < 3; ++k) {
            const size_t n = static_cast<size_t>(nDataSrc) * 7 + static_cast<size_t>(nParm) + static_cast<size_t>(k);
            const double value = m_count > 0 ? static_cast<double>(m_values[n % m_count]) - 100.0 : 0.0;
            const CTime time = k == 0 ? start : end;
            const DWORD dwStatus = k == 2 ? DWORD{CTimeStampData::kNoData} : DWORD{0};
            samples.Add(new CTimeStampData(dwStatus, time, value));
        }
        return 3;
    }

private:
    const uint8_t* m_values;
    size_t m_count;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzz::AsCString(data, size);
    const size_t nValues = text.size() < size ? size - text.size() - 1 : 0;
    CFuzzSampleProvider provider(data + text.size() + (nValues > 0 ? 1 : 0), nValues);
    const size_t hash = text.find('#');
    Alarm alarm;
    alarm.SetAlarmExpression(text.substr(0, hash));
    alarm.SetResetExpression(hash == std::string::npos ? std::string() : text.substr(hash + 1));
    alarm.SetAlarmSeconds(3600);
    alarm.SetResetSeconds(60);
    alarm.SetResetActionEnabled(true);
    alarm.SetDataProvider(&provider);
    alarm.SetEvalTime(CTime(1'700'000'001));
    alarm.Evaluate(nullptr);
    alarm.Evaluate(nullptr);
    return 0;
}
