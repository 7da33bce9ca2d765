#include "drivers/korvane/loggers/CAlertLogic.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

IMPLEMENT_SERIAL(CAlertLogic, CObject, 1)

namespace {
constexpr int kRecordVersion = 2;
constexpr int kFirstVersionWithCount = 2;
constexpr int kCountOfVersionOne = 2;
}

void CAlertLogic::CopyFrom(const CAlertLogic& other)
{
    m_byRuleState = other.m_byRuleState;
    m_bySecond = other.m_bySecond;
    m_byThird = other.m_byThird;
    m_byParm = other.m_byParm;
    m_fValue = other.m_fValue;
    m_nCount = other.m_nCount;
    m_strMsgFormat = other.m_strMsgFormat;
    m_nAction = other.m_nAction;
    m_strDestination = other.m_strDestination;
}

BOOL CAlertLogic::IsEqual(const CAlertLogic& other) const
{
    return m_byRuleState == other.m_byRuleState && m_bySecond == other.m_bySecond
        && m_byThird == other.m_byThird && m_byParm == other.m_byParm && m_fValue == other.m_fValue
        && m_nCount == other.m_nCount && m_strMsgFormat == other.m_strMsgFormat && m_nAction == other.m_nAction
        && m_strDestination == other.m_strDestination;
}

void CAlertLogic::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_byRuleState << m_bySecond << m_byThird << m_byParm << m_fValue << m_strMsgFormat
           << m_nAction << m_strDestination << static_cast<BYTE>(m_nCount);
        return;
    }
    int version = 0;
    ar >> version;
    if (version < 1 || version > kRecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "CAlertLogic: unknown version of the alarm rule's record");
    // Read aside so that a record that ends early leaves the rule as it was.
    CAlertLogic read;
    ar >> read.m_byRuleState >> read.m_bySecond >> read.m_byThird >> read.m_byParm >> read.m_fValue
        >> read.m_strMsgFormat >> read.m_nAction >> read.m_strDestination;
    read.m_nCount = kCountOfVersionOne;
    if (version >= kFirstVersionWithCount) {
        BYTE count = 0;
        ar >> count;
        read.m_nCount = count;
    }
    CopyFrom(read);
}
