#pragma once
// Reading a laboratory result file into a register table: the entries the
// Modbus servers of the laboratory kinds and the generic import both call.
// The text readers tell a missing file and a file that cannot be opened
// apart in their diagnostic text; the XML and ESR entries write one line
// when the reading fails. 1 when read, 0 otherwise.

#include "model/CModbusServerSettings.h"
#include "platform/afx/AfxTypes.h"

int ReadRQLSumFile(LPCTSTR lpszPath, CModbusRegArray& regs);
int ReadAgilentCSVFile(LPCTSTR lpszPath, CModbusRegArray& regs);
int ReadChromeleonTSVFile(LPCTSTR lpszPath, CModbusRegArray& regs);
int ReadTracefinderCSVFile(LPCTSTR lpszPath, CModbusRegArray& regs);

int ParseBivioDataFile(LPCTSTR lpszPath, CModbusRegArray& regs);
int ParseQRFile(LPCTSTR lpszPath, CModbusRegArray& regs);
int ParseESRFile(LPCTSTR lpszPath, CModbusRegArray& regs);
