#pragma once
// Opening a laboratory text report and reading it into a register table:
// the entries the Modbus servers of the laboratory kinds and the generic
// import both call. Each tells a missing file and a file that cannot be
// opened apart in its diagnostic text; 1 when read, 0 otherwise.

#include "model/CModbusServerSettings.h"
#include "platform/afx/AfxTypes.h"

int ReadRQLSumFile(LPCTSTR lpszPath, CModbusRegArray& regs);
int ReadAgilentCSVFile(LPCTSTR lpszPath, CModbusRegArray& regs);
int ReadChromeleonTSVFile(LPCTSTR lpszPath, CModbusRegArray& regs);
