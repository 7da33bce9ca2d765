#include "project/channels/LoggerSensorNode.h"

#include "datasrc/CBaseDataSrc.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevNode.h"

namespace loggersensornode {

std::unique_ptr<CKiv_DevNode> MakeSensorNode(CKiv_DevNode& logger, const CKiv_DevLibNode& entry)
{
    auto pNode = std::make_unique<CKiv_DevNode>(entry.GetDevNID(), CAT_SECONDARY);
    CKiv_DevLibNode& copy = pNode->GetLibNode();
    copy.CopyFrom(entry);
    copy.GetCurConn().CopyFrom(entry.GetSecConn());
    copy.GetCurPortInfo().Copy(logger.GetLibNode().GetCurPortInfo());
    pNode->GetCommOption().Copy(logger.GetCommOption());
    return pNode;
}

void AttachSensorNode(CKiv_DevNode& logger, CKiv_DevNode& node, int nDataSrcIdx, LPCTSTR name, LPCTSTR desc)
{
    node.SetName(name);
    node.SetDesc(desc);
    node.SetDataSrcIdx(nDataSrcIdx);
    node.SetParent(&logger);
    logger.AddChild(&node);
}

void GiveSensorUID(CBaseDataSrc& loggerDataSrc, CKiv_DevNode& node)
{
    if (loggerDataSrc.GetNextSensorID() < 0)
        return;
    node.m_nSensorUID = loggerDataSrc.GetNextSensorID();
    loggerDataSrc.SetNextSensorID(node.m_nSensorUID + 1);
}

} // namespace loggersensornode
