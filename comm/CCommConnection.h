#pragma once
// One hop of a connection chain, and the table of the 42 connection types
// that dialogs, timing tables and protocol layers all index.
//
// A hop's type name, address label and needs-address flag are copied from
// the type table when the type is set and stored with the hop, so an old
// project shows the names it was saved with. The relay flags are a function
// of the type (both set for the relayed types) and are recomputed from the
// type whenever a hop is loaded.
//
// Hop record (written as version 3): version, type, type name, address
// label, needs address, address; TCP port from version 2; relay port and
// logger port from version 3. Records of versions 1 and 2 carry neither
// port of the route, and a hop read from one keeps the values of a new hop
// for them (relay port 1, logger port 0).

#include "core/COwnedPtrArray.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"

// Connection types by number.
enum ECommConnType : int {
    CONN_DIRECT = 0,
    CONN_RADIO = 1,
    CONN_LANDLINE = 2,
    CONN_AMPS = 3,
    CONN_ADDR_CONVERTER = 4,
    CONN_IRDA_SPANLET = 5,
    CONN_IRDA_TWINPORT = 6,
    CONN_PELK_ROUTE = 7,
    CONN_RADIO_7340 = 8,
    CONN_DIRECT_RELAY = 9,
    CONN_RS485 = 10,
    CONN_LANDLINE_PELK = 12,
    CONN_AMPS_PELK = 14,
    CONN_RADIO_PELK = 16,
    CONN_CELL_TCP = 20,
    CONN_CSD = 22,
    CONN_LANDLINE_BRIDGE = 24,
    CONN_CELL_BRIDGE = 26,
    CONN_ETHERNET = 28,
    CONN_WIFI = 30,
    CONN_IRIDIUM = 32,
    CONN_KESTA80_DIRECT = 34,
    CONN_KESTA80_CELL = 36,
    CONN_KESTA80_RADIO = 38,
    CONN_KESTA80_IRIDIUM = 40,
};

constexpr int NumConnTypes = 42;

// Display styles of GetConnTypeName.
enum EConnNameStyle : int {
    CONN_NAME_LONG = 0,
    CONN_NAME_SHORT = 1,
    CONN_NAME_THROUGH = 2,
};

// The name of a type in a style; empty for a type outside 0..41 or an
// unknown style.
CString GetConnTypeName(int nType, int nStyle);
// The relayed partner of a type; a type outside 0..41 comes back unchanged.
int GetRelayConnType(int nType);
// The type whose timing record applies: 2 gives 12, 3 gives 14, 8 gives 16.
int NormalizeConnType(int nType);
BOOL IsModemConnType(int nType);
BOOL IsTcpConnType(int nType);
BOOL IsIridiumConnType(int nType);
// The odd types from 9 to 41 go through a logger.
BOOL IsRelayConnType(int nType);
// The address label of a type ("Phone number", "IP Address", ...); empty
// when it has none.
CString GetConnTypeAddressLabel(int nType);
BOOL ConnTypeNeedsAddress(int nType);

class CCommConnection : public CObject {
    DECLARE_SERIAL(CCommConnection)
public:
    static constexpr int RecordVersion = 3;
    static constexpr int DefaultRelayPort = 1;
    static constexpr int DefaultLoggerPort = 0;

    CCommConnection();
    explicit CCommConnection(int nType);
    ~CCommConnection() override = default;

    // Sets the type and fills name, label, needs-address flag and relay
    // flags from the table. A type outside 0..41 sets the type alone and
    // leaves the rest as it was.
    void SetType(int nType);
    // Sets only the type; name, label and flags stay.
    void SetTypeId(int nType) { m_nType = nType; }
    // Sets only the stored type name (settings keep the name they were saved with).
    void SetTypeName(LPCTSTR name) { m_strTypeName = name; }

    int GetType() const { return m_nType; }
    const CString& GetTypeName() const { return m_strTypeName; }
    const CString& GetAddressLabel() const { return m_strAddressLabel; }
    const CString& GetNumber() const { return m_strNumber; }
    void SetNumber(LPCTSTR number) { m_strNumber = number; }
    BOOL NeedsNumber() const { return m_nNeedsNumber != 0 ? TRUE : FALSE; }
    int GetIPPort() const { return m_nIPPort; }
    void SetIPPort(int nPort) { m_nIPPort = nPort; }
    // The relay port: the port on the relaying box, on a logger hop the
    // logger's address.
    int GetPortNo() const { return m_nRelayPort; }
    void SetPortNo(int nPort) { m_nRelayPort = nPort; }
    // The second route value: the logger port of a routed link.
    int GetLoggerPort() const { return m_nLoggerPort; }
    void SetPortParam(int nLoggerPort) { m_nLoggerPort = nLoggerPort; }
    int GetRelayFlag1() const { return m_nRelayFlag1; }
    int GetRelayFlag2() const { return m_nRelayFlag2; }

    BOOL IsModem() const { return IsModemConnType(m_nType); }
    BOOL IsTcp() const { return IsTcpConnType(m_nType); }
    BOOL IsIridium() const { return IsIridiumConnType(m_nType); }

    // Every field, relay flags included.
    void Copy(const CCommConnection& other);
    // Type, address (exact), relay port, logger port and TCP port.
    BOOL IsSame(const CCommConnection& other) const;

    void Serialize(CArchive& ar) override;

    // Recomputes the relay flags from the current type.
    void UpdateRelayFlags();

private:
    int m_nType = CONN_DIRECT;
    CString m_strTypeName;
    CString m_strAddressLabel;
    int m_nNeedsNumber = 0;
    CString m_strNumber;
    int m_nRelayPort = DefaultRelayPort;
    int m_nLoggerPort = DefaultLoggerPort;
    int m_nRelayFlag1 = 0;
    int m_nRelayFlag2 = 0;
    int m_nIPPort = 0;
};

// The hops of a chain (CCommConnectionPtrArray, core/COwnedPtrArray.h) own
// their hops: emptying, reloading and destroying the array delete every hop,
// last to first. Archive form: version 1, the count, then each hop's record.

// The remembered hop of a connection type in a profile's hop list; a list
// too short for the type grows with fresh hops of the missing types.
CCommConnection& RememberedHop(CCommConnectionPtrArray& hops, int nType);

// Fills a combo box (any class with ResetContent, AddString and
// SetItemData, such as CComboBox) with the names of the types listed in
// pTypes, which ends with a negative value. Each name carries its type as
// item data; empty names are skipped. Stops at the first failure to add and
// returns FALSE then.
template <class TCombo>
BOOL FillConnTypeCombo(TCombo* pCombo, const int* pTypes, int nStyle)
{
    pCombo->ResetContent();
    for (const int* pType = pTypes; *pType >= 0; ++pType) {
        CString name = GetConnTypeName(*pType, nStyle);
        if (name.IsEmpty())
            continue;
        int nItem = pCombo->AddString(name);
        if (nItem < 0)
            return FALSE;
        if (pCombo->SetItemData(nItem, static_cast<DWORD_PTR>(*pType)) < 0)
            return FALSE;
    }
    return TRUE;
}

// The type lists that the connection pages offer, each ending with -1.
const int* GetLoggerConnTypeList(BOOL bAdvanced);
const int* GetDeviceConnTypeList(BOOL bAdvanced);
const int* GetIrdaConnTypeList(BOOL bAdvanced);

// The lists for the AdvanceInterface setting as it stands.
template <class TCombo>
BOOL FillLoggerConnTypeCombo(TCombo* pCombo);
template <class TCombo>
BOOL FillDeviceConnTypeCombo(TCombo* pCombo);
template <class TCombo>
BOOL FillIrdaConnTypeCombo(TCombo* pCombo);

BOOL IsAdvanceInterfaceOn();

template <class TCombo>
BOOL FillLoggerConnTypeCombo(TCombo* pCombo)
{
    return FillConnTypeCombo(pCombo, GetLoggerConnTypeList(IsAdvanceInterfaceOn()), CONN_NAME_LONG);
}

template <class TCombo>
BOOL FillDeviceConnTypeCombo(TCombo* pCombo)
{
    return FillConnTypeCombo(pCombo, GetDeviceConnTypeList(IsAdvanceInterfaceOn()), CONN_NAME_SHORT);
}

template <class TCombo>
BOOL FillIrdaConnTypeCombo(TCombo* pCombo)
{
    return FillConnTypeCombo(pCombo, GetIrdaConnTypeList(IsAdvanceInterfaceOn()), CONN_NAME_SHORT);
}
