#pragma once
// The Modbus RTU output settings that every parameter source embeds and
// stores inside its project record. The Modbus subsystem, above this
// library, registers the maker of its settings object at start-up; tests
// register their own. Without a registered maker a source has no Modbus
// output, and storing or reading a record that holds one fails with an
// archive error rather than losing the settings.

#include "platform/afx/AfxTypes.h"

#include <memory>

class CArchive;

class CModbusOutputRecord {
public:
    virtual ~CModbusOutputRecord() = default;

    // Reads or writes the settings' own record.
    virtual void Serialize(CArchive& ar) = 0;
    virtual BOOL IsEnabled() const = 0;
    // Slave address 1 to 247.
    virtual BYTE GetSlaveAddress() const = 0;
    // First register written, 0 to 65535.
    virtual DWORD GetBeginRegister() const = 0;
    // 0: most significant word in the lower register; 1: least significant first.
    virtual int GetWordOrder() const = 0;
    // 0: no time; 1: POSIX time in 2 registers; 2: year to second in 6.
    virtual int GetTimeStampMode() const = 0;
    // Sends a request packet (byte 0 the buffer's capacity, byte 1 the frame
    // length, the frame from byte 2) and reads the reply. 0 only when the
    // port cannot be opened or the line does not go silent.
    virtual int WritePacket(BYTE* pPacket) = 0;
};

using ModbusOutputMaker = std::unique_ptr<CModbusOutputRecord> (*)();

// The registered maker, or null.
ModbusOutputMaker GetModbusOutputMaker();
// Registers a maker (null unregisters).
void SetModbusOutputMaker(ModbusOutputMaker maker);
