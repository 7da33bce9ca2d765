#pragma once
// Opening and closing a device's connection chain: the PC's serial port or
// TCP socket, then each hop in order (a modem that dials, a radio that is
// addressed, a logger whose port is switched through), and back in reverse
// order. Progress goes to an optional history control.
//
// An opening that fails part way closes again what it had opened (hangs up
// the modems it dialled, releases the routes it opened) before it returns,
// so the caller only closes the port.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CCommHistory;
class CCommKorvane;
class CCommOption;
class CCommPortInfo;

// Chain error codes set by the modem routines.
enum EChainError : int {
    CHAIN_OK = 0,
    CHAIN_MODEM_INIT = 1,
    CHAIN_MODEM_PARAMS = 2,
    CHAIN_NO_NUMBER = 3,
    CHAIN_NO_CARRIER = 4,
    CHAIN_NO_DIALTONE = 5,
    CHAIN_TIMEOUT = 6,
    CHAIN_BUSY = 7,
    CHAIN_MODEM_OK = 8,
    CHAIN_MODEM_ERROR = 9,
    CHAIN_NO_ANSWER = 10,
};

// The route of a logger-route hop, from its number string.
struct CRouteAddress {
    int nAddress = 1;
    int nPort = 0;
    BOOL bSecondHop = FALSE;
    int nAddress2 = 0;
    int nPort2 = 0;
};

// How many hops, from the first, to close again after hop nFailedHop of
// type nFailedType failed to open: what the opening dialled or routed must
// not stay up behind a port the caller is about to close. A logger whose
// route acknowledgement was lost has switched its port through all the
// same, so a failed route is closed too.
int HopsToUndoAfterFailure(int nFailedHop, int nFailedType);

// "addr port flag addr2 port2" or "addr port". FALSE (and logger 1, port 0)
// when the text holds neither.
BOOL ParseRoute(LPCTSTR text, CRouteAddress& route);

// Sends the close-route command to the logger, once more when it fails and
// the ReducePelkRetry setting is off. TRUE when the logger acknowledged.
BOOL CloseRoute(CCommKorvane* pComm, int nAddress);

// A TCP first hop copies its address and TCP port into the port settings
// (TRUE); otherwise their IP address is cleared, which makes the link a COM
// port (FALSE).
BOOL ApplyFirstHopAddress(const CCommOption* pOption, CCommPortInfo& portInfo);

// The progress text of opening the PC side, after ApplyFirstHopAddress.
CString MakeOpenLinkText(const CCommOption* pOption, CCommPortInfo& portInfo);

// Opens the PC side: links the chain and the port settings to the object,
// loads its timing and opens it. With hints for the user on failure.
BOOL OpenCommLink(CCommKorvane* pComm, CCommOption* pOption, CCommPortInfo& portInfo, CCommHistory* pHistory);

// Opens every hop in order. nFirstPort receives the first hop's port
// number, nError a chain error code, bNoActionHop whether a hop needed no
// opening action. FALSE when the link is not open or a hop failed. With
// bSatelliteNoAction the Iridium hops count as hops that need no opening
// action (a connection test reaches the logger behind them as it is);
// otherwise they fail as unknown.
BOOL OpenConnection(int& nFirstPort, int& nError, BOOL& bNoActionHop, CCommKorvane* pComm, CCommOption* pOption,
                    CCommPortInfo& portInfo, CCommHistory* pHistory, BOOL bSatelliteNoAction = FALSE);

BOOL InitModemForChain(int& nError, CCommKorvane* pComm, const CCommOption* pOption, CCommHistory* pHistory);
BOOL DialModemForChain(int& nError, CCommKorvane* pComm, LPCTSTR number, CCommHistory* pHistory);
BOOL LoadModemOptions(CCommKorvane* pComm, const CCommOption* pOption, CCommHistory* pHistory);

// Closes the hops the last opening left open, last first, and drops DTR.
// FALSE when the link is not open.
BOOL CloseConnection(CCommKorvane* pComm, CCommOption* pOption, CCommHistory* pHistory);
