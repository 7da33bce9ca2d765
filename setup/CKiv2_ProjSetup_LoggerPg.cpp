#include "setup/CKiv2_ProjSetup_LoggerPg.h"

#include "comm/CCommConnection.h"
#include "core/CDebugObj.h"
#include "datasrc/CGenImportDataSrc.h"
#include "datasrc/CPelkDataSrc.h"
#include "drivers/instruments/import/CGenImportConfig.h"
#include "model/CCreateDevContext.h"
#include "model/CKiv_DevParm.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevNode.h"
#include "platform/afx/StringTable.h"
#include "platform/ui/AfxMessageBox.h"
#include "project/CQuorixDoc.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"
#include "setup/CKiv2_SetupImportShtOf.h"
#include "setup/CKiv2_SetupLoggerSht.h"
#include "setup/CSetupSheetPictures.h"
#include "setup/ImportSetupSheets.h"
#include "setup/ProjSetupNodes.h"
#include "widgets/CKiv2_SiteTreeCtrl.h"

#include <memory>

IMPLEMENT_DYNAMIC(CKiv2_ProjSetup_LoggerPg, CKiv2_ProjSetup_BasePg)

BEGIN_MESSAGE_MAP(CKiv2_ProjSetup_LoggerPg, CKiv2_ProjSetup_BasePg)
    ON_BN_CLICKED(CKiv2_ProjSetup_LoggerPg::IDC_ADD, OnAdd)
END_MESSAGE_MAP()

namespace {

constexpr LPCTSTR kLoggerPgUnit = "kiv2_projsetup_loggerpg";
using ProjSetupNodes::kComputerNID;
constexpr UINT kLoggerSheetTitle = 63015;
constexpr UINT kLoggerSheetSubtitle = 63016;

// The sample ring of each parameter of a new import source (its data
// source keeps the default ring of 32).
constexpr int kImportParmRingSize = 100;

} // namespace

CKiv2_ProjSetup_LoggerPg::CKiv2_ProjSetup_LoggerPg() : CKiv2_ProjSetup_BasePg(kLook) {}

int CKiv2_ProjSetup_LoggerPg::DefaultConnType(DWORD dwNID)
{
    static const int kTypes[] = {0, 10, 12, 20, 16, 24, 26, 28, 30, 32, 34, 36, 38, 40};
    const DWORD dwModel = dwNID & 0xFFFF;
    if ((dwNID >> 16) != 0x0010 || dwModel < 1 || dwModel > std::size(kTypes))
        return -1;
    return kTypes[dwModel - 1];
}

void CKiv2_ProjSetup_LoggerPg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_ProjSetup_BasePg::DoDataExchange(pDX);
}

BOOL CKiv2_ProjSetup_LoggerPg::OnInitDialog()
{
    CKiv2_ProjSetup_BasePg::OnInitDialog();
    while (m_CommOption.GetConnectionCount() > 0)
        m_CommOption.RemoveConnection(0);
    m_CommOption.AddConnection(new CCommConnection(0));
    m_PortInfo.SetDefaultsConfig(0);
    SetToolTips();
    return TRUE;
}

void CKiv2_ProjSetup_LoggerPg::SetToolTips()
{
    static const CItemToolTip kTips[] = {
        {2510, "Optional data logger name"},
        {2511, "Optional data logger description"},
        {2544, "Project guide - Step 2: setup data logger"},
        {2496, "Project Map"},
        {IDC_ADD, "Add new data logger to the selected site on the Project Map"},
        {2500, "Remove the selected site, data logger or sensor"},
        {1555, "Move the selected site, data logger or sensor up"},
        {1556, "Move the selected site, data logger or sensor down"},
        {1004, "Optional data logger name"},
        {2502, "Optional data logger description"},
        {1632, "Manufacturer"},
        {1595, "Select a data logger to add to the highlighted site on the Project Map"},
        {2498, "Access to data logger manual and data sheet"},
    };
    SetItemToolTips(kTips);
}

BOOL CKiv2_ProjSetup_LoggerPg::OnSetActive()
{
    if (CPropertySheet* pSheet = GetSheet())
        pSheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return CKiv2_ProjSetup_BasePg::OnSetActive();
}

void CKiv2_ProjSetup_LoggerPg::OnAdd()
{
    AddLogger();
}

BOOL CKiv2_ProjSetup_LoggerPg::AddLogger()
{
    UpdateData(TRUE);
    const CKiv_DevLibNode* pEntry = GetSelectedLibNode();
    if (pEntry == nullptr) {
        AfxMessageBox("Please select a logger to add.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const CKiv2_SiteTreeAddr* pAddr = m_siteTree.GetSelItemAddr();
    CQuorixDoc* pDoc = GetDocument();
    if (pAddr == nullptr || pDoc == nullptr || pAddr->m_nSiteIdx < 0) {
        AfxMessageBox("Please select a site to add a logger.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const HTREEITEM hSelected = m_siteTree.GetSelectedItem();
    const DWORD_PTR selectedData = hSelected != nullptr ? m_siteTree.GetItemData(hSelected) : 0;
    CKiv2_SiteObj* pSite = pDoc->m_SiteArray.GetSiteAt(pAddr->m_nSiteIdx);
    if (pSite == nullptr) {
        AfxMessageBox("Bad selected site.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const DWORD dwNID = pEntry->GetDevNID();
    BOOL bAdded = FALSE;
    if (pEntry->IsMfg10Device()) {
        if (!SetDefaultConnType(dwNID)) {
            AfxMessageBox("The selected Pelk data logger is not supported in this version of Quorix.",
                          MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        bAdded = AddPelkLogger(*pSite, *pEntry);
    } else if (const int nKind = ImportKindOfNID(dwNID); nKind >= 0) {
        bAdded = AddImportSource(*pSite, *pEntry, nKind);
    } else if (dwNID == kComputerNID) {
        bAdded = AddComputerDevice(*pSite, *pEntry);
    } else {
        AfxMessageBox("Selected device is not a logger type.", MB_OK | MB_ICONEXCLAMATION);
    }
    if (bAdded) {
        ClearNameField();
        RebuildTree();
        if (hSelected != nullptr)
            m_siteTree.SelectTreeItem(static_cast<int>(selectedData));
    }
    return bAdded;
}

BOOL CKiv2_ProjSetup_LoggerPg::SetDefaultConnType(DWORD dwNID)
{
    const int nType = DefaultConnType(dwNID);
    if (nType < 0)
        return FALSE;
    GetPersistProfile().m_nConnType = nType;
    return TRUE;
}

CKiv_DevNode* CKiv2_ProjSetup_LoggerPg::MakeNode(const CKiv_DevLibNode& entry) const
{
    auto* pNode = new CKiv_DevNode(entry.GetDevNID(), CAT_PRIMARY);
    pNode->GetLibNode().CopyFrom(entry);
    pNode->SetName(m_strName);
    pNode->SetDesc(m_strDesc);
    return pNode;
}

BOOL CKiv2_ProjSetup_LoggerPg::AddPelkLogger(CKiv2_SiteObj& site, const CKiv_DevLibNode& entry)
{
    CQuorixDoc* pDoc = GetDocument();
    CKiv2_SetupLoggerSht sheet(&m_PortInfo, &m_CommOption, this, kLoggerSheetTitle, kLoggerSheetSubtitle);
    sheet.GetLoggerPage().m_dwDevNID = entry.GetDevNID();
    sheet.GetLoggerPage().m_bExistingDevice = 0;
    if (sheet.DoModal() != ID_WIZFINISH)
        return FALSE;
    const int nAddr = sheet.GetLoggerPage().GetLoggerAddr();

    std::unique_ptr<CKiv_DevNode> node(MakeNode(entry));
    node->GetLibNode().GetCurPortInfo().Copy(m_PortInfo);
    node->GetLibNode().SetDevAddr(nAddr);
    node->GetCommOption().Copy(m_CommOption);

    auto dataSrc = std::make_unique<CPelkDataSrc>();
    dataSrc->createParmSrc();
    dataSrc->InitializeIODevice();
    // Its own unique id: the data files are named by it, so a logger never
    // writes into another one's files.
    const int nUniqueID = pDoc->NewDevUniqueID();
    dataSrc->SetDeviceID(static_cast<WORD>(nUniqueID));
    dataSrc->SetDevUniqueID(nUniqueID);
    dataSrc->SetDevType(entry.GetDevNID());
    dataSrc->SetPortInfo(m_PortInfo);
    dataSrc->SetCommOption(m_CommOption);
    dataSrc->SetDeviceAddress(static_cast<DWORD>(nAddr));
    dataSrc->SetReprogramRequired(TRUE);
    pDoc->ClearFlagBit(1);
    dataSrc->SetName(node->GetDisplayName());
    dataSrc->setSampleInterval(0);
    dataSrc->setLogInterval(0);

    node->SetDataSrcIdx(pDoc->m_DataSrcArray.Add(dataSrc.release()));
    pDoc->JoinDefaultSite(node->GetDataSrcIdx());
    site.AddDevNode(node.release());
    return TRUE;
}

BOOL CKiv2_ProjSetup_LoggerPg::AddImportSource(CKiv2_SiteObj& site, const CKiv_DevLibNode& entry, int nKind)
{
    if (nKind == kImportNoSheet) {
        GetDebugObj().DiagLine("ERROR: Unknownimport type.");
        return FALSE;
    }
    std::unique_ptr<CKiv_DevNode> node(MakeNode(entry));
    CGenImportConfig config;
    CSetupSheetPictures pictures;
    ImportSheetArgs args;
    args.nKind = nKind;
    args.pWorking = &node->GetLibNode();
    args.pReference = &entry;
    args.pConfig = &config;
    args.pParent = this;
    args.nIDCaption = kImportSheetCaption;
    args.hbmWatermark = &pictures.m_watermark;
    args.hbmHeader = &pictures.m_header;
    if (RunImportSetupSheet(args) != ID_WIZFINISH)
        return FALSE;
    node->SetName(m_strName);
    node->SetDesc(m_strDesc);
    if (nKind == kImportWebData) {
        // This program has no reader of the web data service yet: the
        // source would never get a reading, so it is not added, and the
        // user learns why and which device it was.
        CString text;
        text.Format("The FloxwebLIVE import source of device '%s' is not added: this version of Quorix cannot read "
                    "data from FloxwebLIVE.",
                    args.strDeviceUUID.GetString());
        AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    return AddImportDataSrc(site, std::move(node), config);
}

// The generic import data source of a new import source, its parameters
// from the sheet's columns, and the node's parameter addresses for the
// data columns. On failure nothing stays in the document.
BOOL CKiv2_ProjSetup_LoggerPg::AddImportDataSrc(CKiv2_SiteObj& site, std::unique_ptr<CKiv_DevNode> node,
                                                CGenImportConfig& config)
{
    CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return FALSE;
    auto dataSrc = std::make_unique<CGenImportDataSrc>();
    dataSrc->createParmSrc();
    dataSrc->InitializeIODevice();
    const int nUniqueID = pDoc->NewDevUniqueID();
    dataSrc->SetDeviceID(static_cast<WORD>(nUniqueID));
    dataSrc->SetDevUniqueID(nUniqueID);
    dataSrc->SetDevType(node->GetLibNode().GetDevNID());
    dataSrc->SetReprogramRequired(FALSE);
    pDoc->ClearFlagBit(1);
    dataSrc->SetName(node->GetDisplayName());
    dataSrc->setSampleInterval(0);
    dataSrc->setLogInterval(0);
    CBaseDataSrc* pDataSrc = dataSrc.get();
    const int nDataSrc = pDoc->m_DataSrcArray.Add(dataSrc.release());
    node->SetDataSrcIdx(nDataSrc);

    CCreateDevContext context;
    context.m_pDevConfig = &config;
    context.m_dwDevNID = node->GetLibNode().GetDevNID();
    CDWordArray nids;
    const bool bBuilt = pDataSrc->detectDeviceParmList(nids, &context) &&
                        pDataSrc->SetDeviceParmList(context.m_ParmProps, kImportParmRingSize) &&
                        pDataSrc->WrDeviceParmList() && MatchImportParms(*node, *pDataSrc, nDataSrc);
    if (!bBuilt) {
        // The last one in the list, and nothing points at it yet.
        pDoc->m_DataSrcArray.DeleteAt(nDataSrc);
        return FALSE;
    }
    pDoc->JoinDefaultSite(nDataSrc);
    site.AddDevNode(node.release());
    return TRUE;
}

// The node keeps the default parameters of the data columns (a date, time
// or skipped column has a negative value index) and addresses each of the
// data source's parameters in order.
BOOL CKiv2_ProjSetup_LoggerPg::MatchImportParms(CKiv_DevNode& node, CBaseDataSrc& dataSrc, int nDataSrc)
{
    const auto* pConfig = dynamic_cast<const CGenImportConfig*>(dataSrc.GetDevConfig());
    CKiv_DevParmArray& defaults = node.GetLibNode().GetDefParmList();
    if (pConfig == nullptr || pConfig->m_Columns.GetSize() != defaults.GetSize()) {
        AfxMessageBox("Invalid parameter list.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    for (int i = pConfig->m_Columns.GetSize() - 1; i >= 0; --i) {
        if (pConfig->m_Columns.GetAt(i)->m_nValueIndex < 0)
            defaults.DeleteAt(i);
    }
    if (defaults.GetSize() == 0) {
        AfxMessageBox("No data parameter.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    for (int i = 0; i < defaults.GetSize(); ++i)
        node.AddParmAddr(nDataSrc, i);
    return TRUE;
}

BOOL CKiv2_ProjSetup_LoggerPg::AddComputerDevice(CKiv2_SiteObj& site, const CKiv_DevLibNode& entry)
{
    CString question;
    AfxFormatString2(question, IDS_COMPUTER_QUESTION, entry.m_strModel, entry.m_strModel);
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    CKiv_DevNode* pNode = MakeNode(entry);
    pNode->GetLibNode().GetCurPortInfo().Copy(m_PortInfo);
    pNode->GetCommOption().Copy(m_CommOption);
    pNode->SetDataSrcIdx(-1);
    site.AddDevNode(pNode);
    return TRUE;
}

BOOL CKiv2_ProjSetup_LoggerPg::ProjectHasLogger()
{
    CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return FALSE;
    for (int i = 0; i < pDoc->m_SiteArray.GetSize(); ++i) {
        const CKiv2_SiteObj* pSite = pDoc->m_SiteArray.GetSiteAt(i);
        if (pSite == nullptr) {
            CString message;
            message.Format("Corrupt data structure.  NULL site object at index '%d'.", i);
            GetDebugObj().DiagSourceMsg(message, kLoggerPgUnit, __LINE__);
            AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        if (pSite->GetDevCount() > 0)
            return TRUE;
    }
    return FALSE;
}

LRESULT CKiv2_ProjSetup_LoggerPg::OnWizardNext()
{
    if (!ProjectHasLogger())
        AddLogger();
    if (!ProjectHasLogger() &&
        AfxMessageBox("No datalogger exists in the project.  If you want to add a new data logger, select 'Yes' "
                      "then follow the instruction on top of this wizard.\n\nDo you want to go back and add data "
                      "logger to the project?",
                      MB_YESNO | MB_ICONQUESTION) == IDYES)
        return -1;
    return CKiv2_ProjSetup_BasePg::OnWizardNext();
}
