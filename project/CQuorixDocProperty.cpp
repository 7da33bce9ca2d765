// The Property command on the selected site-tree item: the site dialog, the
// communication settings of the maker's loggers, the import settings of
// file, ODBC and current-profiler sources, directly connected sensors and
// single parameters. Every window edits copies; nothing of a cancelled edit
// reaches the project.

#include "project/CQuorixDoc.h"

#include "project/CParmListUndo.h"
#include "project/CPropertySheets.h"
#include "project/QuorixDocShared.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CInterrogateSch.h"
#include "drivers/instruments/import/CGenImportConfig.h"
#include "model/DevNIDTests.h"

#include "core/ShellServices.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CMemFile.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

using namespace quorixdoc;

// The one logger model whose sheet offers a choice of radio path, and the
// first hop types that choose it.
constexpr DWORD kRadioPathLoggerNID = 0x00100005;
struct RadioPathOfHop {
    int nHopType;
    int nRadioPath;
};
constexpr RadioPathOfHop kRadioPaths[] = {
    {16, 0}, // spread spectrum radio
    {24, 1}, // landline modem to radio bridge
    {26, 2}, // cellular modem to radio bridge
};

// The sensor's library subtype that has nothing to edit, and the category
// of a bifunction sensor connected straight to the computer.
constexpr int kSubtypeNoProperties = 2;
constexpr int kCategoryBifunction = 3;

enum ImportKind : int { kImportFile = 0, kImportODBC = 1, kImportProfiler = 2, kImportKind3 = 3, kImportKind4 = 4 };

const char* ImportSheetName(int nKind)
{
    switch (nKind) {
    case kImportODBC:
        return "The ODBC import property sheet";
    case kImportProfiler:
        return "The Aquadopp data file import property sheet";
    default:
        return "The file import property sheet";
    }
}

// The import kind of a library NID, or -1 for a device of no import kind.
int ImportKindOf(DWORD dwNID)
{
    if (IsDevNIDIn1D0010Set(dwNID))
        return kImportFile;
    if (IsDevNID1D0011(dwNID))
        return kImportODBC;
    if (IsDevNID1D001B(dwNID))
        return kImportProfiler;
    if (IsDevNID1D001A(dwNID))
        return kImportKind3;
    if (IsDevNID1D001E(dwNID))
        return kImportKind4;
    return -1;
}

// The interrogation schedule of one device given to another: the whole
// record when the schedules are not of the program's own kind.
void CopyInterrogateSchedule(CInterrogateSchedule& from, CInterrogateSchedule& to)
{
    auto* pFrom = dynamic_cast<CInterrogateSch*>(&from);
    auto* pTo = dynamic_cast<CInterrogateSch*>(&to);
    if (pFrom != nullptr && pTo != nullptr) {
        pTo->Copy(*pFrom);
        return;
    }
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        from.Serialize(ar);
        ar.Close();
    }
    const auto length = static_cast<UINT>(file.GetLength());
    BYTE* data = file.Detach();
    {
        CMemFile record(data, length);
        CArchive ar(&record, CArchive::load);
        to.Serialize(ar);
    }
    std::free(data);
}

BOOL ColumnsDiffer(const CGenImportConfig& a, const CGenImportConfig& b)
{
    if (a.m_Columns.GetSize() != b.m_Columns.GetSize())
        return TRUE;
    for (int i = 0; i < a.m_Columns.GetSize(); ++i) {
        if (a.m_Columns.GetAt(i)->m_dwNID != b.m_Columns.GetAt(i)->m_dwNID)
            return TRUE;
    }
    return FALSE;
}

BOOL Contains(const std::vector<DWORD>& list, DWORD dwNID)
{
    return std::find(list.begin(), list.end(), dwNID) != list.end();
}

// The entry's parameters of the data columns, in column order, once the
// columns are numbered: the working copy's list holds one NID per column,
// the date and time parts included.
std::vector<DWORD> DataColumnNIDs(const CKiv_DevLibNode& working, CGenImportConfig& edited)
{
    edited.NumberColumns();
    std::vector<DWORD> wanted;
    const std::vector<DWORD> nids = ParmNIDs(working);
    for (int i = 0; i < static_cast<int>(nids.size()); ++i) {
        const CImportParm* pColumn = i < edited.m_Columns.GetSize() ? edited.m_Columns.GetAt(i) : nullptr;
        if (pColumn == nullptr || pColumn->m_nValueIndex >= 0)
            wanted.push_back(nids[i]);
    }
    return wanted;
}

// The parameters that leave: those the node's addresses give for the
// entry's parameters whose NIDs are no longer wanted. FALSE when an address
// names no parameter.
BOOL FindLeavingParms(const CKiv_DevNode& node, const CBaseDataSrc& dataSrc, const std::vector<DWORD>& wanted,
                      std::vector<CParmObj*>& leaving)
{
    const std::vector<DWORD> entryNIDs = ParmNIDs(node.GetLibNode());
    for (int i = 0; i < static_cast<int>(entryNIDs.size()); ++i) {
        if (Contains(wanted, entryNIDs[i]))
            continue;
        const CKiv_ParmAddr* pAddr = node.GetParmAddr(i);
        if (pAddr == nullptr || pAddr->m_nParmIdx < 0 || pAddr->m_nParmIdx >= dataSrc.GetParmObjCount())
            return FALSE;
        CParmObj* pParm = dataSrc.GetParmObj(pAddr->m_nParmIdx);
        if (std::find(leaving.begin(), leaving.end(), pParm) == leaving.end())
            leaving.push_back(pParm);
    }
    return TRUE;
}

// The enabled flags of the node's addresses, by the parameter each names.
std::map<const CParmObj*, BOOL> AddressFlagsByParm(const CKiv_DevNode& node, const CBaseDataSrc& dataSrc)
{
    std::map<const CParmObj*, BOOL> flags;
    for (int i = 0; i < node.GetParmAddrCount(); ++i) {
        const CKiv_ParmAddr* pAddr = node.GetParmAddr(i);
        if (pAddr->m_nParmIdx >= 0 && pAddr->m_nParmIdx < dataSrc.GetParmObjCount())
            flags[dataSrc.GetParmObj(pAddr->m_nParmIdx)] = pAddr->IsEnabled();
    }
    return flags;
}

// The reversible part of an import rebuild: new parameters appended, then
// every wanted parameter moved to its column's place; Undo takes back what
// was done, last first.
class CImportParmPlacement {
public:
    CImportParmPlacement(CBaseDataSrc& dataSrc, const std::vector<CParmObj*>& leaving)
        : m_dataSrc(dataSrc), m_leaving(leaving), m_undo(dataSrc)
    {
    }

    BOOL AddNew(const std::vector<DWORD>& wanted, const std::vector<DWORD>& entryNIDs)
    {
        for (DWORD dwNID : wanted) {
            if (Contains(entryNIDs, dwNID)) {
                m_placed.push_back(nullptr);
                continue;
            }
            if (!m_dataSrc.AddParmObj(dwNID, m_dataSrc.GetParmObjCount()))
                return FALSE;
            CParmObj* pAdded = m_dataSrc.GetParmObj(m_dataSrc.GetParmObjCount() - 1);
            m_undo.Added(pAdded);
            m_placed.push_back(pAdded);
        }
        return TRUE;
    }

    BOOL PlaceInOrder(const std::vector<DWORD>& wanted)
    {
        for (int j = 0; j < static_cast<int>(wanted.size()); ++j) {
            const int nAt = m_placed[j] != nullptr ? m_placed[j]->GetPosition() : FindKept(wanted[j], j);
            if (nAt < 0)
                return FALSE;
            if (nAt != j && !m_undo.Move(nAt, j))
                return FALSE;
        }
        return TRUE;
    }

    void Undo() { m_undo.Undo(); }

private:
    // The first kept parameter of the NID at or after position j (those
    // before it are placed already), or -1.
    int FindKept(DWORD dwNID, int j) const
    {
        for (int l = j; l < m_dataSrc.GetParmObjCount(); ++l) {
            const CParmObj* pParm = m_dataSrc.GetParmObj(l);
            const bool bLeaving = std::find(m_leaving.begin(), m_leaving.end(), pParm) != m_leaving.end();
            if (pParm->GetDevParmNID() == dwNID && !bLeaving && !m_undo.WasAdded(pParm))
                return l;
        }
        return -1;
    }

    CBaseDataSrc& m_dataSrc;
    const std::vector<CParmObj*>& m_leaving;
    CParmListUndo m_undo;
    std::vector<CParmObj*> m_placed;
};

} // namespace

void CQuorixDoc::ShowUnavailable(LPCTSTR what)
{
    CString text;
    text.Format("%s is not available yet in this version.", what);
    DocMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

void CQuorixDoc::OnProperty()
{
    if (!BeginSetup())
        return;
    const CKiv2_SiteTreeAddr addr = m_SelItemAddr;
    int nChanged = 0;
    if (addr.IsSiteItemAddr()) {
        nChanged = EditSiteProperty(addr);
    } else if (IsDeviceAddr(addr)) {
        nChanged = EditDeviceProperty(addr);
    } else if (IsSensorAddr(addr)) {
        const CKiv2_SiteObj* pSite = m_SiteArray.GetSiteAt(addr.m_nSiteIdx);
        const CKiv_DevNode* pDevice = pSite != nullptr ? pSite->GetDev(addr.m_nDevIdx) : nullptr;
        if (pDevice != nullptr && pDevice->GetDataSrcIdx() != -1) {
            nChanged = EditSensorProperty(addr);
        } else if (const CKiv_DevNode* pSensor = pDevice != nullptr ? pDevice->GetChild(addr.m_nSensorIdx) : nullptr) {
            const CKiv_DevLibNode& entry = pSensor->GetLibNode();
            // A directly connected sensor's edit saves nothing by itself.
            if (entry.m_nSubType != kSubtypeNoProperties && entry.GetCategory() == kCategoryBifunction)
                EditDirectPCSensorProperty(addr);
        }
    } else if (IsParmAddr(addr)) {
        nChanged = EditParmProperty(addr);
    }
    if (nChanged != 0) {
        UpdateAllViews(nullptr, kHintItemProperties, nullptr);
        SaveProject();
    }
    EndSetup();
}

void CQuorixDoc::OnSetupPelkRTCAutoSync()
{
    if (!BeginSetup())
        return;
    CInterrogateSch working;
    working.Copy(m_RTCSyncSch);
    const INT_PTR nResult = GetPropertySheets().RunAutoSyncRTCDialog(*this, working);
    if (nResult == CPropertySheets::kUnavailable)
        ShowUnavailable("The Pelk clock auto-sync dialog");
    // After Cancel the copy may hold part of the edits: only a confirmed
    // schedule is taken.
    if (nResult == CPropertySheets::kOK && !working.IsEqual(m_RTCSyncSch)) {
        m_RTCSyncSch.Copy(working);
        m_RTCSyncSch.UpdateNextTime();
        SaveProject();
    }
    EndSetup();
}

int CQuorixDoc::EditSiteProperty(const CKiv2_SiteTreeAddr& addr)
{
    CKiv2_SiteObj* pSite = m_SiteArray.GetSiteAt(addr.m_nSiteIdx);
    if (pSite == nullptr)
        return 0;
    CString name = pSite->GetName();
    CString desc = pSite->GetDesc();
    const INT_PTR nResult = GetPropertySheets().RunSiteDialog(*this, name, desc);
    if (nResult == CPropertySheets::kUnavailable)
        ShowUnavailable("The site property dialog");
    if (nResult != CPropertySheets::kOK)
        return 0;
    pSite->SetName(name);
    pSite->SetDesc(desc);
    RefreshSiteTree();
    return 1;
}

int CQuorixDoc::EditDeviceProperty(const CKiv2_SiteTreeAddr& addr)
{
    const CKiv2_SiteObj* pSite = m_SiteArray.GetSiteAt(addr.m_nSiteIdx);
    const CKiv_DevNode* pNode = pSite != nullptr ? pSite->GetDev(addr.m_nDevIdx) : nullptr;
    if (pNode == nullptr)
        return 0;
    const DWORD dwNID = pNode->GetLibNode().GetDevNID();
    if (IsMfg10Device(dwNID))
        return EditLoggerProperty(addr);
    const int nKind = ImportKindOf(dwNID);
    if (nKind >= 0)
        return EditImportProperty(addr, nKind);
    GetShellServices().SetStatusMsg("Unsupported edit device property.");
    return 0;
}

int CQuorixDoc::EditLoggerProperty(const CKiv2_SiteTreeAddr& addr)
{
    CKiv2_SiteObj* pSite = m_SiteArray.GetSiteAt(addr.m_nSiteIdx);
    CKiv_DevNode* pNode = pSite != nullptr ? pSite->GetDev(addr.m_nDevIdx) : nullptr;
    CBaseDataSrc* pDataSrc = pNode != nullptr ? GetDataSrc(pNode->GetDataSrcIdx()) : nullptr;
    if (pDataSrc == nullptr)
        return 0;
    CKiv_DevLibNode& entry = pNode->GetLibNode();
    CPropertySheets& sheets = GetPropertySheets();
    if (!sheets.SetLoggerModelDefaults(entry.GetDevNID())) {
        DocMessageBox("The selected Pelk data logger is not supported in this version of Quorix.",
                      MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    CCommPortInfo portInfo;
    portInfo.Copy(entry.GetCurPortInfo());
    CCommOption chain;
    chain.Copy(pNode->GetCommOption());
    CLoggerSheetRequest request(portInfo, chain);
    request.dwDevNID = entry.GetDevNID();
    request.bExistingDevice = 1;
    if (entry.GetDevNID() == kRadioPathLoggerNID) {
        if (const CCommConnection* pHop = chain.GetConnection(0)) {
            for (const RadioPathOfHop& path : kRadioPaths) {
                if (pHop->GetType() == path.nHopType)
                    request.nRadioPath = path.nRadioPath;
            }
        }
    }
    const INT_PTR nResult = sheets.RunLoggerSheet(*this, request);
    if (nResult == CPropertySheets::kUnavailable)
        ShowUnavailable("The Pelk data logger communication property sheet");
    if (nResult != CPropertySheets::kFinish)
        return 0;

    entry.GetCurPortInfo().Copy(portInfo);
    pNode->GetCommOption().Copy(chain);
    pDataSrc->SetPortInfo(portInfo);
    pDataSrc->SetCommOption(chain);
    const CCommConnection* pFirstHop = pNode->GetCommOption().GetConnection(0);
    const int nDevAddr = pFirstHop != nullptr ? pFirstHop->GetPortNo() : entry.GetDevAddr();
    pDataSrc->SetDeviceAddress(static_cast<DWORD>(nDevAddr));
    entry.SetDevAddr(nDevAddr);

    // Sensors with data sources of their own are reached through the
    // logger: they follow its port, its address and its schedule.
    for (int i = 0; i < pNode->GetChildCount(); ++i) {
        const CKiv_DevNode* pSensor = pNode->GetChild(i);
        if (pSensor == nullptr || pSensor->GetDataSrcIdx() == pNode->GetDataSrcIdx())
            continue;
        CBaseDataSrc* pSensorSrc = GetDataSrc(pSensor->GetDataSrcIdx());
        if (pSensorSrc == nullptr)
            continue;
        pSensorSrc->SetPortInfo(portInfo);
        pSensorSrc->SetDeviceAddress(static_cast<DWORD>(nDevAddr));
        if (pDataSrc->GetInterrogateSch() != nullptr && pSensorSrc->GetInterrogateSch() != nullptr)
            CopyInterrogateSchedule(*pDataSrc->GetInterrogateSch(), *pSensorSrc->GetInterrogateSch());
    }
    return 1;
}

// Every sheet works on the working copy W of the entry; the entry itself
// changes only when the edit is accepted and the data source has followed.
int CQuorixDoc::EditImportProperty(const CKiv2_SiteTreeAddr& addr, int nKind)
{
    CKiv2_SiteObj* pSite = m_SiteArray.GetSiteAt(addr.m_nSiteIdx);
    CKiv_DevNode* pNode = pSite != nullptr ? pSite->GetDev(addr.m_nDevIdx) : nullptr;
    CBaseDataSrc* pDataSrc = pNode != nullptr ? GetDataSrc(pNode->GetDataSrcIdx()) : nullptr;
    if (pDataSrc == nullptr)
        return 0;
    if (nKind == kImportKind3 || nKind == kImportKind4) {
        DocMessageBox("Unsupported file import property.", MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    auto* pCurrent = dynamic_cast<CGenImportConfig*>(pDataSrc->GetDevConfig());
    if (nKind < kImportFile || nKind > kImportProfiler || pCurrent == nullptr)
        return 0;
    CKiv_DevLibNode& entry = pNode->GetLibNode();
    CKiv_DevLibNode reference;
    reference.CopyFrom(entry);
    CKiv_DevLibNode working;
    working.CopyFrom(entry);
    CGenImportConfig edited;
    edited.Copy(*pCurrent);

    CImportSheetRequest request(nKind, working, reference, edited);
    request.bExistingDevice = 1;
    const INT_PTR nResult = GetPropertySheets().RunImportSheet(*this, request);
    if (nResult == CPropertySheets::kUnavailable)
        ShowUnavailable(ImportSheetName(nKind));
    if (nResult != CPropertySheets::kFinish || edited.IsEqual(*pCurrent))
        return 0;

    if (!ColumnsDiffer(edited, *pCurrent)) {
        // The ODBC and current-profiler sheets keep their own settings in
        // the entry; the file sheet's entry edits follow only new columns.
        if (nKind != kImportFile)
            entry.CopyFrom(working);
        pCurrent->Copy(edited);
        return 1;
    }
    if (!RebuildImportParms(*pNode, *pDataSrc, working, edited))
        return 0;
    entry.CopyFrom(working);
    pCurrent->Copy(edited);
    RefreshSiteTree();
    return 1;
}

// The data source's parameters follow the edited columns: those of dropped
// columns leave (with their data and their places in the chart views), new
// columns get new parameters, and all take the columns' order. The steps
// that can fail run first and are undone on failure; the removals, which
// cannot be undone, run last. The node's parameter addresses are rebuilt so
// that each points at its own parameter.
int CQuorixDoc::RebuildImportParms(CKiv_DevNode& node, CBaseDataSrc& dataSrc, CKiv_DevLibNode& working,
                                   CGenImportConfig& edited)
{
    const std::vector<DWORD> wanted = DataColumnNIDs(working, edited);
    if (wanted.empty()) {
        DocMessageBox("Empty parameter list.", MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    CDWordArray wantedList;
    for (DWORD dwNID : wanted)
        wantedList.Add(dwNID);
    working.SetParmNIDList(wantedList);

    std::vector<CParmObj*> leaving;
    if (!FindLeavingParms(node, dataSrc, wanted, leaving))
        return 0;
    const std::map<const CParmObj*, BOOL> enabledOf = AddressFlagsByParm(node, dataSrc);

    CImportParmPlacement placement(dataSrc, leaving);
    if (!placement.AddNew(wanted, ParmNIDs(node.GetLibNode())) || !placement.PlaceInOrder(wanted)) {
        placement.Undo();
        return 0;
    }
    for (CParmObj* pParm : leaving)
        RemoveParm(pParm);

    const int nDataSrc = node.GetDataSrcIdx();
    node.m_ParmAddrs.DeleteAll();
    for (int j = 0; j < static_cast<int>(wanted.size()); ++j) {
        const auto found = enabledOf.find(dataSrc.GetParmObj(j));
        CKiv_ParmAddr* pAddr = node.AddParmAddr(nDataSrc, j);
        pAddr->SetEnabled(found != enabledOf.end() ? found->second : TRUE);
    }
    return 1;
}

int CQuorixDoc::EditDirectPCSensorProperty(const CKiv2_SiteTreeAddr& addr)
{
    CKiv2_SiteObj* pSite = m_SiteArray.GetSiteAt(addr.m_nSiteIdx);
    CKiv_DevNode* pDevice = pSite != nullptr ? pSite->GetDev(addr.m_nDevIdx) : nullptr;
    if (pDevice == nullptr || pDevice->GetDataSrcIdx() != -1)
        return 0;
    CKiv_DevNode* pSensor = pDevice->GetChild(addr.m_nSensorIdx);
    CBaseDataSrc* pDataSrc = pSensor != nullptr ? GetDataSrc(pSensor->GetDataSrcIdx()) : nullptr;
    if (pDataSrc == nullptr)
        return 0;
    CKiv_DevLibNode& entry = pSensor->GetLibNode();
    CKiv_DevLibNode reference;
    reference.CopyFrom(entry);
    CKiv_DevLibNode working;
    working.CopyFrom(entry);
    CCommOption chain;
    chain.Copy(pSensor->GetCommOption());
    const INT_PTR nResult = GetPropertySheets().RunDirectPCSensorSheet(*this, *pSensor, working, reference, chain);
    if (nResult == CPropertySheets::kUnavailable)
        ShowUnavailable("The smart sensor property sheet");
    if (nResult != CPropertySheets::kFinish)
        return 0;
    entry.CopyFrom(working);
    pSensor->GetCommOption().Copy(chain);
    pDataSrc->SetPortInfo(entry.GetCurPortInfo());
    pDataSrc->SetCommOption(pSensor->GetCommOption());
    return 0;
}

int CQuorixDoc::EditParmProperty(const CKiv2_SiteTreeAddr& addr)
{
    if (m_SiteArray.GetSiteAt(addr.m_nSiteIdx) == nullptr)
        return 0;
    const INT_PTR nResult = GetPropertySheets().RunParmDialog(*this, addr);
    if (nResult == CPropertySheets::kUnavailable)
        ShowUnavailable("The parameter property dialog");
    if (nResult != CPropertySheets::kOK)
        return 0;
    m_dwFlags &= ~kFlagParmsUnedited;
    RefreshSiteTree();
    return 1;
}

BOOL CQuorixDoc::RemoveParmObj(CBaseDataSrc* pDataSrc, int nParmIdx)
{
    if (pDataSrc == nullptr || nParmIdx < 0 || nParmIdx >= pDataSrc->GetParmObjCount())
        return FALSE;
    return RemoveParm(pDataSrc->GetParmObj(nParmIdx));
}
