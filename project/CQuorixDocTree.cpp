// The site tree's notifications: select a device, rename an item, move a
// site, a device or a sensor. Every refusal is silent: 0, nothing changed.

#include "project/CQuorixDoc.h"
#include "project/QuorixDocShared.h"

#include "datasrc/CBaseDataSrc.h"
#include "model/DevNIDTests.h"

#include "core/CDebugObj.h"

#include <string>

namespace {

using namespace quorixdoc;

// The four kinds of tree address the handlers know. A parameter shown
// directly under a logger (sensor index -1) is none of them.

BOOL IsSensorParmAddr(const CKiv2_SiteTreeAddr& a)
{
    return a.m_nSiteIdx >= 0 && a.m_nDevIdx >= 0 && a.m_nSensorIdx >= 0 && a.m_nParmIdx >= 0;
}

std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A parameter label "name (unit)": the unit when "(" stands after at least
// two characters and a ")" follows it; otherwise the whole text, as typed,
// is the name.
struct ParmLabel {
    std::string name;
    std::string unit;
    bool hasUnit = false;
};

ParmLabel SplitParmLabel(const std::string& text)
{
    ParmLabel label;
    const size_t open = text.find('(');
    const size_t close = text.find(')');
    if (open != std::string::npos && open > 1 && close != std::string::npos && close > open) {
        label.name = Trimmed(text.substr(0, open));
        label.unit = Trimmed(text.substr(open + 1, close - open - 1));
        label.hasUnit = true;
        return label;
    }
    label.name = text;
    return label;
}

} // namespace

void CQuorixDoc::RefreshSiteTree()
{
    GetProjectServices().RebuildSiteTree(*this);
}

BOOL CQuorixDoc::IsDeviceBusy() const
{
    return m_bAcquiringData || m_bAutoAcquiringData || m_bCalibrating;
}

// A rename or a move while a device is read would change the tree and the
// data sources under the running conversation, so it waits for the end of
// the acquisition; and it changes the project, so the supervisor confirms
// it. An edit inside another setup (a sheet open) leaves that setup on.
LRESULT CQuorixDoc::RunTreeEdit(const std::function<LRESULT()>& edit)
{
    if (IsDeviceBusy())
        return 0;
    const BOOL bOuterSetup = m_bSetup;
    if (!BeginSetup())
        return 0;
    // The supervisor's prompt lets timers run while it waits.
    const LRESULT result = IsDeviceBusy() ? 0 : edit();
    if (bOuterSetup)
        m_bSetup = TRUE;
    else
        EndSetup();
    return result;
}

LRESULT CQuorixDoc::OnTreeSelect(const CKiv2_SiteTreeAddr* pAddr)
{
    if (pAddr == nullptr)
        return 0;
    const CKiv2_SiteObj* pSite = m_SiteArray.GetSiteAt(pAddr->m_nSiteIdx);
    if (pSite == nullptr)
        return 0;
    const int nIndex = pSite->GetDataSrcIdxOfAddr(*pAddr);
    if (nIndex < 0 || nIndex >= GetDataSrcCount()) {
        CString text;
        text.Format("DataSrcIdx '%d' out of bound '%d'.", nIndex, GetDataSrcCount());
        GetDebugObj().DiagSourceMsg(text, __FILE__, __LINE__);
        return 0;
    }
    m_SelItemAddr = *pAddr;
    return SelectDevice(nIndex);
}

LRESULT CQuorixDoc::OnTreeRename(const CKiv2_SiteTreeAddr* pAddr, LPCTSTR text)
{
    if (pAddr == nullptr || text == nullptr || *text == '\0')
        return 0;
    const CKiv2_SiteTreeAddr& addr = *pAddr;
    CKiv2_SiteObj* pSite = m_SiteArray.GetSiteAt(addr.m_nSiteIdx);
    if (pSite == nullptr)
        return 0;
    if (addr.IsSiteItemAddr())
        return RunTreeEdit([&]() { return RenameSite(*pSite, text); });
    CKiv_DevNode* pNode = pSite->GetDev(addr.m_nDevIdx);
    if (pNode == nullptr)
        return 0;
    if (IsDeviceAddr(addr))
        return RunTreeEdit([&]() { return RenameDevice(*pNode, text); });
    CKiv_DevNode* pSensor = pNode->GetChild(addr.m_nSensorIdx);
    if (pSensor == nullptr)
        return 0;
    if (IsSensorAddr(addr))
        return RunTreeEdit([&]() { return RenameSensor(*pNode, *pSensor, text); });
    CParmObj* pParm = FindSensorParm(addr, *pSensor);
    if (pParm == nullptr)
        return 0;
    return RunTreeEdit([&]() { return RenameParm(*pParm, text); });
}

LRESULT CQuorixDoc::RenameSite(CKiv2_SiteObj& site, LPCTSTR text)
{
    site.SetName(text);
    RefreshSiteTree();
    SaveProject();
    return 1;
}

LRESULT CQuorixDoc::RenameDevice(CKiv_DevNode& node, LPCTSTR text)
{
    node.SetName(text);
    if (CBaseDataSrc* pDataSrc = GetDataSrc(node.GetDataSrcIdx()))
        pDataSrc->SetName(text);
    RefreshSiteTree();
    SaveProject();
    return 1;
}

// A sensor's name lives in the tree only, except below the kind of logger
// whose sensors keep data sources of their own. It is not saved at once.
LRESULT CQuorixDoc::RenameSensor(CKiv_DevNode& logger, CKiv_DevNode& sensor, LPCTSTR text)
{
    sensor.SetName(text);
    if (IsDevNID2D0000(logger.GetLibNode().GetDevNID())) {
        if (CBaseDataSrc* pDataSrc = GetDataSrc(sensor.GetDataSrcIdx()))
            pDataSrc->SetName(text);
    }
    RefreshSiteTree();
    return 1;
}

CParmObj* CQuorixDoc::FindSensorParm(const CKiv2_SiteTreeAddr& addr, const CKiv_DevNode& sensor) const
{
    if (!IsSensorParmAddr(addr))
        return nullptr;
    const CKiv_ParmAddr* pParmAddr = sensor.GetParmAddr(addr.m_nParmIdx);
    if (pParmAddr == nullptr)
        return nullptr;
    const CBaseDataSrc* pDataSrc = GetDataSrc(pParmAddr->m_nDataSrcIdx);
    const int nParm = pParmAddr->m_nParmIdx;
    if (pDataSrc == nullptr || nParm < 0 || nParm >= pDataSrc->GetParmObjCount())
        return nullptr;
    return pDataSrc->GetParmObj(nParm);
}

LRESULT CQuorixDoc::RenameParm(CParmObj& parm, LPCTSTR text)
{
    const ParmLabel label = SplitParmLabel(text);
    parm.SetLongName(label.name.c_str());
    if (label.hasUnit)
        parm.SetLongUnit(label.unit.c_str());
    parm.SetCustomText(TRUE);
    RefreshSiteTree();
    SaveProject();
    return 1;
}

LRESULT CQuorixDoc::OnTreeMoveSite(const CKiv2_SiteTreeAddr* pSource, const CKiv2_SiteTreeAddr* pDest)
{
    if (pSource == nullptr || pDest == nullptr || !pSource->IsSiteItemAddr() || !pDest->IsSiteItemAddr())
        return 0;
    const int nFrom = pSource->m_nSiteIdx;
    const int nTo = pDest->m_nSiteIdx;
    if (m_SiteArray.GetSiteAt(nFrom) == nullptr || m_SiteArray.GetSiteAt(nTo) == nullptr || nFrom == nTo)
        return 0;
    return RunTreeEdit([&]() -> LRESULT {
        if (!m_SiteArray.MoveSite(nFrom, nTo))
            return 0;
        RefreshSiteTree();
        return 1;
    });
}

LRESULT CQuorixDoc::OnTreeMoveDevice(const CKiv2_SiteTreeAddr* pSource, const CKiv2_SiteTreeAddr* pDest)
{
    if (pSource == nullptr || pDest == nullptr || !IsDeviceAddr(*pSource))
        return 0;
    const CKiv2_SiteTreeAddr from = *pSource;
    const CKiv2_SiteTreeAddr to = *pDest;
    const BOOL bOntoSite = to.IsSiteItemAddr();
    if (!bOntoSite && !IsDeviceAddr(to))
        return 0;
    if (bOntoSite && to.m_nSiteIdx == from.m_nSiteIdx)
        return 0;
    CKiv2_SiteObj* pFromSite = m_SiteArray.GetSiteAt(from.m_nSiteIdx);
    CKiv2_SiteObj* pToSite = m_SiteArray.GetSiteAt(to.m_nSiteIdx);
    if (pFromSite == nullptr || pToSite == nullptr || pFromSite->GetDev(from.m_nDevIdx) == nullptr)
        return 0;
    if (pFromSite == pToSite && (from.m_nDevIdx == to.m_nDevIdx || pToSite->GetDev(to.m_nDevIdx) == nullptr))
        return 0;
    return RunTreeEdit([&]() -> LRESULT {
        if (pFromSite == pToSite) {
            if (!pFromSite->MoveDevNode(from.m_nDevIdx, to.m_nDevIdx))
                return 0;
        } else {
            const int nAt = bOntoSite ? pToSite->GetDevCount() : to.m_nDevIdx;
            pToSite->InsertDevNode(nAt, pFromSite->RemoveDevNode(from.m_nDevIdx));
        }
        RefreshSiteTree();
        return 1;
    });
}

// The sensor's parameters stay in the data source that logs them; only its
// place in the tree changes, and every parameter address, its own and the
// other sensors', keeps pointing at the same parameter.
LRESULT CQuorixDoc::OnTreeMoveSensor(const CKiv2_SiteTreeAddr* pSource, const CKiv2_SiteTreeAddr* pDest)
{
    if (pSource == nullptr || pDest == nullptr || !IsSensorAddr(*pSource))
        return 0;
    const CKiv2_SiteTreeAddr from = *pSource;
    const CKiv2_SiteTreeAddr to = *pDest;
    const BOOL bOntoDevice = IsDeviceAddr(to);
    if (!bOntoDevice && !IsSensorAddr(to))
        return 0;
    const BOOL bSameLogger = to.m_nSiteIdx == from.m_nSiteIdx && to.m_nDevIdx == from.m_nDevIdx;
    if (bOntoDevice && bSameLogger)
        return 0;
    CKiv2_SiteObj* pFromSite = m_SiteArray.GetSiteAt(from.m_nSiteIdx);
    CKiv2_SiteObj* pToSite = m_SiteArray.GetSiteAt(to.m_nSiteIdx);
    CKiv_DevNode* pFromLogger = pFromSite != nullptr ? pFromSite->GetDev(from.m_nDevIdx) : nullptr;
    CKiv_DevNode* pToLogger = pToSite != nullptr ? pToSite->GetDev(to.m_nDevIdx) : nullptr;
    if (pFromLogger == nullptr || pToLogger == nullptr || pFromLogger->GetChild(from.m_nSensorIdx) == nullptr)
        return 0;
    if (bSameLogger && (from.m_nSensorIdx == to.m_nSensorIdx || pToLogger->GetChild(to.m_nSensorIdx) == nullptr))
        return 0;
    return RunTreeEdit([&]() -> LRESULT {
        if (bSameLogger) {
            if (!pFromLogger->MoveChild(from.m_nSensorIdx, to.m_nSensorIdx))
                return 0;
        } else {
            const int nAt = bOntoDevice ? pToLogger->GetChildCount() : to.m_nSensorIdx;
            pToLogger->InsertChild(nAt, pFromLogger->DetachChild(from.m_nSensorIdx));
        }
        RefreshSiteTree();
        return 1;
    });
}
