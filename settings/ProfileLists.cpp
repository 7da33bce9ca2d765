#include "settings/ProfileLists.h"

#include "settings/CBaseProfile.h"

#include <memory>

namespace ProfileLists {

namespace {

CString Indexed(LPCTSTR prefix, int nIndex)
{
    CString key;
    key.Format("%s%d", prefix, nIndex);
    return key;
}

struct DefaultPort {
    int portIndex;
    int baudRate;
};

constexpr DefaultPort kDefaultPorts[] = {{0, 9600}, {0, 9600}, {0, 19200}, {1, 9600}, {1, 19200}};

} // namespace

void SetDefaultPorts(CCommPortInfoPtrArray& ports)
{
    ports.DeleteAll();
    for (const DefaultPort& entry : kDefaultPorts) {
        auto port = std::make_unique<CCommPortInfo>();
        port->SetDefaultsLogger(entry.portIndex);
        port->SetBaudRate(entry.baudRate);
        port->SetXferProtocol(XFER_ZMODEM);
        ports.Add(port.release());
    }
}

void LoadPorts(LPCTSTR path, LPCTSTR section, CCommPortInfoPtrArray& ports)
{
    ports.DeleteAll();
    for (int i = 0;; ++i) {
        auto port = std::make_unique<CCommPortInfo>();
        port->SetDefaultsLogger(0);
        if (!CBaseProfile::GetPortInfo(path, section, Indexed("Port", i), *port))
            break;
        ports.Add(port.release());
    }
    if (ports.GetSize() == 0)
        SetDefaultPorts(ports);
}

BOOL SavePorts(LPCTSTR path, LPCTSTR section, const CCommPortInfoPtrArray& ports)
{
    for (int i = 0; i < ports.GetSize(); ++i) {
        if (!CBaseProfile::WritePortInfo(path, section, Indexed("Port", i), *ports.GetAt(i)))
            return FALSE;
    }
    return TRUE;
}

void LoadNumbers(LPCTSTR path, LPCTSTR section, LPCTSTR prefix, CStringArray& numbers)
{
    numbers.RemoveAll();
    for (int i = 0;; ++i) {
        CString number = CBaseProfile::GetString(path, section, Indexed(prefix, i), "");
        if (number.IsEmpty())
            break;
        numbers.Add(number);
    }
}

BOOL SaveNumbers(LPCTSTR path, LPCTSTR section, LPCTSTR prefix, const CStringArray& numbers)
{
    for (int i = 0; i < numbers.GetSize(); ++i) {
        if (!CBaseProfile::WriteString(path, section, Indexed(prefix, i), numbers[i]))
            return FALSE;
    }
    return TRUE;
}

void LoadConnTypeHops(LPCTSTR path, LPCTSTR section, CCommConnectionPtrArray& hops)
{
    hops.DeleteAll();
    for (int i = 0; i < NumConnTypes; ++i) {
        auto hop = std::make_unique<CCommConnection>();
        hop->SetType(i);
        // A hop stored under another kind's key (or of no kind at all) is
        // damaged: that key gets its default, like any unreadable key.
        if (!CBaseProfile::GetConnection(path, section, Indexed("CommConnection", i), *hop) || hop->GetType() != i) {
            hop = std::make_unique<CCommConnection>();
            hop->SetType(i);
        }
        hops.Add(hop.release());
    }
}

BOOL SaveConnTypeHops(LPCTSTR path, LPCTSTR section, const CCommConnectionPtrArray& hops)
{
    BOOL bAll = TRUE;
    for (int i = 0; i < hops.GetSize(); ++i) {
        if (!CBaseProfile::WriteConnection(path, section, Indexed("CommConnection", i), *hops.GetAt(i)))
            bAll = FALSE;
    }
    return bAll;
}

BOOL LoadHopList(LPCTSTR path, LPCTSTR section, LPCTSTR prefix, CCommConnectionPtrArray& hops)
{
    hops.DeleteAll();
    for (int i = 0;; ++i) {
        auto hop = std::make_unique<CCommConnection>();
        if (!CBaseProfile::GetConnection(path, section, Indexed(prefix, i), *hop))
            break;
        hops.Add(hop.release());
    }
    return hops.GetSize() > 0 ? TRUE : FALSE;
}

BOOL SaveHopList(LPCTSTR path, LPCTSTR section, LPCTSTR prefix, const CCommConnectionPtrArray& hops)
{
    for (int i = 0; i < hops.GetSize(); ++i) {
        if (!CBaseProfile::WriteConnection(path, section, Indexed(prefix, i), *hops.GetAt(i)))
            return FALSE;
    }
    return TRUE;
}

} // namespace ProfileLists
