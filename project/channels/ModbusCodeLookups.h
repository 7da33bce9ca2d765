#pragma once
// The Modbus setup pages store list choices as selection indexes; these
// turn an index into the code the logger takes. An index outside the list
// gives 0.

// Read command: the Modbus function code (0 -> 3, 1 -> 4).
int GetModbusCmdCode(int nIndex);
int GetModbusASCIICmdCode(int nIndex);
int GetModbusWaveCmdCode(int nIndex);

// Baud: 3 for 9600, 4 for 19200, 5 for 38400 (ASCII only).
int GetModbusBaudCode(int nIndex);
int GetModbusASCIIBaudCode(int nIndex);
int GetModbusWaveBaudCode(int nIndex);

// Frame: 2 for E81, 0 for N81, 3 for O81.
int GetModbusFrameCode(int nIndex);
int GetModbusASCIIFrameCode(int nIndex);
int GetModbusWaveFrameCode(int nIndex);

// Data type: the index itself, 0 to 7 on the RTU page, 0 to 4 on the
// ASCII and wave pages.
int GetModbusDataTypeCode(int nIndex);
int GetModbusASCIIDataTypeCode(int nIndex);
int GetModbusWaveDataTypeCode(int nIndex);

// The registers one value of an RTU data type code takes: 1 for the 2-byte
// types, 2 for the 4-byte ones.
int GetModbusRegisterCount(int nDataTypeCode);
