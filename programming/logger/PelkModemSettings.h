#pragma once
// The modem settings of a link, shared by the pages and dialogs that set
// up a logger link.

#include "platform/ui/CWnd.h"

class CCommOption;

// Opens the modem settings on the chain's modem type, dial mode and
// timeout and on the number to dial; on OK they go back to the chain and
// the number, and this is TRUE (the caller then gives the first hop the
// number).
BOOL EditModemSettings(CWnd* pParent, CCommOption& option, CString& strNumber);
