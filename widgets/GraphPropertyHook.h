#pragma once
// The graph property dialog lives with the charts, above the shell: the
// main program registers the function that runs it at start-up. Unset, the
// dialog is not in the program.

#include "platform/afx/AfxTypes.h"

class CQuorixDoc;

// Runs the dialog over the project's parameters, modal; TRUE when it ended
// with OK.
using RunGraphPropertyFn = BOOL (*)(CQuorixDoc& doc);

void SetGraphPropertyHook(RunGraphPropertyFn run);
RunGraphPropertyFn GetGraphPropertyHook();
