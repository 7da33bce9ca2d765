#pragma once
// The terminal of a device page (the sonde's, the rain gauge's): Connect
// opens the data source's channel and attaches the page's terminal link
// and screen to it; Disconnect lets a running service pass, detaches and
// closes the channel. What the device is told on the way in or out stays
// with each page. The link and screen classes differ per terminal; they
// share Attach, Detach, SetActive, ClearDisplay and GetComm.

#include "platform/afx/AfxTypes.h"

class CBaseDataSrc;
class CCommBase;
class CWnd;

namespace terminalpage {

// Readies the data source's device and opens its channel; FALSE, after
// telling the user, when either fails.
BOOL OpenChannel(CBaseDataSrc& dataSrc);
// The terminal did not attach: the user is told and the channel closed.
void RefuseTerminal(CBaseDataSrc& dataSrc);
// The page's connect button reads "Disconnect" while connected, else
// "Connect".
void ShowConnected(CWnd& page, int nButtonID, BOOL bConnected);
// Waits out a terminal service that is under way.
void WaitWhileBusy(const int& bBusy, DWORD nWaitMs);

// TRUE with the terminal attached, the screen focused and the button
// reading "Disconnect".
template <class TLink, class TScreen>
BOOL Connect(CWnd& page, int nButtonID, CBaseDataSrc* pDataSrc, TLink& link, TScreen& screen)
{
    if (pDataSrc == nullptr || !OpenChannel(*pDataSrc))
        return FALSE;
    if (!link.Attach(pDataSrc->GetComm(), &screen)) {
        RefuseTerminal(*pDataSrc);
        return FALSE;
    }
    screen.SetFocus();
    ShowConnected(page, nButtonID, TRUE);
    return TRUE;
}

// One pass of the timer's service while the terminal is open; a pass
// already under way (the service pumps messages) is not entered again.
template <class TLink>
void Service(TLink& link, int& bBusy, BOOL bOnline)
{
    if (bBusy || !bOnline)
        return;
    bBusy = 1;
    link.Service();
    bBusy = 0;
}

// farewell(comm) tells the device goodbye, once the timer's service has
// passed and while the channel is still open.
template <class TLink, class Farewell>
void Disconnect(CWnd& page, int nButtonID, CBaseDataSrc* pDataSrc, TLink& link, const int& bBusy, DWORD nBusyWaitMs,
                Farewell farewell)
{
    link.ClearDisplay();
    link.SetActive(FALSE);
    WaitWhileBusy(bBusy, nBusyWaitMs);
    if (CCommBase* pComm = link.GetComm())
        farewell(*pComm);
    link.ClearDisplay();
    link.Detach();
    if (pDataSrc != nullptr)
        pDataSrc->CloseCommChannel();
    ShowConnected(page, nButtonID, FALSE);
}

} // namespace terminalpage
