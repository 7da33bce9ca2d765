#include "services/CDDEServer.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDDEServer, CObject)

namespace {

CDDEServer* g_pActiveServer = nullptr;

constexpr UINT kDDEErrorNoTransport = 1;
constexpr UINT kDDEErrorNameRefused = 2;
constexpr UINT kDDEErrorServerActive = 3;

bool SameDDEName(const CString& a, LPCTSTR b)
{
    return a.CompareNoCase(b) == 0;
}

} // namespace

CDDEServer::CDDEServer()
{
    m_SysItemTopics.SetName("Topics");
    m_SysItemSysItems.SetName("SysItems");
    m_SysItemTopicItemList.SetName("TopicItemList");
    m_SysItemFormats.SetName("Formats");
}

CDDEServer::~CDDEServer()
{
    Shutdown();
    if (g_pActiveServer == this)
        g_pActiveServer = nullptr;
}

CDDEServer* CDDEServer::GetActiveServer()
{
    return g_pActiveServer;
}

BOOL CDDEServer::Create(LPCTSTR serviceName, DWORD /*dwFlags*/, DWORD* pInstanceID)
{
    if (g_pActiveServer != nullptr) {
        m_nLastError = kDDEErrorServerActive;
        return FALSE;
    }
    g_pActiveServer = this;
    if (m_pTransport == nullptr) {
        m_nLastError = kDDEErrorNoTransport;
        return FALSE;
    }
    if (pInstanceID != nullptr)
        *pInstanceID = 1;
    m_strServiceName = serviceName;
    m_SystemTopic.Create("System");
    AddTopic(&m_SystemTopic);
    for (CDDEItem* pItem : {static_cast<CDDEItem*>(&m_SysItemTopics), static_cast<CDDEItem*>(&m_SysItemSysItems),
                            static_cast<CDDEItem*>(&m_SysItemTopicItemList), static_cast<CDDEItem*>(&m_SysItemFormats)})
        m_SystemTopic.AddItem(pItem);
    // Without its name on the bus nobody could reach the service, so that
    // is a failed start, not a silent one.
    if (!m_pTransport->RegisterService(m_strServiceName)) {
        m_nLastError = kDDEErrorNameRefused;
        return FALSE;
    }
    m_bInitialised = TRUE;
    return OnCreate();
}

void CDDEServer::Shutdown()
{
    if (!m_bInitialised)
        return;
    m_Links.clear();
    m_pTransport->UnregisterService();
    m_bInitialised = FALSE;
}

BOOL CDDEServer::AddTopic(CDDETopic* pTopic)
{
    if (std::find(m_TopicList.begin(), m_TopicList.end(), pTopic) != m_TopicList.end())
        return TRUE;
    m_TopicList.push_back(pTopic);
    pTopic->SetServer(this);
    pTopic->AddItem(&m_SysItemTopicItemList);
    pTopic->AddItem(&m_SysItemFormats);
    return TRUE;
}

void CDDEServer::RemoveTopic(CDDETopic* pTopic)
{
    if (pTopic == &m_SystemTopic)
        return;
    m_TopicList.erase(std::remove(m_TopicList.begin(), m_TopicList.end(), pTopic), m_TopicList.end());
}

CDDETopic* CDDEServer::FindTopic(LPCTSTR name) const
{
    for (CDDETopic* pTopic : m_TopicList) {
        if (SameDDEName(pTopic->GetName(), name))
            return pTopic;
    }
    return nullptr;
}

BOOL CDDEServer::Request(UINT wFmt, LPCTSTR topicName, LPCTSTR itemName, std::string& data)
{
    CDDETopic* pTopic = FindTopic(topicName);
    return pTopic != nullptr && pTopic->Request(wFmt, itemName, data);
}

BOOL CDDEServer::Poke(UINT wFmt, LPCTSTR topicName, LPCTSTR itemName, const void* pData, DWORD dwSize)
{
    CDDETopic* pTopic = FindTopic(topicName);
    return pTopic != nullptr && pTopic->Poke(wFmt, itemName, pData, dwSize);
}

BOOL CDDEServer::Exec(LPCTSTR topicName, const void* pData, DWORD dwSize)
{
    CDDETopic* pTopic = FindTopic(topicName);
    return pTopic != nullptr && pTopic->Exec(pData, dwSize);
}

BOOL CDDEServer::CanAdvise(UINT wFmt, LPCTSTR topicName, LPCTSTR itemName)
{
    CDDETopic* pTopic = FindTopic(topicName);
    return pTopic != nullptr && pTopic->CanAdvise(wFmt, itemName);
}

void CDDEServer::PostAdvise(CDDETopic* pTopic, CDDEItem* pItem)
{
    if (pTopic == nullptr || pItem == nullptr)
        return;
    PostAdviseNames(pTopic->GetName(), pItem->GetName(), nullptr);
}

// Each link is served as its client named it: the request goes by name
// again, as a fresh request of that client would.
void CDDEServer::PostAdviseNames(const CString& topic, const CString& item, const CString* pExceptClient)
{
    if (!m_bInitialised)
        return;
    const std::vector<CDDEAdviseLink> links = m_Links;
    for (const CDDEAdviseLink& link : links) {
        if (!SameDDEName(link.topic, topic) || !SameDDEName(link.item, item))
            continue;
        if (pExceptClient != nullptr && link.client == *pExceptClient)
            continue;
        Status("Request %s|%s", static_cast<LPCTSTR>(link.topic), static_cast<LPCTSTR>(link.item));
        std::string data;
        if (!Request(link.format, link.topic, link.item, data)) {
            Status("Request %s|%s failed", static_cast<LPCTSTR>(link.topic), static_cast<LPCTSTR>(link.item));
            continue;
        }
        m_pTransport->SendAdvise(link.client, link.topic, link.item, data);
    }
}

BOOL CDDEServer::ClientConnect(const CString& /*client*/, LPCTSTR topicName)
{
    Status("Connect to %s", topicName);
    return FindTopic(topicName) != nullptr;
}

BOOL CDDEServer::ClientRequest(const CString& /*client*/, UINT wFmt, LPCTSTR topicName, LPCTSTR itemName,
                               std::string& data)
{
    Status("Request %s|%s", topicName, itemName);
    if (Request(wFmt, topicName, itemName, data))
        return TRUE;
    Status("Request %s|%s failed", topicName, itemName);
    return FALSE;
}

BOOL CDDEServer::ClientPoke(const CString& client, UINT wFmt, LPCTSTR topicName, LPCTSTR itemName,
                            const void* pData, DWORD dwSize)
{
    if (!Poke(wFmt, topicName, itemName, pData, dwSize)) {
        Status("Poke %s|%s failed", topicName, itemName);
        return FALSE;
    }
    // The poking client knows its value already; the others are told.
    PostAdviseNames(topicName, itemName, &client);
    return TRUE;
}

BOOL CDDEServer::ClientExecute(const CString& /*client*/, LPCTSTR topicName, const void* pData, DWORD dwSize)
{
    Status("Exec");
    if (Exec(topicName, pData, dwSize))
        return TRUE;
    Status("Exec failed");
    return FALSE;
}

BOOL CDDEServer::ClientAdviseStart(const CString& client, UINT wFmt, LPCTSTR topicName, LPCTSTR itemName)
{
    if (!CanAdvise(wFmt, topicName, itemName)) {
        Status("Can't advise on %s|%s", topicName, itemName);
        return FALSE;
    }
    for (const CDDEAdviseLink& link : m_Links) {
        if (link.client == client && SameDDEName(link.topic, topicName) && SameDDEName(link.item, itemName))
            return TRUE;
    }
    m_Links.push_back(CDDEAdviseLink{client, topicName, itemName, wFmt});
    return TRUE;
}

BOOL CDDEServer::ClientAdviseStop(const CString& client, LPCTSTR topicName, LPCTSTR itemName)
{
    const auto before = m_Links.size();
    m_Links.erase(std::remove_if(m_Links.begin(), m_Links.end(),
                                 [&](const CDDEAdviseLink& link) {
                                     return link.client == client && SameDDEName(link.topic, topicName) &&
                                            SameDDEName(link.item, itemName);
                                 }),
                  m_Links.end());
    return m_Links.size() != before;
}

void CDDEServer::ClientDisconnect(const CString& client)
{
    Status("Disconnect");
    m_Links.erase(std::remove_if(m_Links.begin(), m_Links.end(),
                                 [&](const CDDEAdviseLink& link) { return link.client == client; }),
                  m_Links.end());
}
