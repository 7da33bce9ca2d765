#include "datasrc/CDataSrcCmd.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

IMPLEMENT_SERIAL(CDataSrcCmd, CObject, 1)

namespace {

// The positions of the run-when value and the retries in a setting list;
// the arguments follow them.
constexpr int kListRunWhen = 0;
constexpr int kListRetries = 1;
constexpr int kListFirstArg = 2;

} // namespace

void CDataSrcCmd::Reset()
{
    m_nKind = kKindNone;
    m_nRunWhen = kRunBefore;
    m_nState = kStateNone;
    m_nRetries = 0;
    m_nFailures = 0;
    m_QueuedAt = CTime(0);
    m_Spare.RemoveAll();
    m_Args.RemoveAll();
    m_TextArgs.RemoveAll();
}

BOOL CDataSrcCmd::SetCommand(int nKind, const CDWordArray& list)
{
    Reset();
    if (nKind < kKindNone || nKind > kKindLast || list.GetSize() < kListFirstArg)
        return FALSE;
    if (nKind == kKindNone)
        return TRUE;
    if (list.GetAt(kListRetries) == 0)
        return FALSE;
    m_nKind = nKind;
    m_nState = kStatePending;
    m_nRunWhen = static_cast<int>(list.GetAt(kListRunWhen));
    m_nRetries = static_cast<int>(list.GetAt(kListRetries));
    m_QueuedAt = CTime::GetCurrentTime();
    for (int i = kListFirstArg; i < list.GetSize(); ++i)
        m_Args.Add(list.GetAt(i));
    return TRUE;
}

BOOL CDataSrcCmd::IsActive() const
{
    if (m_nKind == kKindNone)
        return FALSE;
    return m_nState == kStatePending || (m_nState == kStateFailed && m_nFailures < m_nRetries);
}

DWORD CDataSrcCmd::GetArg(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_Args.GetSize())
        return kNoArg;
    return m_Args.GetAt(nIndex);
}

BOOL CDataSrcCmd::SetArg(int nIndex, DWORD dwValue)
{
    if (nIndex < 0 || nIndex >= m_Args.GetSize())
        return FALSE;
    m_Args.SetAt(nIndex, dwValue);
    return TRUE;
}

// ---- The record

void CDataSrcCmd::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreRecord(ar);
    else
        LoadRecord(ar);
}

void CDataSrcCmd::StoreRecord(CArchive& ar)
{
    ar << kRecordVersion << m_nKind << m_nRunWhen << m_nState << m_nRetries << m_nFailures << m_QueuedAt;
    m_Spare.Serialize(ar);
    m_Args.Serialize(ar);
    m_TextArgs.Serialize(ar);
}

void CDataSrcCmd::LoadRecord(CArchive& ar)
{
    // Read apart and taken only whole, so a refused record changes nothing.
    CDataSrcCmd loaded;
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion != kRecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "CDataSrcCmd: unknown record version");
    ar >> loaded.m_nKind >> loaded.m_nRunWhen >> loaded.m_nState >> loaded.m_nRetries >> loaded.m_nFailures >>
        loaded.m_QueuedAt;
    loaded.m_Spare.Serialize(ar);
    loaded.m_Args.Serialize(ar);
    loaded.m_TextArgs.Serialize(ar);
    TakeFields(loaded);
}

void CDataSrcCmd::TakeFields(CDataSrcCmd& other)
{
    m_nKind = other.m_nKind;
    m_nRunWhen = other.m_nRunWhen;
    m_nState = other.m_nState;
    m_nRetries = other.m_nRetries;
    m_nFailures = other.m_nFailures;
    m_QueuedAt = other.m_QueuedAt;
    m_Spare.Copy(other.m_Spare);
    m_Args.Copy(other.m_Args);
    m_TextArgs.Copy(other.m_TextArgs);
}
