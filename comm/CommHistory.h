#pragma once
// Where the connection-chain routines report progress: a history control
// that shows one line per step and appends the step's outcome ("Done!",
// "Failed!", a modem's result word) to the last line. The window layer
// implements it on its history control; tests record the lines.

#include "platform/afx/AfxTypes.h"

class CCommHistory {
public:
    virtual ~CCommHistory() = default;

    // Starts a new line with the text.
    virtual void AddLine(LPCTSTR text) = 0;
    // Appends the text to the last line.
    virtual void AppendToLine(LPCTSTR text) = 0;
};
