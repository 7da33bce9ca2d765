// Delete, Up and Down of the project setup pages: they change the project
// at once. A removed device's data sources are flagged deleted so that no
// schedule reads them again; a sensor taken off a logger takes its
// parameters with it and leaves the logger to be reprogrammed.

#include "core/CDebugObj.h"
#include "datasrc/CBaseDataSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "project/CQuorixDoc.h"
#include "setup/CKiv2_ProjSetup_BasePg.h"

namespace {

constexpr const char* kBadSite = "Bad site index.";
constexpr const char* kBadDevice = "Bad primary device index.";
constexpr const char* kBadSensor = "Bad secondary device index.";

void TellEditRefused(const char* text)
{
    AfxMessageBox(text, MB_OK);
}

void FlagDataSrcDeleted(CBaseDataSrc& dataSrc)
{
    dataSrc.SetOptionBit(CBaseDataSrc::kOptionDeleted, TRUE);
}

} // namespace

// Every data source the node reads through: its own, and its sensors' own
// ones (a sensor on a logger shares the logger's). A missing one is
// reported and the walk goes on.
void CKiv2_ProjSetup_BasePg::RetireDevice(CQuorixDoc& doc, const CKiv_DevNode& node, int nDev,
                                          const CKiv2_SiteObj& site)
{
    CString text;
    if (node.GetDataSrcIdx() >= 0) {
        if (CBaseDataSrc* pDataSrc = doc.GetDataSrc(node.GetDataSrcIdx())) {
            FlagDataSrcDeleted(*pDataSrc);
        } else {
            text.Format("Null data src obj at index '%d', site '%s'", node.GetDataSrcIdx(), site.GetName().GetString());
            ReportInconsistency(text, __FILE__, __LINE__);
        }
    }
    for (int i = node.GetChildCount() - 1; i >= 0; --i) {
        const CKiv_DevNode* pSensor = node.GetChild(i);
        if (pSensor == nullptr || pSensor->GetDataSrcIdx() == node.GetDataSrcIdx())
            continue;
        if (CBaseDataSrc* pDataSrc = doc.GetDataSrc(pSensor->GetDataSrcIdx())) {
            FlagDataSrcDeleted(*pDataSrc);
        } else if (node.GetDataSrcIdx() < 0) {
            text.Format("Null data src obj at primary device index '%d', secondary device index '%d', site '%s'", nDev,
                        i, site.GetName().GetString());
            ReportInconsistency(text, __FILE__, __LINE__);
        }
    }
}

int CKiv2_ProjSetup_BasePg::RemoveSite(int nSite)
{
    CQuorixDoc* pDoc = GetDocument();
    CKiv2_SiteObj* pSite = pDoc != nullptr ? pDoc->m_SiteArray.GetSiteAt(nSite) : nullptr;
    if (pSite == nullptr) {
        TellEditRefused(kBadSite);
        return 0;
    }
    // The site's devices leave with it: none of them may be read again.
    for (int d = pSite->GetDevCount() - 1; d >= 0; --d)
        if (const CKiv_DevNode* pNode = pSite->GetDev(d))
            RetireDevice(*pDoc, *pNode, d, *pSite);
    pDoc->m_SiteArray.RemoveAt(nSite);
    delete pSite;
    // The web data service keeps one record per site, in site order.
    if (pDoc->m_SiteWebInfoArray.GetSize() == pDoc->m_SiteArray.GetSize() + 1)
        pDoc->m_SiteWebInfoArray.DeleteAt(nSite);
    pDoc->SetModifiedFlag(TRUE);
    return 1;
}

int CKiv2_ProjSetup_BasePg::RemovePrimaryDevice(int nSite, int nDev)
{
    CQuorixDoc* pDoc = GetDocument();
    CKiv2_SiteObj* pSite = pDoc != nullptr ? pDoc->m_SiteArray.GetSiteAt(nSite) : nullptr;
    if (pSite == nullptr) {
        TellEditRefused(kBadSite);
        return 0;
    }
    CKiv_DevNode* pNode = pSite->RemoveDevNode(nDev);
    if (pNode == nullptr) {
        TellEditRefused(kBadDevice);
        return 0;
    }
    RetireDevice(*pDoc, *pNode, nDev, *pSite);
    delete pNode;
    pDoc->SetModifiedFlag(TRUE);
    return 1;
}

int CKiv2_ProjSetup_BasePg::RemoveSensor(int nSite, int nDev, int nSensor)
{
    CQuorixDoc* pDoc = GetDocument();
    CKiv2_SiteObj* pSite = pDoc != nullptr ? pDoc->m_SiteArray.GetSiteAt(nSite) : nullptr;
    if (pSite == nullptr) {
        TellEditRefused(kBadSite);
        return 0;
    }
    CKiv_DevNode* pNode = pSite->GetDev(nDev);
    if (pNode == nullptr) {
        TellEditRefused(kBadDevice);
        return 0;
    }
    CString text;
    if (pNode->GetDataSrcIdx() < 0) {
        const CKiv_DevNode* pSensor = pNode->GetChild(nSensor);
        if (pSensor == nullptr) {
            TellEditRefused(kBadSensor);
            return 0;
        }
        CBaseDataSrc* pDataSrc = pDoc->GetDataSrc(pSensor->GetDataSrcIdx());
        if (pDataSrc == nullptr) {
            text.Format("Null data src obj at primary device index '%d', secondary device index '%d', site '%s'", nDev,
                        nSensor, pSite->GetName().GetString());
            ReportInconsistency(text, __FILE__, __LINE__);
            return 0;
        }
        FlagDataSrcDeleted(*pDataSrc);
        delete pNode->RemoveChild(nSensor);
        pDoc->SetModifiedFlag(TRUE);
        return 1;
    }
    CBaseDataSrc* pDataSrc = pDoc->GetDataSrc(pNode->GetDataSrcIdx());
    if (pDataSrc == nullptr) {
        text.Format("Null data src obj at index '%d', site '%s'", pNode->GetDataSrcIdx(), pSite->GetName().GetString());
        ReportInconsistency(text, __FILE__, __LINE__);
        return 0;
    }
    CKiv_DevNode* pSensor = pNode->RemoveChild(nSensor);
    if (pSensor == nullptr) {
        TellEditRefused(kBadSensor);
        return 0;
    }
    pDataSrc->SetReprogramRequired(TRUE);
    pDoc->m_dwFlags |= 1;
    // Highest first, so the lower positions stay where the addresses say.
    for (int i = pSensor->GetParmAddrCount() - 1; i >= 0; --i) {
        if (const CKiv_ParmAddr* pAddr = pSensor->GetParmAddr(i))
            pDoc->RemoveParmObj(pDataSrc, pAddr->m_nParmIdx);
    }
    delete pSensor;
    pDoc->SetModifiedFlag(TRUE);
    return 1;
}

// ---- Moving sites and devices

int CKiv2_ProjSetup_BasePg::MoveSite(int nSite, bool bUp)
{
    CKiv2_SiteArray& sites = GetDocument()->m_SiteArray;
    if (sites.GetSiteAt(nSite) == nullptr) {
        TellEditRefused(kBadSite);
        return 0;
    }
    if (bUp && nSite == 0) {
        TellEditRefused("Bad selected site.  Can't move first site.");
        return 0;
    }
    if (!bUp && nSite == sites.GetSize() - 1) {
        TellEditRefused("Bad selected site.  Can't move last site.");
        return 0;
    }
    return sites.MoveSite(nSite, bUp ? nSite - 1 : nSite + 1) ? 1 : 0;
}

int CKiv2_ProjSetup_BasePg::MoveDevice(int nSite, int nDev, bool bUp)
{
    CKiv2_SiteArray& sites = GetDocument()->m_SiteArray;
    CKiv2_SiteObj* pSite = sites.GetSiteAt(nSite);
    if (pSite == nullptr) {
        TellEditRefused(kBadSite);
        return 0;
    }
    if (pSite->GetDev(nDev) == nullptr) {
        TellEditRefused(bUp ? kBadDevice : "Bad device index.");
        return 0;
    }
    const bool bAtEdge = bUp ? nDev == 0 : nDev == pSite->GetDevCount() - 1;
    if (!bAtEdge)
        return pSite->MoveDevNode(nDev, bUp ? nDev - 1 : nDev + 1) ? 1 : 0;
    if (bUp && nSite == 0) {
        TellEditRefused("Can't move device pass first site.");
        return 0;
    }
    if (!bUp && nSite == sites.GetSize() - 1) {
        TellEditRefused("Can't move device pass last site.");
        return 0;
    }
    CKiv2_SiteObj* pNewSite = sites.GetSiteAt(bUp ? nSite - 1 : nSite + 1);
    if (pNewSite == nullptr) {
        TellEditRefused("Bad new site index.");
        return 0;
    }
    CKiv_DevNode* pNode = pSite->RemoveDevNode(nDev);
    if (pNode == nullptr) {
        TellEditRefused(bUp ? "Fail to remove a device from site." : "Fail to remove the device from site.");
        return 0;
    }
    const BOOL bMoved = bUp ? pNewSite->AddDevNode(pNode) >= 0 : pNewSite->InsertDevNode(0, pNode);
    if (!bMoved) {
        TellEditRefused(bUp ? "Fail to add a device to new site." : "Fail to insert the device to new site.");
        if (!pSite->InsertDevNode(nDev, pNode)) {
            TellEditRefused("Fail to return the device to old site.");
            delete pNode;
        }
        return 0;
    }
    return 1;
}

int CKiv2_ProjSetup_BasePg::MoveItem(const CKiv2_SiteTreeAddr& addr, bool bUp)
{
    if (GetDocument() == nullptr)
        return 0;
    int nResult = 0;
    if (addr.IsSiteItemAddr())
        nResult = MoveSite(addr.m_nSiteIdx, bUp);
    else if (addr.IsDeviceItemAddr())
        nResult = MoveDevice(addr.m_nSiteIdx, addr.m_nDevIdx, bUp);
    else
        TellEditRefused("Only datalogger or site are allow to move.");
    if (nResult)
        GetDocument()->SetModifiedFlag(TRUE);
    return nResult;
}

// ---- The buttons

void CKiv2_ProjSetup_BasePg::OnDelete()
{
    if (GetDocument() == nullptr)
        return;
    const CKiv2_SiteTreeAddr* pSelected = m_siteTree.GetSelItemAddr();
    if (pSelected == nullptr) {
        TellEditRefused("Please select an item to remove.");
        return;
    }
    const CKiv2_SiteTreeAddr addr = *pSelected;
    if (AfxMessageBox("Are you sure you want to remove the selected item? ", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (addr.IsSiteItemAddr())
        RemoveSite(addr.m_nSiteIdx);
    else if (addr.IsDeviceItemAddr())
        RemovePrimaryDevice(addr.m_nSiteIdx, addr.m_nDevIdx);
    else if (addr.IsSensorItemAddr())
        RemoveSensor(addr.m_nSiteIdx, addr.m_nDevIdx, addr.m_nSensorIdx);
    else {
        TellEditRefused("Can only remove datalogger, site, or sensor item.");
        return;
    }
    RebuildTree();
}

void CKiv2_ProjSetup_BasePg::MoveSelected(bool bUp)
{
    if (GetDocument() == nullptr)
        return;
    const CKiv2_SiteTreeAddr* pSelected = m_siteTree.GetSelItemAddr();
    if (pSelected == nullptr) {
        TellEditRefused(bUp ? "Please select an item to move up." : "Please select an item to move down.");
        return;
    }
    const CKiv2_SiteTreeAddr addr = *pSelected;
    MoveItem(addr, bUp);
    RebuildTree();
}

void CKiv2_ProjSetup_BasePg::OnUp()
{
    MoveSelected(true);
}

void CKiv2_ProjSetup_BasePg::OnDown()
{
    MoveSelected(false);
}
