#pragma once
// The node side of a sensor added to one of the maker's loggers, shared by
// the setup wizard's Sensor page and by whatever else builds a project the
// way that page does: the node over the sensor's own copy of its library
// entry, wired through the logger, hung under the logger once its channels
// are in (CSensorChannelAdder), and numbered by the logger.

#include "platform/afx/AfxTypes.h"

#include <memory>

class CBaseDataSrc;
class CKiv_DevLibNode;
class CKiv_DevNode;

namespace loggersensornode {

// A node of level 2 over a copy of the entry, wired as a sensor of the
// logger: the entry's secondary connection, over the logger's port and
// link.
std::unique_ptr<CKiv_DevNode> MakeSensorNode(CKiv_DevNode& logger, const CKiv_DevLibNode& entry);

// Names the node, points it at the data source its parameters are in and
// hangs it under the logger, which then owns it.
void AttachSensorNode(CKiv_DevNode& logger, CKiv_DevNode& node, int nDataSrcIdx, LPCTSTR name, LPCTSTR desc);

// The node takes the logger's next unique sensor id while the logger hands
// them out (a negative next id: it hands out none).
void GiveSensorUID(CBaseDataSrc& loggerDataSrc, CKiv_DevNode& node);

} // namespace loggersensornode
