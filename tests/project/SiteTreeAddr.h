#pragma once
// Site tree addresses as the project tests write them, and the parameter
// indexes a tree node addresses.

#include "model/CKiv_DevNode.h"
#include "model/CKiv2_SiteObj.h"

#include <vector>

namespace projecttest {

// The address of a site, a device, a sensor or a parameter; the levels not
// given are -1.
inline CKiv2_SiteTreeAddr Addr(int nSite, int nDev = -1, int nSensor = -1, int nParm = -1)
{
    CKiv2_SiteTreeAddr addr;
    addr.m_nSiteIdx = nSite;
    addr.m_nDevIdx = nDev;
    addr.m_nSensorIdx = nSensor;
    addr.m_nParmIdx = nParm;
    return addr;
}

// The data source parameter indexes of the node's addresses, in order.
inline std::vector<int> ParmIndexes(const CKiv_DevNode& node)
{
    std::vector<int> indexes;
    for (int i = 0; i < node.GetParmAddrCount(); ++i)
        indexes.push_back(node.GetParmAddr(i)->m_nParmIdx);
    return indexes;
}

} // namespace projecttest
