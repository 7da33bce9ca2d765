#pragma once
// A project's one site as several tests build it: "Pier logger" with
// parameters 0 and 1 of a new three-parameter data source, and its sensor
// "Pier sensor" with parameter 2.

#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "project/CQuorixDoc.h"
#include "tests/datasrc/StorageTestSupport.h"

namespace projecttest {

inline CStorageTestDataSrc& AddPierSite(CQuorixDoc& doc, const char* siteName)
{
    auto* source = new CStorageTestDataSrc(3);
    doc.m_DataSrcArray.Add(source);
    auto* site = new CKiv2_SiteObj;
    site->SetName(siteName);
    auto* node = new CKiv_DevNode;
    node->SetName("Pier logger");
    node->SetDataSrcIdx(0);
    node->AddParmAddr(0, 0);
    node->AddParmAddr(0, 1);
    auto* sensor = new CKiv_DevNode;
    sensor->SetName("Pier sensor");
    sensor->SetDataSrcIdx(0);
    sensor->AddParmAddr(0, 2);
    node->AddChild(sensor);
    site->AddDevNode(node);
    doc.m_SiteArray.DeleteAll();
    doc.m_SiteArray.Add(site);
    return *source;
}

} // namespace projecttest
