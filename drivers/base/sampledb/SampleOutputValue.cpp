#include "drivers/base/sampledb/SampleOutputValue.h"

double GetOutputValue(const CTimeStampData& sample)
{
    return sample.IsNoData() ? kNoDataOutputValue : sample.GetValue();
}

CString FormatOutputValue(const CTimeStampData& sample, int nPrecision)
{
    CString text;
    text.Format("%1.*f", nPrecision, GetOutputValue(sample));
    return text;
}
