// Sensor unique ids of the device nodes: a project read from a file gets an
// id for every sensor that has none.

#include "project/CQuorixDoc.h"

#include "datasrc/CBaseDataSrc.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>

void CQuorixDoc::AssignMissingSensorIDs()
{
    for (int s = 0; s < m_SiteArray.GetSize(); ++s) {
        CKiv2_SiteObj* pSite = m_SiteArray.GetSiteAt(s);
        for (int d = 0; pSite != nullptr && d < pSite->GetDevCount(); ++d) {
            CKiv_DevNode* pNode = pSite->GetDev(d);
            if (pNode == nullptr)
                continue;
            const int nOwnIndex = pNode->GetDataSrcIdx();
            if (CBaseDataSrc* pDataSrc = GetDataSrc(nOwnIndex))
                AssignNodeSensorIDs(*pNode, *pDataSrc);
            for (int c = 0; c < pNode->GetChildCount(); ++c) {
                CKiv_DevNode* pChild = pNode->GetChild(c);
                if (pChild == nullptr || pChild->GetDataSrcIdx() == nOwnIndex)
                    continue;
                if (CBaseDataSrc* pChildSrc = GetDataSrc(pChild->GetDataSrcIdx()))
                    AssignNodeSensorIDs(*pChild, *pChildSrc);
            }
        }
    }
}

// A child without an id gets its position plus the configured first id,
// stored only for the sensors of the node's own data source; the data
// source's next id then lies above every id in use.
void CQuorixDoc::AssignNodeSensorIDs(CKiv_DevNode& node, CBaseDataSrc& dataSrc)
{
    if (node.GetChildCount() == 0)
        return;
    const int nStartFrom = HasSettingsServices() ? GetAppProfile().m_nSensorUIDStartFrom : 0;
    int nHighest = 0;
    for (int i = 0; i < node.GetChildCount(); ++i) {
        CKiv_DevNode* pChild = node.GetChild(i);
        if (pChild == nullptr)
            continue;
        int nId = pChild->m_nSensorUID;
        if (nId < 0) {
            nId = i + nStartFrom;
            if (pChild->GetDataSrcIdx() == node.GetDataSrcIdx())
                pChild->m_nSensorUID = nId;
        }
        nHighest = std::max(nHighest, nId);
    }
    if (dataSrc.GetNextSensorID() < 0)
        dataSrc.SetNextSensorID(nHighest + 1);
}
