#include "services/CDDESystemItems.h"

#include "services/CDDEServer.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNCREATE(CDDESystemItem, CDDEItem)
IMPLEMENT_DYNCREATE(CDDESystemItem_TopicList, CDDESystemItem)
IMPLEMENT_DYNCREATE(CDDESystemItem_ItemList, CDDESystemItem)
IMPLEMENT_DYNCREATE(CDDESystemItem_FormatList, CDDESystemItem)
IMPLEMENT_DYNCREATE(CDDEServerSystemTopic, CDDETopic)

namespace {

constexpr WORD kSystemItemFormats[] = {CF_TEXT, 0};

// The standard clipboard formats by number, from 1.
constexpr const char* kStandardFormatNames[] = {"TEXT", "BITMAP", "METAFILEPICT", "SYLK", "DIF", "TIFF",
                                                "OEMTEXT", "DIB", "PALETTE", "PENDATA", "RIFF", "WAVE"};

// A format list names at most this many formats.
constexpr size_t kMaxListedFormats = 100;

BOOL HandOutDDEText(const std::string& text, std::string& data)
{
    data.assign(text.c_str(), text.size() + 1);
    return TRUE;
}

void AppendDDEName(std::string& text, const CString& name)
{
    if (!text.empty())
        text += '\t';
    text += name.GetString();
}

} // namespace

const WORD* CDDESystemItem::GetFormatList()
{
    return kSystemItemFormats;
}

BOOL CDDESystemItem_TopicList::Request(UINT /*wFmt*/, std::string& data)
{
    std::string text;
    CDDETopic* pTopic = AskedTopic();
    if (pTopic != nullptr && pTopic->GetServer() != nullptr) {
        for (CDDETopic* pEach : pTopic->GetServer()->GetTopics())
            AppendDDEName(text, pEach->GetName());
    }
    return HandOutDDEText(text, data);
}

BOOL CDDESystemItem_ItemList::Request(UINT /*wFmt*/, std::string& data)
{
    std::string text;
    if (CDDETopic* pTopic = AskedTopic()) {
        for (CDDEItem* pItem : pTopic->GetItems())
            AppendDDEName(text, pItem->GetName());
    }
    return HandOutDDEText(text, data);
}

BOOL CDDESystemItem_FormatList::Request(UINT /*wFmt*/, std::string& data)
{
    std::vector<WORD> named;
    std::string text;
    if (CDDETopic* pTopic = AskedTopic()) {
        for (CDDEItem* pItem : pTopic->GetItems()) {
            const WORD* pFormats = pItem->GetFormatList();
            for (; pFormats != nullptr && *pFormats != 0 && named.size() < kMaxListedFormats; ++pFormats) {
                if (std::find(named.begin(), named.end(), *pFormats) != named.end())
                    continue;
                named.push_back(*pFormats);
                AppendDDEName(text, FormatName(*pFormats));
            }
        }
    }
    return HandOutDDEText(text, data);
}

CString CDDESystemItem_FormatList::FormatName(WORD wFormat)
{
    if (wFormat >= 1 && wFormat <= std::size(kStandardFormatNames))
        return kStandardFormatNames[wFormat - 1];
    return CString();
}

BOOL CDDEServerSystemTopic::Request(UINT wFmt, LPCTSTR itemName, std::string& data)
{
    if (CDDEServer* pServer = GetServer())
        pServer->Status("System topic request: %s", itemName);
    return CDDETopic::Request(wFmt, itemName, data);
}
