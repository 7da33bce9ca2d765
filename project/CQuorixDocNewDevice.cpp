// The new-device wizard's side of the project: the command that runs the
// wizard and adds the device it created, and the adding itself.

#include "project/CQuorixDoc.h"

#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "core/CDebugObj.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataSrcSchedule.h"
#include "datasrc/CDataStorage.h"
#include "model/CBaseDevConfig.h"
#include "model/CCreateDevContext.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "platform/ui/CCmdTarget.h"
#include "project/CProjectServices.h"
#include "project/DeviceCreationText.h"

#include <memory>

namespace {

constexpr CreationText kNotSupported = {
    62683, "This device is not supported in this version of Quorix.  Please contact Korvane for driver update."};
constexpr CreationText kNoParmSet = {62472, "Unable to set parameter."};
constexpr CreationText kNoParmVerify = {62471, "Unable to verify device parameter list."};

// A device reached by the computer itself stands at the top of its site.
constexpr int kPrimaryDevNode = 1;

// The SonTek ADV keeps no log of its own.
constexpr DWORD kTypeSontekADV = 0x10483;
constexpr DWORD kTypeImport = 0x10703;

// The wizard's type ranges this program has drivers for.
struct TypeRange {
    DWORD dwFirst;
    DWORD dwLast;
};

constexpr TypeRange kSupportedTypes[] = {
    {0x10080, 0x10086}, {0x10100, 0x10101}, {0x10180, 0x10185}, {0x10200, 0x10201}, {0x10280, 0x10281},
    {0x10480, 0x10484}, {0x10500, 0x10501}, {0x10580, 0x10580}, {0x10600, 0x10600}, {0x10680, 0x10680},
    {0x10700, 0x10703}, {0x10780, 0x10780}, {0x10800, 0x10800}, {0x10880, 0x10880},
};

// A configuration that has no log interval asks for no logging.
int NewLogInterval(const CBaseDataSrc& dataSrc, int nIntervalSec)
{
    if (dataSrc.GetDevType() == kTypeSontekADV)
        return 0;
    const CBaseDevConfig* pConfig = dataSrc.GetDevConfig();
    if (pConfig != nullptr && pConfig->GetLogInterval() == CBaseDevConfig::NoLogInterval)
        return 0;
    return nIntervalSec;
}

BOOL NodeNamesDataSrc(const CKiv_DevNode& node, int nIndex)
{
    if (node.GetDataSrcIdx() == nIndex)
        return TRUE;
    for (int c = 0; c < node.GetChildCount(); ++c) {
        const CKiv_DevNode* pChild = node.GetChild(c);
        if (pChild != nullptr && NodeNamesDataSrc(*pChild, nIndex))
            return TRUE;
    }
    return FALSE;
}

BOOL SiteTreeNamesDataSrc(const CKiv2_SiteArray& sites, int nIndex)
{
    for (int s = 0; s < sites.GetSize(); ++s) {
        const CKiv2_SiteObj* pSite = sites.GetSiteAt(s);
        for (int d = 0; pSite != nullptr && d < pSite->GetDevCount(); ++d) {
            const CKiv_DevNode* pNode = pSite->GetDev(d);
            if (pNode != nullptr && NodeNamesDataSrc(*pNode, nIndex))
                return TRUE;
        }
    }
    return FALSE;
}

} // namespace

BOOL CQuorixDoc::IsSupportedWizardType(DWORD dwType)
{
    for (const TypeRange& range : kSupportedTypes)
        if (dwType >= range.dwFirst && dwType <= range.dwLast)
            return TRUE;
    return FALSE;
}

BOOL CQuorixDoc::AddNewDataSrc(CBaseDataSrc* pDataSrc, CCreateDevContext* pContext)
{
    if (pDataSrc == nullptr || pContext == nullptr)
        return FALSE;
    if (!pDataSrc->InitializeIODevice()) {
        DocMessageBox(LoadCreationText(kNoIODeviceText), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    pDataSrc->SetName(pContext->m_strName);
    const int nInterval = pContext->m_nIntervalSec;
    pDataSrc->setSampleInterval(nInterval);
    pDataSrc->setLogInterval(NewLogInterval(*pDataSrc, nInterval));
    const int nRingSize = nInterval > 0 ? m_nDispDurationSec / nInterval : kDefaultQueueSamples;
    if (!pDataSrc->SetDeviceParmList(pContext->m_ParmProps, nRingSize > 0 ? nRingSize : kDefaultQueueSamples)) {
        DocMessageBox(LoadCreationText(kNoParmSet), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (pDataSrc->GetParmObjCount() == 0) {
        DocMessageBox(LoadCreationText(kNoParmVerify), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CDataStorage* pStorage = CreateDataStorage(pDataSrc);
    if (!pStorage->IsOpen())
        DocMessageBox(LoadCreationText(kNoStorageText), MB_OK | MB_ICONEXCLAMATION);
    JoinDefaultSite(static_cast<int>(m_DataSrcArray.Add(pDataSrc)));
    m_StorageArray.Add(pStorage);
    return TRUE;
}

BOOL CQuorixDoc::AddWizardDevice(DWORD dwType, CBaseDataSrc* pDataSrc, CCreateDevContext& context)
{
    std::unique_ptr<CBaseDataSrc> pOwned(pDataSrc);
    if (!IsSupportedWizardType(dwType)) {
        DocMessageBox(LoadCreationText(kNotSupported), MB_OK);
        return FALSE;
    }
    if (!AddNewDataSrc(pOwned.get(), &context))
        return FALSE;
    CBaseDataSrc* pAdded = pOwned.release();
    // An import source reads its files when told to, not on a schedule.
    if (dwType == kTypeImport)
        if (CInterrogateSchedule* pSchedule = pAdded->GetInterrogateSch())
            pSchedule->SetEnabled(FALSE);
    PlaceNewDeviceOnSite(GetDataSrcCount() - 1);
    return TRUE;
}

void CQuorixDoc::PlaceNewDeviceOnSite(int nIndex)
{
    CBaseDataSrc* pDataSrc = GetDataSrc(nIndex);
    // A node may already stand for the device (a sensor entry made for
    // it): a second one would have it read twice in every run.
    if (pDataSrc == nullptr || SiteTreeNamesDataSrc(m_SiteArray, nIndex))
        return;
    CKiv2_SiteObj* pSite = m_SiteArray.GetSiteAt(m_SelItemAddr.m_nSiteIdx);
    if (pSite == nullptr)
        pSite = m_SiteArray.GetSiteAt(0);
    if (pSite == nullptr) {
        auto pNew = std::make_unique<CKiv2_SiteObj>();
        pNew->SetName("Site 1");
        pSite = pNew.get();
        m_SiteArray.Add(pNew.release());
        // One web-service record per site; a project without sites has none
        // to keep.
        m_SiteWebInfoArray.SetSizeEmpty(m_SiteArray.GetSize());
    }
    // The library's entry for the device when it has one; else a node that
    // stands for the data source alone.
    std::unique_ptr<CKiv_DevNode> pNode = MakePrimaryDevNode(pDataSrc->GetDevType(), nIndex, *pDataSrc);
    if (!pNode) {
        pNode = std::make_unique<CKiv_DevNode>(pDataSrc->GetDevType(), kPrimaryDevNode);
        pNode->SetDataSrcIdx(nIndex);
        for (int p = 0; p < pDataSrc->GetParmObjCount(); ++p)
            pNode->AddParmAddr(nIndex, p);
    }
    pNode->SetName(pDataSrc->GetName());
    if (const CCommOption* pChain = pDataSrc->GetCommOption())
        pNode->GetCommOption().Copy(*pChain);
    if (const CCommPortInfo* pPort = pDataSrc->GetPortInfo())
        pNode->GetLibNode().GetCurPortInfo().Copy(*pPort);
    pSite->AddDevNode(pNode.release());
}

int CQuorixDoc::AddNewDevice()
{
    if (!BeginSetup())
        return 0;
    const int nBefore = GetDataSrcCount();
    GetProjectServices().RunNewDeviceWizard(*this);
    const int nResult = GetDataSrcCount() > nBefore ? 1 : 0;
    if (nResult != 0) {
        SaveProject();
        UpdateAllViews(nullptr, kHintDeviceAdded);
        if (!m_bReportDoc)
            AnnounceNewDevice();
    }
    EndSetup();
    return nResult;
}

void CQuorixDoc::OnNewDeviceWizard()
{
    AddNewDevice();
}

void CQuorixDoc::OnUpdateNewDeviceWizard(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!IsAcquiring());
}
