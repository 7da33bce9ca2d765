#pragma once
// How the project's Modbus Output command edits a logger's Modbus output
// settings: the dialog lives with the laboratory servers' windows, above
// the project, and registers itself at start-up; tests register their own.

#include "platform/afx/AfxTypes.h"

#include <functional>

class CModbusOutputRecord;

// Runs the dialog on a copy of the settings and copies it back after OK;
// returns IDOK or IDCANCEL.
using ModbusOutputEditor = std::function<INT_PTR(CModbusOutputRecord&)>;

// The registered editor; empty while none is.
const ModbusOutputEditor& GetModbusOutputEditor();
void SetModbusOutputEditor(ModbusOutputEditor editor);
