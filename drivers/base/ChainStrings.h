#pragma once
// String-table texts that the connection chain of a parameter source shows
// in the status bar while it prepares and dials a modem. Each id keeps its
// text here too, so that the chain speaks the same words when no string
// table is installed (tools, tests, start-up before the window layer).

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

enum ChainStringId : UINT {
    IDS_LOADING_MODEM_OPTIONS = 62715, // "Loading MODEM options..."
    IDS_CHECKING_MODEM = 62716,        // "Checking MODEM..."
    IDS_REINITIALIZING_MODEM = 62717,  // "Reinitializing MODEM..."
    IDS_DIALING = 62718,               // "Dialing %1..."
    IDS_DIAL_CONNECT = 62719,          // "CONNECT"
    IDS_DIAL_NO_CARRIER = 62720,       // "NO CARRIER"
    IDS_DIAL_NO_DIALTONE = 62721,      // "NO DIALTONE"
    IDS_DIAL_TIMEOUT = 62722,          // "TIMEOUT"
    IDS_DIAL_LINE_BUSY = 62723,        // "LINE BUSY"
    IDS_DIAL_OK = 62724,               // "OK"
    IDS_DIAL_ERROR = 62725,            // "ERROR"
    IDS_DIAL_NO_ANSWER = 62726,        // "NO ANSWER"
    IDS_DIAL_UNKNOWN_STATUS = 62727,   // "UNKNOWN STATUS"
    IDS_UNABLE_TO_DIAL = 62728,        // "Unable to dial modem.\n%1"
    IDS_INITIALIZING_MODEM = 62733,    // "Initializing MODEM..."
};

// The text of a string id: from the installed string table when it knows
// the id, else the chain's own copy; empty for an id the chain does not know.
CString LoadChainString(UINT nID);

// The text of a string id with "%1" replaced by the given text.
CString FormatChainString(UINT nID, LPCTSTR text);
