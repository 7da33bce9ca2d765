#pragma once
// The chain of hops that reaches a device, first hop first, with the modem
// settings that a dial-up first hop needs. Every device node owns one and
// stores it in the project file; the last chain used is kept in
// "DefCommOpt.tmp" in the program's Users folder.
//
// Option record (written as version 4): version, hop count, each hop's
// record, modem type, dial mode, modem time-out. Versions 1 and 2 hold a
// single first hop as a type and three address strings; versions 1 to 3
// used old first-hop types that loading converts to today's.

#include "comm/CCommConnection.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

class CCommPortInfo;

class CCommOption : public CObject {
    DECLARE_SERIAL(CCommOption)
public:
    static constexpr int RecordVersion = 4;
    static constexpr LPCTSTR DefaultModemType = "Hayes Compatible";
    static constexpr int DefaultTimeoutSec = 60;

    CCommOption();
    ~CCommOption() override = default;

    // Replaces the hops with copies of the other's and takes its modem
    // settings.
    void Copy(const CCommOption& other);

    // The i-th hop, or null outside the chain.
    CCommConnection* GetConnection(int nIndex) const;
    int GetConnectionCount() const { return m_connections.GetSize(); }
    // Appends a hop and takes ownership of it.
    void AddConnection(CCommConnection* pConnection);
    // Deletes and removes the i-th hop; nothing outside the chain.
    void RemoveConnection(int nIndex);
    // Deletes every hop and appends this one (taking ownership).
    void SetSingleConnection(CCommConnection* pConnection);

    const CString& GetModemType() const { return m_strModemType; }
    void SetModemType(LPCTSTR modemType) { m_strModemType = modemType; }
    int GetDialMode() const { return m_nDialMode; }
    void SetDialMode(int nMode) { m_nDialMode = nMode; }
    int GetTimeout() const { return m_nTimeout; }
    void SetTimeout(int nSeconds) { m_nTimeout = nSeconds; }

    BOOL HasModemHop() const;
    BOOL HasTcpHop() const;
    BOOL HasIridiumHop() const;

    void Serialize(CArchive& ar) override;

private:
    void LoadSingleHop(CArchive& ar);
    void LoadHops(CArchive& ar);
    void ConvertOldTypes();
    void ConvertOldChain(int nDirectType, int nRelayedType);

    CCommConnectionPtrArray m_connections;
    CString m_strModemType = DefaultModemType;
    int m_nDialMode = 0;
    int m_nTimeout = DefaultTimeoutSec;
};

// Name of the file that keeps the last chain, in the Users folder.
constexpr LPCTSTR DefCommOptFileName = "DefCommOpt.tmp";

// Reads the port settings and the chain from "DefCommOpt.tmp". FALSE when the
// file does not exist or cannot be read; then both may be partly read.
BOOL LoadDefCommOpt(CCommPortInfo& portInfo, CCommOption& option);
// Writes both into "DefCommOpt.tmp". FALSE without an option or when the file
// cannot be written.
BOOL SaveDefCommOpt(const CCommPortInfo& portInfo, const CCommOption* pOption);

// The same, with the file named by the caller.
BOOL LoadCommOptFile(LPCTSTR path, CCommPortInfo& portInfo, CCommOption& option);
BOOL SaveCommOptFile(LPCTSTR path, const CCommPortInfo& portInfo, const CCommOption* pOption);
