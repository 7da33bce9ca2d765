#pragma once
// The firmware update history, firmware.ini beside the program: the update
// in progress or carried out last ([Current] Update), and every update
// started or completed ([History] NumUpdate and Update1, Update2, ...), so
// that the update wizards can resume an interrupted update.
//
// A record is nine numbers (CDWordRecord): field 0 the finished flag (0
// while the update runs), field 1 the start time in seconds since 1970, and
// fields 2 to 8 what the wizard needs to resume (values of the firmware
// image, the family's time-out, the device id, the hardware revision, the
// logger address). A record of eight numbers reads too, leaving the ninth
// field as it was.

#include "settings/CBaseProfile.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// The program folder followed by "firmware.ini".
CString GetFirmwareIniPath();

BOOL ReadCurrentFirmwareUpdate(CDWordRecord& record);
BOOL WriteCurrentFirmwareUpdate(const CDWordRecord& record);
// The record numbered NumUpdate; FALSE when NumUpdate is below 1.
BOOL ReadLastFirmwareUpdate(CDWordRecord& record);
// Raises NumUpdate by one and writes the record under the new number.
BOOL AppendFirmwareUpdate(const CDWordRecord& record);
