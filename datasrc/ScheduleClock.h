#pragma once
// The current time the schedules count from: the acquisition services'
// clock when they are registered (the application's, or one a test pins),
// else the system clock. The data sources read the same clock, so a due
// test and the next time computed after it agree on what "now" is.

#include "platform/afx/CTime.h"

CTime GetScheduleTime();
