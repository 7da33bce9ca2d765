#pragma once
// The dialogues with a logger over the raw port at its power-up: the user
// cycles the logger's power, the logger announces itself ("Korvane") and
// takes a few keystrokes before it starts its packet protocol. Each shows
// a box whose button ends the wait.

#include "platform/afx/AfxTypes.h"

class CBaseParmSrc;
class CWnd;
class CString;

enum class PelkPowerUp {
    // Asks for the direct-connect protocol; "Proceed" skips it. Always
    // succeeds.
    SetDirectProtocol,
    // Gives the logger back its own protocol; fails when cancelled.
    ResetProtocol,
    // Makes a 7345 modem act as a 7340 base radio until the next power
    // cycle.
    RadioBase,
    // Asks for the direct-connect protocol so that the logger's own
    // protocol can be changed; fails when either wait is cancelled.
    ChangeComm,
};

// The user has this long to cycle the power and the logger to answer
// before a dialogue gives up.
constexpr DWORD kPowerUpWaitLimitMs = 5 * 60 * 1000;

// Runs the dialogue on the parameter source's port, opened and closed here;
// TRUE when it reached its end.
BOOL RunPelkPowerUp(PelkPowerUp routine, CBaseParmSrc& parmSrc, CWnd* pParent, const CString& portDesc);
