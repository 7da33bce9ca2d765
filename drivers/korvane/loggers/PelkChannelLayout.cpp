#include "drivers/korvane/loggers/PelkChannelLayout.h"

#include "comm/CLoggerLogLayout.h"
#include "comm/LoggedValueScaling.h"

namespace {

// Packed node groups are read five bytes at a time by their decoder; their
// size entries are 0.
constexpr int kPackedNodeType = 27;

} // namespace

CPelkChannelLayout MakePelkChannelLayout(const CLoggerChannelLayout& channel, WORD wFirmware)
{
    CLoggerLogLayout single;
    single.nFirmware = wFirmware;
    single.channels.push_back(channel);
    std::vector<BYTE> sizes;
    CPelkChannelLayout result;
    result.nBytes = LoggerDataSize(single, &sizes);

    const size_t nParms = channel.parmNIDs.size();
    result.parmSizes.assign(nParms, 0);
    if (channel.nAdType == kPackedNodeType)
        return result;
    if (sizes.size() == nParms) {
        result.parmSizes = sizes;
        return result;
    }
    // One logged value: the channel's first parameter.
    if (!sizes.empty() && nParms > 0)
        result.parmSizes[0] = sizes[0];
    return result;
}
