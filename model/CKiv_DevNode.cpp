#include "model/CKiv_DevNode.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "model/CKiv_DevLib.h"
#include "model/DevLibServices.h"
#include "model/ProjTreeLinks.h"
#include "platform/afx/CArchive.h"

#include <vector>

IMPLEMENT_SERIAL(CKiv_ParmAddr, CObject, 1)
IMPLEMENT_SERIAL(CKiv_DevNode, CObject, 1)

void CKiv_ParmAddr::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << RecordVersion << m_bEnabled << m_nDataSrcIdx << m_nParmIdx;
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_bEnabled >> m_nDataSrcIdx >> m_nParmIdx;
}

BOOL MovePtrArrayElement(CPtrArray& array, int nFrom, int nTo)
{
    const int nCount = array.GetSize();
    if (nFrom < 0 || nFrom >= nCount || nTo < 0 || nTo >= nCount || nFrom == nTo)
        return FALSE;
    void* pElement = array.GetAt(nFrom);
    array.RemoveAt(nFrom);
    array.InsertAt(nTo, pElement);
    return TRUE;
}

void CKiv_DevNode::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << RecordVersion << m_bEnabled << m_dwNID << m_nDataSrcIdx << m_nCategory << m_strName << m_strDesc
           << m_nSensorUID;
        m_Children.Serialize(ar);
        m_ParmAddrs.Serialize(ar);
        m_LibNode.Serialize(ar);
        m_CommOption.Serialize(ar);
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_bEnabled >> m_dwNID >> m_nDataSrcIdx >> m_nCategory >> m_strName >> m_strDesc;
    m_nSensorUID = -1;
    if (nVersion >= 2)
        ar >> m_nSensorUID;
    m_Children.Serialize(ar);
    m_ParmAddrs.Serialize(ar);
    m_LibNode.Serialize(ar);
    m_CommOption.Serialize(ar);
    // The first hop addresses the device by its library address.
    if (CCommConnection* pHop = m_CommOption.GetConnection(0))
        pHop->SetPortNo(m_LibNode.m_CurConn.m_nDevAddr);
}

CString CKiv_DevNode::GetDisplayName() const
{
    if (!m_strName.IsEmpty())
        return m_strName;
    const CKiv_DevLib* pDevLib = GetAppDevLib();
    return pDevLib != nullptr ? pDevLib->GetDevName(m_dwNID) : CString("Unknown");
}

CString CKiv_DevNode::GetNameWithID(CProjTreeDoc* pDoc) const
{
    CString name = GetDisplayName();
    if (m_nDataSrcIdx == -1)
        return name;
    CProjTreeDataSrc* pDataSrc = pDoc != nullptr ? pDoc->GetDataSource(m_nDataSrcIdx) : nullptr;
    if (pDataSrc == nullptr)
        name += "[NULL]";
    else
        name.AppendFormat("[%d]", pDataSrc->GetDeviceID() & 0xFFFF);
    return name;
}

WORD CKiv_DevNode::GetDeviceID(CProjTreeDoc* pDoc) const
{
    if (m_nDataSrcIdx == -1 || pDoc == nullptr)
        return 0xFFFF;
    CProjTreeDataSrc* pDataSrc = pDoc->GetDataSource(m_nDataSrcIdx);
    return pDataSrc != nullptr ? static_cast<WORD>(pDataSrc->GetDeviceID()) : WORD(0xFFFF);
}

CKiv_DevNode* CKiv_DevNode::GetChild(int nIndex) const
{
    return (nIndex >= 0 && nIndex < m_Children.GetSize()) ? m_Children.GetAt(nIndex) : nullptr;
}

CKiv_ParmAddr* CKiv_DevNode::GetParmAddr(int nIndex) const
{
    return (nIndex >= 0 && nIndex < m_ParmAddrs.GetSize()) ? m_ParmAddrs.GetAt(nIndex) : nullptr;
}

int CKiv_DevNode::AddChild(CKiv_DevNode* pChild)
{
    pChild->m_pParent = this;
    return m_Children.Add(pChild);
}

BOOL CKiv_DevNode::InsertChild(int nIndex, CKiv_DevNode* pChild)
{
    pChild->m_pParent = this;
    if (nIndex < 0 || nIndex >= m_Children.GetSize())
        m_Children.Add(pChild);
    else
        m_Children.InsertAt(nIndex, pChild);
    return TRUE;
}

BOOL CKiv_DevNode::MoveChild(int nFrom, int nTo)
{
    return MovePtrArrayElement(m_Children, nFrom, nTo);
}

template <class F>
void CKiv_DevNode::ForEachTreeAddr(F&& f)
{
    for (int i = 0; i < m_ParmAddrs.GetSize(); ++i)
        f(*m_ParmAddrs.GetAt(i));
    for (int i = 0; i < m_Children.GetSize(); ++i) {
        if (CKiv_DevNode* pChild = m_Children.GetAt(i))
            pChild->ForEachTreeAddr(f);
    }
}

CKiv_DevNode* CKiv_DevNode::DetachChild(int nIndex)
{
    if (GetChild(nIndex) == nullptr)
        return nullptr;
    CKiv_DevNode* pChild = m_Children.DetachAt(nIndex);
    pChild->m_pParent = nullptr;
    return pChild;
}

CKiv_DevNode* CKiv_DevNode::RemoveChild(int nIndex)
{
    CKiv_DevNode* pChild = DetachChild(nIndex);
    if (pChild == nullptr)
        return nullptr;
    // Each remaining address keeps pointing at the same parameter once the
    // child's parameters are gone from their data source. Addresses into
    // another data source (a sensor moved here from another logger) keep
    // theirs.
    struct Removed {
        int nDataSrcIdx;
        int nParmIdx;
    };
    std::vector<Removed> removed;
    pChild->ForEachTreeAddr([&](CKiv_ParmAddr& addr) { removed.push_back({addr.m_nDataSrcIdx, addr.m_nParmIdx}); });
    ForEachTreeAddr([&](CKiv_ParmAddr& addr) {
        int nBelow = 0;
        for (const Removed& gone : removed) {
            if (gone.nDataSrcIdx == addr.m_nDataSrcIdx && gone.nParmIdx < addr.m_nParmIdx)
                ++nBelow;
        }
        addr.m_nParmIdx -= nBelow;
    });
    return pChild;
}

CKiv_ParmAddr* CKiv_DevNode::AddParmAddr(int nDataSrcIdx, int nParmIdx)
{
    auto* pAddr = new CKiv_ParmAddr(nDataSrcIdx, nParmIdx);
    m_ParmAddrs.Add(pAddr);
    return pAddr;
}

CKiv_ParmAddr* CKiv_DevNode::InsertParmAddr(int nPosition, int nDataSrcIdx, int nParmIdx)
{
    auto* pAddr = new CKiv_ParmAddr(nDataSrcIdx, nParmIdx);
    if (nPosition >= 0 && nPosition < m_ParmAddrs.GetSize())
        m_ParmAddrs.InsertAt(nPosition, pAddr);
    else
        m_ParmAddrs.Add(pAddr);
    return pAddr;
}

void CKiv_DevNode::LowerIndexesAbove(int nDataSrcIdx, int nRemovedIdx)
{
    ForEachTreeAddr([&](CKiv_ParmAddr& addr) {
        if (addr.m_nDataSrcIdx == nDataSrcIdx && addr.m_nParmIdx > nRemovedIdx)
            --addr.m_nParmIdx;
    });
}

CKiv_ParmAddr* CKiv_DevNode::TakeParmAddr(CKiv_DevNode& owner, int nPosition)
{
    if (owner.GetParmAddr(nPosition) == nullptr)
        return nullptr;
    CKiv_ParmAddr* pAddr = owner.m_ParmAddrs.DetachAt(nPosition);
    LowerIndexesAbove(pAddr->m_nDataSrcIdx, pAddr->m_nParmIdx);
    return pAddr;
}

CKiv_ParmAddr* CKiv_DevNode::RemoveParmAddr(int nPosition)
{
    return TakeParmAddr(*this, nPosition);
}

CKiv_ParmAddr* CKiv_DevNode::RemoveChildParmAddr(CKiv_DevNode* pChild, int nPosition)
{
    if (pChild == nullptr)
        return nullptr;
    return TakeParmAddr(*pChild, nPosition);
}

void CKiv_DevNode::InsertChildParmAddr(CKiv_DevNode* pChild, int nPosition, int nDataSrcIdx, int nParmIdx)
{
    ForEachTreeAddr([&](CKiv_ParmAddr& addr) {
        if (addr.m_nDataSrcIdx == nDataSrcIdx && addr.m_nParmIdx >= nParmIdx)
            ++addr.m_nParmIdx;
    });
    if (pChild != nullptr)
        pChild->InsertParmAddr(nPosition, nDataSrcIdx, nParmIdx);
}

BOOL CKiv_DevNode::SetEnabled(BOOL bEnabled, CProjTreeDoc* pDoc)
{
    if (m_nCategory == CAT_PRIMARY && m_nDataSrcIdx != -1) {
        CProjTreeDataSrc* pDataSrc = pDoc != nullptr ? pDoc->GetDataSource(m_nDataSrcIdx) : nullptr;
        if (pDataSrc == nullptr)
            return FALSE;
        pDataSrc->SetEnabled(bEnabled);
    }
    m_bEnabled = bEnabled;
    for (int i = 0; i < m_ParmAddrs.GetSize(); ++i) {
        CKiv_ParmAddr* pAddr = m_ParmAddrs.GetAt(i);
        CProjTreeDataSrc* pDataSrc = pDoc != nullptr ? pDoc->GetDataSource(pAddr->m_nDataSrcIdx) : nullptr;
        CProjTreeParm* pParm = pDataSrc != nullptr ? pDataSrc->GetParmObj(pAddr->m_nParmIdx) : nullptr;
        if (pParm == nullptr)
            continue;
        pParm->SetEnabled(bEnabled);
        pAddr->SetEnabled(bEnabled);
    }
    for (int i = 0; i < m_Children.GetSize(); ++i) {
        CKiv_DevNode* pChild = m_Children.GetAt(i);
        if (pChild == nullptr)
            continue;
        // Below this kind of device the sensors keep data sources of their
        // own, which follow the device.
        if (IsDevNID2D0000(m_LibNode.m_dwNID) && pChild->m_nDataSrcIdx != -1 && pDoc != nullptr) {
            if (CProjTreeDataSrc* pChildSrc = pDoc->GetDataSource(pChild->m_nDataSrcIdx))
                pChildSrc->SetEnabled(bEnabled);
        }
        pChild->SetEnabled(bEnabled, pDoc);
    }
    return TRUE;
}

BOOL CKiv_DevNode::GetFreeAnalogInputs(BOOL* pFlags, int nCount, const CKiv_DevLibNode* pExcluded) const
{
    if (m_nCategory != CAT_PRIMARY) {
        CString text;
        text.Format("This device (%s) is not a primary device.", GetDisplayName());
        GetDebugObj().DiagSourceMsg(text, __FILE__, __LINE__);
        return FALSE;
    }
    for (int i = 0; i < nCount; ++i)
        pFlags[i] = TRUE;
    auto mark = [&](const CKiv_DevLibNode& entry, BOOL bFree) {
        for (int i = 0; i < entry.m_DefParmList.GetSize(); ++i) {
            const CKiv_DevParm* pParm = entry.m_DefParmList.GetAt(i);
            const int nIndex = pParm->GetChannelIndex();
            if (nIndex >= 0 && nIndex < nCount)
                pFlags[nIndex] = bFree;
            if (pParm->IsDiffChannel() && nIndex + 1 >= 0 && nIndex + 1 < nCount)
                pFlags[nIndex + 1] = bFree;
        }
    };
    for (int i = 0; i < m_Children.GetSize(); ++i) {
        const CKiv_DevNode* pChild = m_Children.GetAt(i);
        if (pChild == nullptr)
            continue;
        const int nConnType = pChild->m_LibNode.GetConnType();
        if (nConnType == DEVCONN_SE || nConnType == DEVCONN_DE || nConnType == DEVCONN_ANALOG)
            mark(pChild->m_LibNode, FALSE);
    }
    if (pExcluded != nullptr)
        mark(*pExcluded, TRUE);
    return TRUE;
}
