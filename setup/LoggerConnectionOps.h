#pragma once
// The operations the logger setup page shares with the project setup
// wizard and the new-device wizard: the labels of the page's connection
// controls by the logger's first hop, the modem settings of a chain, and
// the remembered hop of each connection type.

#include "comm/CCommConnection.h"
#include "platform/afx/AfxTypes.h"

class CCommOption;
class CWnd;

// Shows or hides the PC port controls and titles the connection group and
// the address label by the first hop's connection type.
void SetLoggerConnectionLabels(CWnd* pPage, const CCommConnection* pHop);

// Runs the modem dialog on the chain's modem type, dial mode and time-out
// and its first hop's number; OK writes the four back. TRUE after OK.
BOOL EditLoggerModemSettings(CWnd* pPage, CCommOption* pOption);
