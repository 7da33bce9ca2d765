#pragma once
// The logger command table of the command page: each command's name, its
// command byte and a help text (empty for most).

#include "platform/afx/AfxTypes.h"

struct PelkCommandRow {
    const char* name;
    BYTE code;
    const char* help;
};

const PelkCommandRow* GetPelkCommandTable(int& nCount);
