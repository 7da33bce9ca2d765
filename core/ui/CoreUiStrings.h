#pragma once
// String-table ids of the core dialogs' messages and captions. The texts are
// in resources/strings/CoreDialogs.json.

#include "platform/afx/AfxTypes.h"

enum CoreUiStringId : UINT {
    IDS_NEED_SUPERVISOR_MODE = 62506,   // "This operation requires supervisor mode. ..."
    IDS_INVALID_REAL_INPUT = 62549,     // "Invalid real number input."
    IDS_INVALID_LIST_SELECTION = 62551, // "Invalid list selection."
    IDS_INVALID_PHONE_NUMBER = 62554,   // "Invalid phone number."
    IDS_INCORRECT_PASSWORD = 62562,     // "Incorrect password."
    IDS_RECONFIRM_PASSWORD = 62563,     // "Please reconfirm the new password."
    IDS_INVALID_TIME_INPUT = 62566,     // "Invalid time input."
    IDS_NEGATIVE_TIME_INPUT = 62567,    // "Negative time input."
    IDS_ZERO_TIME_INPUT = 62568,        // "Zero time input."
    IDS_INVALID_URL = 62741,            // "Invalid URL. '%s'."
    IDS_SYSTEM_SETUP = 62751,           // "System Setup"
};

// The command ids of the OK and Cancel buttons of dialogs that Enter, Esc
// and the close box must not close.
constexpr int IDC_GUARDED_OK = 977;
constexpr int IDC_GUARDED_CANCEL = 1000;
