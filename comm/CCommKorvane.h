#pragma once
// The maker's binary logger protocol: the transaction that numbers, sends,
// retries, receives, checks and classifies one packet exchange with a Pelk
// logger (directly, or wrapped in a pass-through to a relay logger when the
// chain holds a logger-route hop), the link's timing record, the route
// operations of the connection chain, and the basic commands: identity,
// clocks, address and speed, power switches, EEPROM and boot loader.
//
// Every command is one CPelkPacket: Init, SetCmd, SetArgs, an optional
// time-out override, PrepPacket for the logger's address, then Transact.
// Operations return TRUE only on an acknowledgement whose reply passes its
// length check and leave the outcome in the packet's last error.

#include "comm/CCellPowerWindows.h"
#include "comm/CCommCellModem.h"
#include "comm/CCommTiming.h"
#include "comm/CPelkPacket.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <vector>

class CCommOption;
class CTickTimer;
struct PelkAlarmAction;
struct PelkAlarmCondition;
struct PelkAlarmProgram;

// Logger command codes used by the transaction and basic commands.
enum EPelkCmd : BYTE {
    PELK_CMD_ID = 1,
    PELK_CMD_SETADDR = 4,
    PELK_CMD_OPENCOMMUX = 5,
    PELK_CMD_SETPUARTBAUD = 6,
    PELK_CMD_SETPUARTSTARTUPBAUD = 7,
    PELK_CMD_PASSTHRU_ACK = 8,
    PELK_CMD_REMOTE_BREAK = 9,
    PELK_CMD_PASSTHRU_UNACK = 10,
    PELK_CMD_WAKEUP = 11,
    PELK_CMD_SNDBUF = 12,
    PELK_CMD_RDSOFTRTC = 48,
    PELK_CMD_WRSOFTRTC = 49,
    PELK_CMD_RDHARDRTC = 52,
    PELK_CMD_WRHARDRTC = 53,
    PELK_CMD_RDFLAG54 = 54,
    PELK_CMD_RDBYTE55 = 55,
    PELK_CMD_PROGCOMMPWR = 65,
    PELK_CMD_RDCOMMPWR = 66,
    PELK_CMD_SWPWRSCHED = 68,
    PELK_CMD_CYCLESWPWR = 69,
    PELK_CMD_PAIR71 = 71,
    PELK_CMD_SWITCHPWR = 75,
    PELK_CMD_SLOT101 = 101,
    PELK_CMD_SLOT104 = 104,
    PELK_CMD_RDEEVAR = 128,
    PELK_CMD_ERASEFLASH = 129,
    PELK_CMD_FILLFLASHBUF = 130,
    PELK_CMD_PROGFLASHPAGE = 131,
    PELK_CMD_RDFLASH = 132,
    PELK_CMD_RUNPROG = 133,
    PELK_CMD_CHECKBOOT = 136,
    PELK_CMD_RDSIGNATURE = 138,
};

class CCommKorvane : public CCommCellModem {
    DECLARE_DYNCREATE(CCommKorvane)
public:
    // Clock sources.
    enum EClockSource : int { CLOCK_UNKNOWN = 0, CLOCK_HARDWARE = 1, CLOCK_SOFT = 2 };

    static constexpr BYTE RouteCloseArg = 255;
    static constexpr int DefaultInstrumentInt1 = 12;
    static constexpr int DefaultInstrumentInt2 = 1570;

    explicit CCommKorvane(void* pOwner = nullptr);
    ~CCommKorvane() override;

    // ---- clock (virtual, overridden by the smart sensors)
    // Command 52. pnError receives 0, the packet's last error, or 4 for a
    // reply of the wrong length.
    virtual BOOL RdRTC(CTime& time, int nAddress, int* pnError);
    // Command 53 with the local time of the value.
    virtual BOOL WrRTC(const CTime& time, int nAddress);

    // ---- transaction
    // Destination, host address, next sequence number, checksum.
    void PrepPacket(CPelkPacket& packet, int nDestination);
    BOOL SendPacket(CPelkPacket& packet);
    // Tries of one transaction on this link: the count set for the link, or
    // the settings' count while none is set.
    int GetPacketTries() const;
    // A count of 0 gives the link back to the settings' count.
    void SetPacketTries(int nTries) { m_nPacketTries = nTries; }
    // The count set for the link; 0 when it follows the settings.
    int GetOwnPacketTries() const { return m_nPacketTries; }
    BOOL RecvResponse(CPelkPacket& packet);
    BOOL ExecCmd(CPelkPacket& packet);
    BOOL SendCmdNoAck(CPelkPacket& packet);
    BOOL Transact(CPelkPacket& packet);
    BOOL SendPassThru(int nRelayAddress, const BYTE* pFrame, int nLength, int nTimeoutMs);
    BOOL RecvPassThruBody(CPelkPacket& packet);
    BOOL RecvPassThruResp(CPelkPacket& packet);
    BOOL SendBufferedBytes(int nRelayAddress, const BYTE* pBytes, int nCount);
    // The bytes handed to the relay logger's port in command 12, sent
    // without waiting for an acknowledgement.
    BOOL SendPassThruNoAck(int nRelayAddress, const BYTE* pBytes, int nCount);
    // TRUE when the chain of the port settings holds a logger-route hop.
    BOOL HasRouteHop() const;
    BOOL IsStopRequested();
    // Clears the stop request of the progress window linked to the port.
    void ResetStopRequest() { GetPortInfo().ResetStop(); }
    void SetRelayAddr(int nAddress) { m_nRelayAddr = nAddress; }
    void SetRelayPort(int nPort) { m_nRelayPort = nPort; }
    int GetRelayAddr() const { return m_nRelayAddr; }
    int GetRelayPort() const { return m_nRelayPort; }
    // The logger's error name of a NAK, or the note that there is none.
    CString GetNakErrorText(const CPelkPacket& packet) const;

    // The receive buffer's byte reader, delivering a held byte first.
    const BYTE* getBytesNoWait(int nCount) override;
    // A byte a derived class has read ahead, delivered first.
    void SetHeldByte(BYTE byte);
    // Forgets a held byte, so the next read starts at the link.
    void ClearHeldByte()
    {
        m_bHeldByte = FALSE;
        m_heldByte = 0;
    }

    // ---- timing
    void LoadCommTiming() override;
    // For each hop of the chain takes the record of (device, normalised
    // type): copied (nMode 0) or merged by maximum (nMode 1).
    void LoadCommTimingFor(int nDevice, int nMode);
    void SetCommTiming(const int* pPairs, int nCount) override;
    void ApplyHW4Timing();
    void TxCharPause();
    // Timing value 3 when the chain holds a logger-route hop, else 0.
    int GetTxCharSpace() const;
    CCommTiming& GetTiming() { return m_timing; }
    const CCommTiming& GetTiming() const { return m_timing; }
    int GetTimingValue(int nIndex) const { return m_timing.GetValue(nIndex); }

    int WriteChar(BYTE byte, DWORD nTimeoutMs) override;
    int WriteCharNoWait(BYTE byte) override;
    int WriteString(LPCTSTR text, DWORD nTimeoutMs) override;
    int WriteStringNoWait(LPCTSTR text) override;
    int WriteBuffer(const BYTE* pBytes, int nCount, DWORD nTimeoutMs) override;

    // ---- routes and the chain
    BOOL OpenPortRoute(int nAddress, int nPort, BOOL bSecondHop, int nAddress2, int nPort2, BYTE extra);
    BOOL ClosePortRoute(int nAddress);
    BOOL ReleasePort(BOOL bForce);
    void WaitPortSilent(DWORD nQuietMs, DWORD nLimitMs);
    using CCommBase::SendBreak;
    // Local break, remote break or "+++" depending on the chain; TRUE.
    BOOL SendBreak(int nAddress);
    BOOL SendRemoteBreak(int nLengthMs, int nAddress);
    BOOL WakeupRoutedDevice(int nAddress);
    void SetCommOption(CCommOption* pOption);
    CCommOption* GetCommOption() const;
    // How many hops of the chain the last opening left open (-1: unknown,
    // close them all).
    int GetOpenHopCount() const { return m_nOpenHops; }
    void SetOpenHopCount(int nCount) { m_nOpenHops = nCount; }

    // ---- identification, clock and basic commands
    // The identification answers the device id, the model code (a logger's
    // firmware version, major x 100 + minor), the firmware build and the
    // hardware revision. A logger of a model code before 596, or from 600
    // to 611, has no build: its two last bytes are one 16-bit hardware
    // revision.
    static BOOL AnswersNoBuild(WORD nModel);
    // From model code 800 (firmware 8.00) on, RdDeviceID answers this
    // hardware revision in place of the reply's revision byte.
    static constexpr WORD kFirstFixedRevisionModel = 800;
    static constexpr WORD kFixedHardwareRev = 8;
    BOOL RdDeviceID(WORD& nDeviceID, WORD& nModel, WORD& nFirmware, WORD& nHardware, int& nAddress);
    BOOL IdentifyDevice(WORD& nDeviceID, WORD& nModel, WORD& nFirmware, WORD& nHardware, int& nAddress);
    BOOL ReadClock(CTime& time, int nAddress);
    BOOL RdSoftRTC(CTime& time, int nAddress);
    BOOL WrSoftRTC(const CTime& time, int nAddress);
    BOOL WriteClock(const CTime& time, int nAddress);
    BOOL SyncClockToPC(int nAddress);
    // Command 33: clears the rain or pulse counter.
    BOOL ClearRainCounter(int nAddress);
    BOOL FixClockIfUnset(int nAddress);
    static int BcdToDec(BYTE byte);
    BOOL SetAddress(int nNewAddress, int nAddress);
    BOOL SetPortBaud(int nBaudIndex, int nAddress);
    BOOL SetPortBaudCmd6(int nBaudIndex, int nAddress);
    // The baud of an index 0..7; -1 for any other index.
    static int BaudFromIndex(int nIndex);
    BOOL SwitchPower(BYTE channel, BYTE state, BYTE third, int nAddress);
    BOOL RdSwitchPower(BYTE channel, BOOL& bOn, int nAddress);
    BOOL WrSwPwrSchedule(BYTE first, BYTE second, int nAddress);
    BOOL CycleSwPwr(BYTE value, int nAddress);
    BOOL SendPair71(BYTE value, int nAddress);
    BOOL RdFlag54(BOOL& bFlag, int nAddress);
    BOOL RdByte55(BYTE& value, int nAddress);
    // A periodic schedule with a period but no on-time asks three
    // confirmations first; a declined one sends nothing and answers TRUE,
    // and WasCommDevPowerDeclined then tells the caller so.
    BOOL SetCommDevPower(const CCellPowerWindows& windows, int nAddress);
    BOOL WasCommDevPowerDeclined() const { return m_bCommDevPowerDeclined; }
    BOOL RdCommDevPower(CCellPowerWindows& windows, int nAddress);
    BOOL RdEEVar(BYTE index, BYTE* pBuffer32, int nAddress);
    BOOL CheckBootLoader(int nAddress);
    BOOL RdCpuSignature(DWORD& signature, int nAddress);
    BOOL EnterBootLoader(int nAddress);
    BOOL RunAppCode(int nAddress);
    BOOL EraseFlash(int nAddress);
    BOOL ProgFlashPage(int nAddress);
    BOOL FillFlashBuf(int nAddress, const BYTE* pBytes, int nCount);
    // The boot-loader steps under the names the firmware update uses:
    // StartBootLoader is command 133/0 with its settling wait, FillBuf loads
    // three address bytes (low first) and the data into the page buffer
    // (refused unsent above 255 bytes), ProgBuf programs that buffer.
    BOOL StartBootLoader(int nAddress) { return EnterBootLoader(nAddress); }
    BOOL FillBuf(const BYTE* pBytes, int nCount, int nAddress) { return FillFlashBuf(nAddress, pBytes, nCount); }
    BOOL ProgBuf(int nAddress) { return ProgFlashPage(nAddress); }
    BOOL RdFlash(int nAddress, BYTE* pBuffer, DWORD flashAddress, int nCount);
    BOOL WrSlotCmd101(int nMinutes, BYTE value, WORD value16, int nAddress);
    BOOL WrSlotCmd104(int nMinutes, BYTE value, int nAddress);
    // Decodes a reply of 8-byte entries (kinds 0..6: 1, 1, 1, 4, 4, 8, 8
    // entries), each entry's first four bytes as a 32-bit value.
    static BOOL ParseDWordReply(CDWordArray& values, int nKind, const CPelkPacket& packet);

    // ---- framed byte streams after a bulk command: prefix A5 5A 5A A5, a
    // 32-bit count, the data and a CRC-16/MODBUS of count and data.
    // The number of data bytes, or -1 prefix, -2 count, -3 too large, -4
    // data, -5 CRC missing, -6 CRC mismatch, -10 cancelled, -11 closed.
    int RecvFramedStream(BYTE* pBuffer, int nCapacity, DWORD nReadTimeoutMs);
    BOOL RecvFramedStreamToFile(LPCTSTR fileName, DWORD nReadTimeoutMs);
    int RecvBinaryBlock(BYTE* pBuffer, int nCapacity, DWORD nPerByteTimeoutMs);
    BOOL IsUserClosed() { return IsStopRequested(); }

    // ---- log flash, measurement and configuration commands
    BOOL RdFlashInfo(BYTE* pInfo9, WORD& nUsed, BYTE* pBlock1, BYTE* pBlock2, int nAddress);
    BOOL UploadFlash(LPCTSTR fileName, int nFirstPage, int nPageCount, int nAddress);
    BOOL TestFlashMemory(int& nErrno, int& nPage, int nFirstPage, int nPageCount, int nAddress);
    // The byte command 76 carries for an auto-close time in seconds.
    static BYTE AutoCloseTimerArg(int nSeconds);
    BOOL SetAutoClosePassthruTimer(int nSeconds, int nAddress);
    BOOL SetPortAutoCloseTimer(int nSeconds);
    // One SDI-12 command through the logger at nAddress (command 240); the
    // reply waits nTimeoutMs, or timing value 7 when it is 0.
    BOOL SdiPassThru(CString& reply, LPCTSTR command, int nAddress, int nTimeoutMs = 0);
    struct SdiIdentification {
        int nAddress = 0;
        int nVersion = 0;
        CString vendor;
        CString model;
        CString firmware;
        CString optional;
    };
    // Splits an SDI-12 identification reply; FALSE for a length outside 20..33.
    static BOOL ParseSdiIdentification(const CString& reply, SdiIdentification& id);
    BOOL SdiIdentify(SdiIdentification& id, int nSdiAddress, int nAddress);
    BOOL RdTotalFlow(float& fResetLevel, int nAddress);
    BOOL ResetTotalFlow(int nAddress);
    BOOL SetTotalFlowResetLevel(float fLevel, int nAddress);
    BOOL BegFileXfer(LPCTSTR name, DWORD nLength, int nAddress);
    BOOL ContFileXfer(const BYTE* pData, int nLength, int nBlock, int nAddress);
    BOOL EndFileXfer(DWORD nCheck, int nAddress);
    BOOL WarmBoot(int nAddress);
    // Command 134 as the Pelk-V2 takes it after a firmware transfer: the
    // logger restarts on the files it received.
    BOOL EndFileXferV2(int nAddress);

    // ---- analog channels, counters, temperatures, digital lines
    BOOL RdAnalogChannelRaw(DWORD& value, int nChannelCode, int nAddress);
    BOOL RdAnalogChannels(CDWordArray& values, int nSetCode, int nAddress, BOOL bMode);
    BOOL RdBatteryVoltage(double& fVolts, int nAddress);
    BOOL RdBatteryVoltages(double& fMain, double& fRtc, int nAddress);
    BOOL RdPulseCounter(WORD& nCount, BYTE& perTip, BYTE& unit, int nAddress);
    // Commands 32 and 34: total = count x per-tip (byte 2 / 1000).
    static BOOL DecodeRainCounter(const CPelkPacket& packet, double& fTotal, double& fPerTip, int& nUnit);
    BOOL RdRainCounter(double& fTotal, double& fPerTip, int& nUnit, int nAddress);
    BOOL ResetRainCounter(double& fTotal, int& nUnit, int nAddress);
    BOOL ClearCounter(int nAddress);
    BOOL StartRTAcquire(BYTE& status, int& nWaitSec, int nAddress);
    BOOL RdRTData(DWORD& stamp, CDWordArray& values, int nAddress);
    BOOL RdTempC(double& fDegC, int nChannel, int nAddress);
    BOOL RdTempCExtCkt(float& fDegC, int nChannel, double fResistor, double fSecond, int nAddress);
    // Command 157: a thermistor of any curve, three coefficients given.
    struct GenThermistorRequest {
        float fDegC = 0.0F; // out
        int nChannel = 0;
        float fResistor = 0.0F;
        float fSecond = 0.0F;
        float coefficients[3] = {};
        int nAddress = 0;
    };
    BOOL RdTempCGenThermistor(GenThermistorRequest& request);
    BOOL DioOp(BYTE command, BYTE subCode, BYTE mask, BYTE value, int nAddress);
    BOOL SetDIODirection(BYTE mask, BYTE outputs, int nAddress);
    BOOL SetDIOOutput(BYTE mask, BYTE levels, int nAddress);
    BOOL RdDIOPins(BYTE mask, BYTE& levels, int nAddress);
    BOOL RdDIODirection(BYTE mask, BYTE& outputs, int nAddress);
    BOOL SetDIO(int nLine, BOOL bHigh, int nAddress);
    BOOL PulseDIO(int nLine, int nWidthMs, int nAddress);
    BOOL SetClearDIOPersist(int nLine, BOOL bEnable, BOOL bHigh, int nAddress, BOOL bDioFlag);
    BOOL SetSwAPowerupDefault(BOOL bOn, int nAddress);
    BOOL RdSwAPowerupDefault(BOOL& bOn, int nAddress);
    // Output A's power-up default (command 145).
    BOOL RdSwitchDefault(BOOL& bOn, int nAddress) { return RdSwAPowerupDefault(bOn, nAddress); }
    BOOL WrSwitchDefault(BOOL bOn, int nAddress) { return SetSwAPowerupDefault(bOn, nAddress); }

    // ---- configuration
    BOOL FactoryReset(int nAddress, BOOL bAll);
    BOOL RdDevMode(BYTE& mode, int nAddress);
    BOOL SetDevMode(BYTE mode, int nAddress);
    BOOL SetCommProtocol(BYTE protocol, int nAddress);
    BOOL SetCommDev(BYTE module, int nAddress);
    BOOL SetCommModuleId(BYTE module, int nAddress);
    BOOL RdCommModuleId(BYTE& module, int nAddress);
    // The protocol code the logger reports (command 156, reply byte 1).
    BOOL RdCmd156Byte(BYTE& value, int nAddress) { return RdCommModuleId(value, nAddress); }
    BOOL SetLogOptionBit(BOOL bOn, int nAddress, int nBit);
    BOOL RdLogOptionBit(BOOL& bOn, int& nSecond, int nAddress, int nBit);
    BOOL SetLogMemMode(int nMode, int nAddress);
    BOOL RdLogMemMode(int& nMode, int& nRolledOver, int nAddress);
    BOOL WrLogModeEx(int nMode, LPCTSTR trigger, int nAddress);
    BOOL RdLogModeEx(int& nMode, CString& trigger, int nAddress);
    BOOL SetLogMode(int nMode, LPCTSTR trigger, int nAddress);
    BOOL RdLogMode(int& nMode, CString& trigger, int nAddress);
    BOOL RdPortCfg(BYTE& baud, BYTE& frame, int nPort, int nAddress);
    BOOL SetPortCfg(int nPort, BYTE baud, BYTE frame, int nAddress);
    // The same settings as ints; the flag writes mode 131 instead of 3.
    BOOL RdPortSetting(int& nBaudCode, int& nFrameCode, int nPort, int nAddress);
    BOOL WrPortSetting(int nPort, int nBaudCode, int nFrameCode, int nAddress, BOOL bFlag);
    BOOL SetDevBaud(int nPort, BYTE baud, int nAddress);
    BOOL SetDevFrame(int nPort, BYTE frame, int nAddress);
    BOOL RdSampLogIntv(long& nSampleSec, long& nLogSec, int nAddress);
    struct SampLogIntv {
        long nSampleSec = 0;
        long nLogSec = 0;
        long nAlarmSampleSec = -1;
        long nAlarmLogSec = -1;
        int nAddress = 0;
    };
    BOOL SetSampLogIntv(SampLogIntv& record);
    BOOL ClearSampLogIntv(int nAddress);
    BOOL RdBatteryThresholds(double& fLow, double& fHigh, int nAddress);
    BOOL WrBatteryThresholds(double fLow, double fHigh, int nAddress);
    BOOL RdIridiumTxInterval(int& nMinutes, int nAddress);
    BOOL SetIridiumTxInterval(int nMinutes, int nAddress);
    BOOL RdIridiumTxOffset(int& nMinutes, int nAddress);
    BOOL SetIridiumTxOffset(int nMinutes, int nAddress);
    BOOL RdMaintSwitch(BYTE& enabled, BYTE& function, int nAddress);
    BOOL SetMaintSwitch(BYTE enabled, BYTE function, int nAddress);
    BOOL WrSlaveList(const CWordArray& entries, int nAddress);
    BOOL RdSlaveList(CWordArray& entries, int nAddress);
    BOOL SetModbusScale(const BYTE* pRecord14, int nAddress);
    // The custom Modbus scale: the sensor range fLow..fHigh maps to the
    // register range wLowReg..wHighReg; off when bEnable is FALSE.
    BOOL SetModbusScale(BOOL bEnable, float fLow, float fHigh, WORD wLowReg, WORD wHighReg, int nAddress);
    // Registers of a Modbus data type 0..7; 255 for any other type.
    static int ModbusTypeRegCount(int nType);

    // ---- radio settings through the logger
    BOOL SetRadioMode(BOOL bRepeater, int nAddress);
    BOOL SetRadioFreqKey(int nKey, int nAddress);
    BOOL SetRadioHopTable(int nVersion, int nAddress);
    BOOL SetRadioFreqZones(DWORD zoneMask, int nAddress);

    // ---- winch, profiling, power link and pressure sensor
    BOOL HoistrelCmd(BYTE subCode, BYTE motor, int nAddress);
    BOOL HoistrelCmdValue(BYTE subCode, DWORD value, BYTE motor, int nAddress);
    BOOL HoistrelStop(BYTE motor, int nAddress) { return HoistrelCmd(0, motor, nAddress); }
    BOOL HoistrelDown(BYTE motor, int nAddress) { return HoistrelCmd(1, motor, nAddress); }
    BOOL HoistrelUp(BYTE motor, int nAddress) { return HoistrelCmd(2, motor, nAddress); }
    BOOL HoistrelGotoDepth(float fMetres, BYTE motor, int nAddress);
    BOOL HoistrelHome(BYTE motor, int nAddress) { return HoistrelCmd(5, motor, nAddress); }
    BOOL RdHoistrelValue(DWORD& value, BYTE subCode, BYTE motor, int nAddress);
    BOOL RdHoistrelStep(DWORD& value, BYTE motor, int nAddress) { return RdHoistrelValue(value, 8, motor, nAddress); }
    BOOL RdHoistrelStatus(DWORD& value, BYTE motor, int nAddress) { return RdHoistrelValue(value, 9, motor, nAddress); }
    BOOL RdHoistrelErrorCode(DWORD& value, BYTE motor, int nAddress) { return RdHoistrelValue(value, 10, motor, nAddress); }
    BOOL RdProfilerCfg(BYTE* pBlock24, int nAddress);
    BOOL RdProfilerState(short& state, int nAddress);
    BOOL WrProfilerCfg(BYTE* pBlock24, int nAddress);
    BOOL CancelProfiling(int nAddress);
    // 0 on acknowledgement, the logger's error code on a NAK that names one,
    // else -1.
    int StartProfiling(int nAddress);
    BOOL RdPowerOption(BYTE& value, BYTE option, int nAddress);
    BOOL SetPowerOption(BYTE option, BYTE value, int nAddress);
    BOOL RdLinkSW12V(BOOL& bLinked, int nAddress);
    BOOL SetLinkSW12V(BOOL bLinked, int nAddress);
    BOOL RdPT500Pressure(BYTE* pValue4, int nSensor, int nAddress);
    BOOL RdPT500Temp(BYTE* pValue4, int nSensor, int nAddress);
    BOOL RdPT500Zero(BYTE* pValue4, int nSensor, int nAddress);
    BOOL ZeroPT500Pressure(int nSensor, int nAddress);
    BOOL SetPT500Addr(int nNewAddress, int nSensor, int nAddress);

    // ---- logger-side alarms
    BOOL InitAlarms(int nAddress);
    BOOL ProgramAlarms(const PelkAlarmProgram& alarm, int nAddress);
    BOOL StartAlarms(int nAddress);
    BOOL SetAlarmIntervals(long nSampleSec, long nLogSec, int nAddress);
    BOOL WrAlarmCond(int nIndex, const PelkAlarmCondition& cond, int nAddress, BOOL bWithoutIndex);
    BOOL WrAlarmAct(int nIndex, const PelkAlarmAction& act, int nAddress);
    BOOL WrAlarmMsgFmt(const PelkAlarmAction& act, int nAddress);
    BOOL WrAlarmDest(const PelkAlarmAction& act, int nAddress);
    BOOL AckAlert(int nAddress, BOOL bUnacknowledge);
    BOOL WrAlarmConfig(const PelkAlarmProgram& alarm, int nAddress);

    // ---- temperature strings and Z-Node strings. The sensor and node
    // records of the programming layer are filled from these.
    struct KS230Sensor {
        int nPosition = 0;
        BYTE id[8] = {};
        double fQuadratic = 0.0;
        double fLinear = 0.0;
        double fConstant = 0.0;
    };
    BOOL SetAdProgFlag(BYTE which, BYTE value, int nAddress);
    BOOL EnterADProgCritical(int nAddress) { return SetAdProgFlag(0, 1, nAddress); }
    BOOL LeaveADProgCritical(int nAddress) { return SetAdProgFlag(0, 0, nAddress); }
    BOOL DetectKS230(std::vector<KS230Sensor>& sensors, BOOL bUpdateEeprom, int nPort, int nAddress);
    BOOL RdKS230IDs(std::vector<KS230Sensor>& sensors, int nAddress);
    // Values of the string in sensor order; with bProcessed the compensated
    // values where the logger leaves compensation to the program.
    BOOL RdKS230Readings(const std::vector<KS230Sensor>& sensors, std::vector<float>& values, BOOL bProcessed,
                         int nAddress);
    BOOL BeginKS230Table(int nCount, int nAddress);
    BOOL LockKS230Table(BYTE table, int nAddress, BOOL bLock);
    BOOL RdZNodeCount(int& nCount, int nPort, int nAddress);
    BOOL DetectZNodeSN(std::vector<DWORD>& serials, int nPort, int nAddress);
    BOOL RdZNodeInfoRec(BYTE* pRecord32, int nIndex, int nPort, int nAddress);
    BOOL RdZNodeInfo(std::vector<std::vector<BYTE>>& nodes, int nPort, int nAddress);

    int GetClockSource() const { return m_nClockSource; }
    void SetClockSource(int nSource) { m_nClockSource = nSource; }
    WORD GetModelCode() const { return m_nModelCode; }
    int GetHostAddress() const { return m_nHostAddress; }
    BYTE GetSequence() const { return m_nSequence; }
    void SetSequence(BYTE nSequence) { m_nSequence = nSequence; }
    CPelkPacket& GetOwnPacket() { return m_packet; }
    int m_nInstrumentInt1 = DefaultInstrumentInt1;
    int m_nInstrumentInt2 = DefaultInstrumentInt2;

protected:
    // FALSE, with last error 6 and a diagnostic line, for a packet whose
    // arguments SetArgs refused.
    BOOL CheckRequest(CPelkPacket& packet);
    // Builds, prepares and transacts one command; nTimeoutMs overrides the
    // reply time-out when positive.
    BOOL RunCommand(CPelkPacket& packet, BYTE code, const BYTE* pArgs, int nCount, int nAddress, int nTimeoutMs = 0);
    // Marks a reply whose length fails the operation's check.
    static BOOL RejectLength(CPelkPacket& packet);
    BOOL RdPT500Value(BYTE* pValue4, BYTE item, int nSensor, int nAddress);
    // Runs a command without arguments whose reply must carry exactly
    // nLength bytes, copied to pOut.
    BOOL ReadExactReply(BYTE code, BYTE* pOut, int nLength, int nAddress);
    BOOL ReadIdentity(WORD& nDeviceID, WORD& nModel, WORD& nFirmware, WORD& nHardware, int& nAddress, BOOL bExactLength,
                      BOOL bFixedHardware);
    BOOL ChangeBaud(BYTE code, int nBaudIndex, int nAddress, BOOL bFallBack);
    // Waits up to 10 ms for a byte while a reply is awaited; FALSE on a
    // quit request.
    BOOL WaitForReplyByte(CTickTimer& timer);
    // Start and character time-outs of a reception, never 0.
    DWORD StartTimeout(const CPelkPacket& packet) const;
    DWORD CharTimeout() const;

private:
    CCommTiming m_timing;
    BOOL m_bHeldByte = FALSE;
    BYTE m_heldByte = 0;
    BYTE m_nSequence = 0;
    int m_nClockSource = CLOCK_UNKNOWN;
    int m_nHostAddress = 0;
    int m_nRelayAddr = -1;
    int m_nRelayPort = -1;
    WORD m_nModelCode = 0;
    CPelkPacket m_packet;
    int m_nOpenHops = -1;
    int m_nPacketTries = 0;
    BOOL m_bCommDevPowerDeclined = FALSE;
};

// Gives a link its own try count for the exchanges of one scope and puts the
// previous count back when the scope ends; other links keep theirs.
class CPacketTriesScope {
public:
    CPacketTriesScope(CCommKorvane& comm, int nTries)
        : m_comm(comm)
        , m_nSaved(comm.GetOwnPacketTries())
    {
        m_comm.SetPacketTries(nTries);
    }
    ~CPacketTriesScope() { m_comm.SetPacketTries(m_nSaved); }
    CPacketTriesScope(const CPacketTriesScope&) = delete;
    CPacketTriesScope& operator=(const CPacketTriesScope&) = delete;

private:
    CCommKorvane& m_comm;
    int m_nSaved;
};
