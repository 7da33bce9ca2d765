#pragma once
// The default register lists of the laboratory server kinds, and the NID
// list of a register table.

#include "model/CModbusServerSettings.h"

class CDWordArray;

// Replaces the registers with the kind's default list: positions 0, 1, 2
// ... in list order, each carrying only its NID. A kind outside 0 to 5
// takes the Agilent list.
void LoadDefaultRegisters(CModbusRegArray& regs, int nKind);

// Sizes the array to the register count and stores each register's NID in
// order; returns the count.
int CopyRegisterNIDs(const CModbusRegArray& regs, CDWordArray& nids);
