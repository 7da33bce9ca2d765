#pragma once
// How the project runs the threshold alarm and data-flag dialogs. They
// live above the project (they run actions through the main frame), so
// the program registers them at start-up (alarms/ui/AlarmDialogs.h);
// until then the commands do nothing.

#include "platform/afx/AfxTypes.h"

class CBaseDataSrc;
class CQuorixDoc;

struct CAlarmDialogHooks {
    // The setup dialogs of one device; the dialog's result (IDOK, ...).
    INT_PTR (*runSetupQuorixAlarm)(CQuorixDoc& doc, CBaseDataSrc& dataSrc) = nullptr;
    INT_PTR (*runSetupQuorixDataFlag)(CQuorixDoc& doc, CBaseDataSrc& dataSrc) = nullptr;
    // The alarm setting dialog over every device of the project.
    INT_PTR (*runAlarmSetting)(CQuorixDoc& doc) = nullptr;
};

void SetAlarmDialogHooks(const CAlarmDialogHooks& hooks);
const CAlarmDialogHooks& GetAlarmDialogHooks();
