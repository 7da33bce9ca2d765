#include "setup/ProjSetupNodes.h"

#include "datasrc/CKorvaneDataSrc.h"
#include "model/CKiv2_SiteObj.h"
#include "project/CQuorixDoc.h"

namespace ProjSetupNodes {

Lookup PrimaryOfAddr(const CQuorixDoc& doc, const CKiv2_SiteTreeAddr& addr, CKiv_DevNode*& pDevice,
                     const char*& message)
{
    pDevice = nullptr;
    message = nullptr;
    if (addr.m_nSiteIdx < 0 || addr.m_nDevIdx < 0)
        return Lookup::None;
    const CKiv2_SiteObj* pSite = doc.m_SiteArray.GetSiteAt(addr.m_nSiteIdx);
    if (pSite == nullptr) {
        message = "No site defined.";
        return Lookup::Refused;
    }
    pDevice = pSite->GetDev(addr.m_nDevIdx);
    if (pDevice == nullptr) {
        message = "No primary device defined.";
        return Lookup::Refused;
    }
    return Lookup::Found;
}

CKiv_DevNode* SensorOfAddr(const CKiv_DevNode& device, const CKiv2_SiteTreeAddr& addr)
{
    return addr.IsSensorItemAddr() ? device.GetChild(addr.m_nSensorIdx) : nullptr;
}

bool InProject(const CQuorixDoc& doc, const CKiv_DevNode* pNode)
{
    if (pNode == nullptr)
        return false;
    for (int s = 0; s < doc.m_SiteArray.GetSize(); ++s) {
        const CKiv2_SiteObj* pSite = doc.m_SiteArray.GetSiteAt(s);
        for (int d = 0; pSite != nullptr && d < pSite->GetDevCount(); ++d) {
            const CKiv_DevNode* pDevice = pSite->GetDev(d);
            if (pDevice == pNode)
                return true;
            for (int c = 0; pDevice != nullptr && c < pDevice->GetChildCount(); ++c) {
                if (pDevice->GetChild(c) == pNode)
                    return true;
            }
        }
    }
    return false;
}

CKorvaneDataSrc* LoggerDataSrc(const CQuorixDoc& doc, const CKiv_DevNode& node)
{
    return dynamic_cast<CKorvaneDataSrc*>(doc.GetDataSrc(node.GetDataSrcIdx()));
}

} // namespace ProjSetupNodes
