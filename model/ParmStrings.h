#pragma once
// String-table texts of the parameter library files, kept here too so the
// library speaks the same words when no string table is installed (tools,
// tests, start-up before the window layer). The texts the core shares
// ("Unable to open file '%s'.", "Error reading file '%s'.") come from the
// core's table.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

enum ParmStringId : UINT {
    IDS_ERROR_WRITING_FILE = 62469, // "Error writing file '%s'."
    IDS_OBSOLETE_NID_FILE = 62666,  // "Obsolete NID configuration file."
};

// The text of a string id: the installed string table first, then the
// library's own copy, then the core's; empty for an unknown id.
CString LoadParmString(UINT nID);

// Shows the text of a string id, formatted with the path when the text has
// a "%s", in a message box with an OK button.
void ShowParmFileMessage(UINT nID, LPCTSTR lpszPath = nullptr);

// Shows a text as it stands in a message box with an OK button.
void ShowParmMessageText(LPCTSTR lpszText);

// Reports why a file read failed: one line in the application log, and the
// message box of the debug switch while it is on.
void ReportParmReadFailure(const CString& message);

class CCfgFile;

// Reads the head of a list file of the parameter libraries: FileVersion
// (above 0, else "Obsolete NID configuration file." is shown), ProgVersion
// and the count NumParm. 0 after the reason has been shown or reported.
BOOL ReadParmListHead(CCfgFile& file, LONG& nCount);
