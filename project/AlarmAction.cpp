#include "project/AlarmAction.h"

#include "project/AlarmLog.h"
#include "project/CProjectServices.h"
#include "project/CQuorixDoc.h"

#include "core/CDebugObj.h"
#include "datasrc/CPelkDataSrc.h"
#include "drivers/korvane/derived/DerivedMailSender.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"

namespace {

constexpr const char* kSubject = "Quorix Alarm";

const char* Outcome(bool bResult)
{
    return bResult ? "(SUCCESS) " : "(FAIL) ";
}

// An entry goes to the diagnostic output as well as the project's alarm
// log, so that an entry the log cannot take is still seen.
bool LogEntry(const CQuorixDoc* pDoc, const CString& strEntry)
{
    GetDebugObj().DiagLine(strEntry);
    return WriteAlarmLog(pDoc, strEntry);
}

bool IsZeroOrOne(int n)
{
    return n == 0 || n == 1;
}

// Why the logger cannot take the command, or empty when it can.
CString RefusalOf(const CBaseDataSrc* pDataSrc, int nDeviceID)
{
    CString text;
    if (pDataSrc == nullptr) {
        text.Format("Fail to find DataSrc with unique ID: %d.", nDeviceID);
        return text;
    }
    const CString name = pDataSrc->GetNameWithID();
    if (dynamic_cast<const CPelkDataSrc*>(pDataSrc) == nullptr)
        text.Format("DataSrc '%s' is not Pelk.", name);
    else if (!pDataSrc->IsEnabled() || pDataSrc->IsDeleted())
        text.Format("DataSrc '%s' is disable or deleted.", name);
    else if (pDataSrc->GetParmSrc() == nullptr)
        text.Format("NULL ParmSrc from DataSrc '%s'.", name);
    else if (dynamic_cast<const CPelkParmSrc*>(pDataSrc->GetParmSrc()) == nullptr)
        text = "ParmSrc is NOT CPelkParmSrc";
    return text;
}

CBaseDataSrc* FindLogger(const CQuorixDoc* pDoc, int nDeviceID)
{
    if (pDoc == nullptr || nDeviceID < 0 || nDeviceID > 0xFFFF)
        return nullptr;
    return pDoc->FindDataSrcByDeviceID(nDeviceID);
}

} // namespace

const char* GetActionTypeName(int nType)
{
    switch (nType) {
    case AlarmAction::kNone:
        return "None";
    case AlarmAction::kEmail:
        return "Email Message";
    case AlarmAction::kSetPelkDIO:
        return "Set Pelk DIO 0";
    case AlarmAction::kClearPelkDIO:
        return "Clear Pelk DIO 0";
    default:
        return "Unknown";
    }
}

std::unique_ptr<AlarmAction> CloneAlarmAction(const AlarmAction* pAction)
{
    if (pAction == nullptr)
        return nullptr;
    std::unique_ptr<AlarmAction> pCopy;
    const int nType = pAction->GetType();
    if (nType == AlarmAction::kEmail && dynamic_cast<const AlarmActionEmail*>(pAction) != nullptr)
        pCopy = std::make_unique<AlarmActionEmail>();
    else if ((nType == AlarmAction::kSetPelkDIO || nType == AlarmAction::kClearPelkDIO) &&
             dynamic_cast<const CAlarmActionPelkDIO*>(pAction) != nullptr)
        pCopy = std::make_unique<CAlarmActionPelkDIO>(nType);
    if (pCopy)
        pCopy->Copy(*pAction);
    return pCopy;
}

// ---- E-mail

bool AlarmActionEmail::doAlarmAction(CQuorixDoc* pDoc)
{
    m_bResult = false;
    if (!m_strAddress.empty() && !m_strMessage.empty()) {
        // The program's unattended sender (no message box; the mail layer's
        // status goes to the log file and the diagnostic output), which the
        // mail subsystem above registers for the lower layers.
        const DerivedMailSender& send = GetDerivedMailSender();
        if (send)
            m_bResult = send(m_strAddress.c_str(), kSubject, m_strMessage.c_str()) != FALSE;
        else
            GetDebugObj().DiagLine("Email alarm: no mail service.");
    }
    const bool bLogged = LogResult(pDoc);
    return m_bResult && bLogged;
}

bool AlarmActionEmail::LogResult(CQuorixDoc* pDoc)
{
    CString entry(Outcome(m_bResult));
    entry += "Email alarm to: ";
    entry += m_strAddress.c_str();
    entry += "\nMsg: ";
    entry += m_strMessage.c_str();
    entry += "\n";
    return LogEntry(pDoc, entry);
}

void AlarmActionEmail::Copy(const AlarmAction& other)
{
    AlarmAction::Copy(other);
    if (const auto* pEmail = dynamic_cast<const AlarmActionEmail*>(&other)) {
        m_strAddress = pEmail->m_strAddress;
        m_strMessage = pEmail->m_strMessage;
    }
}

// ---- Logger output

bool CAlarmActionPelkDIO::doAlarmAction(CQuorixDoc* pDoc)
{
    m_bResult = false;
    if (pDoc == nullptr) {
        GetDebugObj().DiagLine("doAlarmAction(): NULL pDoc.");
        return false;
    }
    CBaseDataSrc* pDataSrc = FindLogger(pDoc, m_nDeviceID);
    if (!IsZeroOrOne(m_nChannel) || !IsZeroOrOne(m_nState) || !RefusalOf(pDataSrc, m_nDeviceID).IsEmpty()) {
        LogResult(pDoc);
        return false;
    }
    auto* pParmSrc = static_cast<CPelkParmSrc*>(pDataSrc->GetParmSrc());

    CString line;
    line.Format("%s DIO%d on Pelk '%s'", m_nState == 1 ? "Setting" : "Clearing", m_nChannel,
                pDataSrc->GetNameWithID());
    std::unique_ptr<CDocMessageDisplay> pBox = GetProjectServices().CreateDocMsgDlg(*pDoc);
    if (pBox)
        pBox->ShowText(CString("DIO Alarm\n...\n") + line, FALSE);
    m_bResult = pParmSrc->setClearPelkDIOPersist(m_nChannel, m_nState == 1 ? TRUE : FALSE) != FALSE;
    if (pBox)
        pBox->Hide();
    // The same two texts for setting and clearing.
    GetDebugObj().DiagLine(m_bResult ? "Sucessfully set Pelk DIO." : "Fail to set Pelk DIO.");
    const bool bLogged = LogResult(pDoc);
    return m_bResult && bLogged;
}

std::string CAlarmActionPelkDIO::DescribeRun(const CQuorixDoc* pDoc) const
{
    CString text;
    if (!IsZeroOrOne(m_nChannel)) {
        text.Format("Bad Pelk DIO channel: %d.", m_nChannel);
        return std::string(text);
    }
    if (!IsZeroOrOne(m_nState)) {
        text.Format("Bad Pelk DIO state: %d.", m_nState);
        return std::string(text);
    }
    const CBaseDataSrc* pDataSrc = FindLogger(pDoc, m_nDeviceID);
    text = RefusalOf(pDataSrc, m_nDeviceID);
    if (text.IsEmpty())
        text.Format("%s DIO%d on Pelk '%s'", m_nState == 1 ? "Set" : "Clear", m_nChannel, pDataSrc->GetNameWithID());
    return std::string(text);
}

bool CAlarmActionPelkDIO::LogResult(CQuorixDoc* pDoc)
{
    CString entry(Outcome(m_bResult));
    entry += DescribeRun(pDoc).c_str();
    entry += "\n";
    return LogEntry(pDoc, entry);
}

void CAlarmActionPelkDIO::Copy(const AlarmAction& other)
{
    AlarmAction::Copy(other);
    if (const auto* pDIO = dynamic_cast<const CAlarmActionPelkDIO*>(&other)) {
        m_nDeviceID = pDIO->m_nDeviceID;
        m_nChannel = pDIO->m_nChannel;
        m_nState = pDIO->m_nState;
    }
}
