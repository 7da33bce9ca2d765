#pragma once
// The data service: one service name, its topics with their items, the
// standard System topic, and the advise links that clients hold on items.
//
// The service is offered to other programs of the same user through a
// transport (the shell's D-Bus adaptor): the transport registers the name
// and passes each client's transaction in here; the server answers it and
// sends advise data back through the transport to the linked clients. A
// client is known by the transport's name for it. Nothing here knows the
// bus, so the service is tested without one.
//
// At most one server is active in the process, from Create until it is
// destroyed.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"
#include "services/CDDEItem.h"
#include "services/CDDESystemItems.h"
#include "services/CDDETopic.h"

#include <string>
#include <vector>

class CDDETransport {
public:
    virtual ~CDDETransport() = default;
    // Offers the service under the name; FALSE when it cannot.
    virtual BOOL RegisterService(const CString& serviceName) = 0;
    virtual void UnregisterService() = 0;
    // Advise data of one link to its client.
    virtual void SendAdvise(const CString& client, const CString& topic, const CString& item,
                            const std::string& data) = 0;
};

using CDDETopicList = std::vector<CDDETopic*>;

// One client's advise link on an item, by the names the client gave.
struct CDDEAdviseLink {
    CString client;
    CString topic;
    CString item;
    UINT format = CF_TEXT;
};

class CDDEServer : public CObject {
    DECLARE_DYNAMIC(CDDEServer)
public:
    CDDEServer();
    ~CDDEServer() override;

    // The transport the service is offered through; set before Create, kept
    // by the caller.
    void SetTransport(CDDETransport* pTransport) { m_pTransport = pTransport; }

    BOOL Create(LPCTSTR serviceName, DWORD dwFlags = 0, DWORD* pInstanceID = nullptr);
    void Shutdown();
    BOOL IsInitialised() const { return m_bInitialised; }

    virtual BOOL OnCreate() { return TRUE; }
    // The code of the last failure: 0 none, 1 no transport, 2 the name was
    // refused, 3 another server is active.
    virtual UINT GetLastError() const { return m_nLastError; }
    virtual BOOL Request(UINT wFmt, LPCTSTR topicName, LPCTSTR itemName, std::string& data);
    virtual BOOL Poke(UINT wFmt, LPCTSTR topicName, LPCTSTR itemName, const void* pData, DWORD dwSize);
    virtual BOOL Exec(LPCTSTR topicName, const void* pData, DWORD dwSize);
    // Status trace of the service's transactions; the base shows nothing.
    virtual void Status(LPCTSTR /*text*/) {}
    virtual BOOL AddTopic(CDDETopic* pTopic);
    virtual BOOL CanAdvise(UINT wFmt, LPCTSTR topicName, LPCTSTR itemName);

    template <class... Args>
    void Status(const char* format, const Args&... args)
    {
        CString text;
        text.Format(format, args...);
        Status(static_cast<LPCTSTR>(text));
    }

    CDDETopic* FindTopic(LPCTSTR name) const;
    const CDDETopicList& GetTopics() const { return m_TopicList; }
    // Takes a topic out of the list (a subclass that deletes its topics
    // does so first); the System topic stays.
    void RemoveTopic(CDDETopic* pTopic);
    const CString& GetServiceName() const { return m_strServiceName; }
    // Serves every link on the topic's item with the item's current data.
    void PostAdvise(CDDETopic* pTopic, CDDEItem* pItem);

    // ---- Transactions of clients, as the transport passes them in.
    // FALSE when the topic, the item or the transaction is refused.
    BOOL ClientConnect(const CString& client, LPCTSTR topicName);
    BOOL ClientRequest(const CString& client, UINT wFmt, LPCTSTR topicName, LPCTSTR itemName, std::string& data);
    // A poke that is taken serves the links of the other clients on the item.
    BOOL ClientPoke(const CString& client, UINT wFmt, LPCTSTR topicName, LPCTSTR itemName, const void* pData,
                    DWORD dwSize);
    BOOL ClientExecute(const CString& client, LPCTSTR topicName, const void* pData, DWORD dwSize);
    BOOL ClientAdviseStart(const CString& client, UINT wFmt, LPCTSTR topicName, LPCTSTR itemName);
    BOOL ClientAdviseStop(const CString& client, LPCTSTR topicName, LPCTSTR itemName);
    // The client left: its links end.
    void ClientDisconnect(const CString& client);
    const std::vector<CDDEAdviseLink>& GetLinks() const { return m_Links; }

    // The process's active server, or null.
    static CDDEServer* GetActiveServer();

private:
    void PostAdviseNames(const CString& topic, const CString& item, const CString* pExceptClient);

    CDDETransport* m_pTransport = nullptr;
    CDDETopicList m_TopicList;
    BOOL m_bInitialised = FALSE;
    UINT m_nLastError = 0;
    CString m_strServiceName;
    std::vector<CDDEAdviseLink> m_Links;
    CDDEServerSystemTopic m_SystemTopic;
    CDDESystemItem_TopicList m_SysItemTopics;
    CDDESystemItem_ItemList m_SysItemSysItems;
    CDDESystemItem_ItemList m_SysItemTopicItemList;
    CDDESystemItem_FormatList m_SysItemFormats;
};
