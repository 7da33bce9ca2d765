#pragma once
// The command names the logger diagnostic terminal offers: each with its
// command byte and a one-line description (empty for most).

#include "platform/afx/AfxTypes.h"

struct PelkDiagCommandRow {
    const char* name; // null in the row that ends the table
    BYTE code;
    const char* description;
};

// The rows, ended by a row whose name is null.
const PelkDiagCommandRow* PelkDiagCommandTable();
// The number of rows before the end row.
int PelkDiagCommandCount();
