#pragma once
// The parameter source of the maker's Pelk data logger. Its main road is
// the interrogation: the logger's log memory, from the newest stored sample
// on, is uploaded into a temporary raw file of fixed-size records, and each
// record is turned into one sample per parameter, stored in the data files
// and passed to the replication file, the project database, the Modbus
// output and the alert log. The per-channel decoders of a record live in
// CPelkDecoders.h; programming and the clock in CPelkParmSrcProgram.cpp,
// current values in CPelkParmSrcCurrent.cpp, calibration in
// CPelkParmSrcCalibrate.cpp.
//
// Project record, after the logger family's: version (32-bit, 1; any value
// is accepted on reading), then the logger configuration's own record. On
// loading the sample queues are made anew, 1441 samples each.
//
// Raw upload file "~Pelk%d.raw" in the temporary folder (%d: the low 16 bits
// of the device id): records one after another, each a signed 32-bit
// little-endian logger time (seconds since 1970 of the logger's wall clock)
// and the body of the record layout (comm/LoggedValueScaling.h).
//
// The source also serves the derived parameters' evaluation after each
// record (CDerivedParmHost): it hands them the parameter caches and stores
// their results through the same steps as a decoded value.

#include "drivers/korvane/derived/CDerivedParmHost.h"
#include "drivers/korvane/loggers/CKorvaneParmSrc.h"

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <functional>

struct CLoggerLogLayout;
class CCommOrra;
class C420maConfigPtrArray;
class CPelkUploadState;
class CSampleLogStorage;
class CWrDevConfigContext;

class CPelkParmSrc : public CKorvaneParmSrc, public CDerivedParmHost {
    DECLARE_SERIAL(CPelkParmSrc)
public:
    static constexpr int kRecordVersion = 1;
    // Capacity of each parameter's sample queue: a day of minute samples.
    static constexpr int kLogQueueCapacity = 1441;

    // Creates the logger configuration (a CKorvaneConfig) that the source
    // holds as its device configuration.
    CPelkParmSrc();
    ~CPelkParmSrc() override;

    void Serialize(CArchive& ar) override;

    // ---- The channel, hop by hop, on the source's own communication
    // object
    BOOL openCommChannelTo(int nHop) override;
    BOOL closeCommChannelTo(int nHop) override;

    // ---- The parameter list and current values (current values and
    // parameter list)
    BOOL buildDeviceParmList(const CDWordArray& nids, int nRingCapacity) override;
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL rdDeviceParmLogData(CTime* pFrom, int nLogInterval, int nArg3, const ScheduledReadArg* pArg) override;
    BOOL PollNLogDevData(CInterogateDevContext* pContext) override;
    BOOL AcquireRTData(CTime time, int nArg) override;
    BOOL addParmToExistingDataSrc(DWORD dwNID, int nPosition) override;
    BOOL insertSensorConfig(C420maConfig* pEntry, int nPosition) override;
    BOOL insertSensorParmNID(C420maConfig* pEntry, int nPosition, DWORD dwNID) override;
    BOOL rdDeviceParmValues(CDWordArray& values) override;
    BOOL listDeviceParms(CDWordArray& nids, CCreateDevContext* pContext) override;

    // ---- Interrogation and log upload
    // Uploads the log memory from the newest stored sample on and stores
    // every record; 1 on success, 0 on failure (the cause in the last
    // error code and on the diagnostic output).
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;
    // Turns the raw file into samples, record by record. Returns the
    // result of the last channel decoder (1 when none ran); the last error
    // code tells how the reading ended (ParmSrcErrors.h: 14 nothing stored,
    // 16 storage not opened, 17 a sample not stored or an unknown channel
    // type, 21 stopped by the user).
    BOOL processUploadFile(CInterogateDevContext* pContext, LPCTSTR rawPath);
    // The logger's recovery after an upload it answered with -2: poll the
    // device id, else read the clock, else read the smart temperature.
    BOOL runRecoverySequence();

    // ---- Programming and clock synchronisation
    BOOL wrDevConfig(CWrDevConfigContext* pContext) override;
    BOOL programAttachedSensors(CWrDevConfigContext* pContext) override;
    BOOL ackAlertCondition() override;
    BOOL PollDevice() override;
    void TakeIdentity(CKorvaneConfig& config, WORD wModel, WORD wBuild, WORD wHardware) override;
    BOOL ProgramPelk(CCreateDevContext* pContext) override;
    // Writes the changes of the new configuration against the current one
    // on an open link; the context may ask to leave out the final read-back
    // of the logger. Request bits of the new configuration are cleared by
    // the writes that succeed.
    BOOL applyLoggerConfig(CKorvaneConfig& newConfig, const CWrDevConfigContext& context);
    // Writes the alarm and control-output lists of the configuration on an
    // open link.
    BOOL setupAlarms(CKorvaneConfig& newConfig, CProgressDisplay* pWnd);
    // Digital output nOutput pulsed for nWidthMs, or set or cleared; on the
    // link passed in, else on a channel opened here.
    BOOL pulsePelkDIO(int nOutput, int nWidthMs, CCommOrra* pOpenLink = nullptr);
    BOOL setClearPelkDIOPersist(int nOutput, BOOL bSet, CCommOrra* pOpenLink = nullptr);

    // ---- Calibration
    BOOL Calibrate(CCalDevContext* pContext) override;
    // Computes the channel's additive offset from the user's reading.
    BOOL calDevData(CCalDevContext* pContext);

    // ---- Storing one decoded value: the steps every channel decoder
    // shares. The sample is the state's current sample, the parameter the
    // state's flat index.
    // Marks the sample deleted when the record lies outside the data
    // source's logging window.
    void ApplyLoggingWindow(CPelkUploadState& state) const;
    // The parameter reference's unit conversion; the value unchanged
    // without a reference.
    double ConvertUnit(int nParm, double dValue) const;
    // The parameter object's data translation a + b·x.
    double TranslateValue(const CPelkUploadState& state, int nParm, double dValue) const;
    // Status 0x20 when the parameter is disabled in its parameter object.
    void ApplyDisabledFlag(CPelkUploadState& state) const;
    // The parameter object's data-flag rules on the sample.
    void ApplyDataFlags(CPelkUploadState& state) const;
    // Sets the record time and the new flag and applies the data flags.
    void FinishSample(CPelkUploadState& state) const;
    // Appends the sample to the parameter's data file, logs its alert,
    // updates the last stored time, the cache and the midnight values,
    // writes it to the record's outputs and advances the flat index. 0,
    // with last error 17, when the append failed.
    BOOL StoreSample(CPelkUploadState& state);
    // A parameter whose reference has unit id 0, or that the logger does
    // not log: no sample. The flat index moves on, and the read position
    // past the parameter's logged value (the logger logs it all the same).
    static void SkipParm(CPelkUploadState& state);
    // The midnight sample and average of the parameter after a stored
    // sample whose local date differs from the midnight sample's.
    void updateMidnightValues(int nParm, const CTimeStampData& sample);

    // ---- Calibration steps
    BOOL CalibrateDOSaturation(int nParm, double dPressure);
    BOOL CalibrateDOConcentration(int nParm, double dConcentration);

    // ---- CDerivedParmHost
    CParmData* GetDerivedInput(int i) override;
    BOOL IsParmInUse(int i) override;
    CTime GetLastStoredTime(int i) override;
    BOOL StoreDerivedSample(int i, CTimeStampData& sample, CTime recordTime) override;
    BOOL SendEmail(LPCTSTR address, LPCTSTR subject, LPCTSTR body) override;

    // ---- Paths of an interrogation
    // The raw upload file and the base of the wave burst files in the
    // temporary folder.
    CString GetRawFilePath() const;
    CString GetWaveBasePath() const;
    // The record layout of the configuration's channels, for the upload
    // and for processing the raw file.
    void BuildLogLayout(CLoggerLogLayout& layout) const;

private:
    // What one interrogation works with: the raw and wave paths, the start
    // time of the upload and whether the link ends in a satellite mailbox.
    struct CInterrogation;

    BOOL CheckParmLists(LPCTSTR operation) const;
    BOOL PrepareInterrogation(CInterogateDevContext& context, CInterrogation& run);
    BOOL interrogateSingle(CInterogateDevContext& context, CInterrogation& run);
    BOOL interrogateGroup(CInterogateDevContext& context, CInterrogation& run);
    BOOL ReadDeviceID(CCommOrra& comm, CProgressDisplay* pWnd);
    int UploadLog(CCommOrra& comm, const CInterrogation& run, BOOL bRecovery, CProgressDisplay* pWnd);
    BOOL ProcessAfterUpload(CInterogateDevContext& context, const CInterrogation& run, LPCTSTR finishedLine,
                            LPCTSTR finishedDiag);

    // ---- processing the raw file
    void findStringDepthParm(CPelkUploadState& state) const;
    BOOL ProcessRecord(CPelkUploadState& state);
    BOOL AcceptRecordTime(CPelkUploadState& state, long nLoggerTime, long nLimit) const;
    BOOL OpenStorageAt(CPelkUploadState& state);
    void ShowRecordProgress(CPelkUploadState& state);
    BOOL DecodeChannels(CPelkUploadState& state);
    // Whether a parameter of the nCount from nFirst has nothing stored at
    // or after the record time.
    static BOOL HasNewParm(const CPelkUploadState& state, int nFirst, int nCount);
    // Where the next upload starts: after the oldest of the parameters'
    // newest stored samples, so that a record stored only in part is read
    // again; the start of 2000 for an empty storage.
    CTime ResumeTime(const CSampleLogStorage* pStorage);
    void ReportDuplicate(CPelkUploadState& state) const;
    void EvaluateDerived(CPelkUploadState& state);
    void KeepPreviousValues();

    // ---- programming (CPelkParmSrcProgram.cpp)
    // Firmware later than 7.16.56 and not later than 7.99.99 writes the
    // sample and log intervals in one command; any other writes them apart.
    static BOOL TakesCombinedIntervals(const CKorvaneConfig& config);
    // Model, firmware, build and hardware revision of the logger into the
    // configuration, with one immediate retry.
    BOOL IdentifyInto(CKorvaneConfig& config);
    BOOL SyncClockForProgramming();
    // The body of ProgramPelk on an open link.
    BOOL ProgramChannels(C420maConfigPtrArray& channels);
    BOOL ProgramSensorsAndLogger(CWrDevConfigContext& context);
    static void CopyDOSensorNumbers(const C420maConfigPtrArray& from, C420maConfigPtrArray& to);
    // Sets the logger clock to PC time (one retry) and, when it took it,
    // the configuration's device time to the PC time after the write.
    BOOL SyncClockToPCTimed(CKorvaneConfig& current);
    // Status text, the command, and once more after the retry text unless
    // the user cancelled.
    BOOL WriteStep(LPCTSTR statusText, LPCTSTR retryText, const std::function<BOOL()>& command);
    BOOL WriteIntervals(const CKorvaneConfig& newConfig, BOOL bLogChanged, BOOL bSampleChanged, BOOL& bChanged);
    BOOL WriteGOES(const CKorvaneConfig& newConfig, const CKorvaneConfig& current, BOOL& bChanged);
    BOOL SetupCurrentAlarms(CKorvaneConfig& newConfig);
    BOOL SetupLegacyAlarms(CKorvaneConfig& newConfig);
    // The logger took the alarms: the request is done and the current
    // configuration keeps the lists.
    void TakeAlarmLists(CKorvaneConfig& newConfig);
    // Opens the channel for a digital output, once more after a pause.
    BOOL OpenForOutput(LPCTSTR failText);

    // ---- current values (CPelkParmSrcCurrent.cpp)
    // The channel that holds the parameter; null for a derived parameter.
    C420maConfig* ChannelOfParm(int nParm);
    BOOL HasUnitID(int nParm) const;
    double TranslateForDataSrc(CBaseDataSrc* pDataSrc, int nParm, double dValue) const;
    // A current reading through the parameter's channel (level to flow),
    // its unit, its data translation and the channel's offset.
    double CurrentValueOfParm(int nParm, float fRaw, CBaseDataSrc* pDataSrc);
    BOOL ReadValuesByModbus(CDWordArray& values);
    BOOL ReadTemperatureChannels(const C420maConfigPtrArray& channels, CDWordArray& values);
    BOOL ReadLowBank420ma(const C420maConfigPtrArray& channels, CDWordArray& values);
    BOOL ReadHighBank420ma(const C420maConfigPtrArray& channels, CDWordArray& values);
    void StoreRTValues(const CDWordArray& values, CTime time);
    BOOL DetectFromContext(CDWordArray& nids, CCreateDevContext& context);

    // ---- calibration (CPelkParmSrcCalibrate.cpp)
    BOOL CalibrateOffset(CCalDevContext& context);
    BOOL CalibrateDOSensor(CCalDevContext& context);
    // Shows the progress window, opens the channel (once more after a
    // pause) and runs the step on it.
    BOOL RunCalibration(CCalDevContext& context, LPCTSTR caption, const std::function<BOOL()>& step);
    // The data NID of the parameter: the data source's record, else the
    // parameter reference's NID.
    DWORD DataNIDOfParm(const CCalDevContext& context) const;
    // The type-14 channel of the parameter with a DO sensor number, or null
    // after telling the user what is wrong.
    C420maConfig* DOChannelOfParm(int nParm);

    // The processing under way, for the derived parameters' host calls.
    CPelkUploadState* m_pUpload = nullptr;
};
