#pragma once
// What a laboratory-instrument Modbus server keeps in its configuration
// file: the slave's address and register base, its serial port, where it
// finds the instrument's result files, the FTP account it posts them with,
// and the registers it serves. The servers derive from this record; the
// schedule of their result-folder checks is theirs, reached through the
// two schedule operations.

#include "comm/CCommPortInfo.h"
#include "core/COwnedPtrArray.h"
#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

class CArchive;

// One served register: the parameter it serves, where it is served, and
// the latest result that a result-file reader put into it.
//
// Record (version 3): version, NID, position, the sample's status, time
// (32-bit) and value, then the custom name, custom unit and tag; records of
// version 1 hold no texts, version 2 no tag.
class CModbusReg {
public:
    static constexpr int kRecordVersion = 3;

    CModbusReg() = default;
    explicit CModbusReg(DWORD dwNID) : m_dwParmNID(dwNID) {}

    void Serialize(CArchive& ar);
    void Copy(const CModbusReg& other) { *this = other; }

    DWORD m_dwParmNID = 0;
    WORD m_wPos = 0;
    CTimeStampData m_Value;
    CString m_strCustName;
    CString m_strCustUnit;
    CString m_strXMLTag;
};

// Owns its registers. Record: version 1, the count, each register's record.
class CModbusRegArray : public CSerialPtrArray<CModbusReg> {};

class CModbusServerSettings {
public:
    CModbusServerSettings() = default;
    virtual ~CModbusServerSettings() = default;

    CModbusServerSettings(const CModbusServerSettings&) = delete;
    CModbusServerSettings& operator=(const CModbusServerSettings&) = delete;

    BYTE GetSlaveAddr() const { return m_bySlaveAddr; }
    void SetSlaveAddr(BYTE byAddr) { m_bySlaveAddr = byAddr; }
    WORD GetBaseReg() const { return m_wBaseReg; }
    void SetBaseReg(WORD wReg) { m_wBaseReg = wReg; }
    const CCommPortInfo& GetPortInfo() const { return m_PortInfo; }
    void SetPortInfo(const CCommPortInfo& info) { m_PortInfo.Copy(info); }
    CCommPortInfo& GetPortInfoRef() { return m_PortInfo; }

    const CString& GetResultFolder() const { return m_strResultFolder; }
    void SetResultFolder(LPCTSTR folder) { m_strResultFolder = folder; }
    const CString& GetResultPrefix() const { return m_strResultPrefix; }
    void SetResultPrefix(LPCTSTR prefix) { m_strResultPrefix = prefix; }

    const CString& GetFTPURL() const { return m_strFTPURL; }
    void SetFTPURL(LPCTSTR url) { m_strFTPURL = url; }
    const CString& GetFTPUser() const { return m_strFTPUser; }
    void SetFTPUser(LPCTSTR user) { m_strFTPUser = user; }
    // The plain password; it is kept out of every log and message.
    const CString& GetFTPPassword() const { return m_strFTPPassword; }
    void SetFTPPassword(LPCTSTR password) { m_strFTPPassword = password; }

    CModbusRegArray& GetRegArray() { return m_Regs; }
    const CModbusRegArray& GetRegArray() const { return m_Regs; }

    // major * 100 + minor.
    int GetConfigVersion() const { return m_nConfigVersion; }
    void SetConfigVersion(int nVersion) { m_nConfigVersion = nVersion; }
    const CTime& GetConfigDate() const { return m_ConfigDate; }
    void SetConfigDate(const CTime& date) { m_ConfigDate = date; }

    // Reads a configuration file into this record: the file's elements in
    // order, then the register position check. 1 on success, 0 on failure;
    // what was read before a failing step stays. A missing file fails
    // without a message (unattended callers meet it).
    int LoadXMLConfig(LPCTSTR lpszPath);
    // Writes the configuration file, creating or emptying it. 1 or 0; a
    // file that cannot be opened is shown as "Fail opening file '%s'.".
    int SaveXMLConfig(LPCTSTR lpszPath) const;
    // Sorts the registers by position; 1 when the positions are then 0 to
    // n - 1, else "Bad position" and 0.
    int CheckRegisterPositions();

    // The result-folder check schedule, in seconds; setting both enables it.
    virtual int GetScheduleInterval() const = 0;
    virtual int GetScheduleOffset() const = 0;
    virtual void SetScheduleIntervalOffset(int nIntervalSec, int nOffsetSec) = 0;

private:
    BYTE m_bySlaveAddr = 1;
    WORD m_wBaseReg = 0;
    CCommPortInfo m_PortInfo;
    CString m_strResultFolder;
    CString m_strResultPrefix;
    CString m_strFTPURL;
    CString m_strFTPUser;
    CString m_strFTPPassword;
    CModbusRegArray m_Regs;
    int m_nConfigVersion = 100;
    CTime m_ConfigDate;
};
