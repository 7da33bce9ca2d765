#include "comm/CLoggerLogLayout.h"

#include <algorithm>

namespace {

constexpr int kWaveGaugeType = 23;
constexpr int kTideGaugeType = 24;
constexpr int kRdiChannelType = 11;
constexpr DWORD kRdiWorkhorseNID = 0x43F0000;

} // namespace

bool CLoggerLogLayout::HasWaveGauge() const
{
    return std::any_of(channels.begin(), channels.end(), [](const CLoggerChannelLayout& channel) {
        return channel.nAdType == kWaveGaugeType || channel.nAdType == kTideGaugeType;
    });
}

bool CLoggerLogLayout::HasRDIWorkhorse() const
{
    return std::any_of(channels.begin(), channels.end(), [](const CLoggerChannelLayout& channel) {
        return channel.nAdType == kRdiChannelType
               && std::find(channel.parmNIDs.begin(), channel.parmNIDs.end(), kRdiWorkhorseNID)
                      != channel.parmNIDs.end();
    });
}
