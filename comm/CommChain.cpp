#include "comm/CommChain.h"

#include "comm/CCommConnection.h"
#include "comm/CCommKorvane.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "comm/CommHistory.h"
#include "comm/ComPortProbe.h"
#include "comm/KorvaneSettings.h"
#include "core/CDebugObj.h"

#include <algorithm>
#include <cstdio>

namespace {

// Settling pauses of the chain (scaled with the modem dialogue's).
constexpr DWORD kDtrToggleMs = 113;
constexpr DWORD kAfterConnectMs = 1513;
constexpr DWORD kBeforeDialMs = 2013;
constexpr DWORD kCommChainAfterHangupMs = 1550;
// A spread-spectrum radio answers its dial command quickly or not at all.
constexpr DWORD kRadioOkMs = 512;
constexpr DWORD kRadioConnectMs = 3500;
constexpr int kPacketDataWakeBytes = 4;

void AddLine(CCommHistory* pHistory, LPCTSTR text)
{
    if (pHistory != nullptr)
        pHistory->AddLine(text);
}

void AppendToLine(CCommHistory* pHistory, LPCTSTR text)
{
    if (pHistory != nullptr)
        pHistory->AppendToLine(text);
}

template <class... Args>
void AddLineF(CCommHistory* pHistory, const char* format, const Args&... args)
{
    CString text;
    text.Format(format, args...);
    AddLine(pHistory, text);
}

bool IsDialledType(int nType)
{
    return (nType >= 12 && nType <= 15) || (nType >= 22 && nType <= 25);
}

bool IsPacketDataType(int nType)
{
    return nType == 20 || nType == 21 || nType == 26 || nType == 27 || nType == 36 || nType == 37;
}

bool IsSatelliteType(int nType)
{
    return nType == 32 || nType == 33 || nType == 40 || nType == 41;
}

bool IsUnknownType(int nType)
{
    if (nType < 0 || nType >= NumConnTypes)
        return true;
    return nType == 2 || nType == 3 || nType == 4 || nType == 8 || IsSatelliteType(nType);
}

BOOL OpenRouteHop(CCommKorvane* pComm, const CCommConnection* pHop, CCommHistory* pHistory)
{
    CRouteAddress route;
    if (!ParseRoute(pHop->GetNumber(), route))
        AddLineF(pHistory, "Fail to parse Pelk address/port string '%s'", pHop->GetNumber().GetString());
    AddLineF(pHistory, "Opening addr '%d' port '%d...", route.nAddress, route.nPort);
    BOOL bOpened = pComm->OpenPortRoute(route.nAddress, route.nPort, route.bSecondHop, route.nAddress2,
                                        route.nPort2, 0);
    if (!bOpened && !GetKorvaneSettings().IsReducePelkRetry()) {
        AddLineF(pHistory, "Retrying addr '%d' port '%d...", route.nAddress, route.nPort);
        bOpened = pComm->OpenPortRoute(route.nAddress, route.nPort, route.bSecondHop, route.nAddress2,
                                       route.nPort2, 0);
    }
    if (!bOpened)
        return FALSE;
    AddLineF(pHistory, "Opened addr '%d' port '%d...", route.nAddress, route.nPort);
    pComm->SetRelayAddr(route.nAddress);
    pComm->SetRelayPort(route.nPort);
    return TRUE;
}

BOOL OpenRadioHop(CCommKorvane* pComm, const CCommConnection* pHop)
{
    CString command = CString("ATD") + pHop->GetNumber();
    pComm->Modem_SendString(command);
    // A radio that never answers "OK" is taken to be transparent already.
    if (!pComm->WaitForString("OK", kRadioOkMs))
        return TRUE;
    return pComm->WaitForString("CONNECT", kRadioConnectMs);
}

BOOL OpenDialledHop(int& nError, CCommKorvane* pComm, const CCommOption* pOption, const CCommConnection* pHop,
                    CCommHistory* pHistory)
{
    if (!InitModemForChain(nError, pComm, pOption, pHistory))
        return FALSE;
    if (!DialModemForChain(nError, pComm, pHop->GetNumber(), pHistory))
        return FALSE;
    CCommModem::ModemPause(kAfterConnectMs);
    return TRUE;
}

void HangUpModemHop(CCommKorvane* pComm, CCommHistory* pHistory)
{
    AddLine(pHistory, "Hanging up modem...");
    pComm->Modem_Hangup();
    CCommModem::ModemPause(kCommChainAfterHangupMs);
    AppendToLine(pHistory, "Done!");
}

void CloseRouteHop(CCommKorvane* pComm, const CCommConnection* pHop)
{
    CRouteAddress route;
    ParseRoute(pHop->GetNumber(), route);
    if (!CloseRoute(pComm, route.nAddress))
        pComm->ReleasePort(FALSE);
}

// Closes hops nCount-1 down to 0.
void CloseHops(CCommKorvane* pComm, const CCommOption* pOption, int nCount, CCommHistory* pHistory)
{
    for (int i = nCount - 1; i >= 0; --i) {
        const CCommConnection* pHop = pOption->GetConnection(i);
        if (pHop == nullptr)
            continue;
        const int nType = pHop->GetType();
        if (nType == CONN_PELK_ROUTE)
            CloseRouteHop(pComm, pHop);
        else if (IsDialledType(nType))
            HangUpModemHop(pComm, pHistory);
    }
}

// A dialled hop that failed may still be ringing or connecting: end the
// attempt and hang up whatever came of it.
void AbandonDialledHop(CCommKorvane* pComm, int nError, CCommHistory* pHistory)
{
    if (nError == CHAIN_TIMEOUT || nError == CHAIN_MODEM_ERROR)
        pComm->Modem_AbortDial();
    if (pComm->IsCarrierPresent())
        HangUpModemHop(pComm, pHistory);
}

} // namespace

int HopsToUndoAfterFailure(int nFailedHop, int nFailedType)
{
    return nFailedType == CONN_PELK_ROUTE ? nFailedHop + 1 : nFailedHop;
}

BOOL ParseRoute(LPCTSTR text, CRouteAddress& route)
{
    int values[5] = {};
    int nRead = std::sscanf(text != nullptr ? text : "", "%d %d %d %d %d", &values[0], &values[1], &values[2],
                            &values[3], &values[4]);
    if (nRead == 5) {
        route = {values[0], values[1], values[2] != 0 ? TRUE : FALSE, values[3], values[4]};
        return TRUE;
    }
    if (nRead >= 2) {
        route = {values[0], values[1], FALSE, 0, 0};
        return TRUE;
    }
    route = CRouteAddress();
    return FALSE;
}

BOOL CloseRoute(CCommKorvane* pComm, int nAddress)
{
    if (pComm->ClosePortRoute(nAddress))
        return TRUE;
    if (GetKorvaneSettings().IsReducePelkRetry())
        return FALSE;
    return pComm->ClosePortRoute(nAddress);
}

BOOL ApplyFirstHopAddress(const CCommOption* pOption, CCommPortInfo& portInfo)
{
    const CCommConnection* pFirst = pOption != nullptr ? pOption->GetConnection(0) : nullptr;
    if (pFirst != nullptr && pFirst->IsTcp()) {
        portInfo.SetIPAddr(pFirst->GetNumber());
        portInfo.SetIPPort(pFirst->GetIPPort());
        return TRUE;
    }
    portInfo.SetIPAddr("");
    return FALSE;
}

CString MakeOpenLinkText(const CCommOption* pOption, CCommPortInfo& portInfo)
{
    CString text;
    if (ApplyFirstHopAddress(pOption, portInfo)) {
        text.Format("Opening socket to %s:%d...", portInfo.GetIPAddr().GetString(), portInfo.GetIPPort());
        return text;
    }
    text.Format("Opening %s...", ComPortDisplayText(portInfo.GetPortIndex()).GetString());
    return text;
}

BOOL OpenCommLink(CCommKorvane* pComm, CCommOption* pOption, CCommPortInfo& portInfo, CCommHistory* pHistory)
{
    AddLine(pHistory, MakeOpenLinkText(pOption, portInfo));
    pComm->SetCommOption(pOption);
    pComm->CopyPortInfo(portInfo);
    pComm->LoadCommTiming();
    if (pComm->Open()) {
        AppendToLine(pHistory, "Done!");
        return TRUE;
    }
    AppendToLine(pHistory, "Failed!");
    AddLine(pHistory, "");
    const CCommConnection* pFirst = pOption != nullptr ? pOption->GetConnection(0) : nullptr;
    if (pFirst != nullptr && pFirst->IsTcp()) {
        AddLine(pHistory, "Make sure your computer has internet ");
        AddLine(pHistory, "   connection and the firewall does ");
        AddLine(pHistory, "   not block connection IP address ");
        AddLineF(pHistory, "   %s port %d ", portInfo.GetIPAddr().GetString(), portInfo.GetIPPort());
    } else {
        AddLineF(pHistory, "Make sure %s is available in your ",
                 ComPortDisplayText(portInfo.GetPortIndex()).GetString());
        AddLine(pHistory, "   computer and is not being used by ");
        AddLine(pHistory, "   any other application.");
    }
    return FALSE;
}

BOOL OpenConnection(int& nFirstPort, int& nError, BOOL& bNoActionHop, CCommKorvane* pComm, CCommOption* pOption,
                    CCommPortInfo& /*portInfo*/, CCommHistory* pHistory, BOOL bSatelliteNoAction)
{
    if (pComm == nullptr || !pComm->IsOpen())
        return FALSE;
    pComm->SetDTR(FALSE);
    CCommModem::ModemPause(kDtrToggleMs);
    pComm->SetDTR(TRUE);
    pComm->SetRelayAddr(-1);
    pComm->SetRelayPort(-1);
    pComm->SetOpenHopCount(0);
    bNoActionHop = FALSE;
    const int nHops = pOption != nullptr ? pOption->GetConnectionCount() : 0;
    for (int i = 0; i < nHops; ++i) {
        const CCommConnection* pHop = pOption->GetConnection(i);
        if (pHop == nullptr)
            continue;
        if (i == 0)
            nFirstPort = pHop->GetPortNo();
        const int nType = pHop->GetType();
        BOOL bOpened = TRUE;
        if (nType == CONN_RADIO) {
            bOpened = OpenRadioHop(pComm, pHop);
        } else if (nType == CONN_PELK_ROUTE) {
            bOpened = OpenRouteHop(pComm, pHop, pHistory);
        } else if (IsDialledType(nType)) {
            bOpened = OpenDialledHop(nError, pComm, pOption, pHop, pHistory);
            if (!bOpened)
                AbandonDialledHop(pComm, nError, pHistory);
        } else if (IsPacketDataType(nType)) {
            for (int n = 0; n < kPacketDataWakeBytes; ++n)
                pComm->WriteCharNoWait(0);
        } else if (bSatelliteNoAction && IsSatelliteType(nType)) {
            bNoActionHop = TRUE;
        } else if (IsUnknownType(nType)) {
            AddLineF(pHistory, "Unknown connection type '%d'.", nType);
            bOpened = FALSE;
        } else {
            bNoActionHop = TRUE;
        }
        if (!bOpened) {
            CloseHops(pComm, pOption, HopsToUndoAfterFailure(i, nType), pHistory);
            pComm->SetOpenHopCount(0);
            return FALSE;
        }
        pComm->SetOpenHopCount(i + 1);
    }
    return TRUE;
}

BOOL LoadModemOptions(CCommKorvane* pComm, const CCommOption* pOption, CCommHistory* pHistory)
{
    AddLine(pHistory, "Loading MODEM options...");
    if (pOption == nullptr)
        return FALSE;
    CString row;
    if (pOption->GetModemType() == "Custom")
        row = CCommModem::EscapeModemString(FALSE, GetKorvaneSettings().GetCustomModemString());
    else
        row = CCommModem::ReadModemSettingString(pOption->GetModemType());
    if (row.IsEmpty())
        return FALSE;
    pComm->SetModemStrings(row);
    pComm->SetModemRow(row);
    pComm->SetPulseDial(pOption->GetDialMode() != 0 ? TRUE : FALSE);
    pComm->SetDialTimeout(static_cast<DWORD>(std::max(0, pOption->GetTimeout())) * 1000);
    return TRUE;
}

BOOL InitModemForChain(int& nError, CCommKorvane* pComm, const CCommOption* pOption, CCommHistory* pHistory)
{
    AddLine(pHistory, "Checking MODEM...");
    if (!LoadModemOptions(pComm, pOption, pHistory)) {
        AppendToLine(pHistory, "Failed!");
        AddLine(pHistory, "Bad MODEM parameters.");
        nError = CHAIN_MODEM_PARAMS;
        return FALSE;
    }
    AppendToLine(pHistory, "Done!");
    AddLine(pHistory, "Initializing MODEM...");
    if (!pComm->InitModem()) {
        AppendToLine(pHistory, "Failed!");
        AddLine(pHistory, "Reinitializing MODEM...");
        if (!pComm->InitModem()) {
            AppendToLine(pHistory, "Failed!");
            nError = CHAIN_MODEM_INIT;
            return FALSE;
        }
    }
    AppendToLine(pHistory, "Done!");
    return TRUE;
}

BOOL DialModemForChain(int& nError, CCommKorvane* pComm, LPCTSTR number, CCommHistory* pHistory)
{
    CString phone(number);
    if (phone.IsEmpty()) {
        AddLine(pHistory, "No phone number specified.");
        nError = CHAIN_NO_NUMBER;
        return FALSE;
    }
    CString line("Dialing %1...");
    line.Replace("%1", phone);
    AddLine(pHistory, line);
    CCommModem::ModemPause(kBeforeDialMs);
    const int nResult = pComm->Modem_Dial(phone);
    switch (nResult) {
    case CCommModem::DIAL_CONNECT:
        AppendToLine(pHistory, "CONNECT");
        return TRUE;
    case CCommModem::DIAL_TIMEOUT:
        AppendToLine(pHistory, "TIMEOUT");
        nError = CHAIN_TIMEOUT;
        break;
    case CCommModem::DIAL_NO_CARRIER:
        AppendToLine(pHistory, "NO CARRIER");
        nError = CHAIN_NO_CARRIER;
        break;
    case CCommModem::DIAL_NO_DIALTONE:
        AppendToLine(pHistory, "NO DIALTONE");
        nError = CHAIN_NO_DIALTONE;
        break;
    case CCommModem::DIAL_BUSY:
        AppendToLine(pHistory, "LINE BUSY");
        nError = CHAIN_BUSY;
        break;
    case CCommModem::DIAL_ERROR:
        AppendToLine(pHistory, "ERROR");
        nError = CHAIN_MODEM_ERROR;
        break;
    case CCommModem::DIAL_NO_ANSWER:
        AppendToLine(pHistory, "NO ANSWER");
        nError = CHAIN_NO_ANSWER;
        break;
    case CCommModem::DIAL_OK:
        AppendToLine(pHistory, "OK");
        nError = CHAIN_MODEM_OK;
        break;
    default:
        AppendToLine(pHistory, "UNKNOWN STATUS");
        nError = CHAIN_NO_ANSWER;
        break;
    }
    AddLine(pHistory, "Fail dialing modem!");
    return FALSE;
}

BOOL CloseConnection(CCommKorvane* pComm, CCommOption* pOption, CCommHistory* pHistory)
{
    if (pComm == nullptr || !pComm->IsOpen())
        return FALSE;
    const int nHops = pOption != nullptr ? pOption->GetConnectionCount() : 0;
    int nOpen = pComm->GetOpenHopCount();
    if (nOpen < 0 || nOpen > nHops)
        nOpen = nHops;
    if (pOption != nullptr)
        CloseHops(pComm, pOption, nOpen, pHistory);
    pComm->SetDTR(FALSE);
    pComm->SetOpenHopCount(-1);
    return TRUE;
}
