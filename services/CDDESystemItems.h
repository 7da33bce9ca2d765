#pragma once
// The standard System topic and its items: the topic list, a topic's item
// list and a topic's formats. Each reply is built anew on every request,
// names separated by one tab.

#include "services/CDDEItem.h"
#include "services/CDDETopic.h"

class CDDESystemItem : public CDDEItem {
    DECLARE_DYNCREATE(CDDESystemItem)
public:
    CDDESystemItem() = default;
    const WORD* GetFormatList() override;
    // The topic a request came through: the "TopicItemList" and "Formats"
    // items sit in every topic and answer about the one asked.
    void SetAskedTopic(CDDETopic* pTopic) { m_pAskedTopic = pTopic; }

protected:
    CDDETopic* AskedTopic() const { return m_pAskedTopic != nullptr ? m_pAskedTopic : GetTopic(); }

private:
    CDDETopic* m_pAskedTopic = nullptr;
};

class CDDESystemItem_TopicList : public CDDESystemItem {
    DECLARE_DYNCREATE(CDDESystemItem_TopicList)
public:
    CDDESystemItem_TopicList() = default;
    BOOL Request(UINT wFmt, std::string& data) override;
};

class CDDESystemItem_ItemList : public CDDESystemItem {
    DECLARE_DYNCREATE(CDDESystemItem_ItemList)
public:
    CDDESystemItem_ItemList() = default;
    BOOL Request(UINT wFmt, std::string& data) override;
};

class CDDESystemItem_FormatList : public CDDESystemItem {
    DECLARE_DYNCREATE(CDDESystemItem_FormatList)
public:
    CDDESystemItem_FormatList() = default;
    BOOL Request(UINT wFmt, std::string& data) override;
    // The standard name of a clipboard format; empty for one it does not
    // know (no other formats are registered here).
    static CString FormatName(WORD wFormat);
};

class CDDEServerSystemTopic : public CDDETopic {
    DECLARE_DYNCREATE(CDDEServerSystemTopic)
public:
    CDDEServerSystemTopic() = default;
    BOOL Request(UINT wFmt, LPCTSTR itemName, std::string& data) override;
};
