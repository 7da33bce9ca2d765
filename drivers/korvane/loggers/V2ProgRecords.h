#pragma once
// The second-generation logger program (firmware 8.00 and later): one
// 20-byte sensor record per channel, each with one 40-byte parameter record
// per parameter of the channel. They are made from the channel's device
// node in the project tree and from the node's copy of its device-library
// entry, and sent as opaque blocks (comm/PelkProgRecords.h, PelkV2SensRec).
//
// Sensor record (little-endian):
//   0  u32  device NID of the node
//   4  u16  low 16 bits of the node's sensor unique id
//   6  u16  flags (11)
//   8  u8   library device type        9  u8  connection type
//   10 u8   channel                    11 u8  address
//   12 u8   option byte 1              13 u8  option byte 2
//   14 u8   switched-power channel     15 u8  low byte of the log interval
//   16 u16  low 16 bits of the sample interval
//   18 u16  switched-power duration
//
// Parameter record (little-endian):
//   0  u32  parameter NID              4  u16  parameter number
//   6  u16  flags (11)                 8  u16  the sensor record's word 4
//   10 u8   input kind                 11 u8   input channel
//   12 u32  0
//   16..36  six 32-bit values: a factor (1.0), resolution, input low,
//           output low, input high, output high (floats, except for a
//           Modbus sensor, whose input low packs its register word)

#include "comm/PelkProgRecords.h"
#include "core/COwnedPtrArray.h"
#include "platform/afx/AfxTypes.h"

#include <array>
#include <vector>

class C420maConfig;
class C420maConfigPtrArray;

class CV2ProgParmRec {
public:
    static constexpr int Size = PelkV2SensRec::ParmSize;
    static constexpr WORD DefaultFlags = 11;
    // Set when the record's resolution value is to be used.
    static constexpr WORD ResolutionFlag = 0x4000;

    DWORD dwNID = 0;
    WORD wParmNumber = 0;
    WORD wFlags = DefaultFlags;
    WORD wSensorUID = 0;
    BYTE byInputKind = 0;
    BYTE byInputChannel = 0;
    DWORD dwReserved = 0;
    // The six values of offsets 16 to 36, by their index below.
    enum Value : int { Factor, Resolution, InputLow, OutputLow, InputHigh, OutputHigh, ValueCount };
    std::array<DWORD, ValueCount> values{};

    CV2ProgParmRec();
    void Pack(BYTE* pOut) const;
};

class CV2ProgParmRecPtrArray : public COwnedPtrArray<CV2ProgParmRec> {};

class CV2ProgSensRec {
public:
    static constexpr int Size = PelkV2SensRec::SensSize;
    static constexpr WORD DefaultFlags = 11;

    DWORD dwDevNID = 0;
    WORD wSensorUID = 0;
    WORD wFlags = DefaultFlags;
    BYTE byDevType = 0;
    BYTE byConnType = 0;
    BYTE byChannel = 0;
    BYTE byAddress = 0;
    BYTE byOption1 = 0;
    BYTE byOption2 = 0;
    BYTE byPwrChannel = 0;
    BYTE byLogIntv = 0;
    WORD wSampleIntv = 0;
    WORD wPwrDuration = 0;

    CV2ProgParmRecPtrArray parms;

    void Pack(BYTE* pOut) const;
};

class CV2ProgSensRecPtrArray : public COwnedPtrArray<CV2ProgSensRec> {
public:
    // Empties the array, then makes one sensor record, with its parameter
    // records, for every channel of the list, in order. 0, with the array
    // empty, when a channel has no device node (diagnostic output) or its
    // sensor cannot be programmed this way (a message box tells the user
    // why); 1 otherwise.
    int BuildFrom(const C420maConfigPtrArray& channels);

    // The records as the logger commands send them.
    std::vector<PelkV2SensRec> ToWire() const;
};

// The V2 float of a real: the 32-bit IEEE value as the logger reads it.
DWORD V2FloatBits(double value);
