#include "services/CDDEItem.h"

#include "services/CDDETopic.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CDDEItem, CObject)
IMPLEMENT_DYNCREATE(CDDEStringItem, CDDEItem)

namespace {

constexpr WORD kTextFormatOnly[] = {CF_TEXT, 0};

} // namespace

BOOL CDDEItem::Request(UINT /*wFmt*/, std::string& /*data*/)
{
    return FALSE;
}

BOOL CDDEItem::Poke(UINT /*wFmt*/, const void* /*pData*/, DWORD /*dwSize*/)
{
    return FALSE;
}

BOOL CDDEItem::IsSupportedFormat(WORD wFormat)
{
    const WORD* pFormats = GetFormatList();
    if (pFormats == nullptr)
        return FALSE;
    for (; *pFormats != 0; ++pFormats) {
        if (*pFormats == wFormat)
            return TRUE;
    }
    return FALSE;
}

const WORD* CDDEItem::GetFormatList()
{
    return nullptr;
}

BOOL CDDEItem::CanAdvise(UINT wFmt)
{
    return IsSupportedFormat(static_cast<WORD>(wFmt));
}

void CDDEItem::PostAdvise()
{
    if (m_pTopic != nullptr)
        m_pTopic->PostAdvise(this);
}

BOOL CDDEStringItem::Request(UINT /*wFmt*/, std::string& data)
{
    data.assign(m_strData.GetString(), static_cast<size_t>(m_strData.GetLength()) + 1);
    return TRUE;
}

BOOL CDDEStringItem::Poke(UINT /*wFmt*/, const void* pData, DWORD dwSize)
{
    const char* bytes = static_cast<const char*>(pData);
    const size_t length = bytes == nullptr ? 0 : ::strnlen(bytes, dwSize);
    m_strData = CString(std::string(bytes == nullptr ? "" : bytes, length));
    OnPoke();
    return TRUE;
}

const WORD* CDDEStringItem::GetFormatList()
{
    return kTextFormatOnly;
}

void CDDEStringItem::SetData(LPCTSTR text)
{
    m_strData = text;
    PostAdvise();
}
