#include "drivers/korvane/loggers/LoggerChannelTable.h"

namespace {
// Bits 5 and 6 of a channel code carry the logged value (normal, average,
// minimum, maximum); they are not part of the input's identity.
constexpr int kLoggedValueBits = 0x60;
} // namespace

int ChannelCodeFromIndex(int nIndex)
{
    if (!IsLoggerChannelIndex(nIndex))
        return -1;
    return kLoggerChannels[static_cast<size_t>(nIndex)].code;
}

int ChannelIndexFromCode(int nCode)
{
    const int wanted = nCode & 0xFF & ~kLoggedValueBits;
    for (int i = 0; i < LoggerChannelCount; ++i) {
        if (kLoggerChannels[static_cast<size_t>(i)].code == wanted)
            return i;
    }
    return -1;
}

const char* ChannelNameFromIndex(int nIndex)
{
    if (!IsLoggerChannelIndex(nIndex))
        return "";
    return kLoggerChannels[static_cast<size_t>(nIndex)].name;
}

BOOL AddChannelRange(const LoggerChannelRange& range, const std::function<BOOL(const char*, BYTE)>& addItem)
{
    BOOL bResult = TRUE;
    for (int i = range.first; i <= range.last && IsLoggerChannelIndex(i); ++i) {
        const LoggerChannel& channel = kLoggerChannels[static_cast<size_t>(i)];
        bResult = addItem(channel.name, channel.code);
        if (!bResult)
            break;
    }
    return bResult;
}

bool IsDifferentialChannel(int nIndex)
{
    return nIndex >= DifferentialChannels.first && nIndex <= DifferentialChannels.last;
}

WORD ChannelInputMask(int nIndex)
{
    if (nIndex >= SingleEndedChannels.first && nIndex <= SingleEndedChannels.last)
        return static_cast<WORD>(1u << nIndex);
    // The pairs follow one another over the inputs: AD0-AD1, AD2-AD3, ...
    if (IsDifferentialChannel(nIndex))
        return static_cast<WORD>(3u << (2 * (nIndex - DifferentialChannels.first)));
    return 0;
}
