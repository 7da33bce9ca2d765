#pragma once
// A device-library entry: one kind of device a project can hold (a logger,
// a sensor, an import source, a calculated parameter). The library keeps
// one read-only entry per kind; every device node of a project keeps a full
// copy that the setup pages change for that one device, saved inside the
// node.
//
// Archive form, version 15 (fields gated by the version they came with;
// fields a stored version lacks keep their defaults):
//   NID, category, type, subtype, twelve texts (model, sub-model, name,
//   description, thumbnail, full image, three local and three web
//   documents), parameter-list type, auto-detect, power channel, duration
//   and editable, class, note, log value type and editable, sample and log
//   interval, [< 5: former log-to-PC flag], resistor and editable, maximum
//   parameter count, maintenance switch and its line, default, alternative
//   and argument lists, connection flags, current connection, connection
//   count and the connections, then log memory mode (2), string profile (3),
//   weather-station settings (4), log target and capability bits (5), first
//   calculation source (6), [second calculation source (12)], lookup table
//   (6), log mode (7), visible (8), trigger (9), value list (10), list
//   editable (11), four GOES settings (13), GOES decimals (14), GOES
//   interval and offset (15).

#include "core/CMyArrays.h"
#include "model/CCalcParmLookupTable.h"
#include "model/CKS230Profile.h"
#include "model/CKiv_DevConn.h"
#include "model/CKiv_DevParm.h"
#include "model/CWXT510Config.h"
#include "model/DevLibCodes.h"
#include "model/DevNIDTests.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

class CKiv_DevLibNode : public CObject {
    DECLARE_SERIAL(CKiv_DevLibNode)
public:
    static constexpr int RecordVersion = 15;
    static constexpr int ConnCount = 3;
    static constexpr DWORD DefaultDevCap = 0x2;

    CKiv_DevLibNode() = default;
    ~CKiv_DevLibNode() override;

    CKiv_DevLibNode(const CKiv_DevLibNode&) = delete;
    CKiv_DevLibNode& operator=(const CKiv_DevLibNode&) = delete;

    // Copies every field except the three web links, which keep their
    // values; lists and tables are copied deeply.
    CKiv_DevLibNode* CopyFrom(const CKiv_DevLibNode& other);

    void Serialize(CArchive& ar) override;

    // Setting groups that the device property editor compares and copies.
    BOOL IsSameAnalogSettings(const CKiv_DevLibNode& other) const;
    void CopyAnalogSettings(const CKiv_DevLibNode& other);
    BOOL IsSameSensorSettings(const CKiv_DevLibNode& other) const;
    void CopySensorSettings(const CKiv_DevLibNode& other);
    BOOL IsSameCalcSettings(const CKiv_DevLibNode& other) const;
    void CopyCalcSettings(const CKiv_DevLibNode& other);
    // Both default lists hold the same NIDs in the same order.
    BOOL HasSameParmNIDs(const CKiv_DevLibNode& other) const;

    // Parameter lists.
    int GetParmNIDList(CDWordArray& nids) const;
    // Rebuilds the default list in the order of nids, keeping the existing
    // parameter objects of those NIDs (each used once) and making new ones
    // for the rest; parameters not named are deleted.
    void SetParmNIDList(const CDWordArray& nids);
    // One line per default parameter, with its label in the parameter
    // library. 0 when the list box refuses a line (the lines before stay).
    template <class TListBox>
    BOOL FillParmListBox(TListBox& listBox) const;
    // Group ids of the alternative list, then of the default list; returns
    // the default list's count.
    int GetParmGroupIDs(CWordArray& groupIDs) const;

    // Accessors.
    DWORD GetDevNID() const { return m_dwNID; }
    int GetCategory() const { return m_nCategory; }
    int GetType() const { return m_nType; }
    int GetSubType() const { return m_nSubType; }
    CString GetName() const { return m_strName; }
    CKiv_DevParmArray& GetDefParmList() { return m_DefParmList; }
    const CKiv_DevParmArray& GetDefParmList() const { return m_DefParmList; }
    // The parameters listed after the default ones (the alternative list).
    const CKiv_DevParmArray& GetSecondParmList() const { return m_AltParmList; }
    CKiv_DevArgArray& GetArgList() { return m_ArgList; }
    const CKiv_DevArgArray& GetArgList() const { return m_ArgList; }
    CKiv_DevConn& GetCurConn() { return m_CurConn; }
    const CKiv_DevConn& GetCurConn() const { return m_CurConn; }
    CKiv_DevConn& GetSecConn() { return m_Conn[1]; }
    const CKiv_DevConn& GetSecConn() const { return m_Conn[1]; }
    int GetConnType() const { return m_CurConn.m_nConnType; }
    int GetDevAddr() const { return m_CurConn.m_nDevAddr; }
    void SetDevAddr(int nAddr) { m_CurConn.m_nDevAddr = nAddr; }
    int GetCurPort() const { return m_CurConn.m_nPort; }
    CCommPortInfo& GetCurPortInfo() { return m_CurConn.m_PortInfo; }
    const CCommPortInfo& GetCurPortInfo() const { return m_CurConn.m_PortInfo; }
    int GetPwrChannel() const { return m_nPwrChannel; }
    int GetPwrDuration() const { return m_nPwrDuration; }
    CKS230Profile& GetKS230Profile() { return m_KS230Profile; }
    const CKS230Profile& GetKS230Profile() const { return m_KS230Profile; }

    // Logging settings (intervals in seconds). The logging choice is 1 for
    // the logger's memory, 2 for the PC, 3 for a sensor on a logger port.
    int GetLogValueType() const { return m_nLogValueType; }
    void SetLogValueType(int nType) { m_nLogValueType = nType; }
    int GetSampleInterval() const { return m_nSampleIntv; }
    void SetSampleInterval(int nSeconds) { m_nSampleIntv = nSeconds; }
    int GetLogInterval() const { return m_nLogIntv; }
    void SetLogInterval(int nSeconds) { m_nLogIntv = nSeconds; }
    BOOL IsLogToPC() const { return m_nLogTo == 2; }
    void SetLogChoice(int nChoice) { m_nLogTo = nChoice; }
    int GetLogMemoryMode() const { return m_nLogMemMode; }
    void SetLogMemoryMode(int nMode) { m_nLogMemMode = nMode; }
    int GetLogMode() const { return m_nLogMode; }
    void SetLogMode(int nMode) { m_nLogMode = nMode; }
    CString GetTriggerText() const { return m_strTrigger; }
    void SetTriggerText(const CString& text) { m_strTrigger = text; }

    // Output settings (GOES interval in minutes, offset in seconds).
    int GetMaintSwitchEnabled() const { return m_bMaintSwitch; }
    void SetMaintSwitchEnabled(int bEnabled) { m_bMaintSwitch = bEnabled; }
    int GetMaintSwitchChannel() const { return m_nMaintSwitchDIO; }
    void SetMaintSwitchChannel(int nChannel) { m_nMaintSwitchDIO = nChannel; }
    int GetGOESEnabled() const { return m_bGOESOutput; }
    void SetGOESEnabled(int bEnabled) { m_bGOESOutput = bEnabled; }
    int GetGOESNoFormatID() const { return m_bGOESNoFormatID; }
    void SetGOESNoFormatID(int bNoID) { m_bGOESNoFormatID = bNoID; }
    int GetGOESPort() const { return m_nGOESPort; }
    void SetGOESPort(int nPort) { m_nGOESPort = nPort; }
    int GetGOESFormat() const { return m_nGOESFormat; }
    void SetGOESFormat(int nFormat) { m_nGOESFormat = nFormat; }
    int GetGOESDecimals() const { return m_nGOESDecimals; }
    void SetGOESDecimals(int nDecimals) { m_nGOESDecimals = nDecimals; }
    int GetGOESInterval() const { return m_nGOESIntv; }
    void SetGOESInterval(int nMinutes) { m_nGOESIntv = nMinutes; }
    int GetGOESOffset() const { return m_nGOESOffs; }
    void SetGOESOffset(int nSeconds) { m_nGOESOffs = nSeconds; }

    // Tests on the type and on the current connection.
    BOOL IsGenmVType() const { return m_nType == DEVTYPE_GENMV; }
    BOOL IsMAType() const
    {
        return m_nType == DEVTYPE_4_20MA || m_nType == DEVTYPE_0_20MA || m_nType == DEVTYPE_GENMA;
    }
    BOOL IsMAOrMVType() const { return IsGenmVType() || IsMAType(); }
    BOOL IsModbusType() const { return m_nType == DEVTYPE_MODBUS; }
    BOOL IsGSIType() const { return m_nType == DEVTYPE_GSI; }
    BOOL IsNMEA183Type() const { return m_nType == DEVTYPE_NMEA183; }
    BOOL IsGenThermistorType() const { return m_nType == DEVTYPE_GENTHERMISTER; }
    BOOL IsModbusASCIIType() const { return m_nType == DEVTYPE_MODBUSASCII; }
    BOOL IsRS232Conn() const { return GetConnType() == DEVCONN_RS232; }
    BOOL IsSDI12Conn() const { return GetConnType() == DEVCONN_SDI12; }
    BOOL IsRainCounterConn() const { return GetConnType() == DEVCONN_RAINCOUNTER; }
    BOOL IsThermistorConn() const { return GetConnType() == DEVCONN_THERMISTER; }
    BOOL IsQ630Conn() const { return GetConnType() == DEVCONN_Q630; }
    BOOL IsSlavePelkConn() const { return GetConnType() == DEVCONN_SLAVEPELK; }

    // Tests on the device NID (see DevNIDTests.h).
    BOOL IsDevNID00001E() const { return ::IsDevNID00001E(m_dwNID); }
    BOOL IsMfg10Device() const { return ::IsMfg10Device(m_dwNID); }
    BOOL IsDevNID100104() const { return ::IsDevNID100104(m_dwNID); }
    BOOL IsDevNID100108() const { return ::IsDevNID100108(m_dwNID); }
    BOOL IsDevNID10010F() const { return ::IsDevNID10010F(m_dwNID); }
    BOOL IsDevNID100111() const { return ::IsDevNID100111(m_dwNID); }
    BOOL IsDevNID120003() const { return ::IsDevNID120003(m_dwNID); }
    BOOL IsGroup14Device() const { return ::IsGroup14Device(m_dwNID); }
    BOOL IsDevNIDIn1D0010Set() const { return ::IsDevNIDIn1D0010Set(m_dwNID); }
    BOOL IsDevNID1D0011() const { return ::IsDevNID1D0011(m_dwNID); }
    BOOL IsDevNID1D001A() const { return ::IsDevNID1D001A(m_dwNID); }
    BOOL IsDevNID1D001B() const { return ::IsDevNID1D001B(m_dwNID); }
    BOOL IsDevNID1D001E() const { return ::IsDevNID1D001E(m_dwNID); }
    BOOL IsMfg1FDev1B() const { return ::IsMfg1FDev1B(m_dwNID); }
    BOOL IsMfg1FDev1C() const { return ::IsMfg1FDev1C(m_dwNID); }
    BOOL IsDevNIDIn270006Set() const { return ::IsDevNIDIn270006Set(m_dwNID); }
    BOOL IsDevNID2D0000() const { return ::IsDevNID2D0000(m_dwNID); }
    BOOL IsLevelToFlowCalc() const { return ::IsLevelToFlowCalc(m_dwNID); }
    BOOL IsFlowRateCalc() const { return ::IsFlowRateCalc(m_dwNID); }
    BOOL IsVolumeCalc() const { return ::IsVolumeCalc(m_dwNID); }
    BOOL IsRoundPipeFlowCalc() const { return ::IsRoundPipeFlowCalc(m_dwNID); }
    BOOL IsWindCompassCalc() const { return ::IsWindCompassCalc(m_dwNID); }
    BOOL IsRectChannelFlowCalc() const { return ::IsRectChannelFlowCalc(m_dwNID); }
    BOOL IsTriChannelFlowCalc() const { return ::IsTriChannelFlowCalc(m_dwNID); }
    BOOL IsTrapChannelFlowCalc() const { return ::IsTrapChannelFlowCalc(m_dwNID); }
    BOOL IsTrapTriBaseFlowCalc() const { return ::IsTrapTriBaseFlowCalc(m_dwNID); }
    BOOL IsQuorixCalcParm() const { return ::IsQuorixCalcParm(m_dwNID); }
    BOOL IsDevNID3E0000() const { return ::IsDevNID3E0000(m_dwNID); }
    BOOL IsDevNID460000() const { return ::IsDevNID460000(m_dwNID); }
    BOOL IsDevNID480000() const { return ::IsDevNID480000(m_dwNID); }
    BOOL IsDevNID4E000x() const { return ::IsDevNID4E000x(m_dwNID); }
    BOOL IsDevNID580000() const { return ::IsDevNID580000(m_dwNID); }
    BOOL IsDevNID5B0000() const { return ::IsDevNID5B0000(m_dwNID); }
    // The sondes that page their SDI-12 parameter list with "aZ!" and end
    // it with " #_" (the others page with "aZ\!").
    BOOL UsesZContinueCmd() const
    {
        return m_dwNID == 0x00140014 || m_dwNID == 0x00140015 || m_dwNID == 0x00140017;
    }

    // The fields, in declaration order.
    DWORD m_dwNID = 0;
    int m_nCategory = 0;
    DWORD m_dwDevCap = DefaultDevCap;
    int m_nType = 0;
    int m_nSubType = 0;
    int m_bVisible = 1;
    CString m_strModel;
    CString m_strSubModel;
    CString m_strName = "Unknown";
    CString m_strDesc;
    CString m_strThumbImg;
    CString m_strFullImg;
    CString m_strLocalSpecSheet;
    CString m_strLocalAppNote;
    CString m_strLocalManual;
    CString m_strWebSpecSheet;
    CString m_strWebAppNote;
    CString m_strWebManual;
    int m_nParmListType = 0;
    int m_bAutoDetect = 0;
    int m_nMaxNumParmAllow = 0;
    int m_bParmListEditable = 1;
    CKiv_DevParmArray m_DefParmList;
    CKiv_DevParmArray m_AltParmList;
    DWORD m_dwConnFlag = 0;
    CKiv_DevConn m_CurConn;
    CKiv_DevConn m_Conn[ConnCount]; // primary, secondary, alternative secondary
    int m_nPwrChannel = 0;
    int m_nPwrDuration = 0;
    int m_bPwrEditable = 1;
    CKiv_DevArgArray m_ArgList;
    int m_nClass = 0;
    CString m_strNote;
    int m_nLogValueType = 0;
    int m_bLogValueEditable = 1;
    float m_fResistor = 56.0f;
    int m_bResistorEditable = 1;
    int m_nSampleIntv = 1800;
    int m_nLogIntv = 1800;
    int m_nLogTo = 1; // 1 logger memory, 2 PC
    int m_bMaintSwitch = 0;
    int m_nMaintSwitchDIO = 0;
    int m_nLogMemMode = 0;
    int m_nLogMode = 0;
    CString m_strTrigger;
    CKS230Profile m_KS230Profile;
    CWXT510Config m_WXT510Config;
    int m_nCalcSrc1 = 0;
    int m_nCalcSrc2 = 0;
    CCalcParmLookupTableArray m_LookupTable;
    CMyDWordArray m_dwValueList;
    int m_bGOESOutput = 0;
    int m_bGOESNoFormatID = 0;
    int m_nGOESPort = 1;
    int m_nGOESFormat = 0;
    int m_nGOESDecimals = 2;
    int m_nGOESIntv = 60;
    int m_nGOESOffs = 0;

    // The parameter library's label of a NID (group, then " (unit)").
    static CString GetParmLabel(DWORD dwNID);

private:
    void StoreFields(CArchive& ar);
    void LoadFields(CArchive& ar);
    void LoadConnections(CArchive& ar);
};

template <class TListBox>
BOOL CKiv_DevLibNode::FillParmListBox(TListBox& listBox) const
{
    listBox.ResetContent();
    for (int i = 0; i < m_DefParmList.GetSize(); ++i) {
        if (listBox.AddString(GetParmLabel(m_DefParmList.GetAt(i)->m_dwNID)) < 0)
            return FALSE;
    }
    return TRUE;
}
