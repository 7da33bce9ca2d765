// Which decoder reads a channel of an uploaded Pelk record.

#include "drivers/korvane/loggers/CPelkDecoders.h"

#include <array>

namespace {

constexpr int kHighestChannelType = 27;

constexpr std::array<PelkChannelDecoder, kHighestChannelType + 1> kDecoderByType = {
    decodeDefaultChannel,       // 0 4-20 mA
    decodeDefaultChannel,       // 1 millivolt
    decodeDefaultChannel,       // 2
    decodeStringChannel,        // 3 KS230 string
    nullptr,                    // 4 logs no values
    decodeDefaultChannel,       // 5 thermistor temperature
    decodeDefaultChannel,       // 6 rain
    decodeDefaultChannel,       // 7 battery
    decodeSDI12Channel,         // 8 SDI-12
    decodeDefaultChannel,       // 9 sonar
    decodeDefaultChannel,       // 10 RS-232
    decodeSerialProfileChannel, // 11 serial sensor
    decodeDirectChannel,        // 12
    decodeDefaultChannel,       // 13
    decodeDOChannel,            // 14 Q630 dissolved oxygen
    decodeDefaultChannel,       // 15 calculated
    decodeDefaultChannel,       // 16
    decodeDirectChannel,        // 17
    decodeDefaultChannel,       // 18 pulse count
    decodeDefaultChannel,       // 19 thermistor
    decodeStringChannel,        // 20 Z-Node string
    decodeDirectChannel,        // 21
    decodeDirectChannel,        // 22
    decodeWaveChannel,          // 23 wave gauge
    decodeWaveChannel,          // 24 wave gauge
    decodeDirectChannel,        // 25 two inputs
    decodeDirectChannel,        // 26 two inputs, scaled
    decodePackedNodeChannel,    // 27 packed node string
};

} // namespace

PelkChannelDecoder PelkDecoderOfType(int nChannelType)
{
    if (nChannelType < 0 || nChannelType > kHighestChannelType)
        return nullptr;
    return kDecoderByType[static_cast<std::size_t>(nChannelType)];
}
