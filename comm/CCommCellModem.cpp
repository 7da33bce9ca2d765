#include "comm/CCommCellModem.h"

#include "core/CDebugObj.h"
#include "core/CParser.h"
#include "core/SleepWithMessages.h"

#include <cstdio>
#include <cstring>

IMPLEMENT_DYNCREATE(CCommCellModem, CCommModem)

namespace {

constexpr BYTE kKeyConfigMenu = 0x17; // Ctrl-W
constexpr BYTE kKeyRedraw = 0x1B;     // Esc
constexpr BYTE kKeyCommandMode = 0x18; // Ctrl-X
constexpr BYTE kKeyLeavePhoneMenu = 'H';

constexpr LPCTSTR kMenuTitle = "RATION MENU  **";
constexpr LPCTSTR kMenuReady = "Select Option:";
constexpr LPCTSTR kLeftPhoneMenu = "off power to";

constexpr DWORD kPromptMs = 950;
constexpr DWORD kLineMs = 250;
constexpr DWORD kMenuKeysWaitMs = 2900;
constexpr DWORD kKeyGapMs = 100;
constexpr int kMenuKeyRepeats = 5;
constexpr DWORD kLeavePhoneMenuMs = 5950;
constexpr DWORD kCommandModeMs = 5000;
constexpr DWORD kOkMs = 2000;

constexpr LPCTSTR kCommTimeout = "Comm timeout.";
constexpr LPCTSTR kUserCancelled = "User cancelled.";

void Status(LPCTSTR text)
{
    GetDebugObj().StatusText(text);
}

// "hh:mm" as seconds of the day; FALSE when the token is not of that form.
BOOL ParseHourMinute(const CParseToken* pToken, int& nSeconds)
{
    int nHour = 0;
    int nMinute = 0;
    if (pToken == nullptr || std::sscanf(pToken->m_szText, "%d:%d", &nHour, &nMinute) != 2)
        return FALSE;
    nSeconds = nHour * 3600 + nMinute * 60;
    return TRUE;
}

BOOL IsPhoneNumber(const CString& phone)
{
    if (phone.GetLength() == 14)
        return phone[0] == '(' && phone[4] == ')' && phone[9] == '-';
    if (phone.GetLength() == 13)
        return phone[0] == '(' && phone[4] == ')';
    return FALSE;
}

} // namespace

CCommCellModem::CCommCellModem(void* pOwner)
    : CCommModem(pOwner)
{
}

CCommCellModem::~CCommCellModem() = default;

BOOL CCommCellModem::CommTimeout()
{
    Status(kCommTimeout);
    return FALSE;
}

BOOL CCommCellModem::SendMenuKeys()
{
    for (int i = 0; i < kMenuKeyRepeats; ++i) {
        if (i > 0)
            SleepWithMessages(kKeyGapMs);
        WriteCharNoWait(kKeyConfigMenu);
    }
    return WaitForString(kMenuTitle, kMenuKeysWaitMs);
}

BOOL CCommCellModem::WaitConfigMenu(DWORD nTitleTimeoutMs)
{
    if (!WaitForString(kMenuTitle, nTitleTimeoutMs))
        return FALSE;
    return WaitForString(kMenuReady, kPromptMs);
}

BOOL CCommCellModem::EnterConfigMenu()
{
    BOOL bAssumedPhoneMenu = FALSE;
    do {
        switch (m_nMenuMode) {
        case MENU_CONFIG:
            // In the menu already: redraw it so that its text can be read.
            ClearRxBuffer();
            WriteCharNoWait(kKeyRedraw);
            if (!WaitForString(kMenuTitle, kPromptMs))
                return CommTimeout();
            return TRUE;
        case MENU_COMMAND:
            ClearRxBuffer();
            if (!SendMenuKeys())
                return CommTimeout();
            m_nMenuMode = MENU_CONFIG;
            break;
        case MENU_PHONE_PROG:
            // Either way the menu is checked again from the unknown state.
            if (!ExitProgMenu()) {
                m_nMenuMode = MENU_UNKNOWN;
                return FALSE;
            }
            m_nMenuMode = MENU_UNKNOWN;
            break;
        default:
            ClearRxBuffer();
            WriteCharNoWait(kKeyRedraw);
            if (WaitForString(kMenuTitle, kPromptMs) || SendMenuKeys()) {
                m_nMenuMode = MENU_CONFIG;
                break;
            }
            if (bAssumedPhoneMenu)
                return FALSE;
            // A modem left in its phone programming menu ignores both keys.
            bAssumedPhoneMenu = TRUE;
            m_nMenuMode = MENU_PHONE_PROG;
            GetDebugObj().DiagLine("Assume prog menu.");
            break;
        }
    } while (m_nMenuMode != MENU_CONFIG);
    return TRUE;
}

const char* CCommCellModem::ReadMenuLine(BOOL& bCancelled)
{
    bCancelled = FALSE;
    const char* line = getLine(kLineMs, TRUE);
    if (line != nullptr)
        return line;
    if (IsUserCancelled()) {
        bCancelled = TRUE;
        Status(kUserCancelled);
    } else {
        Status(kCommTimeout);
    }
    return nullptr;
}

int CCommCellModem::ReadWindows(CCellModemInfo& info)
{
    CParser parser;
    for (int i = 0; i < CCellPowerWindows::NumWindows; ++i) {
        CString prompt;
        prompt.Format("Window %d", i + 1);
        if (!WaitForString(prompt, kPromptMs)) {
            CommTimeout();
            return -1;
        }
        BOOL bCancelled = FALSE;
        const char* line = ReadMenuLine(bCancelled);
        if (line == nullptr)
            return -1;
        parser.SetString(line);
        int nStart = 0;
        int nStop = 0;
        if (!ParseHourMinute(parser.GetNextToken(), nStart) || !ParseHourMinute(parser.GetNextToken(), nStop)) {
            Status("ERROR receiving Window 1");
            GetDebugObj().DiagLine("ERROR receiving Window 1");
            return -1;
        }
        if (nStart == 0 && nStop == 0) {
            info.windows.nStart[i] = CCellPowerWindows::Unused;
            info.windows.nDuration[i] = 0;
        } else {
            info.windows.nStart[i] = nStart;
            info.windows.nDuration[i] = nStop - nStart;
        }
    }
    return 1;
}

int CCommCellModem::ReadAnswerMode(CCellModemInfo& info)
{
    if (!WaitForString("M.  ", kPromptMs)) {
        CommTimeout();
        return -1;
    }
    BOOL bCancelled = FALSE;
    if (ReadMenuLine(bCancelled) == nullptr)
        return -1;
    const char* line = ReadMenuLine(bCancelled);
    if (line == nullptr)
        return -1;
    const char* answer = std::strstr(line, "Answer Mode:");
    if (answer != nullptr) {
        CParser parser;
        parser.SetString(answer + std::strlen("Answer Mode:"));
        const CParseToken* pToken = parser.GetNextToken();
        info.nAnswerMode = pToken != nullptr && std::strcmp(pToken->m_szText, "ON") == 0 ? 1 : 0;
    }
    return 1;
}

int CCommCellModem::ReadTimeAndBattery(CCellModemInfo& info)
{
    if (!WaitForString("TIME ", kPromptMs)) {
        CommTimeout();
        return -1;
    }
    BOOL bCancelled = FALSE;
    const char* line = ReadMenuLine(bCancelled);
    if (line == nullptr)
        return -1;
    CParser parser;
    parser.SetString(line);
    const CParseToken* pToken = parser.GetNextToken();
    int nHour = 0;
    int nMinute = 0;
    int nSecond = 0;
    if (pToken == nullptr || std::sscanf(pToken->m_szText, "%d:%d:%d", &nHour, &nMinute, &nSecond) != 3) {
        Status("ERROR receiving time");
        GetDebugObj().DiagLine("ERROR receiving time");
        return -1;
    }
    const CTime today = CTime::GetCurrentTime();
    info.modemTime = CTime(today.GetYear(), today.GetMonth(), today.GetDay(), nHour, nMinute, nSecond, -1);
    parser.GetNextToken();
    parser.GetNextToken();
    pToken = parser.GetNextToken();
    if (pToken == nullptr || pToken->m_nKind != TOKEN_EQUAL) {
        Status("ERROR receiving battery voltage");
        GetDebugObj().DiagLine("ERROR receiving battery voltage");
        return -1;
    }
    pToken = parser.GetNextToken();
    if (!IsNumericToken(pToken)) {
        Status("ERROR receiving battery value");
        GetDebugObj().DiagLine("ERROR receiving battery value");
        return -1;
    }
    std::sscanf(pToken->m_szText, "%f", &info.fBatteryVoltage);
    return 1;
}

int CCommCellModem::ReadEsnAndPhone(CCellModemInfo& info)
{
    BOOL bCancelled = FALSE;
    const char* line = ReadMenuLine(bCancelled);
    if (line == nullptr)
        return -1;
    const char* esn = std::strstr(line, "ESN:");
    if (esn == nullptr) {
        info.strESN.Empty();
        info.strPhone.Empty();
        return 1;
    }
    CParser parser;
    parser.SetString(esn + std::strlen("ESN:"));
    const CParseToken* pToken = parser.GetNextToken();
    if (pToken == nullptr || pToken->m_nKind != TOKEN_IDENT) {
        Status("ERROR receiving ESN");
        GetDebugObj().DiagLine("ERROR receiving ESN");
        return -1;
    }
    info.strESN = pToken->m_szText;
    parser.GetNextToken();
    parser.GetNextToken();
    CString phone;
    if (const CParseToken* pArea = parser.GetNextToken())
        phone = pArea->m_szText;
    if (const CParseToken* pNumber = parser.GetNextToken())
        phone += CString(" ") + pNumber->m_szText;
    if (!IsPhoneNumber(phone)) {
        Status("ERROR receiving Phone number");
        GetDebugObj().DiagLine("ERROR receiving Phone number");
        return -1;
    }
    info.strPhone = phone;
    return 1;
}

int CCommCellModem::ReadModemConfig(CCellModemInfo& info)
{
    if (!EnterConfigMenu())
        return 0;
    // The title was seen: the screen behind it is now read in order.
    int nResult = ReadWindows(info);
    if (nResult == 1)
        nResult = ReadAnswerMode(info);
    if (nResult == 1)
        nResult = ReadTimeAndBattery(info);
    if (nResult == 1)
        nResult = ReadEsnAndPhone(info);
    if (nResult != 1)
        return nResult;
    if (!WaitForString("SITE I.D. : ", kLineMs)) {
        CommTimeout();
        return -1;
    }
    BOOL bCancelled = FALSE;
    const char* line = ReadMenuLine(bCancelled);
    if (line == nullptr)
        return -1;
    info.strSiteID = line;
    info.strSiteID.TrimRight();
    return 1;
}

BOOL CCommCellModem::ExitProgMenu()
{
    ClearRxBuffer();
    WriteCharNoWait(kKeyLeavePhoneMenu);
    if (!WaitForString(kLeftPhoneMenu, kPromptMs))
        Status(kCommTimeout);
    if (!WaitConfigMenu(kLeavePhoneMenuMs))
        return FALSE;
    m_nMenuMode = MENU_CONFIG;
    return TRUE;
}

BOOL CCommCellModem::ExitToCommandMode()
{
    ClearRxBuffer();
    WriteCharNoWait(kKeyCommandMode);
    if (!WaitForString("ATZ", kCommandModeMs)) {
        ClearRxBuffer();
        WriteCharNoWait('\r');
        if (!WaitForString("OK", kOkMs))
            return CommTimeout();
    }
    m_nMenuMode = MENU_COMMAND;
    return TRUE;
}

void CCommCellModem::SendDigits(int nValue)
{
    CString text;
    text.Format("%02d\r", nValue);
    for (int i = 0; i < text.GetLength(); ++i) {
        WriteCharNoWait(static_cast<BYTE>(text[i]));
        SleepWithMessages(kKeyGapMs);
    }
}

BOOL CCommCellModem::EnterTime(int nSeconds)
{
    if (!WaitForString("MILITARY TIME", kPromptMs))
        return CommTimeout();
    SendDigits(nSeconds / 3600);
    if (!WaitForString("ENTER MINUTES", kLineMs))
        return CommTimeout();
    SendDigits((nSeconds / 60) % 60);
    return TRUE;
}

BOOL CCommCellModem::ProgPowerWindow(int nIndex, int nStartSec, int nDurationSec)
{
    if (nIndex < 0 || nIndex >= CCellPowerWindows::NumWindows)
        return FALSE;
    if (nDurationSec == 0)
        nStartSec = 0;
    if (!EnterConfigMenu())
        return FALSE;
    ClearRxBuffer();
    WriteCharNoWait(static_cast<BYTE>('A' + nIndex));
    if (!WaitForString("START TIME", kPromptMs))
        return CommTimeout();
    if (!EnterTime(nStartSec))
        return FALSE;
    if (!WaitForString("STOP TIME", kPromptMs))
        return CommTimeout();
    if (!EnterTime(nStartSec + nDurationSec))
        return FALSE;
    if (!WaitConfigMenu(kPromptMs))
        return CommTimeout();
    return TRUE;
}
