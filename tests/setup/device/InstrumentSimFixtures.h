#pragma once
// What the instrument tests hand the simulators: the Nimbus's raw
// configuration block as tests/sim/ott_sim.py serves it, and the hex text
// the simulator's fixture files and events use for bytes.

#include "drivers/instruments/ott/COTTNimbusConfig.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace instrsim {

inline std::string Hex(const BYTE* bytes, size_t nCount)
{
    std::string out;
    char digits[3];
    for (size_t i = 0; i < nCount; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        out += digits;
    }
    return out;
}

// The Nimbus's raw block: station ID, hourly storage, a storage delta of
// 0.5, unit 2 (hundredths of a foot) in mode Level, a tube length of 20 ft,
// no reading,
// activation times 06:30 and none, firmware 2.04.
inline std::array<BYTE, COTTNimbusConfig::kReadBlockSize> NimbusBlock()
{
    std::array<BYTE, COTTNimbusConfig::kReadBlockSize> block{};
    const std::string id = "RIVER1    0000";
    std::copy(id.begin(), id.end(), block.begin());
    block[14] = 12;
    block[16] = 0x07;
    block[17] = 0xD0; // 2000
    block[18] = 5;
    block[21] = 0x21;
    block[22] = 0xFF;
    block[23] = 0xFB;
    block[24] = 4;
    block[25] = '0';
    block[26] = 0x01;
    block[27] = 0x86; // 390 minutes
    for (int i = 28; i < 34; i += 2) {
        block[static_cast<size_t>(i)] = 0x05;
        block[static_cast<size_t>(i + 1)] = 0xA0; // 1440: none
    }
    block[50] = 24;
    block[51] = 5;
    block[52] = 6;
    block[53] = 7;
    block[54] = 8;
    block[55] = 9;
    block[56] = 124;
    block[57] = 204;
    return block;
}

// The simulator's fixture for that Nimbus: its configuration replies, the
// raw block and the length of the block it takes back.
inline std::string NimbusFixtureJson()
{
    const auto block = NimbusBlock();
    return "{\"config_parts\": [\"K012RIVER1  K011        K85 00000000K80010203004"
           "K05 00000001K061 00 0001K28 05 12 09K24 13 45 30K25 01 05 24K26 06 05 24\"], "
           "\"raw_block\": \"" + Hex(block.data(), 58) + "\", \"f1003_length\": 47}";
}

} // namespace instrsim
