#pragma once
// String-table texts of device creation, with the words they stand for
// when the table is not loaded. The document's creation of a device and
// its adding of the new device to the project share them.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

struct CreationText {
    UINT nID;
    const char* text;
};

inline constexpr CreationText kNoIODeviceText = {62493, "Unable to initialize I/O device."};
inline constexpr CreationText kNoStorageText = {62490,
                                                "Unable to create data storage.  Data logging will be DISABLE."};

// The string-table text of the entry, or its own words.
CString LoadCreationText(const CreationText& entry);
CString LoadCreationText(UINT nID, const char* fallback);
