// The numbers the web data service knows the project's devices and
// parameters by: the device unique id of each data source (16 bits of it
// name the data files; the id the device answers to on its bus is another), the number of
// each parameter, and the project's UUID. Data files are named after the
// device id, the parameter number and the data NID, so changing a number
// renames the files that carry it.

#include "project/CQuorixDoc.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "datasrc/DataFileRename.h"
#include "datasrc/ScheduleClock.h"

#include "core/CDebugObj.h"
#include "core/CUuid.h"
#include "core/ShellServices.h"

#include "platform/ui/CCmdTarget.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

constexpr const char* kDevIDWarning =
    "WARNING: Changing device unique ID will effect FloxwebLIVE settings.  Do you want to continue?";
constexpr const char* kParmIDWarning =
    "WARNING: Changing parameter unique ID will effect FloxwebLIVE settings.  Do you want to continue?";
constexpr const char* kProjectUUIDWarning =
    "WARNING: Changing project UUID will effect FloxwebLIVE settings.  Do you want to continue?";
constexpr const char* kNegativeID = "Negative unique ID is not allow.";

// The views' hint that the selected device changed.
constexpr LPARAM kHintDeviceSelected = 4;

// The sonde parameters whose data moved to a newer NID: when the box is
// ticked, a parameter that already has the new NID also takes the files it
// stored under the old one. Tested in this order; at most one applies.
struct NIDReplacement {
    BOOL CUniqueIDInput::*pTicked;
    DWORD dwOldNID;
    DWORD dwNewNID;
};

constexpr NIDReplacement kNIDReplacements[] = {
    {&CUniqueIDInput::bReplaceDOPercent, 0x90000, 0x2690000},
    {&CUniqueIDInput::bReplaceDO, 0xA0000, 0x26A0000},
    {&CUniqueIDInput::bReplaceTurbidity, 0x1C0000, 0x760000},
    {&CUniqueIDInput::bReplaceChlorophyll, 0x1E0000, 0x1D0000},
};

const NIDReplacement* FindNIDReplacement(const CUniqueIDInput& input, const CParmObj& parm)
{
    for (const NIDReplacement& replacement : kNIDReplacements) {
        if (input.*replacement.pTicked && parm.GetDevParmNID() == replacement.dwNewNID)
            return &replacement;
    }
    return nullptr;
}


} // namespace

BOOL CQuorixDoc::BeginSetupOrSayBusy()
{
    if (BeginSetup())
        return TRUE;
    GetShellServices().SetStatusMsg("System Busy.");
    return FALSE;
}

BOOL CQuorixDoc::GetSelectedDevice(LPCTSTR refusal, CBaseDataSrc*& pDataSrc, CDataStorage*& pStorage)
{
    pDataSrc = GetDataSrc(m_nCurDevIndex);
    pStorage = GetStorage(m_nCurDevIndex);
    if (pDataSrc != nullptr && pStorage != nullptr)
        return TRUE;
    DocMessageBox(refusal, MB_OK);
    return FALSE;
}

// ---- Device id

void CQuorixDoc::OnChangeDevUniqueID()
{
    CBaseDataSrc* pDataSrc = nullptr;
    CDataStorage* pStorage = nullptr;
    if (!GetSelectedDevice("Please select a device to change.", pDataSrc, pStorage))
        return;
    if (DocMessageBox(kDevIDWarning, MB_YESNO | MB_ICONQUESTION) != IDYES || !BeginSetupOrSayBusy())
        return;
    CUniqueIDInput input;
    input.strPrompt.Format("New unique ID for device '%s'", static_cast<LPCTSTR>(pDataSrc->GetName()));
    input.nValue = pDataSrc->GetDevUniqueID();
    if (GetProjectServices().AskUniqueID(input) && IsNewDeviceIDAllowed(input.nValue)) {
        CString question;
        question.Format("Are you sure you want to change the device '%s' unique ID from '%d' to '%d'?",
                        static_cast<LPCTSTR>(pDataSrc->GetName()), pDataSrc->GetDevUniqueID(), input.nValue);
        if (DocMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            std::vector<int> fromParmIDs;
            for (int i = 0; i < pDataSrc->GetParmObjCount(); ++i)
                fromParmIDs.push_back(pDataSrc->GetParmObj(i)->GetUniqueID());
            ApplyNewIDs(*pDataSrc, *pStorage, input.nValue, fromParmIDs, input);
        }
    }
    EndSetup();
}

BOOL CQuorixDoc::IsNewDeviceIDAllowed(int nNewID)
{
    if (nNewID < 0) {
        DocMessageBox(kNegativeID, MB_OK);
        return FALSE;
    }
    // A larger id would be cut to 16 bits: the device would take another
    // device's number and its files names that do not fit.
    if (nNewID > kMaxDeviceID) {
        CString text;
        text.Format("Unique ID greater than %d is not allowed.", kMaxDeviceID);
        DocMessageBox(text, MB_OK);
        return FALSE;
    }
    for (int i = 0; i < GetDataSrcCount(); ++i) {
        const CBaseDataSrc* pOther = GetDataSrc(i);
        if (pOther == nullptr || pOther->GetDevUniqueID() != nNewID)
            continue;
        CString text;
        text.Format("ID '%d' has already been assigned to device '%s'.", nNewID,
                    static_cast<LPCTSTR>(pOther->GetName()));
        DocMessageBox(text, MB_OK);
        return FALSE;
    }
    return TRUE;
}

void CQuorixDoc::ApplyNewIDs(CBaseDataSrc& dataSrc, CDataStorage& storage, int nNewDevID,
                             const std::vector<int>& fromParmIDs, const CUniqueIDInput& input)
{
    const BOOL bStorageOpen = ReleaseStorageFiles(storage);
    RenameDeviceDataFiles(dataSrc, static_cast<WORD>(nNewDevID), fromParmIDs, input);
    dataSrc.SetDevUniqueID(nNewDevID);
    ReopenStorage(storage, dataSrc, bStorageOpen);
    SaveProject();
    UpdateAllViews(nullptr, kHintDeviceSelected);
    RefreshSiteTree();
    DocMessageBox("Done", MB_OK | MB_ICONINFORMATION);
}

void CQuorixDoc::RenameDeviceDataFiles(CBaseDataSrc& dataSrc, WORD wNewID, const std::vector<int>& fromParmIDs,
                                       const CUniqueIDInput& input)
{
    ShowMsgText(0, "Rename QDT Data File");
    ShowMsgText(2, "Renaming QDT Data File.  Please wait.");
    ShowMsgText(1, "");
    const CString path = GetPathName();
    const WORD wOldID = static_cast<WORD>(dataSrc.GetDevUniqueID());
    for (int i : RenameOrder(dataSrc, fromParmIDs)) {
        CParmObj* pParm = dataSrc.GetParmObj(i);
        CString line;
        line.Format("Renaming parameter '%s'...\nPlease wait.", static_cast<LPCTSTR>(pParm->GetNameUnit()));
        ShowMsgText(1, line);
        const int nFromID = fromParmIDs[static_cast<std::size_t>(i)];
        RenameDataFilesForID(path, wOldID, nFromID, *pParm, wNewID, pParm->GetDevParmNID());
        if (const NIDReplacement* pReplacement = FindNIDReplacement(input, *pParm)) {
            pParm->SetDevParmNID(pReplacement->dwOldNID);
            RenameDataFilesForID(path, wOldID, nFromID, *pParm, wNewID, pReplacement->dwNewNID);
            pParm->SetDevParmNID(pReplacement->dwNewNID);
        }
    }
    HideMsgDlg();
}

// Parameters in list order, except that one whose new number is still
// another parameter's old number waits until that one has moved its files
// away; otherwise renumbering 1, 2 to 2, 3 would find the second one's files
// at the first one's new name and leave the first one's behind. A ring of
// exchanged numbers keeps list order (the rename then refuses to replace).
std::vector<int> CQuorixDoc::RenameOrder(const CBaseDataSrc& dataSrc, const std::vector<int>& fromParmIDs)
{
    std::vector<int> pending;
    for (int i = 0; i < dataSrc.GetParmObjCount() && i < static_cast<int>(fromParmIDs.size()); ++i) {
        if (dataSrc.GetParmObj(i) != nullptr)
            pending.push_back(i);
    }
    auto fromOf = [&fromParmIDs](int i) { return fromParmIDs[static_cast<std::size_t>(i)]; };
    auto waits = [&](int i) {
        const int nTarget = dataSrc.GetParmObj(i)->GetUniqueID();
        for (int j : pending) {
            if (j != i && fromOf(j) == nTarget && fromOf(j) != dataSrc.GetParmObj(j)->GetUniqueID())
                return true;
        }
        return false;
    };
    std::vector<int> order;
    while (!pending.empty()) {
        auto next = std::find_if(pending.begin(), pending.end(), [&](int i) { return !waits(i); });
        if (next == pending.end())
            next = pending.begin();
        order.push_back(*next);
        pending.erase(next);
    }
    return order;
}

// The storage writes to the files of the names it opened: it lets go of
// them before they are renamed and, when it was open, opens them again
// under the new names, or its next records would go to files that are gone.
BOOL CQuorixDoc::ReleaseStorageFiles(CDataStorage& storage)
{
    const BOOL bWasOpen = storage.IsOpen() && storage.GetFileCount() > 0;
    storage.CloseAll();
    return bWasOpen;
}

void CQuorixDoc::ReopenStorage(CDataStorage& storage, const CBaseDataSrc& dataSrc, BOOL bWasOpen)
{
    if (bWasOpen && !storage.Open(GetPathName(), dataSrc, GetScheduleTime(), TRUE))
        DocMessageBox("Unable to update data storage.  Logging will be DISABLE.", MB_OK | MB_ICONEXCLAMATION);
}

// ---- Parameter numbers

void CQuorixDoc::OnChangeParmUniqueIDs()
{
    CBaseDataSrc* pDataSrc = nullptr;
    CDataStorage* pStorage = nullptr;
    if (!GetSelectedDevice("Please select a device to change.", pDataSrc, pStorage))
        return;
    if (DocMessageBox(kParmIDWarning, MB_YESNO | MB_ICONQUESTION) != IDYES || !BeginSetupOrSayBusy())
        return;
    CUniqueIDInput input;
    input.strPrompt.Format(
        "New unique ID for first parameter of device '%s'.  All other parameters will be in sequence.",
        static_cast<LPCTSTR>(pDataSrc->GetName()));
    input.nValue = 0;
    const int nCount = pDataSrc->GetParmObjCount();
    if (GetProjectServices().AskUniqueID(input)) {
        CString text;
        if (input.nValue < 0) {
            DocMessageBox(kNegativeID, MB_OK);
        } else if (static_cast<std::int64_t>(input.nValue) + nCount - 1 > INT_MAX) {
            text.Format("Unique ID greater than %d is not allowed.", INT_MAX - (nCount > 0 ? nCount - 1 : 0));
            DocMessageBox(text, MB_OK);
        } else {
            text.Format("Are you sure you want to change parameter ID begin from '%d' ?", input.nValue);
            if (DocMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES) {
                std::vector<int> fromParmIDs;
                for (int i = 0; i < nCount; ++i) {
                    CParmObj* pParm = pDataSrc->GetParmObj(i);
                    fromParmIDs.push_back(pParm->GetUniqueID());
                    pParm->SetUniqueID(input.nValue + i);
                }
                ApplyNewIDs(*pDataSrc, *pStorage, pDataSrc->GetDevUniqueID(), fromParmIDs, input);
            }
        }
    }
    EndSetup();
}

void CQuorixDoc::OnShowParmUniqueIDs()
{
    CBaseDataSrc* pDataSrc = nullptr;
    CDataStorage* pStorage = nullptr;
    if (!GetSelectedDevice("Please select a device.", pDataSrc, pStorage))
        return;
    for (int i = 0; i < pDataSrc->GetParmObjCount(); ++i) {
        const CParmObj* pParm = pDataSrc->GetParmObj(i);
        GetDebugObj().DiagPrintf("ID = %d --> %s\r\n", pParm->GetUniqueID(), pParm->GetPrintableNameUnit());
    }
}

// ---- Project UUID

void CQuorixDoc::OnChangeProjectUUID()
{
    if (DocMessageBox(kProjectUUIDWarning, MB_YESNO | MB_ICONQUESTION) != IDYES || !BeginSetupOrSayBusy())
        return;
    CUuid uuid;
    if (uuid.Create()) {
        m_strProjectUUID = uuid.GetText();
        DocMessageBox("Successfully generated project UID.", MB_OK | MB_ICONINFORMATION);
    } else {
        DocMessageBox("Fail to generate project UID.", MB_OK | MB_ICONEXCLAMATION);
    }
    EndSetup();
}

// ---- Listing the ids of the site tree

CBaseDataSrc* CQuorixDoc::GetLiveDataSrcOfNode(const CKiv_DevNode* pNode) const
{
    if (pNode == nullptr)
        return nullptr;
    CBaseDataSrc* pDataSrc = GetDataSrc(pNode->GetDataSrcIdx());
    return pDataSrc != nullptr && !pDataSrc->IsDeleted() ? pDataSrc : nullptr;
}

void CQuorixDoc::OnShowSensorParmUniqueIDs()
{
    CDebugObj& debug = GetDebugObj();
    debug.DiagLine("=============== FloxwebLIVE IDs ===============");
    for (int s = 0; s < m_SiteArray.GetSize(); ++s) {
        const CKiv2_SiteObj* pSite = m_SiteArray.GetSiteAt(s);
        if (pSite == nullptr)
            continue;
        debug.DiagPrintf("Site '%s':\r\n", pSite->GetName());
        for (int d = 0; d < pSite->GetDevCount(); ++d) {
            const CKiv_DevNode* pNode = pSite->GetDev(d);
            if (GetLiveDataSrcOfNode(pNode) == nullptr)
                continue;
            ListDevNodeIDs(*pNode);
            for (int c = 0; c < pNode->GetChildCount(); ++c) {
                const CKiv_DevNode* pChild = pNode->GetChild(c);
                if (pChild != nullptr && pChild->GetDataSrcIdx() != pNode->GetDataSrcIdx() &&
                    GetLiveDataSrcOfNode(pChild) != nullptr)
                    ListDevNodeIDs(*pChild);
            }
        }
    }
    debug.DiagLine("----------------------------------------------");
}

void CQuorixDoc::ListDevNodeIDs(const CKiv_DevNode& node)
{
    CDebugObj& debug = GetDebugObj();
    debug.DiagPrintf("   Dev '%s':\r\n", node.GetDisplayName());
    // The parameter an address names, when it exists.
    auto parmOf = [this](const CKiv_ParmAddr* pAddr) -> const CParmObj* {
        const CBaseDataSrc* pDataSrc = pAddr != nullptr ? GetDataSrc(pAddr->m_nDataSrcIdx) : nullptr;
        if (pDataSrc == nullptr || pAddr->m_nParmIdx < 0 || pAddr->m_nParmIdx >= pDataSrc->GetParmObjCount())
            return nullptr;
        return pDataSrc->GetParmObj(pAddr->m_nParmIdx);
    };
    // The ids of the parameters a node addresses, or emptyText without any.
    auto listParms = [&](const CKiv_DevNode& owner, LPCTSTR indent, LPCTSTR emptyText) {
        if (owner.GetParmAddrCount() == 0)
            debug.DiagLine(CString(indent) + emptyText);
        for (int a = 0; a < owner.GetParmAddrCount(); ++a) {
            if (const CParmObj* pParm = parmOf(owner.GetParmAddr(a)))
                debug.DiagPrintf("%sID = %d --> %s\r\n", indent, pParm->GetUniqueID(), pParm->GetPrintableNameUnit());
        }
    };
    if (node.GetChildCount() == 0) {
        listParms(node, "      ", "NO SENSOR");
        return;
    }
    for (int c = 0; c < node.GetChildCount(); ++c) {
        const CKiv_DevNode* pChild = node.GetChild(c);
        if (pChild == nullptr)
            continue;
        debug.DiagPrintf("      Sens '%s' --> SenID = %d:\r\n", pChild->GetDisplayName(), pChild->m_nSensorUID);
        listParms(*pChild, "         ", "NO PARM");
    }
}

// While a project is the active document, these Sensor Interface entries
// are not offered.
void CQuorixDoc::OnUpdateDisabledCmd(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}
