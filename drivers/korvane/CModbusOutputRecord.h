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
};

using ModbusOutputMaker = std::unique_ptr<CModbusOutputRecord> (*)();

// The registered maker, or null.
ModbusOutputMaker GetModbusOutputMaker();
// Registers a maker (null unregisters).
void SetModbusOutputMaker(ModbusOutputMaker maker);
