#include "services/CDDETopic.h"

#include "services/CDDEItem.h"
#include "services/CDDEServer.h"
#include "services/CDDESystemItems.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CDDETopic, CObject)

BOOL CDDETopic::Create(LPCTSTR name)
{
    m_strName = name;
    return TRUE;
}

BOOL CDDETopic::Request(UINT wFmt, LPCTSTR itemName, std::string& data)
{
    CDDEItem* pItem = FindItem(itemName);
    if (pItem == nullptr)
        return FALSE;
    // The shared system items answer about the topic that was asked.
    if (auto* pSystemItem = dynamic_cast<CDDESystemItem*>(pItem))
        pSystemItem->SetAskedTopic(this);
    return pItem->Request(wFmt, data);
}

BOOL CDDETopic::Poke(UINT wFmt, LPCTSTR itemName, const void* pData, DWORD dwSize)
{
    CDDEItem* pItem = FindItem(itemName);
    return pItem != nullptr && pItem->Poke(wFmt, pData, dwSize);
}

BOOL CDDETopic::Exec(const void* /*pData*/, DWORD /*dwSize*/)
{
    return FALSE;
}

CDDEItem* CDDETopic::FindItem(LPCTSTR name)
{
    for (CDDEItem* pItem : m_ItemList) {
        if (pItem->GetName().CompareNoCase(name) == 0)
            return pItem;
    }
    return nullptr;
}

BOOL CDDETopic::CanAdvise(UINT wFmt, LPCTSTR itemName)
{
    CDDEItem* pItem = FindItem(itemName);
    return pItem != nullptr && pItem->CanAdvise(wFmt);
}

BOOL CDDETopic::AddItem(CDDEItem* pItem)
{
    if (std::find(m_ItemList.begin(), m_ItemList.end(), pItem) == m_ItemList.end()) {
        m_ItemList.push_back(pItem);
        pItem->SetTopic(this);
    }
    return TRUE;
}

void CDDETopic::PostAdvise(CDDEItem* pItem)
{
    if (m_pServer != nullptr)
        m_pServer->PostAdvise(this, pItem);
}
