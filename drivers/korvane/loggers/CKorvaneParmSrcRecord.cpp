// The logger family's project record. It is read into a source of its own
// first and taken over only when the whole record is sound, so a damaged
// project leaves the source as it was.

#include "drivers/korvane/loggers/CKorvaneParmSrc.h"

#include "drivers/base/sampledb/CParmData.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOrra.h"
#include "comm/CProgressDisplay.h"
#include "model/CKVParm.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <cstdio>

namespace {

// Record versions and what they brought.
constexpr int kFirstVersionWithOwnAddress = 2; // before, the address came from the chain
constexpr int kFirstVersionWithDerived = 3;

// An older record's address: the first number of the first logger hop.
constexpr DWORD kDefaultAddress = 1;

[[noreturn]] void Refuse(int nCause, LPCTSTR text)
{
    AfxThrowArchiveException(nCause, text);
}

} // namespace

void CKorvaneParmSrc::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        LoadRecord(ar);
        return;
    }
    CBaseParmSrc::Serialize(ar);
    ar << kRecordVersion;
    m_DevNIDs.Serialize(ar);
    m_ParmRefs.Serialize(ar);
    m_DerivedParms.Serialize(ar);
}

void CKorvaneParmSrc::LoadRecord(CArchive& ar)
{
    CKorvaneParmSrc loaded;
    loaded.CBaseParmSrc::Serialize(ar);
    int nVersion = 0;
    loaded.ReadOwnRecord(ar, nVersion);
    if (nVersion < kFirstVersionWithOwnAddress)
        loaded.TakeAddressFromChain();
    loaded.CheckLoadedRecord();
    TakeLoadedRecord(loaded);
}

void CKorvaneParmSrc::ReadOwnRecord(CArchive& ar, int& nVersion)
{
    ar >> nVersion;
    if (nVersion < 1 || nVersion > kRecordVersion)
        Refuse(CArchiveException::badSchema, "CKorvaneParmSrc: unknown version of the logger source's record");
    m_DevNIDs.Serialize(ar);

    // The references' array form (a version word not tested, the count,
    // the references), read here so that a damaged count is refused rather
    // than taken for an empty list.
    int nArrayVersion = 0;
    int nCount = 0;
    ar >> nArrayVersion >> nCount;
    if (nCount < 0 || nCount > kMaxFlatParms)
        Refuse(CArchiveException::badIndex, "CKorvaneParmSrc: parameter reference count out of range");
    for (int i = 0; i < nCount; ++i) {
        auto pRef = std::make_unique<CKVParm>();
        pRef->Serialize(ar);
        m_ParmRefs.Add(pRef.release());
    }
    if (nVersion >= kFirstVersionWithDerived)
        m_DerivedParms.Serialize(ar);
}

void CKorvaneParmSrc::TakeAddressFromChain()
{
    m_dwDevAddr = kDefaultAddress;
    for (int i = 0; i < m_CommOption.GetConnectionCount(); ++i) {
        const CCommConnection* pHop = m_CommOption.GetConnection(i);
        if (pHop == nullptr || pHop->GetType() != CONN_PELK_ROUTE)
            continue;
        int nAddress = 0;
        int nPort = 0;
        if (std::sscanf(pHop->GetNumber().GetString(), "%d %d", &nAddress, &nPort) >= 1)
            m_dwDevAddr = static_cast<WORD>(nAddress);
        return;
    }
}

// The lists of one record must fit each other: the references are one per
// device NID (or not made yet), the caches one per reference (or not made
// yet), and a derived parameter's inputs are positions in the flat list.
void CKorvaneParmSrc::CheckLoadedRecord() const
{
    const int nDevCount = m_DevNIDs.GetSize();
    if (nDevCount > kMaxFlatParms)
        Refuse(CArchiveException::badIndex, "CKorvaneParmSrc: device NID count out of range");
    const int nRefCount = m_ParmRefs.GetSize();
    if (nRefCount != 0 && nRefCount != nDevCount)
        Refuse(CArchiveException::badIndex, "CKorvaneParmSrc: parameter references do not match the device NIDs");
    const int nParmCount = GetParmDataCount();
    if (nParmCount != 0 && nParmCount != nRefCount)
        Refuse(CArchiveException::badIndex, "CKorvaneParmSrc: parameter caches do not match the parameter references");
    if (m_DerivedParms.GetSize() > kMaxFlatParms)
        Refuse(CArchiveException::badIndex, "CKorvaneParmSrc: derived parameter count out of range");
    for (int i = 0; i < m_DerivedParms.GetSize(); ++i) {
        const CDWordArray& inputs = m_DerivedParms.GetAt(i)->GetInputIndexes();
        for (int k = 0; k < inputs.GetSize(); ++k) {
            if (inputs.GetAt(k) >= static_cast<DWORD>(nDevCount))
                Refuse(CArchiveException::badIndex, "CKorvaneParmSrc: derived parameter input outside the parameters");
        }
    }
}

void CKorvaneParmSrc::TakeLoadedRecord(CKorvaneParmSrc& loaded)
{
    // The base's part. The status window belongs to the running operation,
    // not to the record.
    CProgressDisplay* pStatusWnd = GetStatusWnd();
    m_PortInfo.Copy(loaded.m_PortInfo);
    SetStatusWnd(pStatusWnd);
    m_CommOption.Copy(loaded.m_CommOption);
    m_wDeviceID = loaded.m_wDeviceID;
    m_dwDevAddr = loaded.m_dwDevAddr;
    m_bHW4Timing = loaded.m_bHW4Timing;
    m_pModbusOutput.swap(loaded.m_pModbusOutput);
    m_ParmData.TakeOver(loaded.m_ParmData);

    // The family's part.
    m_DevNIDs.Copy(loaded.m_DevNIDs);
    m_ParmRefs.TakeOver(loaded.m_ParmRefs);
    m_DerivedParms.TakeOver(loaded.m_DerivedParms);

    // The protocol object takes the settings just read, as the base's
    // reading does for a family.
    initializeIODevice();
}
