#pragma once
// The logger firmware's command list: every command code with its mnemonic
// and, for some, a one-line description. Read only; the diagnostic dialog
// offers the mnemonics in table order.

#include "platform/afx/AfxTypes.h"

struct CPelkCmdInfo {
    LPCTSTR mnemonic; // null in the row that ends the list
    int nCode;
    LPCTSTR description; // empty for most rows
};

// The rows in rising code order, ended by a row without a mnemonic.
const CPelkCmdInfo* GetPelkCommandList();
// The number of rows before the end row.
int GetPelkCommandCount();
// The row of a code, or null when the list has none.
const CPelkCmdInfo* FindPelkCommand(int nCode);
