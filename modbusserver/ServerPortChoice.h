#pragma once
// Which COM port a new laboratory server takes: the first detected port
// that no device of the open project uses, so a server never takes the
// loggers' line by itself.

#include "platform/afx/AfxTypes.h"

#include <vector>

// The first port index of the detected ones (in detection order) that is
// not among the busy ones; -1 when every detected port is busy or none was
// detected.
int PickFreeServerPort(const std::vector<WORD>& detected, const std::vector<int>& busy);
