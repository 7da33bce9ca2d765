#pragma once
// The PC port part the two Z-Node FR string tools share: the COM-port combo
// (1029), its "Detail" text (1017) and "..." (1019), a direct link at 19200
// baud 8N1 on the port last used with an Ax-RS485 adapter, and the opening
// of the tool's own link on it.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CCommOption;
class CCommOrra;
class CCommPortInfo;
class CDialog;

namespace znodeport {

constexpr int IDC_PORT_DESC = 1017;
constexpr int IDC_PORT_SETTINGS = 1019;
constexpr int IDC_PC_PORT = 1029;

// One direct hop; port defaults on the remembered port, or the first
// detected port when that one is absent. The port's description.
CString InitPort(CDialog& dlg, CCommPortInfo& portInfo, CCommOption& option);
// The combo's new selection becomes the port; its description.
CString TakeSelectedPort(CDialog& dlg, CCommPortInfo& portInfo);
// The link gets the chain, the port and its timing, then opens; TRUE when
// it is open.
BOOL OpenLink(CCommOrra& link, CCommOption& option, const CCommPortInfo& portInfo);
// The port is remembered for the next tool.
void RememberPort(const CCommPortInfo& portInfo);

} // namespace znodeport
