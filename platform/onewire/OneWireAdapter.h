#pragma once
// What every 1-Wire adapter kind offers the bus master calls: reset, time
// slots and bytes on its net, and the ROM search with its state. A kind
// implements the four primitives; blocks, the search and device selection are
// built here from them, and a kind replaces them where its chip does better.
//
// Every failure pushes its error number onto the kit's error stack
// (OneWireKit.h) before it returns FALSE or -1.

#include "platform/afx/AfxTypes.h"

#include <cstdint>

class COneWireAdapter {
public:
    COneWireAdapter() = default;
    virtual ~COneWireAdapter() = default;
    COneWireAdapter(const COneWireAdapter&) = delete;
    COneWireAdapter& operator=(const COneWireAdapter&) = delete;

    // Opens adapter number portNumber of this kind and makes it ready.
    virtual BOOL Open(int portNumber) = 0;

    // A reset pulse; TRUE when a device answered with its presence.
    virtual BOOL TouchReset() = 0;
    // One time slot: writes the bit (1 reads) and gives the line's level, or -1.
    virtual int TouchBit(int bit) = 0;
    // Eight time slots, least significant bit first; the byte back, or -1.
    virtual int TouchByte(int value) = 0;
    // Touches each byte of the buffer in place, after a reset when asked.
    virtual BOOL Block(BOOL doReset, BYTE* buffer, int length);

    // The search (the state lives here, per adapter).
    void FamilySearchSetup(int family);
    BOOL First(BOOL doReset, BOOL alarmOnly);
    BOOL Next(BOOL doReset, BOOL alarmOnly);
    void GetSerialNum(BYTE* romID) const;
    void SetSerialNum(const BYTE* romID);
    // Reset and match ROM of the current device.
    BOOL Access();

protected:
    // One pass of the search command over all 64 ROM bits after the reset:
    // directions holds, per bit, the branch to take where devices disagree;
    // rom receives the path taken and discrepancies bit i set where both
    // branches answered (or none did). FALSE when the adapter failed.
    virtual BOOL SearchPass(BYTE command, const BYTE directions[8], BYTE rom[8], uint64_t& discrepancies);

private:
    void ResetSearch();

    BYTE m_rom[8] = {};
    // Highest bit where the last pass took the 0 branch of a conflict: the
    // next pass takes 1 there. -1 starts afresh; 64 follows m_rom throughout.
    int m_lastDiscrepancy = -1;
    bool m_lastDevice = false;
};
