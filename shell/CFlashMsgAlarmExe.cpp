#include "shell/CFlashMsgAlarmExe.h"

#include "alarms/CAlarmAct.h"
#include "alarms/CAlarmObj.h"
#include "core/CDebugObj.h"
#include "platform/ui/CWinApp.h"
#include "shell/CAlarmFlashMsgDlg.h"

#include <QApplication>
#include <QWidget>

#include <cctype>
#include <cstdio>
#include <string>

namespace {

// How long one flash of the main window's caption lasts: one tick.
constexpr int kCaptionFlashMs = 1200;

void FlashMainCaption()
{
    CWnd* pMain = AfxGetMainWnd();
    if (pMain != nullptr && pMain->m_hWnd != nullptr)
        QApplication::alert(pMain->m_hWnd, kCaptionFlashMs);
}

std::string FormatLastValue(const CAlarmObj& alarm)
{
    char text[512];
    std::snprintf(text, sizeof text, "%1.*f ", alarm.GetPrecision(), alarm.GetLastSample().GetValue());
    return text;
}

// One "%" code at in[i] (the character after the per-cent sign).
void ExpandPercent(const std::string& in, size_t& i, const CAlarmObj& alarm, std::string& out)
{
    const char code = in[i];
    switch (code) {
    case '%': out += '%'; break;
    case 'f': out += FormatLastValue(alarm); break;
    case 'd': out += alarm.GetDeviceName().GetString(); break;
    case 'p': out += alarm.GetParmName().GetString(); break;
    case 's': out += alarm.GetExtraText().GetString(); break;
    default:
        out += '%';
        out += code;
        break;
    }
}

// One backslash escape at in[i] (the character after the backslash);
// leaves i on the last character used.
void ExpandEscape(const std::string& in, size_t& i, std::string& out)
{
    const char code = in[i];
    switch (code) {
    case '\\': out += '\\'; return;
    case 'n': out += '\n'; return;
    case 'r': out += '\r'; return;
    case 'x': break;
    default:
        out += '\\';
        out += code;
        return;
    }
    if (i + 2 >= in.size()) {
        out += "\\x";
        return;
    }
    if (!std::isxdigit(static_cast<unsigned char>(in[i + 1]))) {
        out += in.substr(i - 1, 4);
        i += 2;
        return;
    }
    // Up to two hex digits; both characters are used even when only the
    // first is a digit.
    unsigned int nCode = 0;
    const std::string digits = in.substr(i + 1, 2);
    std::sscanf(digits.c_str(), "%02x", &nCode);
    // A zero code would end the text and lose the rest of the message.
    if (nCode != 0)
        out += static_cast<char>(nCode);
    i += 2;
}

} // namespace

CString CFlashMsgAlarmExe::BuildMessageText(const CString& strTemplate, const CAlarmObj& alarm)
{
    const std::string in = strTemplate.GetString();
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        const bool bLast = i + 1 >= in.size();
        if ((c == '%' || c == '\\') && bLast) {
            out += c;
        } else if (c == '%') {
            ExpandPercent(in, ++i, alarm, out);
        } else if (c == '\\') {
            ExpandEscape(in, ++i, out);
        } else {
            out += c;
        }
    }
    return CString(out.c_str());
}

CFlashMsgAlarmExe::CFlashMsgAlarmExe() = default;

// Made when an alarm first shows it, not with the executor at the program's
// start: its large font alone cost a tenth of a start.
BOOL CFlashMsgAlarmExe::MakeWindow()
{
    if (m_pDlg != nullptr)
        return TRUE;
    if (!IsAvailable())
        return FALSE;
    auto pDlg = std::make_unique<CAlarmFlashMsgDlg>(this);
    if (!pDlg->CreateDlg()) {
        SetAvailable(FALSE);
        return FALSE;
    }
    m_pDlg = std::move(pDlg);
    return TRUE;
}

CFlashMsgAlarmExe::~CFlashMsgAlarmExe()
{
    if (m_pDlg != nullptr && m_pDlg->m_hWnd != nullptr)
        m_pDlg->DestroyWindow();
}

BOOL CFlashMsgAlarmExe::Activate(CAlarmObj* pAlarm, CAlarmAct* pAction, CQuorixDoc* pDoc)
{
    if (pAlarm != nullptr && IsRegistered(pAlarm))
        return TRUE;
    CAlarmAct* pFlash = pAlarm != nullptr ? pAlarm->FindAction(CAlarmAct::kFlashMessage) : nullptr;
    if (pFlash == nullptr) {
        GetDebugObj().DiagLine("Invalid 'FLASHMSG' alarm action.");
        return FALSE;
    }
    // Without its window the executor is not available.
    MakeWindow();
    if (!CBaseAlarmExe::Activate(pAlarm, pAction, pDoc))
        return FALSE;
    m_strCurMsg = BuildMessageText(pFlash->GetFlashMessage(), *pAlarm);
    GetDebugObj().DiagLine(m_strCurMsg);
    FlashMainCaption();
    if (m_pDlg != nullptr) {
        m_strDispText = m_strCurMsg;
        m_pDlg->SetMessageText(m_strDispText);
        m_pDlg->ShowOnTop(TRUE);
        m_nCycleIndex = GetRegisteredCount() - 1;
    }
    return TRUE;
}

BOOL CFlashMsgAlarmExe::Deactivate(CAlarmObj* pAlarm)
{
    if (!CBaseAlarmExe::Deactivate(pAlarm))
        return FALSE;
    if (GetRegisteredCount() == 0)
        StopAndHide();
    return TRUE;
}

void CFlashMsgAlarmExe::ResetAll()
{
    CBaseAlarmExe::ResetAll();
    if (IsAvailable())
        StopAndHide();
}

// The caption flash ends by itself after its tick; the window goes.
void CFlashMsgAlarmExe::StopAndHide()
{
    if (m_pDlg != nullptr)
        m_pDlg->ShowOnTop(FALSE);
}

void CFlashMsgAlarmExe::OnTick()
{
    if (GetActiveCount() <= 0)
        return;
    FlashMainCaption();
    if (m_pDlg == nullptr || m_pDlg->m_hWnd == nullptr)
        return;
    const BOOL bVisible = m_pDlg->IsWindowVisible();
    if (!bVisible && GetRegisteredCount() > 0) {
        m_nCycleIndex = (m_nCycleIndex + 1) % GetRegisteredCount();
        if (GetRegistered(m_nCycleIndex)->FindAction(CAlarmAct::kFlashMessage) != nullptr)
            m_strDispText = m_strCurMsg;
    }
    m_pDlg->SetMessageText(m_strDispText);
    m_pDlg->ShowOnTop(!bVisible);
}
