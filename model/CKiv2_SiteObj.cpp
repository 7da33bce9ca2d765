#include "model/CKiv2_SiteObj.h"

#include "platform/afx/CArchive.h"

#include <memory>

IMPLEMENT_SERIAL(CKiv2_SiteObj, CObject, 1)
IMPLEMENT_SERIAL(CKiv2_SiteArray, CObject, 1)

void CKiv2_SiteObj::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << RecordVersion << m_bEnabled << m_strName << m_strDesc << m_nSiteID;
        m_DevNodes.Serialize(ar);
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_bEnabled >> m_strName >> m_strDesc;
    m_nSiteID = -1;
    if (nVersion >= 2)
        ar >> m_nSiteID;
    m_DevNodes.Serialize(ar);
}

CKiv_DevNode* CKiv2_SiteObj::GetDev(int nIndex) const
{
    return (nIndex >= 0 && nIndex < m_DevNodes.GetSize()) ? m_DevNodes.GetAt(nIndex) : nullptr;
}

int CKiv2_SiteObj::AddDevNode(CKiv_DevNode* pNode)
{
    return m_DevNodes.Add(pNode);
}

BOOL CKiv2_SiteObj::InsertDevNode(int nIndex, CKiv_DevNode* pNode)
{
    if (nIndex < 0 || nIndex >= m_DevNodes.GetSize())
        m_DevNodes.Add(pNode);
    else
        m_DevNodes.InsertAt(nIndex, pNode);
    return TRUE;
}

CKiv_DevNode* CKiv2_SiteObj::RemoveDevNode(int nIndex)
{
    if (GetDev(nIndex) == nullptr)
        return nullptr;
    return m_DevNodes.DetachAt(nIndex);
}

BOOL CKiv2_SiteObj::MoveDevNode(int nFrom, int nTo)
{
    return MovePtrArrayElement(m_DevNodes, nFrom, nTo);
}

BOOL CKiv2_SiteObj::SetEnabled(BOOL bEnabled, CProjTreeDoc* pDoc)
{
    m_bEnabled = bEnabled;
    for (int i = 0; i < m_DevNodes.GetSize(); ++i) {
        if (CKiv_DevNode* pNode = m_DevNodes.GetAt(i))
            pNode->SetEnabled(bEnabled, pDoc);
    }
    return TRUE;
}

CKiv_DevNode* CKiv2_SiteObj::GetFirstDevNode() const
{
    for (int i = 0; i < m_DevNodes.GetSize(); ++i) {
        if (m_DevNodes.GetAt(i) != nullptr)
            return m_DevNodes.GetAt(i);
    }
    return nullptr;
}

int CKiv2_SiteObj::GetFirstDataSrcIdx() const
{
    const CKiv_DevNode* pNode = GetDev(0);
    if (pNode == nullptr)
        return -1;
    if (pNode->GetDataSrcIdx() != -1)
        return pNode->GetDataSrcIdx();
    const CKiv_DevNode* pSensor = pNode->GetChild(0);
    return pSensor != nullptr ? pSensor->GetDataSrcIdx() : -1;
}

CKiv_DevNode* CKiv2_SiteObj::GetDevNodeOfAddr(const CKiv2_SiteTreeAddr& addr) const
{
    if (addr.IsSiteItemAddr())
        return GetFirstDevNode();
    return GetDev(addr.m_nDevIdx);
}

int CKiv2_SiteObj::GetDataSrcIdxOfAddr(const CKiv2_SiteTreeAddr& addr) const
{
    const CKiv_DevNode* pNode = GetDevNodeOfAddr(addr);
    if (pNode == nullptr)
        return -1;
    const CKiv_DevNode* pSensor = addr.m_nSensorIdx >= 0 ? pNode->GetChild(addr.m_nSensorIdx) : nullptr;
    if (pNode->GetDataSrcIdx() != -1)
        return pSensor != nullptr ? pSensor->GetDataSrcIdx() : pNode->GetDataSrcIdx();
    if (pSensor != nullptr && pSensor->GetDataSrcIdx() != -1)
        return pSensor->GetDataSrcIdx();
    for (int i = 0; i < pNode->GetChildCount(); ++i) {
        if (const CKiv_DevNode* pChild = pNode->GetChild(i))
            return pChild->GetDataSrcIdx();
    }
    return -1;
}

CKiv2_SiteArray::~CKiv2_SiteArray()
{
    DeleteAll();
}

CKiv2_SiteObj* CKiv2_SiteArray::GetSiteAt(int nIndex) const
{
    return (nIndex >= 0 && nIndex < GetSize()) ? static_cast<CKiv2_SiteObj*>(GetAt(nIndex)) : nullptr;
}

BOOL CKiv2_SiteArray::HasSiteName(LPCTSTR name) const
{
    return FindSite(name) != nullptr;
}

CKiv2_SiteObj* CKiv2_SiteArray::FindSite(LPCTSTR name) const
{
    for (int i = 0; i < GetSize(); ++i) {
        CKiv2_SiteObj* pSite = GetSiteAt(i);
        if (pSite != nullptr && pSite->m_strName.CompareNoCase(name) == 0)
            return pSite;
    }
    return nullptr;
}

BOOL CKiv2_SiteArray::MoveSite(int nFrom, int nTo)
{
    return MovePtrArrayElement(*this, nFrom, nTo);
}

void CKiv2_SiteArray::DeleteAll()
{
    for (int i = GetSize() - 1; i >= 0; --i)
        delete GetSiteAt(i);
    RemoveAll();
}

namespace {

int MapIndex(int nIndex, const std::function<int(int)>& mapIndex)
{
    return nIndex < 0 ? nIndex : mapIndex(nIndex);
}

// FALSE when the node's own data source went: the caller deletes it.
BOOL RemapNode(CKiv_DevNode& node, const std::function<int(int)>& mapIndex)
{
    const int nOwn = node.GetDataSrcIdx();
    node.SetDataSrcIdx(MapIndex(nOwn, mapIndex));
    if (nOwn >= 0 && node.GetDataSrcIdx() < 0)
        return FALSE;
    for (int i = 0; i < node.GetParmAddrCount(); ++i) {
        CKiv_ParmAddr* pAddr = node.GetParmAddr(i);
        pAddr->m_nDataSrcIdx = MapIndex(pAddr->m_nDataSrcIdx, mapIndex);
    }
    // Children are taken out directly: RemoveChild renumbers the parent's
    // parameter addresses as if the child's parameters were in the parent's
    // data source, which a sensor with a data source of its own is not.
    for (int i = node.m_Children.GetSize() - 1; i >= 0; --i) {
        CKiv_DevNode* pChild = node.m_Children.GetAt(i);
        if (pChild != nullptr && !RemapNode(*pChild, mapIndex))
            node.m_Children.DeleteAt(i);
    }
    return TRUE;
}

} // namespace

void CKiv2_SiteArray::RemapDataSrcIndexes(const std::function<int(int)>& mapIndex)
{
    for (int s = 0; s < GetSize(); ++s) {
        CKiv2_SiteObj* pSite = GetSiteAt(s);
        for (int d = pSite != nullptr ? pSite->GetDevCount() - 1 : -1; d >= 0; --d) {
            CKiv_DevNode* pNode = pSite->GetDev(d);
            if (pNode != nullptr && !RemapNode(*pNode, mapIndex))
                delete pSite->RemoveDevNode(d);
        }
    }
}

void CKiv2_SiteArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << RecordVersion << GetSize();
        for (int i = 0; i < GetSize(); ++i)
            GetSiteAt(i)->Serialize(ar);
        ar << m_nNextSiteID;
        return;
    }
    int nVersion = 0;
    int nCount = 0;
    ar >> nVersion >> nCount;
    DeleteAll();
    for (int i = 0; i < nCount; ++i) {
        auto pSite = std::make_unique<CKiv2_SiteObj>();
        pSite->Serialize(ar);
        Add(pSite.release());
    }
    m_nNextSiteID = -1;
    if (nVersion >= 2)
        ar >> m_nNextSiteID;
    if (m_nNextSiteID == -1) {
        for (int i = 0; i < GetSize(); ++i)
            GetSiteAt(i)->m_nSiteID = i + 1;
        m_nNextSiteID = GetSize() + 1;
    }
}
