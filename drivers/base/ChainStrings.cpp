#include "drivers/base/ChainStrings.h"

#include "platform/afx/StringTable.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<UINT, const char*>, 15> kChainStrings{{
    {IDS_LOADING_MODEM_OPTIONS, "Loading MODEM options..."},
    {IDS_CHECKING_MODEM, "Checking MODEM..."},
    {IDS_REINITIALIZING_MODEM, "Reinitializing MODEM..."},
    {IDS_DIALING, "Dialing %1..."},
    {IDS_DIAL_CONNECT, "CONNECT"},
    {IDS_DIAL_NO_CARRIER, "NO CARRIER"},
    {IDS_DIAL_NO_DIALTONE, "NO DIALTONE"},
    {IDS_DIAL_TIMEOUT, "TIMEOUT"},
    {IDS_DIAL_LINE_BUSY, "LINE BUSY"},
    {IDS_DIAL_OK, "OK"},
    {IDS_DIAL_ERROR, "ERROR"},
    {IDS_DIAL_NO_ANSWER, "NO ANSWER"},
    {IDS_DIAL_UNKNOWN_STATUS, "UNKNOWN STATUS"},
    {IDS_UNABLE_TO_DIAL, "Unable to dial modem.\n%1"},
    {IDS_INITIALIZING_MODEM, "Initializing MODEM..."},
}};

} // namespace

CString LoadChainString(UINT nID)
{
    if (std::optional<std::string> text = AfxResolveString(nID))
        return CString(*text);
    for (const auto& [id, text] : kChainStrings) {
        if (id == nID)
            return CString(text);
    }
    return CString();
}

CString FormatChainString(UINT nID, LPCTSTR text)
{
    CString result;
    const LPCTSTR strings[] = {text != nullptr ? text : ""};
    AfxFormatStrings(result, LoadChainString(nID), strings, 1);
    return result;
}
