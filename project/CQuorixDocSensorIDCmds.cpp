// Changing the sensor unique ids of the site tree's device nodes: one
// sensor's id typed in, or every id of a device or of the project moved by
// an amount. An adjustment is first run as a test and only committed when
// no id would leave 0 .. kMaxSensorID, so a refusal changes nothing.

#include "project/CQuorixDoc.h"

#include "datasrc/CBaseDataSrc.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"

#include "platform/win/WinUser.h"

#include <cctype>
#include <string>

namespace {

constexpr const char* kSensorIDWarningHeading =
    "***WARNING WARNING WARNING: INCORRECT or DUPLICATE sensor ID will result in UNRECOVERABLE CORRUPTED "
    "FloxwebLIVE data structure.";
constexpr const char* kConfirmFirst =
    "WARNING: Changing sensor unique ID will effect FloxwebLIVE settings.  If incorrectly set, it possibly will "
    "cause UNRECOVERable error and corrupts FloxwebLIVE.\n\nDo you want to continue?";
constexpr const char* kConfirmSecond =
    "Are you sure you want to continue and take chance to corrupt FloxwebLIVE setting?";
constexpr const char* kClosingLine = "----------------------------------------------";

// A sensor id typed by the user: digits only, within 0 .. nMax; FALSE for
// anything else (signs, other characters, too many digits).
BOOL ParseSensorID(const std::string& text, int nMax, int& nValue)
{
    if (text.empty() || text.size() > 9)
        return FALSE;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return FALSE;
    }
    const long lValue = std::stol(text);
    if (lValue > nMax)
        return FALSE;
    nValue = static_cast<int>(lValue);
    return TRUE;
}

} // namespace

// ---- One sensor's id

BOOL CQuorixDoc::GetSelectedSensor(CKiv2_SiteObj*& pSite, CKiv_DevNode*& pNode, CKiv_DevNode*& pSensor)
{
    const CKiv2_SiteTreeAddr& addr = m_SelItemAddr;
    if (addr.m_nSiteIdx < 0 || addr.m_nDevIdx < 0 || addr.m_nSensorIdx < 0 || addr.m_nParmIdx >= 0) {
        DocMessageBox("Please select sensor to change.", MB_OK);
        return FALSE;
    }
    pSite = m_SiteArray.GetSiteAt(addr.m_nSiteIdx);
    pNode = pSite != nullptr ? pSite->GetDev(addr.m_nDevIdx) : nullptr;
    pSensor = pNode != nullptr ? pNode->GetChild(addr.m_nSensorIdx) : nullptr;
    return pSensor != nullptr && GetDataSrc(pNode->GetDataSrcIdx()) != nullptr;
}

void CQuorixDoc::OnChangeSensorUniqueID()
{
    CKiv2_SiteObj* pSite = nullptr;
    CKiv_DevNode* pNode = nullptr;
    CKiv_DevNode* pSensor = nullptr;
    if (!GetSelectedSensor(pSite, pNode, pSensor) || !BeginSetupOrSayBusy())
        return;
    // A sensor of another data source hanging under this device keeps the
    // id its own device gives it.
    if (pSensor->GetDataSrcIdx() == pNode->GetDataSrcIdx())
        ChangeSensorID(*pSite, *pNode, *pSensor);
    EndSetup();
}

void CQuorixDoc::ChangeSensorID(CKiv2_SiteObj& site, CKiv_DevNode& node, CKiv_DevNode& sensor)
{
    CString label;
    label.Format("%s.%s.%s", static_cast<LPCTSTR>(site.GetName()), static_cast<LPCTSTR>(node.GetDisplayName()),
                 static_cast<LPCTSTR>(sensor.GetDisplayName()));
    CString prompt;
    prompt.Format("Enter new unique ID for '%s'", static_cast<LPCTSTR>(label));
    CString text;
    text.Format("%d", sensor.m_nSensorUID);
    if (!GetProjectServices().AskText(kSensorIDWarningHeading, prompt, text))
        return;
    text.Trim();
    if (text.IsEmpty()) {
        DocMessageBox("Empty input.", MB_OK);
        return;
    }
    int nNewID = 0;
    if (!ParseSensorID(static_cast<LPCTSTR>(text), kMaxSensorID, nNewID)) {
        DocMessageBox("Bad input.", MB_OK);
        return;
    }
    const int nOldID = sensor.m_nSensorUID;
    if (nNewID == nOldID) {
        DocMessageBox("Sensor IDs are the same.  Skip setting.", MB_OK | MB_ICONINFORMATION);
        return;
    }
    CString question;
    question.Format("%s\n\nAre you sure you want to change sensor ID for '%s' from %d to %d", kSensorIDWarningHeading,
                    static_cast<LPCTSTR>(label), nOldID, nNewID);
    if (DocMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    sensor.m_nSensorUID = nNewID;
    CString done;
    done.Format("Sucessfully change '%s' sensor ID from %d to %d", static_cast<LPCTSTR>(label), nOldID, nNewID);
    DocMessageBox(done, MB_OK | MB_ICONINFORMATION);
    SaveProject();
}

// ---- Moving ids by an amount

int CQuorixDoc::ConfirmSensorIDChange()
{
    if (DocMessageBox(kConfirmFirst, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    return DocMessageBox(kConfirmSecond, MB_YESNO | MB_ICONQUESTION) == IDYES ? 1 : 0;
}

void CQuorixDoc::OnReduceDevSensorIDs()
{
    const CKiv2_SiteTreeAddr& addr = m_SelItemAddr;
    if (addr.m_nSiteIdx < 0 || addr.m_nDevIdx < 0 || addr.m_nSensorIdx >= 0 || addr.m_nParmIdx >= 0) {
        DocMessageBox("No selection found.  Please select a device to change", MB_OK);
        return;
    }
    CKiv2_SiteObj* pSite = m_SiteArray.GetSiteAt(addr.m_nSiteIdx);
    if (pSite == nullptr) {
        DocMessageBox("No selected site found.  Please select a device to change.", MB_OK);
        return;
    }
    CKiv_DevNode* pNode = pSite->GetDev(addr.m_nDevIdx);
    if (pNode == nullptr) {
        DocMessageBox("No delected device found.  Please select a device to change.", MB_OK);
        return;
    }
    if (!ConfirmSensorIDChange() || !BeginSetupOrSayBusy())
        return;
    GetDebugObj().DiagPrintf("===== Adj ALL sensor UID in dev '%s.%s' by -1 =====\r\n", pSite->GetName(),
                             pNode->GetDisplayName());
    if (AdjustDevSensorIDs(pNode, -1, TRUE))
        AdjustDevSensorIDs(pNode, -1, FALSE);
    GetDebugObj().DiagLine(kClosingLine);
    EndSetup();
}

void CQuorixDoc::OnReduceAllSensorIDs()
{
    if (!ConfirmSensorIDChange() || !BeginSetupOrSayBusy())
        return;
    if (AdjustAllSensorIDs(-1, TRUE))
        AdjustAllSensorIDs(-1, FALSE);
    EndSetup();
}

int CQuorixDoc::AdjustAllSensorIDs(int nAmount, BOOL bTest)
{
    CDebugObj& debug = GetDebugObj();
    if (bTest)
        debug.DiagPrintf("===== TEST: Adj ALL sensor UID in project by %d =====\r\n", nAmount);
    else
        debug.DiagPrintf("==== COMMIT: Adj ALL sensor UID in project by %d ====\r\n", nAmount);
    int nResult = 1;
    for (int s = 0; s < m_SiteArray.GetSize() && nResult; ++s) {
        CKiv2_SiteObj* pSite = m_SiteArray.GetSiteAt(s);
        if (pSite == nullptr)
            continue;
        debug.DiagPrintf("Site '%s':\r\n", pSite->GetName());
        for (int d = 0; d < pSite->GetDevCount() && nResult; ++d)
            nResult = AdjustDevSensorIDs(pSite->GetDev(d), nAmount, bTest);
    }
    debug.DiagLine(kClosingLine);
    return nResult;
}

int CQuorixDoc::AdjustDevSensorIDs(CKiv_DevNode* pNode, int nAmount, BOOL bTest)
{
    if (GetLiveDataSrcOfNode(pNode) == nullptr)
        return 1;
    if (!AdjustChildSensorIDs(pNode, nAmount, bTest))
        return 0;
    for (int c = 0; c < pNode->GetChildCount(); ++c) {
        CKiv_DevNode* pChild = pNode->GetChild(c);
        if (pChild == nullptr || pChild->GetDataSrcIdx() == pNode->GetDataSrcIdx() ||
            GetLiveDataSrcOfNode(pChild) == nullptr)
            continue;
        if (!AdjustChildSensorIDs(pChild, nAmount, bTest))
            return 0;
    }
    return 1;
}

int CQuorixDoc::AdjustChildSensorIDs(CKiv_DevNode* pNode, int nAmount, BOOL bTest)
{
    CDebugObj& debug = GetDebugObj();
    debug.DiagPrintf("   Dev '%s':\r\n", pNode->GetDisplayName());
    if (pNode->GetChildCount() == 0) {
        debug.DiagLine("      NO SENSOR");
        return 1;
    }
    int nResult = 1;
    for (int c = 0; c < pNode->GetChildCount(); ++c) {
        CKiv_DevNode* pChild = pNode->GetChild(c);
        if (pChild == nullptr)
            continue;
        const int nOld = pChild->m_nSensorUID;
        const long long llNew = static_cast<long long>(nOld) + nAmount;
        const char* problem = llNew < 0 ? "negative" : (llNew > kMaxSensorID ? "too big" : nullptr);
        CString line;
        if (problem != nullptr) {
            line.Format("      Sensor '%s' current UID = %d, adjustment amount of %d will cause the new UID to be "
                        "%s.\n\n      The change will NOT be COMMITED.",
                        static_cast<LPCTSTR>(pChild->GetDisplayName()), nOld, nAmount, problem);
            debug.DiagLine(line);
            DocMessageBox(line, MB_OK);
            nResult = 0;
            continue;
        }
        line.Format("      Sens '%s' --> %s: Change UID from %d to %d", static_cast<LPCTSTR>(pChild->GetDisplayName()),
                    bTest ? "TESTONLY" : "COMMIT", nOld, static_cast<int>(llNew));
        debug.DiagLine(line);
        if (!bTest)
            pChild->m_nSensorUID = static_cast<int>(llNew);
    }
    return nResult;
}
