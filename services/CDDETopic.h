#pragma once
// A topic of the data service: a named list of items (not owned; whoever
// adds an item keeps it). Names match without regard to case and the first
// match in list order wins, so two items of one name leave the second
// unreachable by name.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <string>
#include <vector>

class CDDEItem;
class CDDEServer;

using CDDEItemList = std::vector<CDDEItem*>;

class CDDETopic : public CObject {
    DECLARE_DYNCREATE(CDDETopic)
public:
    CDDETopic() = default;

    virtual BOOL Create(LPCTSTR name);
    virtual BOOL Request(UINT wFmt, LPCTSTR itemName, std::string& data);
    virtual BOOL Poke(UINT wFmt, LPCTSTR itemName, const void* pData, DWORD dwSize);
    // Commands are refused unless a topic accepts them.
    virtual BOOL Exec(const void* pData, DWORD dwSize);
    virtual CDDEItem* FindItem(LPCTSTR name);
    virtual BOOL CanAdvise(UINT wFmt, LPCTSTR itemName);

    // Appends the item once and makes this topic its owner; always TRUE.
    BOOL AddItem(CDDEItem* pItem);
    void PostAdvise(CDDEItem* pItem);

    const CString& GetName() const { return m_strName; }
    CDDEServer* GetServer() const { return m_pServer; }
    void SetServer(CDDEServer* pServer) { m_pServer = pServer; }
    const CDDEItemList& GetItems() const { return m_ItemList; }

private:
    CString m_strName;
    CDDEServer* m_pServer = nullptr;
    CDDEItemList m_ItemList;
};
