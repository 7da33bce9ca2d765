#pragma once
// The communication object of the maker's loggers and smart sensors as the
// drivers hold it: the logger protocol with the smart sensors' timing on top
// of the logger's.

#include "comm/CCommKorvane.h"
#include "comm/PelkProgRecords.h"

#include <functional>
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <vector>

struct CLoggerLogLayout;
class CAx485Modbus;
struct CPT500Config;
class CStageMaxModbus;
class CProgressDisplay;
class CSatelliteMailbox;

class CCommOrra : public CCommKorvane {
    DECLARE_DYNCREATE(CCommOrra)
public:
    explicit CCommOrra(void* pOwner = nullptr);
    ~CCommOrra() override;

    // The logger's record of the chain, raised to the smart sensors' own
    // records of every hop.
    void LoadCommTiming() override;

    // ---- clock: commands 52 and 53; pnError receives 0, or 4 on failure.
    BOOL RdRTC(CTime& time, int nAddress, int* pnError) override;
    BOOL WrRTC(const CTime& time, int nAddress) override;

    // ---- smart-sensor and logger operations. Values handed back in a
    // CDWordArray are 32-bit floats stored bit for bit.
    BOOL RdDOReadings(CDWordArray& values, int nAddress, int nMode, BOOL bAddZero);
    BOOL RdDODiagValues(CDWordArray& values, int nAddress);
    using CCommKorvane::RdTempC;
    using CCommKorvane::RdTempCExtCkt;
    BOOL RdTempC(CDWordArray& values, int nAddress);
    BOOL RdTempCChannel(CDWordArray& values, int nAddress, int nChannel);
    BOOL RdTempCExtCkt(DWORD& value, int nAddress, int nChannel, int nCircuit1, int nCircuit2);
    BOOL RdAnalogValue(double& value, int nCountCode, BYTE flags, int nAddress);
    BOOL RdRainTotal(CDWordArray& values, int nAddress, BOOL bReset);
    BOOL WrRainPerTip(double fVolume, int nUnit, int nAddress);
    BOOL RdRainPerTip(double& fVolume, int& nUnit, int nAddress);
    BOOL EraseLogMemory(int nAddress);
    BOOL CalDOBaro(double fPressure, int nAddress, int nProbe);
    BOOL CalDOBaroEx(double fPressure, int nAddress, int nProbe);
    BOOL CalDOmgL(double fConcentration, int nAddress, int nProbe);
    BOOL CalDOmgLEx(double fConcentration, int nAddress, int nProbe);
    BOOL SetTempco(double fValue, int nAddress);
    BOOL SetSampleInterval(BYTE code, int nAddress);
    BOOL RdSampleInterval(BYTE& code, int nAddress);
    BOOL SetLogInterval(BYTE code, int nAddress);
    BOOL RdLogInterval(BYTE& code, int nAddress);
    BOOL SetIntervalOffset(int nSeconds, int nAddress);
    BOOL RdIntervalOffset(int& nSeconds, int nAddress);
    BOOL RdScheduleOffset(BYTE& value, int nAddress);
    BOOL WrScheduleOffset(BYTE value, int nAddress);
    // The power schedule offset in minutes (command 175).
    BOOL RdSchedOffset(BYTE& nMinutes, int nAddress) { return RdScheduleOffset(nMinutes, nAddress); }
    BOOL WrSchedOffset(BYTE nMinutes, int nAddress) { return WrScheduleOffset(nMinutes, nAddress); }
    BOOL SetGOESParms(BOOL bA, BOOL bB, int nC, int nD, int nE, int nIntervalMin, int nOffset, int nAddress);
    BOOL RdWrElevation(BYTE& code, float& fElevation, int nAddress, BOOL bWrite);
    BOOL RdRainVar(int nAddress);
    BOOL WrSondeSetup(const BYTE* pSix, int nAddress);
    BOOL RdSondeSetup(BYTE* pSix, int nAddress);
    BOOL WrSamplerParms(const BYTE* pSix, int nAddress);
    BOOL RdSamplerParms(BYTE* pSix, int nAddress);
    BOOL WrSamplerEvent(const BYTE* pEight, int nAddress);
    BOOL RdSamplerEvent(BYTE* pEight, int nAddress);
    BOOL ResetBottleNumber(int nAddress);
    BOOL GrabSample(int nAddress);
    BOOL RdEepromBlock(int nBlock, BYTE* pOut32, int nAddress);

    // ---- log polling: records newer than the start time into a raw file.
    // Each returns the records written, or -1 when the first block had a bad
    // size (0 when the file cannot be created).
    int pollPelkLogData(LPCTSTR rawFile, LPCTSTR burstBase, int nAddress, CTime startTime,
                        const CLoggerLogLayout& layout);
    int PollPelkLogDataPOP3(LPCTSTR rawFile, int nAddress, CTime startTime, const CLoggerLogLayout& layout);
    int PollOrraLogData(LPCTSTR rawFile, int nAddress, CTime startTime, int nKind, int nSkipSec,
                        const std::vector<DWORD>* pNIDs);
    int PollOrraLogDataList(LPCTSTR rawFile, int nAddress, CTime startTime, const std::vector<DWORD>& nids,
                            int nSkipSec);
    int PollOrraLogDataKind4(LPCTSTR rawFile, int nAddress, CTime startTime, const std::vector<DWORD>& nids,
                             int nSkipSec);
    int PollOrraLogDataKind2(LPCTSTR rawFile, int nAddress, CTime startTime, int nSkipSec);
    int PollOrraLogDataKind3(LPCTSTR rawFile, int nAddress, CTime startTime, int nSkipSec);
    // The mailbox PollPelkLogDataPOP3 reads; a CIridium when none is set.
    // The object does not own it.
    void SetSatelliteMailbox(CSatelliteMailbox* pMailbox) { m_pMailbox = pMailbox; }

    // ---- burst and RDI transfers: 0, a negative code, or 1 when no receive
    // was attempted.
    int UploadBurstData(LPCTSTR baseName, long nRecordTime, int nAddress);
    int UploadRDIData(LPCTSTR rdiFile, long nRecordTime, int nAddress);
    static int WriteWaveRawFile(LPCTSTR fileName, const BYTE* pData, int nCount, long nRecordTime);
    static int WriteRDIEnsembleFile(LPCTSTR fileName, const BYTE* pData, int nCount, long nRecordTime);

    // ---- the smart sensors' event log. pOut receives the packed record;
    // nCapacity bounds it.
    BOOL RdEventLog(BYTE* pOut, int nCapacity, int nAddress, const CTime& since);

    CString m_lastErrText;
    BYTE m_lastModbusReq[256] = {};
    BYTE m_lastModbusResp[256] = {};

    // ==== channel program, lookup tables and the RS-485 port (logger
    // programming; see comm/PelkProgRecords.h for the records)
    BOOL WrProgRecs(CPelkChannelList& list, int nAddress, int nFirmware, BOOL bConfiguredOnly);
    BOOL RdProgRecs(CPelkChannelList& list, int nAddress);
    BOOL WrSensorCal(const CPelkChannelCfg& cfg, int nIndex, int nAddress);
    BOOL WrKS230Table(const std::vector<PelkStringSensor>& sensors, int nAddress);
    // Second generation: the records as the converter made them.
    BOOL WrV2ProgRecs(const std::vector<PelkV2SensRec>& records, int nAddress, int nFirmware);
    BOOL StartV2Prog(const std::vector<PelkV2SensRec>& records, int nAddress);
    BOOL WrV2SensRecs(const std::vector<PelkV2SensRec>& records, int nAddress);
    BOOL WrV2ParmRecs(const std::vector<PelkV2SensRec>& records, int nAddress);
    BOOL EndV2Prog(int nAddress);
    BOOL BuildProgRecord(PelkProgRec& rec, PelkProgRecEx& ext, CPelkChannelCfg& cfg, int nFirmware)
    {
        return m_progBuilder.BuildProgRecord(rec, ext, cfg, nFirmware);
    }
    BOOL MarkPowerConflicts(CPelkChannelList& list) { return CPelkProgBuilder::MarkPowerConflicts(list); }
    CPelkProgBuilder& GetProgBuilder() { return m_progBuilder; }
    // Lookup tables over command 147; a null or empty table zeroes the
    // logger's.
    BOOL wrCalcParmLookupTable(const std::vector<PelkLookupEntry>* pTable, int nAddress);
    BOOL wrWinchLookupTable(const std::vector<PelkLookupEntry>* pTable, int nAddress);
    BOOL RdLookupTable(std::vector<PelkLookupEntry>* pTable, int nAddress);
    // The RS-485 pass-through.
    BOOL OpenPelkRS485Port(int nAddress, int nBaudCode);
    BOOL ClosePelkRS485Port(int nAddress);
    // Input registers 0..n-1 of a Modbus slave on the link, each / 100.
    BOOL ModbusTransact(CDWordArray& values, int nModbusAddr);
    // Adapters and nodes on the RS-485 port: through the logger's
    // pass-through, or on the computer's own port when the chain's first hop
    // is direct.
    void SetModbusTimeouts(CAx485Modbus& reg);
    BOOL RdAdapterInfo(DWORD& deviceID, DWORD& sensorID, DWORD& firmware, DWORD& firmwareMajor, int nAddress,
                       int& nModbusAddr, CProgressDisplay* pProgress);
    BOOL RdAdapterInfoViaPelk(DWORD& deviceID, DWORD& sensorID, DWORD& firmware, DWORD& firmwareMajor, int nAddress,
                              int& nModbusAddr, CProgressDisplay* pProgress);
    BOOL RdAdapterInfoDirect(DWORD& deviceID, DWORD& sensorID, DWORD& firmware, DWORD& firmwareMajor, int nAddress,
                             int& nModbusAddr, CProgressDisplay* pProgress);
    BOOL WrAdapterModbusAddr(int nNewAddr, int nAddress, int nModbusAddr, CProgressDisplay* pProgress);
    BOOL RdAdapterGain(int& nGainCode, int nAddress, int nModbusAddr, CProgressDisplay* pProgress);
    BOOL WrAdapterSensorID(DWORD sensorID, int nAddress, int nModbusAddr, CProgressDisplay* pProgress);
    // Calibration point 0 or 1 of a gain of 1, 10 or 100 (any other gain is
    // taken as 1): its mV and its concentration.
    BOOL RdAdapterCalPoint(int nPoint, int nGain, float& mV, float& conc, int nAddress, int nModbusAddr,
                           CProgressDisplay* pProgress);
    BOOL WrAdapterCalPoint(int nPoint, int nGain, float mV, float conc, int nAddress, int nModbusAddr,
                           CProgressDisplay* pProgress);
    // Polynomial coefficients a, b and c; a write stops at the first failure.
    BOOL RdAdapterPoly(float& a, float& b, float& c, int nAddress, int nModbusAddr, CProgressDisplay* pProgress);
    BOOL WrAdapterPoly(float a, float b, float c, int nAddress, int nModbusAddr, CProgressDisplay* pProgress);
    // Gain codes 0, 1, 2 for gains 1, 10, 100; the two differ only in their
    // texts (the general page writes, the read-all command sets).
    BOOL WrAdapterGain(int nGainCode, int nAddress, int nModbusAddr, CProgressDisplay* pProgress);
    BOOL SetAdapterGain(int nGainCode, int nAddress, int nModbusAddr, CProgressDisplay* pProgress);
    // 0 clears the mV offset; any other value makes the adapter measure its
    // present input and keep it as the offset.
    BOOL SetAdapterMvOffset(int nSet, int nAddress, int nModbusAddr, CProgressDisplay* pProgress);
    BOOL WrZNodeTempOffset(float fOffset, int nAddress, int nModbusAddr, CProgressDisplay* pProgress);
    // Live readings and offsets. These keep their request and response
    // frames in m_lastModbusReq/m_lastModbusResp and a failure's text in
    // m_lastErrText.
    BOOL RdAdapterRTmV(float& mV, int nAddress, int nModbusAddr, CProgressDisplay* pProgress);
    BOOL RdAdapterMvOffset(float& mV, int nAddress, int nModbusAddr, CProgressDisplay* pProgress);
    BOOL RdAdapterRTValue(float& value, int nAddress, int nModbusAddr, CProgressDisplay* pProgress);
    BOOL RdZNodeTemp(float& temp, int nAddress, int nModbusAddr, CProgressDisplay* pProgress);
    BOOL RdZNodeTempOffset(float& offset, int nAddress, int nModbusAddr, CProgressDisplay* pProgress);
    // The serial JPEG camera on the link.
    BOOL CameraReset();
    BOOL CameraStopFrame();
    BOOL CameraResumeFrame();
    BOOL CameraGetImageLength(DWORD& nLength);
    BOOL CameraReadImage(LPCTSTR fileName, DWORD nLength);

    // ---- WXT settings over SDI-12
    // A WXT weather transmitter (or WMT wind sensor) on the logger's SDI-12
    // port is given the message contents and units that its channel's
    // parameter list expects, with the transmitter's own settings commands
    // sent one at a time through the logger's SDI-12 pass-through. The
    // channel index is the SDI-12 address; the sensor kind is the subtype,
    // the byte the channel's program record carries above the parameter
    // count. Every member returns nonzero on success.
    enum class WXTFamily { Wind, PTU, Precip, Supervisor };
    // The 16-character '0'/'1' parameter selection of one family: the data
    // message in the first eight characters, the composite message in the
    // last eight.
    static CString BuildWXTMask(WXTFamily family, const std::vector<DWORD>& nids);
    // The wind update interval for an averaging time in seconds, and the
    // averaging time the channel keeps with it: a whole number of intervals
    // of at least 5 s, the interval lengthened once the time holds more
    // than 12 of 5 s; times up to 5 s are kept as they are.
    static int WXTWindInterval(int nAverage, int& nKeptAverage);
    // Channels of the WXT sensor kinds, unless their settings are to be left
    // alone, are programmed; every other channel succeeds at once.
    BOOL ConfigSdiSensor(CPelkChannelCfg& cfg, int nAddress);
    BOOL ProgramWXT(CPelkChannelCfg& cfg, int nAddress);
    // One settings command, sent up to three times while the pass-through
    // fails; the transmitter must echo its address alone.
    BOOL SendSdiSetting(LPCTSTR command, int nAddress);
    // Query one family and compare it with the wanted values.
    BOOL CheckWXTWindSettings(const CPelkChannelCfg& cfg, LPCTSTR mask, int nAverage, char speedUnit, int nDirOffset,
                              int nAddress);
    BOOL CheckWXTPTUSettings(const CPelkChannelCfg& cfg, LPCTSTR mask, int nInterval, char pressureUnit,
                             char tempUnit, int nAddress);
    BOOL CheckWXTPrecipSettings(const CPelkChannelCfg& cfg, LPCTSTR mask, int nInterval, char rainUnit,
                                char hailUnit, char autoSend, char counterReset, int nAddress);
    // One family each; nothing is sent when the transmitter already has the
    // wanted settings. The wind family stores the averaging time it could
    // keep into the channel's resolution.
    BOOL SetWXTWindSettings(CPelkChannelCfg& cfg, int nAddress);
    BOOL SetWXTPTUSettings(const CPelkChannelCfg& cfg, int nAddress);
    BOOL SetWXTPrecipSettings(const CPelkChannelCfg& cfg, int nAddress);
    BOOL SetWXTSupervisorSettings(const CPelkChannelCfg& cfg, int nAddress);
    // ==== StageMax, DO-500, W850 and R7 on the logger's RS-485 port or the
    // computer's own port. Every member returns nonzero on success.
    // StageMax level sensor: always through the logger, in an RS-485 session
    // at 9600 baud. The device ID and firmware are major x 65536 + minor; an
    // address the sensor reports (not 0) becomes the caller's.
    BOOL RdStageMaxInfo(DWORD& deviceID, DWORD& firmware, DWORD& serialNo, int nAddress, int& nSensorAddr,
                        CProgressDisplay* pProgress);
    BOOL RdStageMaxConfig(float& fOffset, float& fScale, float& fMinPressure, float& fMaxPressure, int nAddress,
                          int nSensorAddr, CProgressDisplay* pProgress);
    BOOL RdStageMaxReadings(float& fPressure, float& fTemperature, int nAddress, int nSensorAddr,
                            CProgressDisplay* pProgress);
    // 0 zeroes the pressure; any other value becomes the sensor's reading.
    BOOL ZeroStageMaxPressure(float fPressure, int nAddress, int nSensorAddr, CProgressDisplay* pProgress);
    BOOL SetStageMaxAddr(int nNewAddr, int nAddress, int nSensorAddr, CProgressDisplay* pProgress);
    // DO-500 pressure transducer through logger command 192. The logger
    // address comes before the transducer's here, and the transducer's is
    // passed by pointer, so that a call meant for
    // CCommKorvane::SetPT500Addr(new, current, logger) cannot compile into
    // this one; that form is hidden on this class.
    BOOL SetPT500Addr(int nNewAddress, int nAddress, const int* pnCurrentAddress);
    // The values read so far stay in the record when a later read fails.
    BOOL RdPT500Config(CPT500Config& config, int nAddress);
    // W850 wave sensor: the route chosen by the chain's first hop.
    BOOL WrW850SampFreq(int nFreqCode, int nAddress, int nModbusAddr, CProgressDisplay* pProgress);
    BOOL WrW850SampFreqViaPelk(int nFreqCode, int nAddress, int nModbusAddr, CProgressDisplay* pProgress);
    BOOL WrW850SampFreqDirect(int nFreqCode, int nAddress, int nModbusAddr, CProgressDisplay* pProgress);
    // The sampling frequency is read only from a W850's device ID.
    BOOL RdW850Info(DWORD& deviceID, WORD& freqCode, DWORD& firmware, DWORD& firmwareMajor, int nAddress,
                    int& nModbusAddr, CProgressDisplay* pProgress);
    BOOL RdW850InfoViaPelk(DWORD& deviceID, WORD& freqCode, DWORD& firmware, DWORD& firmwareMajor, int nAddress,
                           int& nModbusAddr, CProgressDisplay* pProgress);
    BOOL RdW850InfoDirect(DWORD& deviceID, WORD& freqCode, DWORD& firmware, DWORD& firmwareMajor, int nAddress,
                          int& nModbusAddr, CProgressDisplay* pProgress);
    // R7 remote terminal unit: on the computer's own port only.
    BOOL RdR7ModbusAddr(DWORD& deviceID, DWORD& baseFirmware, DWORD& rtuFirmware, WORD& hardwareRev,
                        int& nModbusAddr, CProgressDisplay* pProgress);
    BOOL WrR7ModbusAddr(int nAddress, int nModbusAddr, int nNewAddr, CProgressDisplay* pProgress);
    // ==== end of the logger programming block

private:
    // One exchange of the log upload: command 38, with the start time or
    // without arguments. The start is in seconds of the logger's clock (its
    // wall-clock fields read as UTC); a negative start is refused.
    BOOL RequestLogBlock(CPelkPacket& packet, int nAddress, const long* pLoggerStart, int nTimeoutMs);
    BOOL MoveUploadPointer(int nAddress);
    int UploadBlockData(BYTE command, int nMinTimeoutMs, int nPerByteFactor, LPCTSTR message, long nRecordTime,
                        int nAddress, std::vector<BYTE>& data);

    CSatelliteMailbox* m_pMailbox = nullptr;
    // ---- logger programming helpers
    BOOL EnterProgCriticalSection(int nAddress);
    BOOL LeaveProgCriticalSection(int nAddress);
    BOOL WrProgRecsSingle(CPelkChannelList& list, const std::vector<const PelkInternalChannel*>& internals, int total,
                          int nAddress, int nFirmware, int nTimeoutMs);
    BOOL WrProgRecsBulk(CPelkChannelList& list, const std::vector<const PelkInternalChannel*>& internals, int total,
                        int nAddress, int nFirmware, int nTimeoutMs);
    BOOL ReadProgRecs(CPelkChannelList& list, int nAddress);
    BOOL StoreReadBackRecord(CPelkChannelList& list, const BYTE* pGroup, int total);
    BOOL RunV2Command(const std::vector<BYTE>& args, const char* logFormat, int nAddress);
    BOOL WriteLookupTable(BYTE type, const std::vector<PelkLookupEntry>* pTable, int nAddress);
    BOOL CameraCommand(const BYTE* pCommand, int nLength, const BYTE* pReply, int nReplyLength);
    // -1 no chain, 0 direct, 1 through the logger.
    int ChooseRS485Route();
    BOOL RunRS485Session(int nAddress, int nBaudCode, BOOL bExtraWaits, CProgressDisplay* pProgress,
                         const std::function<BOOL()>& steps);
    // One request of a session: cancel check, progress text and log line,
    // and on a negative code the failure line with the code's text.
    using ErrorTextFn = CString (*)(int);
    BOOL RunModbusStep(CProgressDisplay* pProgress, LPCTSTR progressText, LPCTSTR logText, const char* failFormat,
                       const std::function<int()>& request, ErrorTextFn errorText = nullptr);
    BOOL AdapterInfoSteps(CAx485Modbus& reg, DWORD& deviceID, DWORD& sensorID, DWORD& firmware, DWORD& firmwareMajor,
                          int& nModbusAddr, CProgressDisplay* pProgress);
    // An adapter operation on a route of ChooseRS485Route (a negative one
    // fails at once): the register access object set up for the route and,
    // through the logger, the steps run inside an RS-485 session.
    using AdapterSteps = std::function<BOOL(CAx485Modbus& reg, BOOL bViaPelk)>;
    BOOL RunAdapterOperation(int nRoute, int nAddress, int nModbusAddr, BOOL bExtraWaits,
                             CProgressDisplay* pProgress, const AdapterSteps& steps);
    // One read whose frames (and, with bKeepErrText, failure text) stay in
    // the object for a diagnostic view.
    BOOL RunKeptRead(CAx485Modbus& reg, CProgressDisplay* pProgress, LPCTSTR progressText, LPCTSTR logText,
                     const char* failFormat, BOOL bKeepErrText, const std::function<int()>& request);
    struct AdapterFloatRead;
    BOOL RdAdapterFloat(const AdapterFloatRead& read, float& value, int nAddress, int nModbusAddr,
                        CProgressDisplay* pProgress);
    // The Modbus address read that opens an identity read: the device's
    // answer becomes the caller's address.
    BOOL ReadModbusAddrStep(CAx485Modbus& reg, const char* failFormat, int& nModbusAddr, CProgressDisplay* pProgress);
    BOOL RunStageMaxSession(int nAddress, int nSensorAddr, CProgressDisplay* pProgress,
                            const std::function<BOOL(CStageMaxModbus&)>& steps);
    // RunModbusStep with the StageMax error texts.
    BOOL StageMaxStep(CProgressDisplay* pProgress, LPCTSTR progressText, LPCTSTR logText, const char* failFormat,
                      const std::function<int()>& request);
    // Float reads of one session, in order; the first failure ends them.
    struct StageMaxFloatRead;
    BOOL StageMaxFloatReads(CStageMaxModbus& frame, const StageMaxFloatRead* pReads, int nReads,
                            int (CStageMaxModbus::*read)(float&, BYTE), CProgressDisplay* pProgress);
    BOOL W850InfoSteps(CAx485Modbus& reg, BOOL bViaPelk, DWORD& deviceID, WORD& freqCode, DWORD& firmware,
                       DWORD& firmwareMajor, int& nModbusAddr, CProgressDisplay* pProgress);
    BOOL W850FreqStep(CAx485Modbus& reg, int nFreqCode, CProgressDisplay* pProgress);
    CPelkProgBuilder m_progBuilder;
};

// Cell index after nCell in the 144-cell event ring.
int NextEventLogCell(int nCell);
// Seconds since 1970 of broken-down fields taken as UTC (1969..2039), or -1;
// the fields are written back normalised.
int TmToSeconds1970(struct tm& fields);
