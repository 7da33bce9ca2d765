#include "drivers/korvane/loggers/CPelkAlarm.h"

#include "drivers/korvane/loggers/PelkAlarmTexts.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <memory>

IMPLEMENT_SERIAL(CPelkAlarmCond, CObject, 1)
IMPLEMENT_SERIAL(CPelkAlarmAct, CObject, 1)
IMPLEMENT_SERIAL(CPelkAlarmObj, CObject, 1)
IMPLEMENT_SERIAL(CPelkAlarmCondArray, CPtrArray, 1)
IMPLEMENT_SERIAL(CPelkAlarmActArray, CPtrArray, 1)
IMPLEMENT_SERIAL(CPelkAlarmArray, CPtrArray, 1)

namespace {

int ReadVersion(CArchive& ar, int nCurrent, LPCTSTR what)
{
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > nCurrent)
        AfxThrowArchiveException(CArchiveException::badSchema, what);
    return nVersion;
}

} // namespace

// ---------------------------------------------------------------- condition

void CPelkAlarmCond::CopyFrom(const CPelkAlarmCond& other)
{
    m_nOperator = other.m_nOperator;
    m_nChained = other.m_nChained;
    m_nSetting3 = other.m_nSetting3;
    m_nParm = other.m_nParm;
    m_nActivateCount = other.m_nActivateCount;
    m_fValue = other.m_fValue;
    m_fValue2 = other.m_fValue2;
    m_fValue3 = other.m_fValue3;
    m_fHysteresis = other.m_fHysteresis;
    m_nDeactivateCount = other.m_nDeactivateCount;
    m_nDeactivateOperator = other.m_nDeactivateOperator;
    m_nJoin = other.m_nJoin;
}

LPCTSTR CPelkAlarmCond::GetOperatorText(int bSymbol) const
{
    return GetAlarmOperatorText(m_nOperator, bSymbol);
}

BOOL CPelkAlarmCond::IsEqual(const CPelkAlarmCond& other) const
{
    return m_nOperator == other.m_nOperator && m_nChained == other.m_nChained && m_nSetting3 == other.m_nSetting3 &&
           m_nParm == other.m_nParm && m_nActivateCount == other.m_nActivateCount && m_fValue == other.m_fValue &&
           m_fValue2 == other.m_fValue2 && m_fValue3 == other.m_fValue3 && m_fHysteresis == other.m_fHysteresis &&
           m_nDeactivateCount == other.m_nDeactivateCount && m_nDeactivateOperator == other.m_nDeactivateOperator &&
           m_nJoin == other.m_nJoin;
}

void CPelkAlarmCond::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << RecordVersion << m_nOperator << m_nChained << m_nSetting3 << m_nParm << m_nActivateCount << m_fValue
           << m_fValue2 << m_fValue3 << m_fHysteresis << m_nDeactivateCount << m_nDeactivateOperator << m_nJoin;
        return;
    }
    const int nVersion = ReadVersion(ar, RecordVersion, "CPelkAlarmCond: unknown version of the condition record");
    CPelkAlarmCond read;
    ar >> read.m_nOperator >> read.m_nChained >> read.m_nSetting3 >> read.m_nParm >> read.m_nActivateCount >>
        read.m_fValue >> read.m_fValue2 >> read.m_fValue3;
    read.m_fHysteresis = 0.0f;
    read.m_nDeactivateCount = 0;
    read.m_nDeactivateOperator = 0;
    read.m_nJoin = 0;
    if (nVersion >= 2)
        ar >> read.m_fHysteresis >> read.m_nDeactivateCount;
    if (nVersion >= 3)
        ar >> read.m_nDeactivateOperator >> read.m_nJoin;
    CopyFrom(read);
}

// ---------------------------------------------------------------- action

void CPelkAlarmAct::CopyFrom(const CPelkAlarmAct& other)
{
    m_nAction = other.m_nAction;
    m_nOutput = other.m_nOutput;
    m_nPulseWidth = other.m_nPulseWidth;
    m_strMsgFormat = other.m_strMsgFormat;
    m_strDestination = other.m_strDestination;
    m_nLogInterval = other.m_nLogInterval;
    m_nSampleInterval = other.m_nSampleInterval;
}

BOOL CPelkAlarmAct::IsEqual(const CPelkAlarmAct& other) const
{
    return m_nAction == other.m_nAction && m_nOutput == other.m_nOutput && m_nPulseWidth == other.m_nPulseWidth &&
           m_strMsgFormat == other.m_strMsgFormat && m_strDestination == other.m_strDestination &&
           m_nLogInterval == other.m_nLogInterval && m_nSampleInterval == other.m_nSampleInterval;
}

void CPelkAlarmAct::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << RecordVersion << m_nAction << m_nOutput << m_nPulseWidth << m_strMsgFormat << m_strDestination
           << m_nLogInterval << m_nSampleInterval;
        return;
    }
    const int nVersion = ReadVersion(ar, RecordVersion, "CPelkAlarmAct: unknown version of the action record");
    CPelkAlarmAct read;
    ar >> read.m_nAction >> read.m_nOutput >> read.m_nPulseWidth >> read.m_strMsgFormat >> read.m_strDestination;
    if (nVersion >= 2)
        ar >> read.m_nLogInterval >> read.m_nSampleInterval;
    CopyFrom(read);
}

// ---------------------------------------------------------------- lists

template <class T>
void CPelkAlarmRecordArray<T>::CopyFrom(const CPelkAlarmRecordArray& other)
{
    if (&other == this)
        return;
    this->DeleteAll();
    for (int i = 0; i < other.GetSize(); ++i) {
        auto pCopy = std::make_unique<T>();
        if (other.GetAt(i) != nullptr)
            pCopy->CopyFrom(*other.GetAt(i));
        this->Add(pCopy.release());
    }
}

template <class T>
BOOL CPelkAlarmRecordArray<T>::IsEqual(const CPelkAlarmRecordArray& other) const
{
    return this->HasEqualElements(other);
}

template <class T>
void CPelkAlarmRecordArray<T>::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << RecordVersion << this->GetSize();
        for (int i = 0; i < this->GetSize(); ++i) {
            // An empty slot keeps the count as a default record.
            T blank;
            (this->GetAt(i) != nullptr ? *this->GetAt(i) : blank).Serialize(ar);
        }
        return;
    }
    ReadVersion(ar, RecordVersion, "CPelkAlarmArray: unknown version of an alarm list");
    int nCount = 0;
    ar >> nCount;
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, "CPelkAlarmArray: negative element count");
    // Elements are made as they arrive, so a huge count ends in the end of
    // the stream, not in a huge allocation; the list changes only once the
    // whole list has been read.
    COwnedPtrArray<T> read;
    for (int i = 0; i < nCount; ++i) {
        auto pElement = std::make_unique<T>();
        pElement->Serialize(ar);
        read.Add(pElement.release());
    }
    this->TakeOver(read);
}

template class CPelkAlarmRecordArray<CPelkAlarmCond>;
template class CPelkAlarmRecordArray<CPelkAlarmAct>;

// ---------------------------------------------------------------- alarm

void CPelkAlarmObj::CopyFrom(const CPelkAlarmObj& other)
{
    if (&other == this)
        return;
    m_strName = other.m_strName;
    m_nEnabled = other.m_nEnabled;
    m_Conds.CopyFrom(other.m_Conds);
    m_Acts.CopyFrom(other.m_Acts);
}

BOOL CPelkAlarmObj::IsEqual(const CPelkAlarmObj& other) const
{
    return m_strName == other.m_strName && m_nEnabled == other.m_nEnabled && m_Conds.IsEqual(other.m_Conds) &&
           m_Acts.IsEqual(other.m_Acts);
}

void CPelkAlarmObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << RecordVersion << m_nEnabled;
        m_Conds.Serialize(ar);
        m_Acts.Serialize(ar);
        ar << m_strName;
        return;
    }
    const int nVersion = ReadVersion(ar, RecordVersion, "CPelkAlarmObj: unknown version of the alarm record");
    CPelkAlarmObj read;
    ar >> read.m_nEnabled;
    read.m_Conds.Serialize(ar);
    read.m_Acts.Serialize(ar);
    if (nVersion >= 2)
        ar >> read.m_strName;
    CopyFrom(read);
}

template class CPelkAlarmRecordArray<CPelkAlarmObj>;
