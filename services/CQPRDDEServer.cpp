#include "services/CQPRDDEServer.h"

#include "core/CTimeStampData.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "drivers/base/sampledb/CParmData.h"

#include <cstdio>
#include <new>

IMPLEMENT_DYNCREATE(CQPRDDEItem, CDDEStringItem)
IMPLEMENT_DYNCREATE(CQPRDDETopic, CDDETopic)
IMPLEMENT_DYNAMIC(CQPRDDEServer, CDDEServer)

namespace {

// "%1.*f" with the parameter's decimals, kept to what a reading can need.
constexpr int kDDEMaxDecimals = 15;
// The value of the empty sample a parameter without readings gives.
constexpr double kDDEEmptySampleValue = -1.0;

CString DDEReadingText(double value, int nDecimals)
{
    if (nDecimals < 0)
        nDecimals = 0;
    if (nDecimals > kDDEMaxDecimals)
        nDecimals = kDDEMaxDecimals;
    char text[400];
    std::snprintf(text, sizeof text, "%1.*f", nDecimals, value);
    return text;
}

// The parameter's newest reading: the newest of its ring of recent samples,
// unless its current value is later. A download of logged records sets the
// current value without passing through the ring, and its reading must not
// be published as the ring's empty sample (-1).
double NewestReading(const CParmObj& parm)
{
    const CParmData* pData = parm.GetParmData();
    if (pData == nullptr)
        return kDDEEmptySampleValue;
    const CTimeStampData ringNewest = pData->GetSample(-1);
    const CTimeStampData& current = pData->GetLastRec();
    if (current.GetTime().GetTime() > ringNewest.GetTime().GetTime())
        return current.GetValue();
    return ringNewest.GetValue();
}

CString DeviceTopicName(int nPosition, const CBaseDataSrc& dataSrc)
{
    if (!dataSrc.GetName().IsEmpty())
        return dataSrc.GetName();
    CString name;
    name.Format("Dev%d", nPosition);
    return name;
}

} // namespace

void CQPRDDEItemPtrArray::RemoveAll()
{
    for (int i = GetSize() - 1; i >= 0; --i)
        delete static_cast<CQPRDDEItem*>(GetAt(i));
    CPtrArray::RemoveAll();
}

void CQPRDDETopicPtrArray::RemoveAll()
{
    for (int i = GetSize() - 1; i >= 0; --i)
        delete static_cast<CQPRDDETopic*>(GetAt(i));
    CPtrArray::RemoveAll();
}

CQPRDDEItem* CQPRDDETopic::AddParmItem(LPCTSTR name)
{
    auto* pItem = new (std::nothrow) CQPRDDEItem;
    if (pItem != nullptr) {
        pItem->SetName(name);
        AddItem(pItem);
    }
    m_Items.Add(pItem);
    return pItem;
}

CQPRDDEItem* CQPRDDETopic::GetItem(int i) const
{
    if (i < 0 || i >= m_Items.GetSize())
        return nullptr;
    return static_cast<CQPRDDEItem*>(m_Items.GetAt(i));
}

CQPRDDEServer::~CQPRDDEServer()
{
    // Links and the name go before the topics that clients could reach.
    Shutdown();
    RemoveDeviceTopics();
}

CQPRDDETopic* CQPRDDEServer::CreateTopic(LPCTSTR name)
{
    auto* pTopic = new (std::nothrow) CQPRDDETopic;
    if (pTopic != nullptr) {
        pTopic->Create(name);
        AddTopic(pTopic);
    }
    m_DeviceTopics.Add(pTopic);
    return pTopic;
}

CQPRDDETopic* CQPRDDEServer::GetTopic(int nPosition) const
{
    if (nPosition < 0 || nPosition >= m_DeviceTopics.GetSize())
        return nullptr;
    return static_cast<CQPRDDETopic*>(m_DeviceTopics.GetAt(nPosition));
}

void CQPRDDEServer::AddDeviceTopic(int nPosition, CBaseDataSrc* pDataSrc)
{
    // A missing data source keeps its slot, so that later positions stay.
    CQPRDDETopic* pTopic = pDataSrc != nullptr ? CreateTopic(DeviceTopicName(nPosition, *pDataSrc)) : nullptr;
    if (pDataSrc == nullptr)
        m_DeviceTopics.Add(nullptr);
    if (pTopic != nullptr) {
        for (int i = 0; i < pDataSrc->GetParmObjCount(); ++i) {
            CParmObj* pParm = pDataSrc->GetParmObj(i);
            pTopic->AddParmItem(pParm != nullptr ? pParm->GetLongName() : CString());
        }
    }
    m_Built.push_back(Describe(pDataSrc));
    m_bTopicsBuilt = TRUE;
}

void CQPRDDEServer::UpdateDeviceTopic(int nPosition, CBaseDataSrc* pDataSrc)
{
    if (!m_bTopicsBuilt || pDataSrc == nullptr)
        return;
    CQPRDDETopic* pTopic = GetTopic(nPosition);
    if (pTopic == nullptr)
        return;
    for (int i = 0; i < pDataSrc->GetParmObjCount(); ++i) {
        CQPRDDEItem* pItem = pTopic->GetItem(i);
        CParmObj* pParm = pDataSrc->GetParmObj(i);
        if (pItem == nullptr || pParm == nullptr)
            continue;
        pItem->SetData(DDEReadingText(NewestReading(*pParm), pParm->GetPrecision()));
    }
}

void CQPRDDEServer::RemoveDeviceTopics()
{
    for (int i = 0; i < m_DeviceTopics.GetSize(); ++i) {
        if (auto* pTopic = static_cast<CQPRDDETopic*>(m_DeviceTopics.GetAt(i)))
            RemoveTopic(pTopic);
    }
    m_DeviceTopics.RemoveAll();
    m_Built.clear();
    m_bTopicsBuilt = FALSE;
}

BOOL CQPRDDEServer::FollowDevices(const std::vector<CBaseDataSrc*>& devices)
{
    bool same = m_bTopicsBuilt && devices.size() == m_Built.size();
    for (size_t i = 0; same && i < devices.size(); ++i)
        same = SameDevice(m_Built[i], Describe(devices[i]));
    if (same)
        return FALSE;
    RemoveDeviceTopics();
    for (size_t i = 0; i < devices.size(); ++i)
        AddDeviceTopic(static_cast<int>(i), devices[i]);
    m_bTopicsBuilt = TRUE;
    return TRUE;
}

CQPRDDEServer::BuiltDevice CQPRDDEServer::Describe(const CBaseDataSrc* pDataSrc)
{
    BuiltDevice device;
    device.pDataSrc = pDataSrc;
    if (pDataSrc == nullptr)
        return device;
    device.name = pDataSrc->GetName();
    for (int i = 0; i < pDataSrc->GetParmObjCount(); ++i) {
        const CParmObj* pParm = pDataSrc->GetParmObj(i);
        device.parms.push_back(pParm != nullptr ? pParm->GetLongName() : CString());
    }
    return device;
}

bool CQPRDDEServer::SameDevice(const BuiltDevice& a, const BuiltDevice& b)
{
    return a.pDataSrc == b.pDataSrc && a.name == b.name && a.parms == b.parms;
}
