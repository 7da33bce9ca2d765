#include "core/CTimeStampData.h"

#include "platform/afx/CArchive.h"

#include <algorithm>

namespace {
constexpr int kSampleVersion = 1;
}

CTimeStampData::CTimeStampData(DWORD status, CTime time, double value)
    : m_dwStatus(status), m_time(static_cast<LONG>(time.GetTime())), m_dValue(value)
{
}

void CTimeStampData::Set(CTime time, double value)
{
    ClearInvalid();
    SetTime(time);
    m_dValue = value;
}

void CTimeStampData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kSampleVersion << m_dwStatus << m_time << m_dValue;
        return;
    }
    int version = 0;
    ar >> version >> m_dwStatus >> m_time >> m_dValue;
}

IMPLEMENT_SERIAL(CTimeStampDataArray, CPtrArray, 1)

int CTimeStampDataArray::Allocate(int n)
{
    DeleteAll();
    n = std::max(n, 0);
    SetSize(n);
    for (int i = 0; i < n; ++i)
        SetAt(i, new CTimeStampData(CTimeStampData::kNotValid, CTime(0), -1.0));
    return 1;
}

void CTimeStampDataArray::InvalidateAll()
{
    for (int i = 0; i < GetSize(); ++i) {
        CTimeStampData* sample = GetAt(i);
        if (!sample)
            continue;
        sample->SetTime(CTime(0));
        sample->SetValue(-1.0);
        sample->SetStatus(CTimeStampData::kNotValid);
    }
}

CMultiTimeStampData::CMultiTimeStampData(int numParm)
    : m_nNumParm(std::max(numParm, 0)), m_pValues(std::make_unique<double[]>(static_cast<std::size_t>(m_nNumParm)))
{
}

IMPLEMENT_SERIAL(CMultiTimeStampDataArray, CPtrArray, 1)
