#pragma once
// Switching a logger's radio between normal and repeater operation. The
// radio restarts after the mode keystrokes and is deaf meanwhile, so the
// mode is sent, the logger is polled until it answers through the radio
// again, and the same mode is sent once more to confirm it.

#include "platform/afx/AfxTypes.h"

class CCommKorvane;
class CWnd;

// How long the radio gets to come back: attempts, each after a pause.
constexpr int kRadioReadyAttempts = 9;
constexpr DWORD kRadioReadyPauseMs = 1000;

// nMode: 0 normal, 1 repeater; anything else is refused with a message.
// Shows the outcome; TRUE only when the mode was both set and confirmed.
BOOL SetRadioModeConfirmed(CCommKorvane& comm, int nMode, int nAddr, CWnd* pParent);
