#pragma once
// String-table texts that the core layer shows. Each id keeps its text here
// too, so that the core speaks the same words when no string table is
// installed (tools, tests, start-up before the window layer).

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

enum CoreStringId : UINT {
    IDS_COPY_SOURCE_NOT_FOUND = 62464,   // "Error copying file.  Source file '%s' not found."
    IDS_OVERWRITE_FILE = 62465,          // "Overwrite file '%s' ?"
    IDS_UNABLE_TO_OPEN_FILE = 62466,     // "Unable to open file '%s'."
    IDS_UNABLE_TO_CREATE_FILE = 62467,   // "Unable to create file '%s'."
    IDS_ERROR_READING_FILE = 62468,      // "Error reading file '%s'."
    IDS_PROJECT_FILE_TITLE = 62485,
    IDS_PROJECT_FILE_FILTER = 62486,
    IDS_REPORT_FILE_TITLE = 62589,
    IDS_REPORT_FILE_FILTER = 62590,
    IDS_DATA_BUFFER_FULL = 62597,        // "Data buffer full."
    IDS_TAB_EXPORT_FILTER = 62656,
    IDS_TAB_EXPORT_TITLE = 62657,
    IDS_UNABLE_TO_CREATE_EXPORT_FOLDER = 62658, // "Unable to create export folder '%s'."
    IDS_USER_CANCELLED = 62690,          // "User cancelled."
    IDS_COMM_TIMEOUT = 62691,            // "Comm timeout."
    IDS_APPEND_SOURCE_NOT_FOUND = 62831, // "Error concatenating file.  Source file '%s' not found."
    IDS_KS1_PROFILE_TITLE = 62889,
    IDS_KS1_PROFILE_FILTER = 62890,
    IDS_PELK_FLASH_TITLE = 63049,
    IDS_PELK_FLASH_FILTER = 63050,
    IDS_PELK_RAW_TITLE = 63051,
    IDS_PELK_RAW_FILTER = 63052,
    IDS_CSV_FILE_TITLE = 63053,
    IDS_CSV_FILE_FILTER = 63054,
    IDS_XML_FILE_TITLE = 63089,
    IDS_XML_FILE_FILTER = 63090,
};

// The text of a string id: from the installed string table when it knows
// the id, else the core's own copy; empty for an id the core does not know.
CString LoadCoreString(UINT nID);
