// Projects of the older program generation had no site tree: their sites
// were the interrogation groups. Converting one builds a site per group (or
// per data source when the only group is the default one) with a device
// node per data source, and makes a logger data source for every instrument
// that reached the computer through a logger. File > Save writes such a
// project in the current format once the user agrees.

#include "project/CQuorixDoc.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CGenImportDataSrc.h"
#include "datasrc/COTTDataSrc.h"
#include "datasrc/CPelkDataSrc.h"
#include "datasrc/CSondeDataSrc.h"
#include "model/CKiv_DevLib.h"
#include "model/DevLibServices.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "core/CDebugObj.h"
#include "core/FileOperations.h"
#include "drivers/base/CBaseParmSrc.h"
#include "model/CBaseDevConfig.h"

#include "platform/afx/CPtrArray.h"
#include "platform/ui/AfxMessageBox.h"

#include <algorithm>

namespace {

// Device-library entries the conversion builds nodes from.
constexpr DWORD kNidGenericImport = 0x1D0010;
constexpr DWORD kNidPelkLogger = 0x100001;
constexpr DWORD kNidComputer = 0x2D0000;

// Node categories.
constexpr int kPrimaryNode = 1;
constexpr int kSecondaryNode = 2;

// Bit 0 of the project's flag word: a logger waits to be programmed.
constexpr DWORD kFlagLoggerToProgram = 0x1;

// The hops of an instrument wired to the computer, and of one behind a
// logger (the logger's hops, then the logger's address).
constexpr int kDirectHops = 1;
constexpr int kLoggerHops = 2;

template <class TDataSrc>
BOOL IsKind(const CBaseDataSrc& dataSrc)
{
    return dynamic_cast<const TDataSrc*>(&dataSrc) != nullptr;
}

// The instruments that older projects reached directly or through a
// logger, tested in this order (derived classes count as their base).
struct InstrumentKind {
    BOOL (*isKind)(const CBaseDataSrc&);
    DWORD dwNID;
};
constexpr InstrumentKind kInstrumentKinds[] = {
    {&IsKind<COTTThaliDataSrc>, 0x120001},
    {&IsKind<COTTOrphiDataSrc>, 0x120000},
    {&IsKind<COTTNimbusDataSrc>, 0x120002},
    {&IsKind<CSondeDataSrc>, 0x140000},
};

DWORD FindInstrumentNID(const CBaseDataSrc& dataSrc)
{
    for (const InstrumentKind& kind : kInstrumentKinds) {
        if (kind.isKind(dataSrc))
            return kind.dwNID;
    }
    return 0;
}

const CKiv_DevLibNode* FindLibEntry(DWORD dwNID)
{
    const CKiv_DevLib* pLib = GetAppDevLib();
    return pLib != nullptr ? pLib->FindDevLibNode(dwNID) : nullptr;
}

std::unique_ptr<CKiv_DevNode> NewNodeFromLib(const CKiv_DevLibNode& entry, int nCategory)
{
    auto pNode = std::make_unique<CKiv_DevNode>(entry.GetDevNID(), nCategory);
    pNode->GetLibNode().CopyFrom(entry);
    return pNode;
}

// A node made for a device of an older project says so in its
// description.
std::unique_ptr<CKiv_DevNode> MarkConverted(std::unique_ptr<CKiv_DevNode> pNode)
{
    if (pNode)
        pNode->SetDesc("V5");
    return pNode;
}

int CountSites(const CKiv2_SiteArray& sites)
{
    return static_cast<int>(sites.GetSize());
}

} // namespace

int CQuorixDoc::ConvertOldProject()
{
    if (CountSites(m_SiteArray) > 0)
        return 1;
    GetDebugObj().DiagLine("Backing up Quorix 5 project...");
    const CString path = GetPathName();
    // A failed copy has told the user why; the conversion goes on, and
    // the original file stays as it is until File > Save.
    CopyFileBlocks(path + ".Quorix5", path, TRUE, TRUE);
    GetDebugObj().DiagLine("Converting Quorix 5 project to Quorix 6 project...");
    if (m_GroupArray.GetSize() == 1 && m_GroupArray.GetAt(0)->IsDefaultSite())
        ConvertDefaultGroup();
    else
        ConvertGroupsToSites();
    return CountSites(m_SiteArray) > 0 ? 1 : 0;
}

// One site per data source, named by its position among the sites. The
// loggers made on the way are appended to the list being walked and met
// again here; they are skipped.
void CQuorixDoc::ConvertDefaultGroup()
{
    for (int i = 0; i < GetDataSrcCount(); ++i) {
        CBaseDataSrc* pDataSrc = GetDataSrc(i);
        if (pDataSrc == nullptr) {
            GetDebugObj().DiagPrintf("Null V5 datasrc object at index '%d'.\r\n", i);
            continue;
        }
        if (pDataSrc->IsNewModel()) {
            GetDebugObj().DiagLine("Quorix6 datasrc.  Skipping");
            continue;
        }
        std::unique_ptr<CKiv_DevNode> pNode = ConvertDataSrcToNode(i, pDataSrc);
        if (!pNode)
            continue;
        auto pSite = std::make_unique<CKiv2_SiteObj>();
        CString name;
        name.Format("Site %d", CountSites(m_SiteArray) + 1);
        pSite->SetName(name);
        pSite->SetDesc("Convert from Quorix 5");
        pSite->AddDevNode(pNode.release());
        m_SiteArray.Add(pSite.release());
    }
}

// One site per group, also when none of its members converts.
void CQuorixDoc::ConvertGroupsToSites()
{
    for (int j = 0; j < m_GroupArray.GetSize(); ++j) {
        const CGroupDataSrcObj* pGroup = m_GroupArray.GetAt(j);
        if (pGroup == nullptr)
            continue;
        auto pSite = std::make_unique<CKiv2_SiteObj>();
        CString name = pGroup->GetName();
        if (m_SiteArray.HasSiteName(name)) {
            CString suffix;
            suffix.Format("_%d", CountSites(m_SiteArray) + 1);
            name += suffix;
        }
        pSite->SetName(name);
        pSite->SetDesc(pGroup->GetAltName() + " (V5)");
        CKiv2_SiteObj* pAdded = pSite.release();
        m_SiteArray.Add(pAdded);
        for (int k = 0; k < pGroup->GetNumMembers(); ++k) {
            CBaseDataSrc* pDataSrc = pGroup->GetMemberDataSrc(k);
            if (pDataSrc == nullptr) {
                GetDebugObj().StatusPrintf("Null V5 datasrc object at V5 site index '%d',datasrc index '%d'.", j, k);
                continue;
            }
            if (std::unique_ptr<CKiv_DevNode> pNode = ConvertDataSrcToNode(pGroup->GetMemberID(k), pDataSrc))
                pAdded->AddDevNode(pNode.release());
        }
    }
}

std::unique_ptr<CKiv_DevNode> CQuorixDoc::ConvertDataSrcToNode(int nIndex, CBaseDataSrc* pDataSrc)
{
    if (pDataSrc == nullptr)
        return nullptr;
    CBaseDataSrc& dataSrc = *pDataSrc;
    const CString nameWithID = dataSrc.GetNameWithID();
    if (IsKind<CGenImportDataSrc>(dataSrc)) {
        GetDebugObj().DiagPrintf("Converting '%s' to generic import device.\r\n", static_cast<LPCTSTR>(nameWithID));
        std::unique_ptr<CKiv_DevNode> pNode = MarkConverted(MakeImportDevNode(nIndex, pDataSrc));
        if (CBaseDevConfig* pConfig = dataSrc.GetDevConfig())
            pConfig->SetConfigValid(pNode != nullptr);
        return pNode;
    }
    if (IsKind<CPelkDataSrc>(dataSrc)) {
        GetDebugObj().DiagPrintf("Converting '%s' to generic Pelk data logger.\r\n", static_cast<LPCTSTR>(nameWithID));
        return MarkConverted(MakeLoggerDevNode(nIndex, pDataSrc, FALSE));
    }
    if (const DWORD dwNID = FindInstrumentNID(dataSrc))
        return ConvertInstrument(nIndex, dataSrc, dwNID);
    GetDebugObj().DiagPrintf("No conversion function defined for '%s'.  Skip conversion!\r\n",
        static_cast<LPCTSTR>(nameWithID));
    return nullptr;
}

// An instrument on the computer gets the computer as its primary node; one
// behind a logger gets a new logger data source and that logger's node.
std::unique_ptr<CKiv_DevNode> CQuorixDoc::ConvertInstrument(int nIndex, CBaseDataSrc& dataSrc, DWORD dwNID)
{
    const CKiv_DevLibNode* pEntry = FindLibEntry(dwNID);
    if (pEntry == nullptr)
        return nullptr;
    const CCommOption* pChain = dataSrc.GetCommOption();
    const int nHops = pChain != nullptr ? pChain->GetConnectionCount() : 0;
    if (nHops == kDirectHops)
        return ConvertDirectInstrument(nIndex, dataSrc, *pEntry);
    if (nHops == kLoggerHops)
        return ConvertLoggedInstrument(nIndex, dataSrc, *pEntry);
    GetDebugObj().DiagPrintf("'%s' has invalid number of connection.  Skip conversion!\r\n",
        static_cast<LPCTSTR>(dataSrc.GetNameWithID()));
    return nullptr;
}

std::unique_ptr<CKiv_DevNode> CQuorixDoc::ConvertDirectInstrument(int nIndex, CBaseDataSrc& dataSrc,
                                                                  const CKiv_DevLibNode& entry)
{
    const CKiv_DevLibNode* pComputer = FindLibEntry(kNidComputer);
    if (pComputer == nullptr)
        return nullptr;
    std::unique_ptr<CKiv_DevNode> pPrimary = NewNodeFromLib(*pComputer, kPrimaryNode);
    pPrimary->SetDataSrcIdx(-1);
    AddInstrumentNode(*pPrimary, nIndex, dataSrc, entry);
    return pPrimary;
}

// The new logger keeps the instrument's port and its chain without the
// logger's address hop, and waits to be programmed. The instrument's own
// data source keeps its index and its data.
std::unique_ptr<CKiv_DevNode> CQuorixDoc::ConvertLoggedInstrument(int nIndex, CBaseDataSrc& dataSrc,
                                                                  const CKiv_DevLibNode& entry)
{
    auto pLogger = std::make_unique<CPelkDataSrc>();
    pLogger->createParmSrc();
    pLogger->InitializeIODevice();
    pLogger->SetDeviceID(NextFreeDeviceID());
    pLogger->SetDevType(kNidPelkLogger);
    if (const CCommPortInfo* pPort = dataSrc.GetPortInfo())
        pLogger->SetPortInfo(*pPort);
    CCommOption chain;
    chain.Copy(*dataSrc.GetCommOption());
    chain.RemoveConnection(1);
    pLogger->SetCommOption(chain);
    if (const CBaseParmSrc* pParmSrc = dataSrc.GetParmSrc())
        pLogger->SetDeviceAddress(pParmSrc->GetDevAddr());
    pLogger->SetReprogramRequired(TRUE);
    pLogger->SetName(entry.GetName());
    pLogger->setSampleInterval(0);
    pLogger->setLogInterval(0);
    pLogger->SetNewModel(TRUE);

    CBaseDataSrc* pAdded = pLogger.release();
    const int nLoggerIndex = static_cast<int>(m_DataSrcArray.Add(pAdded));
    std::unique_ptr<CKiv_DevNode> pNode = MarkConverted(MakeLoggerDevNode(nLoggerIndex, pAdded, TRUE));
    if (!pNode) {
        m_DataSrcArray.DeleteAt(nLoggerIndex);
        return nullptr;
    }
    m_dwFlags |= kFlagLoggerToProgram;
    // Every device's storage sits at its data source's index; without one
    // the new logger could not be read until the project was reopened. The
    // conversion runs while the project loads: the storage opens with the
    // others once the load is whole.
    if (m_bKeepStorages && m_StorageArray.GetSize() == nLoggerIndex)
        m_StorageArray.Add(new CDataStorage);
    AddInstrumentNode(*pNode, nIndex, dataSrc, entry);
    return pNode;
}

// The instrument's node under its primary node: its library entry with
// the secondary connection as the current one, the primary node's port
// and chain, and one address per parameter of its data source.
void CQuorixDoc::AddInstrumentNode(CKiv_DevNode& primary, int nIndex, CBaseDataSrc& dataSrc,
                                   const CKiv_DevLibNode& entry)
{
    std::unique_ptr<CKiv_DevNode> pChild = NewNodeFromLib(entry, kSecondaryNode);
    CKiv_DevLibNode& lib = pChild->GetLibNode();
    lib.GetCurConn().CopyFrom(entry.GetSecConn());
    lib.GetCurPortInfo().Copy(primary.GetLibNode().GetCurPortInfo());
    pChild->GetCommOption().Copy(primary.GetCommOption());
    for (int p = 0; p < dataSrc.GetParmObjCount(); ++p)
        pChild->AddParmAddr(nIndex, p);
    pChild->SetName(dataSrc.GetName());
    pChild->SetDataSrcIdx(nIndex);
    pChild->SetParent(&primary);
    primary.AddChild(pChild.release());
    dataSrc.SetDevType(entry.GetDevNID());
}

std::unique_ptr<CKiv_DevNode> CQuorixDoc::MakeImportDevNode(int nIndex, CBaseDataSrc* pDataSrc)
{
    if (pDataSrc == nullptr)
        return nullptr;
    std::unique_ptr<CKiv_DevNode> pNode = MakePrimaryDevNode(kNidGenericImport, nIndex, *pDataSrc);
    if (pNode)
        pNode->SetName(pDataSrc->GetName());
    return pNode;
}

std::unique_ptr<CKiv_DevNode> CQuorixDoc::MakeLoggerDevNode(int nIndex, CBaseDataSrc* pDataSrc, BOOL bKeepName)
{
    if (pDataSrc == nullptr)
        return nullptr;
    std::unique_ptr<CKiv_DevNode> pNode = MakePrimaryDevNode(kNidPelkLogger, nIndex, *pDataSrc);
    if (!pNode)
        return nullptr;
    if (const CCommOption* pChain = pDataSrc->GetCommOption())
        pNode->GetCommOption().Copy(*pChain);
    if (const CCommPortInfo* pPort = pDataSrc->GetPortInfo())
        pNode->GetLibNode().GetCurPortInfo().Copy(*pPort);
    // The node keeps the logger's address in its library entry, and its
    // first hop names it after every load; the logger sheet shows and
    // writes back that address. It is the one the data source talks to.
    if (const CBaseParmSrc* pParmSrc = pDataSrc->GetParmSrc()) {
        const int nAddr = static_cast<int>(pParmSrc->GetDevAddr());
        pNode->GetLibNode().SetDevAddr(nAddr);
        if (CCommConnection* pHop = pNode->GetCommOption().GetConnection(0))
            pHop->SetPortNo(nAddr);
    }
    if (!bKeepName)
        pNode->SetName(pDataSrc->GetName());
    return pNode;
}

// A primary node of the library entry standing for the data source: the
// entry's parameter list follows the data source's parameters, and the
// node addresses each of them.
std::unique_ptr<CKiv_DevNode> CQuorixDoc::MakePrimaryDevNode(DWORD dwNID, int nIndex, CBaseDataSrc& dataSrc)
{
    const CKiv_DevLibNode* pEntry = FindLibEntry(dwNID);
    if (pEntry == nullptr)
        return nullptr;
    std::unique_ptr<CKiv_DevNode> pNode = NewNodeFromLib(*pEntry, kPrimaryNode);
    CDWordArray nids;
    for (int i = 0; i < dataSrc.GetParmObjCount(); ++i) {
        if (const CParmObj* pParm = dataSrc.GetParmObj(i))
            nids.Add(pParm->GetDevParmNID());
    }
    CKiv_DevLibNode& lib = pNode->GetLibNode();
    lib.SetParmNIDList(nids);
    dataSrc.SetDevType(dwNID);
    pNode->SetDataSrcIdx(nIndex);
    for (int j = 0; j < lib.GetDefParmList().GetSize(); ++j)
        pNode->AddParmAddr(nIndex, j);
    return pNode;
}

// The lowest device id above every device's id: 1 without devices.
WORD CQuorixDoc::NextFreeDeviceID() const
{
    int nHighest = 0;
    for (int i = 0; i < GetDataSrcCount(); ++i) {
        if (const CBaseDataSrc* pDataSrc = GetDataSrc(i))
            nHighest = std::max(nHighest, static_cast<int>(pDataSrc->GetDeviceID()));
    }
    return static_cast<WORD>(nHighest + 1);
}

// File > Save. A converted project is written in the current format once
// the user agrees; from then on the project's own saves write it too.
void CQuorixDoc::OnSave()
{
    if (m_bReadOnly) {
        DocMessageBox("Project is opened in read-only mode.  It must be converted into Quorix6 format to save.  "
                      "Please close and reopen the project to convert it to the new format.",
            MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!m_bNewFormat &&
        DocMessageBox("Saving to the new Quorix6 format.  You will not be able to open this project with previous "
                      "versions of Quorix.  Do you want to continue to save? ",
            MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_bSavingNewFormat = TRUE;
    const BOOL bSaved = DoFileSave();
    m_bSavingNewFormat = FALSE;
    // Once the file is in the current format, the document's own saves
    // (after device changes and the like) must write it as well.
    if (bSaved)
        m_bNewFormat = TRUE;
    GetProjectServices().SaveAppSettings();
}
