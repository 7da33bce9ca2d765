#include "platform/onewire/OneWireAdapter.h"

#include "platform/onewire/OneWireKit.h"

#include <cstring>

namespace {

constexpr BYTE kSearchRom = 0xF0;
constexpr BYTE kAlarmSearch = 0xEC;
constexpr BYTE kMatchRom = 0x55;
constexpr int kRomBits = 64;

int RomBit(const BYTE* rom, int index)
{
    return (rom[index / 8] >> (index % 8)) & 1;
}

void SetRomBit(BYTE* rom, int index, int bit)
{
    const BYTE mask = static_cast<BYTE>(1U << (index % 8));
    rom[index / 8] = static_cast<BYTE>(bit ? rom[index / 8] | mask : rom[index / 8] & ~mask);
}

bool AllOnes(const BYTE* rom)
{
    for (int i = 0; i < 8; ++i)
        if (rom[i] != 0xFF)
            return false;
    return true;
}

} // namespace

BOOL COneWireAdapter::Block(BOOL doReset, BYTE* buffer, int length)
{
    if (doReset && !TouchReset())
        return FALSE;
    for (int i = 0; i < length; ++i) {
        const int value = TouchByte(buffer[i]);
        if (value < 0) {
            owRaiseError(OWERROR_BLOCK_FAILED);
            return FALSE;
        }
        buffer[i] = static_cast<BYTE>(value);
    }
    return TRUE;
}

void COneWireAdapter::ResetSearch()
{
    m_lastDiscrepancy = -1;
    m_lastDevice = false;
}

void COneWireAdapter::FamilySearchSetup(int family)
{
    std::memset(m_rom, 0, sizeof(m_rom));
    m_rom[0] = static_cast<BYTE>(family);
    m_lastDiscrepancy = kRomBits;
    m_lastDevice = false;
}

BOOL COneWireAdapter::First(BOOL doReset, BOOL alarmOnly)
{
    ResetSearch();
    return Next(doReset, alarmOnly);
}

BOOL COneWireAdapter::Next(BOOL doReset, BOOL alarmOnly)
{
    if (m_lastDevice) {
        ResetSearch();
        return FALSE;
    }
    if (doReset && !TouchReset()) {
        // TouchReset put the reason on the stack.
        ResetSearch();
        owRaiseError(OWERROR_NO_DEVICES_ON_NET);
        return FALSE;
    }

    BYTE directions[8];
    for (int i = 0; i < kRomBits; ++i)
        SetRomBit(directions, i, i < m_lastDiscrepancy ? RomBit(m_rom, i) : (i == m_lastDiscrepancy ? 1 : 0));
    BYTE rom[8] = {};
    uint64_t discrepancies = 0;
    if (!SearchPass(alarmOnly ? kAlarmSearch : kSearchRom, directions, rom, discrepancies)) {
        ResetSearch();
        owRaiseError(OWERROR_SEARCH_ERROR);
        return FALSE;
    }
    // All ones: nobody took part (no device, or none in alarm).
    if (AllOnes(rom)) {
        ResetSearch();
        return FALSE;
    }
    if (OneWireCrc8(rom, 8) != 0 || rom[0] == 0) {
        ResetSearch();
        owRaiseError(OWERROR_CRC_FAILED);
        owRaiseError(OWERROR_SEARCH_ERROR);
        return FALSE;
    }

    int lastZero = -1;
    for (int i = 0; i < kRomBits; ++i)
        if (((discrepancies >> i) & 1U) && !RomBit(rom, i))
            lastZero = i;
    std::memcpy(m_rom, rom, sizeof(m_rom));
    m_lastDiscrepancy = lastZero;
    m_lastDevice = lastZero < 0;
    return TRUE;
}

BOOL COneWireAdapter::SearchPass(BYTE command, const BYTE directions[8], BYTE rom[8], uint64_t& discrepancies)
{
    if (TouchByte(command) != command)
        return FALSE;
    discrepancies = 0;
    for (int i = 0; i < kRomBits; ++i) {
        const int bit = TouchBit(1);
        const int complement = TouchBit(1);
        if (bit < 0 || complement < 0)
            return FALSE;
        int taken = bit;
        if (bit == complement) {
            discrepancies |= uint64_t{1} << i;
            taken = bit == 0 ? RomBit(directions, i) : 1;
        }
        if (TouchBit(taken) < 0)
            return FALSE;
        SetRomBit(rom, i, taken);
    }
    return TRUE;
}

void COneWireAdapter::GetSerialNum(BYTE* romID) const
{
    std::memcpy(romID, m_rom, sizeof(m_rom));
}

void COneWireAdapter::SetSerialNum(const BYTE* romID)
{
    std::memcpy(m_rom, romID, sizeof(m_rom));
}

BOOL COneWireAdapter::Access()
{
    if (!TouchReset())
        return FALSE;
    BYTE block[9];
    block[0] = kMatchRom;
    std::memcpy(block + 1, m_rom, sizeof(m_rom));
    if (!Block(FALSE, block, sizeof(block)))
        return FALSE;
    // What went out must come back: a device pulling the line in a write
    // slot means a collision or a broken net.
    if (block[0] != kMatchRom || std::memcmp(block + 1, m_rom, sizeof(m_rom)) != 0) {
        owRaiseError(OWERROR_ACCESS_FAILED);
        return FALSE;
    }
    return TRUE;
}
