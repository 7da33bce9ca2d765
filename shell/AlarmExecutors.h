#pragma once
// The program's alarm executors, one for each kind of the main frame
// (CMainFrame::AlarmExeKind).

#include "shell/CBaseAlarmExe.h"

#include <memory>

// The executor of the kind; null for a kind outside the list.
std::unique_ptr<CBaseAlarmExe> CreateAlarmExecutorOfKind(int nKind);
