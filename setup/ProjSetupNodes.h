#pragma once
// Look-ups the Output and Log pages of the project setup wizard share: the
// node a Project Map address names, whether a node is still part of the
// project, and the maker's-logger data source behind a node.

#include "platform/afx/AfxTypes.h"

class CKiv_DevNode;
class CKorvaneDataSrc;
class CQuorixDoc;
struct CKiv2_SiteTreeAddr;

namespace ProjSetupNodes {

// The computer pseudo-device that sensors read by the PC hang under.
constexpr DWORD kComputerNID = 0x002D0000;

// The outcome of looking an address up.
enum class Lookup { None, Found, Refused };

// The primary device an address of a device or below names. Refused with
// the message to report: "No site defined.", or "No primary device
// defined." for a missing device.
Lookup PrimaryOfAddr(const CQuorixDoc& doc, const CKiv2_SiteTreeAddr& addr, CKiv_DevNode*& pDevice,
                     const char*& message);

// The sensor node of a sensor address under its primary device, or null.
CKiv_DevNode* SensorOfAddr(const CKiv_DevNode& device, const CKiv2_SiteTreeAddr& addr);

// True when the node hangs in one of the document's sites (as a primary
// device or as a sensor of one).
bool InProject(const CQuorixDoc& doc, const CKiv_DevNode* pNode);

// The node's own data source when it is one of the maker's loggers' kind,
// else null.
CKorvaneDataSrc* LoggerDataSrc(const CQuorixDoc& doc, const CKiv_DevNode& node);

} // namespace ProjSetupNodes
