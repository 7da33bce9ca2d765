#pragma once
// Where a message of the report output goes: a message box for the user who
// asked for the output, or, in an unattended run, the log file and the
// diagnostic output, since nobody would answer a box.

#include "platform/afx/CString.h"
#include "platform/win/WinUser.h"

void ReportOutputMessage(const CString& text, BOOL bInteractive, UINT nType = MB_OK | MB_ICONEXCLAMATION);
