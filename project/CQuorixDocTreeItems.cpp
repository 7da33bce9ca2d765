// The site tree's Remove, Enable/Disable and Clone on the selected item:
// sites and primary devices leave the tree (their data sources stay in the
// document's array, marked deleted, so that every other index stays
// valid); sites, devices, sensors and parameters are switched on or off.

#include "project/CQuorixDoc.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "model/CKiv_DevNode.h"
#include "model/ProjTreeLinks.h"

#include "platform/win/WinUser.h"

#include <memory>
#include <vector>

namespace {

// The document's data sources as the project tree's enable operation sees
// them. The links live as long as this object, for one operation.
class CDocTreeLinks : public CProjTreeDoc {
public:
    explicit CDocTreeLinks(CQuorixDoc& doc) : m_doc(doc) {}

    CProjTreeDataSrc* GetDataSource(int nIndex) override
    {
        CBaseDataSrc* pDataSrc = m_doc.GetDataSrc(nIndex);
        if (pDataSrc == nullptr)
            return nullptr;
        m_dataSrcs.push_back(std::make_unique<DataSrcLink>(*pDataSrc, m_parms));
        return m_dataSrcs.back().get();
    }
    CKiv2_SiteArray* GetSiteArray() override { return &m_doc.m_SiteArray; }

private:
    class ParmLink : public CProjTreeParm {
    public:
        explicit ParmLink(CParmObj& parm) : m_parm(parm) {}
        void SetEnabled(BOOL bEnabled) override { m_parm.SetEnabled(bEnabled); }

    private:
        CParmObj& m_parm;
    };

    class DataSrcLink : public CProjTreeDataSrc {
    public:
        DataSrcLink(CBaseDataSrc& dataSrc, std::vector<std::unique_ptr<ParmLink>>& parms)
            : m_dataSrc(dataSrc), m_parms(parms)
        {
        }
        void SetEnabled(BOOL bEnabled) override { m_dataSrc.SetEnabled(bEnabled); }
        int GetDeviceID() const override { return m_dataSrc.GetDeviceID(); }
        CProjTreeParm* GetParmObj(int nIndex) override
        {
            if (nIndex < 0 || nIndex >= m_dataSrc.GetParmObjCount() || m_dataSrc.GetParmObj(nIndex) == nullptr)
                return nullptr;
            m_parms.push_back(std::make_unique<ParmLink>(*m_dataSrc.GetParmObj(nIndex)));
            return m_parms.back().get();
        }

    private:
        CBaseDataSrc& m_dataSrc;
        std::vector<std::unique_ptr<ParmLink>>& m_parms;
    };

    CQuorixDoc& m_doc;
    std::vector<std::unique_ptr<DataSrcLink>> m_dataSrcs;
    std::vector<std::unique_ptr<ParmLink>> m_parms;
};

// The kinds of site-tree address, by the deepest index it names.
enum class AddrKind { None, Site, Device, Sensor, Parm };

AddrKind KindOf(const CKiv2_SiteTreeAddr& addr)
{
    if (addr.m_nSiteIdx < 0)
        return AddrKind::None;
    if (addr.m_nParmIdx >= 0)
        return AddrKind::Parm;
    if (addr.m_nSensorIdx >= 0)
        return AddrKind::Sensor;
    if (addr.m_nDevIdx >= 0)
        return AddrKind::Device;
    return AddrKind::Site;
}

// The parameter object at a position of a data source, or null.
CParmObj* ParmAt(CBaseDataSrc* pDataSrc, int nIndex)
{
    if (pDataSrc == nullptr || nIndex < 0 || nIndex >= pDataSrc->GetParmObjCount())
        return nullptr;
    return pDataSrc->GetParmObj(nIndex);
}

void MarkDeleted(CBaseDataSrc* pDataSrc)
{
    if (pDataSrc != nullptr)
        pDataSrc->SetOptionBit(CBaseDataSrc::kOptionDeleted, TRUE);
}

} // namespace

BOOL CQuorixDoc::SetNodeEnabled(CKiv_DevNode& node, BOOL bEnabled)
{
    CDocTreeLinks links(*this);
    return node.SetEnabled(bEnabled, &links);
}

void CQuorixDoc::SetDataSrcEnabled(int nIndex, BOOL bEnabled)
{
    if (CBaseDataSrc* pDataSrc = GetDataSrc(nIndex))
        pDataSrc->SetEnabled(bEnabled);
}

// ---- Remove

void CQuorixDoc::OnRemove()
{
    const CKiv2_SiteTreeAddr addr = m_SelItemAddr;
    const AddrKind kind = KindOf(addr);
    if (kind == AddrKind::None || kind == AddrKind::Parm)
        return;
    if (kind == AddrKind::Sensor) {
        // How a single sensor leaves its logger (its parameters, channel
        // and addresses) is the logger's setup; the tree does not do it.
        DocMessageBox("Sensors are not removed from the site tree; nothing was removed.",
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!BeginSetup())
        return;
    const char* question = kind == AddrKind::Site ? "Are you sure you want to remove this site?"
                                                  : "Are you sure you want to remove this device?";
    if (DocMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        const int nResult = kind == AddrKind::Site ? RemoveSite(addr) : RemoveDevice(addr);
        if (nResult == 1)
            OnSaveDocument(GetPathName());
    }
    EndSetup();
}

BOOL CQuorixDoc::RetireNodeDataSrcs(const CKiv_DevNode& node)
{
    if (node.GetDataSrcIdx() < 0) {
        for (int i = node.GetChildCount() - 1; i >= 0; --i) {
            const CKiv_DevNode* pSensor = node.GetChild(i);
            if (pSensor != nullptr)
                MarkDeleted(GetDataSrc(pSensor->GetDataSrcIdx()));
        }
        return TRUE;
    }
    CBaseDataSrc* pDataSrc = GetDataSrc(node.GetDataSrcIdx());
    if (pDataSrc == nullptr)
        return FALSE;
    MarkDeleted(pDataSrc);
    return TRUE;
}

int CQuorixDoc::RemoveSite(const CKiv2_SiteTreeAddr& addr)
{
    if (KindOf(addr) != AddrKind::Site)
        return 0;
    CKiv2_SiteObj* pSite = m_SiteArray.GetSiteAt(addr.m_nSiteIdx);
    if (pSite == nullptr)
        return 0;
    for (int d = pSite->GetDevCount() - 1; d >= 0; --d) {
        if (const CKiv_DevNode* pNode = pSite->GetDev(d))
            RetireNodeDataSrcs(*pNode);
        delete pSite->RemoveDevNode(d);
    }
    m_SiteArray.RemoveAt(addr.m_nSiteIdx);
    delete pSite;
    // The web data service's records are kept one per site, in site order.
    if (m_SiteWebInfoArray.GetSize() == m_SiteArray.GetSize() + 1)
        m_SiteWebInfoArray.DeleteAt(addr.m_nSiteIdx);
    RefreshSiteTree();
    return 1;
}

int CQuorixDoc::RemoveDevice(const CKiv2_SiteTreeAddr& addr)
{
    if (KindOf(addr) != AddrKind::Device)
        return 0;
    CKiv2_SiteObj* pSite = m_SiteArray.GetSiteAt(addr.m_nSiteIdx);
    CKiv_DevNode* pNode = pSite != nullptr ? pSite->GetDev(addr.m_nDevIdx) : nullptr;
    if (pNode == nullptr || !RetireNodeDataSrcs(*pNode))
        return 0;
    delete pSite->RemoveDevNode(addr.m_nDevIdx);
    RefreshSiteTree();
    return 1;
}

// ---- Enable and disable

void CQuorixDoc::OnEnableDisable()
{
    const CKiv2_SiteTreeAddr addr = m_SelItemAddr;
    if (KindOf(addr) == AddrKind::None || !BeginSetup())
        return;
    int nResult = 0;
    switch (KindOf(addr)) {
    case AddrKind::Site:
        nResult = ToggleSite(addr);
        break;
    case AddrKind::Device:
        nResult = ToggleDevice(addr);
        break;
    case AddrKind::Sensor:
        nResult = ToggleSensor(addr);
        break;
    case AddrKind::Parm:
        nResult = ToggleParm(addr);
        break;
    case AddrKind::None:
        break;
    }
    if (nResult != 0)
        AfterTreeToggle(addr);
    EndSetup();
}

void CQuorixDoc::AfterTreeToggle(const CKiv2_SiteTreeAddr& addr)
{
    OnSaveDocument(GetPathName());
    CProjectServices& services = GetProjectServices();
    services.SendNavBarMessage(kMsgNavRedrawSite, 0,
                                 reinterpret_cast<LPARAM>(m_SiteArray.GetSiteAt(addr.m_nSiteIdx)));
    UpdateAllViews(nullptr, kHintDeviceEnabled);
    if (DocMessageBox("Would you like to add note to the database?", MB_YESNO | MB_ICONQUESTION) == IDYES)
        AddFieldNoteFromDialog("");
}

int CQuorixDoc::ToggleSite(const CKiv2_SiteTreeAddr& addr)
{
    CKiv2_SiteObj* pSite = KindOf(addr) == AddrKind::Site ? m_SiteArray.GetSiteAt(addr.m_nSiteIdx) : nullptr;
    if (pSite == nullptr)
        return 0;
    const BOOL bEnabled = !pSite->IsEnabled();
    pSite->SetEnabledFlag(bEnabled);
    for (int d = 0; d < pSite->GetDevCount(); ++d) {
        if (CKiv_DevNode* pNode = pSite->GetDev(d))
            SetNodeEnabled(*pNode, bEnabled);
    }
    return 1;
}

int CQuorixDoc::ToggleDevice(const CKiv2_SiteTreeAddr& addr)
{
    CKiv2_SiteObj* pSite = KindOf(addr) == AddrKind::Device ? m_SiteArray.GetSiteAt(addr.m_nSiteIdx) : nullptr;
    CKiv_DevNode* pNode = pSite != nullptr ? pSite->GetDev(addr.m_nDevIdx) : nullptr;
    if (pNode == nullptr)
        return 0;
    if (!pNode->IsEnabled())
        pSite->SetEnabledFlag(TRUE);
    return SetNodeEnabled(*pNode, !pNode->IsEnabled());
}

int CQuorixDoc::ToggleSensor(const CKiv2_SiteTreeAddr& addr)
{
    CKiv2_SiteObj* pSite = KindOf(addr) == AddrKind::Sensor ? m_SiteArray.GetSiteAt(addr.m_nSiteIdx) : nullptr;
    CKiv_DevNode* pLogger = pSite != nullptr ? pSite->GetDev(addr.m_nDevIdx) : nullptr;
    CKiv_DevNode* pSensor = pLogger != nullptr ? pLogger->GetChild(addr.m_nSensorIdx) : nullptr;
    if (pSensor == nullptr)
        return 0;
    if (!pSensor->IsEnabled()) {
        pSite->SetEnabledFlag(TRUE);
        if (!pLogger->IsEnabled()) {
            pLogger->SetEnabledFlag(TRUE);
            const int nServing = pLogger->GetDataSrcIdx() >= 0 ? pLogger->GetDataSrcIdx() : pSensor->GetDataSrcIdx();
            SetDataSrcEnabled(nServing, TRUE);
        }
    }
    return SetNodeEnabled(*pSensor, !pSensor->IsEnabled());
}

int CQuorixDoc::ToggleParm(const CKiv2_SiteTreeAddr& addr)
{
    CKiv2_SiteObj* pSite = KindOf(addr) == AddrKind::Parm ? m_SiteArray.GetSiteAt(addr.m_nSiteIdx) : nullptr;
    CKiv_DevNode* pLogger = pSite != nullptr ? pSite->GetDev(addr.m_nDevIdx) : nullptr;
    CKiv_DevNode* pSensor = pLogger != nullptr ? pLogger->GetChild(addr.m_nSensorIdx) : nullptr;
    CKiv_ParmAddr* pParmAddr = pSensor != nullptr ? pSensor->GetParmAddr(addr.m_nParmIdx) : nullptr;
    CBaseDataSrc* pDataSrc = pParmAddr != nullptr ? GetDataSrc(pParmAddr->m_nDataSrcIdx) : nullptr;
    CParmObj* pParm = pParmAddr != nullptr ? ParmAt(pDataSrc, pParmAddr->m_nParmIdx) : nullptr;
    if (pParm == nullptr)
        return 0;
    const BOOL bWasEnabled = pParm->IsEnabled();
    if (!bWasEnabled) {
        pSite->SetEnabledFlag(TRUE);
        if (!pLogger->IsEnabled()) {
            pLogger->SetEnabledFlag(TRUE);
            pDataSrc->SetEnabled(TRUE);
        }
        pSensor->SetEnabledFlag(TRUE);
    }
    pParm->SetEnabled(!bWasEnabled);
    pParmAddr->SetEnabled(!bWasEnabled);
    return 1;
}

// ---- Clone

// What cloning a logger should produce is not settled: the command only
// checks that the project may be edited.
void CQuorixDoc::OnClone()
{
    if (BeginSetup())
        EndSetup();
}
