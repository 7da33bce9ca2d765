// The connection chain of a parameter source: the port (a COM port or a TCP
// socket), then each hop between the port and the device (a modem that
// dials, a radio that is woken, a logger that routes the link to one of its
// ports), opened in order and closed in reverse. Nested opens share the
// chain through the open count.

#include "drivers/base/CBaseParmSrc.h"

#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/ChainStrings.h"
#include "drivers/base/ParmSrcErrors.h"

#include "comm/CCommConnection.h"
#include "comm/CCommKorvane.h"
#include "comm/CCommTiming.h"
#include "comm/CommChain.h"
#include "comm/KorvaneSettings.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/SleepWithMessages.h"
#include "platform/win/SerialPort.h"

#include <iterator>

namespace {

// DTR is dropped this long before the first hop, so that a modem set to
// hang up on DTR sees it and drops any call it still holds.
constexpr DWORD kDtrDropMs = 113;
// A modem that has just answered its initialisation takes a moment before
// it accepts the dial command.
constexpr DWORD kBeforeDialMs = 2013;
// After CONNECT the far modem and the logger behind it settle before the
// first packet.
constexpr DWORD kAfterConnectMs = 1513;
// The modem needs this long after hanging up before the port may close or
// a new call start.
constexpr DWORD kAfterHangupMs = 1550;
// A spread-spectrum radio answers its dial command quickly or not at all.
constexpr DWORD kRadioOkMs = 512;
constexpr DWORD kRadioConnectMs = 3500;
// A cellular modem asleep between calls wakes on four zero bytes.
constexpr int kWakeUpBytes = 4;
// The relay address and port of a link without a routing logger.
constexpr int kDirectLink = -1;

enum class EHopAction {
    None,          // direct, RS-485, radio, Ethernet, Wi-Fi, satellite and similar links
    RadioDial,     // a spread-spectrum radio dialled by command
    AddrConverter, // an addressable converter woken by its address
    LoggerRoute,   // a logger that passes the link to one of its ports
    DialUp,        // a modem initialised and dialled
    WakeUp,        // a cellular modem woken by zero bytes
    ChainWakeUp,   // as WakeUp, but only the whole-chain open knows the type
    Unknown,       // legacy types of older hardware, and types past the table
};

struct CHopKind {
    int nFirstType;
    int nLastType;
    EHopAction action;
};

// The connection types with an action, in the order of the type table;
// every other type from 0 to 41 needs none.
constexpr CHopKind kHopKinds[] = {
    {1, 1, EHopAction::RadioDial},
    {4, 4, EHopAction::AddrConverter},
    {7, 7, EHopAction::LoggerRoute},
    {12, 15, EHopAction::DialUp},
    {22, 25, EHopAction::DialUp},
    {20, 21, EHopAction::WakeUp},
    {26, 27, EHopAction::WakeUp},
    {36, 37, EHopAction::ChainWakeUp},
    {32, 33, EHopAction::None},
    {40, 41, EHopAction::None},
    {2, 3, EHopAction::Unknown},
    {8, 8, EHopAction::Unknown},
};
constexpr int kLastKnownType = 41;

EHopAction HopActionOf(int nType, BOOL bWholeChain)
{
    if (nType < 0 || nType > kLastKnownType)
        return EHopAction::Unknown;
    for (const CHopKind& kind : kHopKinds) {
        if (nType < kind.nFirstType || nType > kind.nLastType)
            continue;
        if (kind.action == EHopAction::ChainWakeUp)
            return bWholeChain ? EHopAction::WakeUp : EHopAction::Unknown;
        return kind.action;
    }
    return EHopAction::None;
}

// The dial-up hops that closing hangs up; the CSD cellular hops 22 and 23
// are not among them.
bool IsHungUpOnClose(int nType)
{
    return (nType >= 12 && nType <= 15) || nType == 24 || nType == 25;
}

struct CDialOutcome {
    int nResult;
    UINT nTextID;
    int nLastError;
};

// Modem_Dial's results with their status texts and last errors.
constexpr CDialOutcome kDialOutcomes[] = {
    {CCommModem::DIAL_CONNECT, IDS_DIAL_CONNECT, PARMSRC_OK},
    {CCommModem::DIAL_TIMEOUT, IDS_DIAL_TIMEOUT, PARMSRC_DIAL_TIMEOUT},
    {CCommModem::DIAL_NO_CARRIER, IDS_DIAL_NO_CARRIER, PARMSRC_NO_CARRIER},
    {CCommModem::DIAL_NO_DIALTONE, IDS_DIAL_NO_DIALTONE, PARMSRC_NO_DIALTONE},
    {CCommModem::DIAL_BUSY, IDS_DIAL_LINE_BUSY, PARMSRC_LINE_BUSY},
    {CCommModem::DIAL_ERROR, IDS_DIAL_ERROR, PARMSRC_DIAL_ERROR},
    {CCommModem::DIAL_NO_ANSWER, IDS_DIAL_NO_ANSWER, PARMSRC_NO_ANSWER},
    {CCommModem::DIAL_OK, IDS_DIAL_OK, PARMSRC_DIAL_OK_NO_CONNECT},
};
constexpr CDialOutcome kUnknownDialOutcome{0, IDS_DIAL_UNKNOWN_STATUS, PARMSRC_NO_ANSWER};

const CDialOutcome& DialOutcomeOf(int nResult)
{
    for (const CDialOutcome& outcome : kDialOutcomes) {
        if (outcome.nResult == nResult)
            return outcome;
    }
    return kUnknownDialOutcome;
}

void StatusAndDiag(LPCTSTR text)
{
    GetDebugObj().StatusText(text);
    GetDebugObj().DiagLine(text);
}

CCommKorvane* AsLoggerComm(CCommBase* pComm)
{
    return DYNAMIC_DOWNCAST(CCommKorvane, pComm);
}

CString PortName(const CCommPortInfo& portInfo)
{
    CString name = CCommPortInfo::GetPortText(portInfo.GetPortSel());
    if (name.IsEmpty())
        name.Format("COM%d", portInfo.GetPortIndex() + 1);
    return name;
}

// Why a COM port could not be opened because something else has it: the
// log keeps it, since the status bar shows only the bare failure.
void LogPortInUse(const CCommBase& comm, const CString& portName)
{
    if (comm.GetLastResult() != SERIAL_IN_USE)
        return;
    const CCommBase* pHolder = CCommBase::GetPortOwner(comm.GetPortInfo().GetPortIndex());
    CString holder = "another program";
    if (pHolder != nullptr)
        holder = pHolder->GetHolderName().IsEmpty() ? CString("another window of this program")
                                                    : "the window '" + pHolder->GetHolderName() + "'";
    CString text;
    text.Format("Fail to open '%s': the port is in use by %s.", portName.GetString(), holder.GetString());
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
}

void ApplyHW4Timing(CCommBase& comm)
{
    CKorvaneSettings& settings = GetKorvaneSettings();
    const int pairs[] = {
        CCommTiming::RESPONSE_START_TIMEOUT, settings.GetDefaultHW4PauseAfterCmdMs(),
        CCommTiming::TX_CHAR_SPACING,        settings.GetDefaultHW4PauseBetweenTxCharMs(),
        CCommTiming::RX_CHAR_TIMEOUT,        settings.GetDefaultHW4RxCharTimeoutMs(),
    };
    comm.SetCommTiming(pairs, static_cast<int>(std::size(pairs)));
}

// Before the first hop: a DTR drop, and no routing logger yet.
void ResetLink(CCommBase& comm)
{
    comm.SetDTR(FALSE);
    SleepWithMessages(kDtrDropMs);
    comm.SetDTR(TRUE);
    if (CCommKorvane* pLogger = AsLoggerComm(&comm)) {
        pLogger->SetRelayAddr(kDirectLink);
        pLogger->SetRelayPort(kDirectLink);
    }
}

BOOL OpenRadioHop(CCommKorvane& comm, const CCommConnection& hop)
{
    const CString command = CString("ATD") + hop.GetNumber();
    // A radio that takes no command, or does not say "OK" to it, is taken
    // to pass the link through already.
    if (comm.Modem_SendString(command) < 0 || !comm.WaitForString("OK", kRadioOkMs))
        return TRUE;
    return comm.WaitForString("CONNECT", kRadioConnectMs);
}

void WakeAddressableConverter(CCommBase& comm, WORD wDeviceID)
{
    CString wake;
    wake.Format("*%02X", static_cast<unsigned>(wDeviceID & 0xFF));
    comm.WriteStringNoWait(wake);
}

void WakeCellModem(CCommBase& comm)
{
    for (int i = 0; i < kWakeUpBytes; ++i)
        comm.WriteCharNoWait(0);
}

BOOL SendOpenRoute(CCommKorvane& comm, const CRouteAddress& route)
{
    return comm.OpenPortRoute(route.nAddress, route.nPort, route.bSecondHop, route.nAddress2, route.nPort2, 0);
}

BOOL OpenLoggerRoute(CCommKorvane& comm, const CCommConnection& hop)
{
    CRouteAddress route;
    if (!ParseRoute(hop.GetNumber(), route)) {
        CString text;
        text.Format("Fail to parse Pelk address/port string '%s'", hop.GetNumber().GetString());
        StatusAndDiag(text);
    }
    GetDebugObj().DiagPrintf("Opening addr '%d' port '%d...\r\n", route.nAddress, route.nPort);
    BOOL bOpened = SendOpenRoute(comm, route);
    if (!bOpened && !GetKorvaneSettings().IsReducePelkRetry()) {
        GetDebugObj().DiagPrintf("Retrying addr '%d' port '%d...\r\n", route.nAddress, route.nPort);
        bOpened = SendOpenRoute(comm, route);
    }
    if (!bOpened)
        return FALSE;
    GetDebugObj().DiagPrintf("Opened addr '%d' port '%d...\r\n", route.nAddress, route.nPort);
    comm.SetRelayAddr(route.nAddress);
    comm.SetRelayPort(route.nPort);
    return TRUE;
}

// Loads the modem strings of the chain's modem type and initialises the
// modem, twice if need be. The last error of a failure, else PARMSRC_OK.
int PrepareModem(CCommKorvane& comm, const CCommOption& option)
{
    GetDebugObj().StatusText(LoadChainString(IDS_CHECKING_MODEM));
    GetDebugObj().StatusText(LoadChainString(IDS_LOADING_MODEM_OPTIONS));
    if (!LoadModemOptions(&comm, &option, nullptr)) {
        GetDebugObj().StatusText(GetParmSrcErrorText(PARMSRC_MODEM_PARAMS));
        return PARMSRC_MODEM_PARAMS;
    }
    GetDebugObj().StatusText(LoadChainString(IDS_INITIALIZING_MODEM));
    if (comm.InitModem())
        return PARMSRC_OK;
    GetDebugObj().DiagLine("Fail initializing modem. Retry!");
    GetDebugObj().StatusText(LoadChainString(IDS_REINITIALIZING_MODEM));
    if (comm.InitModem())
        return PARMSRC_OK;
    GetDebugObj().StatusText(GetParmSrcErrorText(PARMSRC_MODEM_INIT));
    return PARMSRC_MODEM_INIT;
}

// Dials the number. The last error of a failure, else PARMSRC_OK.
int DialModem(CCommKorvane& comm, const CString& number)
{
    if (number.IsEmpty()) {
        GetDebugObj().DiagLine(GetParmSrcErrorText(PARMSRC_NO_PHONE_NUMBER));
        return PARMSRC_NO_PHONE_NUMBER;
    }
    StatusAndDiag(FormatChainString(IDS_DIALING, number));
    SleepWithMessages(kBeforeDialMs);
    const int nResult = comm.Modem_Dial(number);
    const CDialOutcome& outcome = DialOutcomeOf(nResult);
    const CString status = LoadChainString(outcome.nTextID);
    GetDebugObj().StatusText(status);
    GetDebugObj().DiagPrintf("Dial modem status = %d; '%s'\r\n", nResult, status.GetString());
    if (nResult != CCommModem::DIAL_CONNECT)
        GetDebugObj().StatusText(FormatChainString(IDS_UNABLE_TO_DIAL, status));
    return outcome.nLastError;
}

void HangUpModem(CCommKorvane& comm)
{
    GetDebugObj().StatusText("Hangup modem");
    comm.Modem_Hangup();
    SleepWithMessages(kAfterHangupMs);
}

// The close of a route hop; the number string gives the address as it did
// to the open, logger 1 when it holds no address. The whole-chain close
// falls back to the broadcast release that the BroadcastCloseCmd setting
// allows; the per-hop close forces it and says so.
void CloseLoggerRoute(CCommKorvane& comm, const CCommConnection& hop, BOOL bWholeChain)
{
    CRouteAddress route;
    ParseRoute(hop.GetNumber(), route);
    if (bWholeChain) {
        if (!CloseRoute(&comm, route.nAddress))
            comm.ReleasePort(FALSE);
        return;
    }
    GetDebugObj().DiagPrintf("Closing port addr '%d'...\r\n", route.nAddress);
    if (CloseRoute(&comm, route.nAddress))
        return;
    GetDebugObj().DiagLine("Broadcasting close port...");
    comm.ReleasePort(TRUE);
}

void CloseHop(CCommBase& comm, const CCommConnection& hop, BOOL bWholeChain)
{
    const int nType = hop.GetType();
    const bool bRoute = nType == CONN_PELK_ROUTE;
    if (!bRoute && !IsHungUpOnClose(nType))
        return;
    CCommKorvane* pLogger = AsLoggerComm(&comm);
    if (pLogger == nullptr) {
        GetDebugObj().DiagPrintf("Connection type '%d' needs a logger link to close; left as it is.\r\n", nType);
        return;
    }
    if (bRoute)
        CloseLoggerRoute(*pLogger, hop, bWholeChain);
    else
        HangUpModem(*pLogger);
}

} // namespace

void CBaseParmSrc::copyPortInfoToComm(CCommBase* pComm)
{
    if (pComm == nullptr) {
        ReportError("copyPortInfoToComm", "no communication object.");
        return;
    }
    CCommPortInfo portInfo;
    portInfo.Copy(m_PortInfo);
    ApplyFirstHopAddress(&m_CommOption, portInfo);
    pComm->GetPortInfo().SetCommOption(&m_CommOption);
    pComm->CopyPortInfo(portInfo);
    pComm->LoadCommTiming();
    if (m_bHW4Timing)
        ApplyHW4Timing(*pComm);
}

BOOL CBaseParmSrc::RefuseLocalPort() const
{
    if (GetServedBy() == nullptr)
        return FALSE;
    CString text;
    const CCommConnection* pFirst = m_CommOption.GetConnection(0);
    if (pFirst != nullptr && pFirst->IsTcp())
        text = "Client mode: the server reads this device; its TCP/IP connection is not opened here.";
    else
        text.Format("Client mode: the server reads this device; its port '%s' is not opened here.",
                    PortName(m_PortInfo).GetString());
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
    return TRUE;
}

BOOL CBaseParmSrc::doOpenCommChannel(CCommBase* pComm)
{
    if (pComm == nullptr) {
        ReportError("doOpenCommChannel", "no communication object.");
        return FALSE;
    }
    if (RefuseLocalPort())
        return FALSE;
    copyPortInfoToComm(pComm);
    if (pComm->Open()) {
        if (openConnectionChain(pComm))
            return TRUE;
        pComm->Close();
        return FALSE;
    }
    const CCommPortInfo& portInfo = pComm->GetPortInfo();
    const CCommConnection* pFirst = m_CommOption.GetConnection(0);
    CString text;
    if (pFirst != nullptr && pFirst->IsTcp()) {
        text.Format("Fail to open TCP/IP socket '%s:%d'.", portInfo.GetIPAddr().GetString(), portInfo.GetIPPort());
        SetAppAcqStatusCode(CAcqStatusServices::kSocketNotOpen);
    } else {
        text.Format("Fail to open '%s'.", PortName(portInfo).GetString());
        SetAppAcqStatusCode(CAcqStatusServices::kComPortNotOpen);
    }
    GetDebugObj().DiagLine(text);
    if (pFirst == nullptr || !pFirst->IsTcp())
        LogPortInUse(*pComm, PortName(portInfo));
    return FALSE;
}

BOOL CBaseParmSrc::doCloseCommChannel(CCommBase* pComm)
{
    if (pComm == nullptr) {
        ReportError("doCloseCommChannel", "no communication object.");
        return FALSE;
    }
    closeConnectionChain(pComm);
    pComm->Close();
    return TRUE;
}

BOOL CBaseParmSrc::doOpenCommChannelTo(CCommBase* pComm, int nHop)
{
    if (pComm == nullptr) {
        ReportError("doOpenCommChannelTo", "no communication object.");
        return FALSE;
    }
    if (RefuseLocalPort())
        return FALSE;
    if (nHop == 0) {
        copyPortInfoToComm(pComm);
        if (!pComm->Open())
            return FALSE;
    }
    if (openConnectionHop(pComm, nHop))
        return TRUE;
    // A port opened for a hop that failed would stay held by nobody.
    if (nHop == 0)
        pComm->Close();
    return FALSE;
}

BOOL CBaseParmSrc::doCloseCommChannelTo(CCommBase* pComm, int nHop)
{
    if (pComm == nullptr) {
        ReportError("doCloseCommChannelTo", "no communication object.");
        return FALSE;
    }
    closeConnectionHop(pComm, nHop);
    if (nHop == 0)
        pComm->Close();
    return TRUE;
}

BOOL CBaseParmSrc::isCommOpen(CCommBase* pComm)
{
    if (pComm == nullptr) {
        ReportError("isCommOpen", "no communication object.");
        return FALSE;
    }
    return pComm->IsOpen();
}

BOOL CBaseParmSrc::openConnectionChain(CCommBase* pComm)
{
    if (m_nChainOpenCount > 0) {
        ++m_nChainOpenCount;
        return TRUE;
    }
    if (pComm == nullptr) {
        ReportError("openConnectionChain", "no communication object.");
        return FALSE;
    }
    if (pComm->IsOpen()) {
        ResetLink(*pComm);
        const int nHops = m_CommOption.GetConnectionCount();
        for (int i = 0; i < nHops; ++i) {
            if (OpenHop(pComm, i, TRUE))
                continue;
            const CCommConnection* pFailed = m_CommOption.GetConnection(i);
            CloseHops(pComm, HopsToUndoAfterFailure(i, pFailed != nullptr ? pFailed->GetType() : CONN_DIRECT));
            return FALSE;
        }
    }
    ++m_nChainOpenCount;
    return TRUE;
}

BOOL CBaseParmSrc::openConnectionHop(CCommBase* pComm, int nHop)
{
    if (pComm == nullptr) {
        ReportError("openConnectionHop", "no communication object.");
        return FALSE;
    }
    if (!pComm->IsOpen())
        return FALSE;
    if (nHop == 0)
        ResetLink(*pComm);
    return OpenHop(pComm, nHop, FALSE);
}

BOOL CBaseParmSrc::closeConnectionChain(CCommBase* pComm)
{
    if (pComm == nullptr) {
        ReportError("closeConnectionChain", "no communication object.");
        return FALSE;
    }
    if (m_nChainOpenCount <= 0 || !pComm->IsOpen())
        return FALSE;
    if (--m_nChainOpenCount > 0)
        return TRUE; // an outer user still holds the chain
    CloseHops(pComm, m_CommOption.GetConnectionCount());
    pComm->SetDTR(FALSE);
    return TRUE;
}

BOOL CBaseParmSrc::closeConnectionHop(CCommBase* pComm, int nHop)
{
    if (pComm == nullptr) {
        ReportError("closeConnectionHop", "no communication object.");
        return FALSE;
    }
    if (!pComm->IsOpen()) {
        GetDebugObj().DiagLine("Unopened port.  Skip closing connection.");
        return FALSE;
    }
    if (const CCommConnection* pHop = m_CommOption.GetConnection(nHop))
        CloseHop(*pComm, *pHop, FALSE);
    if (nHop == 0)
        pComm->SetDTR(FALSE);
    return TRUE;
}

BOOL CBaseParmSrc::OpenHop(CCommBase* pComm, int nHop, BOOL bWholeChain)
{
    // A chain without the hop (a direct link without hops) has nothing to
    // open there.
    const CCommConnection* pHop = m_CommOption.GetConnection(nHop);
    if (pHop == nullptr)
        return TRUE;
    const int nType = pHop->GetType();
    const EHopAction action = HopActionOf(nType, bWholeChain);
    switch (action) {
    case EHopAction::None:
        return TRUE;
    case EHopAction::AddrConverter:
        WakeAddressableConverter(*pComm, m_wDeviceID);
        return TRUE;
    case EHopAction::WakeUp:
        WakeCellModem(*pComm);
        return TRUE;
    case EHopAction::Unknown: {
        CString text;
        text.Format("Unknown connection type '%d'.", nType);
        StatusAndDiag(text);
        return FALSE;
    }
    default:
        break;
    }
    CCommKorvane* pLogger = AsLoggerComm(pComm);
    if (pLogger == nullptr) {
        CString text;
        text.Format("connection type '%d' needs a logger link.", nType);
        ReportError("openConnectionHop", text);
        return FALSE;
    }
    if (action == EHopAction::RadioDial)
        return OpenRadioHop(*pLogger, *pHop);
    if (action == EHopAction::LoggerRoute)
        return OpenLoggerRoute(*pLogger, *pHop);
    return OpenDialUpHop(*pLogger, *pHop);
}

BOOL CBaseParmSrc::OpenDialUpHop(CCommKorvane& comm, const CCommConnection& hop)
{
    int nError = PrepareModem(comm, m_CommOption);
    if (nError == PARMSRC_OK)
        nError = DialModem(comm, hop.GetNumber());
    if (nError != PARMSRC_OK) {
        m_nLastError = nError;
        return FALSE;
    }
    SleepWithMessages(kAfterConnectMs);
    return TRUE;
}

void CBaseParmSrc::CloseHops(CCommBase* pComm, int nCount)
{
    for (int i = nCount - 1; i >= 0; --i) {
        if (const CCommConnection* pHop = m_CommOption.GetConnection(i))
            CloseHop(*pComm, *pHop, TRUE);
    }
}
