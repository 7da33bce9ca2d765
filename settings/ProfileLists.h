#pragma once
// The numbered lists that both the settings file and persist.ini keep in
// their "Persistent" sections: port settings ("Port%d"), phone and radio
// numbers ("PhoneNo%d", "RadioNo%d"), the last hop of each of the 42
// connection types ("CommConnection%d"), and the hop list of "CommDevice"
// ("Device%d"). Open-ended lists are read from index 0 up to the first entry
// that is missing or does not parse; writers stop at the first failed write.

#include "comm/CCommConnection.h"
#include "comm/CCommPortInfo.h"
#include "core/COwnedPtrArray.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"

namespace ProfileLists {

// The port list; when not even index 0 reads, the five default entries.
void LoadPorts(LPCTSTR path, LPCTSTR section, CCommPortInfoPtrArray& ports);
BOOL SavePorts(LPCTSTR path, LPCTSTR section, const CCommPortInfoPtrArray& ports);
// Five entries, all 8N1 without handshake and with transfer protocol 3:
// port 0 at 9600, port 0 at 9600 again, port 0 at 19200, port 1 at 9600,
// port 1 at 19200.
void SetDefaultPorts(CCommPortInfoPtrArray& ports);

// Texts up to the first empty value.
void LoadNumbers(LPCTSTR path, LPCTSTR section, LPCTSTR prefix, CStringArray& numbers);
BOOL SaveNumbers(LPCTSTR path, LPCTSTR section, LPCTSTR prefix, const CStringArray& numbers);

// Exactly 42 hops, hop i of type i unless the file says otherwise.
void LoadConnTypeHops(LPCTSTR path, LPCTSTR section, CCommConnectionPtrArray& hops);
BOOL SaveConnTypeHops(LPCTSTR path, LPCTSTR section, const CCommConnectionPtrArray& hops);

// An open-ended hop list under prefix; FALSE when not even index 0 read.
BOOL LoadHopList(LPCTSTR path, LPCTSTR section, LPCTSTR prefix, CCommConnectionPtrArray& hops);
BOOL SaveHopList(LPCTSTR path, LPCTSTR section, LPCTSTR prefix, const CCommConnectionPtrArray& hops);

} // namespace ProfileLists
