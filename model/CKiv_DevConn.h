#pragma once
// One connection of a device kind: how the device is wired to a logger or
// reached from the PC, with the port settings of that link.
//
// Archive form, version 3: connection type, address, the port settings'
// own record, the logger port (version 2 on), advanced-only (version 3 on).

#include "comm/CCommPortInfo.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

class CKiv_DevConn : public CObject {
    DECLARE_SERIAL(CKiv_DevConn)
public:
    static constexpr int RecordVersion = 3;

    // Type 0 (none), address 1, logger port 1, and the port settings of
    // configuration use on the first port.
    CKiv_DevConn();

    CKiv_DevConn* CopyFrom(const CKiv_DevConn& other);
    BOOL IsSame(const CKiv_DevConn& other) const;

    void Serialize(CArchive& ar) override;

    int m_nConnType = 0; // DevConnType
    int m_nDevAddr = 1;
    // Logger port: 0 to 6 "Port 0" to "Port 6", 7 RS-485, 8 SDI-12.
    int m_nPort = 1;
    int m_bAdvOnly = 0;
    CCommPortInfo m_PortInfo;
};
