#pragma once
// The sources of the Orra smart sensors: the Orra230 temperature sensor,
// the Orra630 dissolved-oxygen sensor and the Orra830 rain gauge. Each holds
// a logger configuration (CKorvaneConfig) of its own; an Orra230 starts as
// a sensor that reads its own log (no logger attached).
//
// The three read their sensor's log memory the same way; what differs
// between them is data (COrraSensorProfile) and the decoding of a logged
// value. Hardware revision 3 and later upload fixed-size records into a
// temporary raw file ("~Orra230%d.raw" and alike, %d the device id):
//   Orra230, Orra830: u32 time, 16-bit count (6 bytes);
//   Orra630 of N parameters (P probes, N = 3P + 1): u32 time, per probe the
//     temperature, mg/L and % saturation counts (16-bit, signed), then the
//     battery count (one byte): 2N + 3 bytes.
// Older revisions keep a small ring that the protocol object turns into a
// compressed stream in the record buffer: a 16-bit byte count, the 16-bit
// capacity, then header records (0xFD or 0xFE, interval in minutes, 16-bit
// count, u32 time) and one-byte deltas (bit 7 subtracts, bits 0-6 the
// magnitude). All numbers are little-endian. The times are the sensor's
// wall clock: broken down as UTC they are the local calendar fields.
//
// Project record: the logger family's record, a version word (1 for the
// Orra230 and Orra630, 2 for the Orra830), the configuration; an Orra830
// record of version 1 holds no configuration. On loading every parameter
// gets a sample queue, an Orra630 without a probe count takes one probe and
// an Orra830 takes the rain unit of its hardware revision.

#include "drivers/korvane/loggers/CKorvaneParmSrc.h"

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <cstdio>
#include <vector>

class CBaseDataSrc;
class CSampleLogStorage;

// The last error while a record buffer is parsed; it stays set when the
// stream is malformed.
constexpr int PARMSRC_PARSING_BUFFER = 13;

// What the log paths of one sensor kind do differently.
struct COrraSensorProfile {
    // The class name that messages carry, and the misspelt form that the
    // channel-open failures carry ("COrra230armSrc").
    LPCTSTR className;
    LPCTSTR openFailName;
    // What the debug message box gets when a configuration write finds no
    // communication object.
    LPCTSTR noPortText;
    // What the log file gets when the interrogation cannot open the channel.
    LPCTSTR interrogationOpenFailText;
    // printf form of the raw file name with the device id.
    LPCTSTR rawFileFormat;
    // Record kinds of the upload (CCommOrra::PollOrraLogData).
    int nScheduledKind;
    int nInterrogationKind;
    // Seconds after the newest held sample where the scheduled read starts.
    int nScheduledStartSec;
    // The scheduled read removes the old raw file first and wants a raw file
    // after the upload.
    bool bFreshRawFileForScheduled;
    // Older hardware revisions are read through the compressed stream; else
    // they cannot be read at all.
    bool bReadsLogStream;
    // The queue parse covers parameter 0 only, reads on past a full queue
    // and always succeeds.
    bool bFirstParmQueueParse;
    // A skipped duplicate is reported for the first value and then every
    // this many.
    int nDuplicateReportEvery;
    // An interrogation that found nothing new tells the application so.
    bool bReportNoNewDataAfterInterrogation;
    // The interrogation retries opening the channel only when the user has
    // not cancelled.
    bool bOpenRetryHonoursCancel;
    // The interrogation takes the caller's status window only once the
    // channel is open.
    bool bStatusWindowAfterOpen;
};

// The shared part of the three sensors' sources.
class COrraParmSrc : public CKorvaneParmSrc {
public:
    // Capacity of each parameter's sample queue: a day of minute samples.
    static constexpr int kLogQueueCapacity = 1441;
    // A held time before 1971 means nothing is held yet: reading starts at
    // the beginning of 2000 instead.
    static constexpr long kEarliestHeldTime = 31536000;
    // The interrogation asks for records a minute after the newest stored.
    static constexpr int kInterrogationStartSec = 60;
    // Pauses before the second try to open the channel.
    static constexpr DWORD kUploadOpenRetryMs = 1500;
    static constexpr DWORD kRealTimeOpenRetryMs = 990;
    // Hardware revisions from which the sensor uploads raw records.
    static constexpr int kFirstRawFileRevision = 3;
    // The no-data value of every value path.
    static constexpr double kNoData = -9999999.0;

    explicit COrraParmSrc(const COrraSensorProfile& profile);
    ~COrraParmSrc() override;

    // ---- The scheduled read and the interrogation
    // pTimes: one newest held time per parameter; element 0 is where the log
    // continues. nContinueOnly asks only to finish a parse that stopped at a
    // full queue.
    BOOL rdDeviceParmLogData(CTime* pTimes, int nSpare, int nContinueOnly, const ScheduledReadArg* pArg) override;
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;

    // ---- The parameter list
    BOOL buildDeviceParmList(const CDWordArray& nids, int nRingCapacity) override;
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;

    // ---- Device management
    BOOL wrDevConfig(CWrDevConfigContext* pContext) override;
    BOOL ProgramPelk(CCreateDevContext* pContext) override;

    // ---- Parsing what was uploaded. Each returns nonzero on success and
    // leaves the outcome in the last error (ParmSrcErrors.h, and
    // PARMSRC_PARSING_BUFFER above): 0 stored, 11 a queue full, 13 a
    // malformed stream, 14 nothing new, 16 storage not opened, 17 a sample
    // not stored, 18 a parameter without a queue.
    // The raw file's records newer than last into the sample queues.
    BOOL parseLogFileToQueue(LPCTSTR rawFile, CTime& last, int nRecordSize);
    // The compressed stream of the record buffer newer than last into
    // parameter 0's queue.
    BOOL parseLogBufferToQueue(CTime& last);
    // The raw file's records into the data storage, each value newer than
    // its parameter's newest stored one. Fails with the storage's error.
    BOOL parseLogFileToStorage(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc,
                               LPCTSTR rawFile, int nRecordSize);

    // ---- What differs by sensor
    // The value of parameter nParm in a raw record of nRecordSize bytes,
    // before the unit conversion.
    virtual double DecodeRecordValue(int nParm, const BYTE* pRecord, int nRecordSize) const = 0;
    // The value of a stream count, before the unit conversion.
    virtual double StreamCountValue(long nCount) const;

    const COrraSensorProfile& GetProfile() const { return m_profile; }
    // The raw file of this source in the temporary folder.
    CString GetRawFilePath() const;
    // The PI file of this sensor.
    CString GetPIFilePath() const;
    // The PI file's date and time format of this kind of source: taken from
    // the settings by the first one constructed in a run, and kept for the
    // rest of it.
    const CString& GetPITimeFormat() const;
    // Bytes of one record of the upload kind.
    int RecordSizeOfKind(int nKind) const;
    // Whether a parse stopped at a full queue and waits to be continued.
    BOOL IsContinuationPending() const { return m_nSpare != 0 ? TRUE : FALSE; }

    // The current temperature of a sensor wired to a logger, stamped with
    // the caller's times, into parameter 0 and copied to the PI file.
    BOOL rdDeviceParmRTData(CTime* pTimes);

protected:
    void TakePITimeFormatOnce();
    // The poll of a sensor wired to a logger: the identity, the current
    // temperature into the last reading (failing without it) and the clock.
    BOOL PollAttachedSensor();
    // The poll of a sensor read on its own, up to its last reading: the
    // identity and the log interval (failing without them), then the clock
    // and the rain per tip when they can be read.
    BOOL PollOwnLogSettings();
    // The newest held time, or the beginning of 2000 when none is held.
    static CTime FloorHeldTime(CTime time);
    // Opens the channel, once more after the pause unless the user
    // cancelled (when bHonourCancel) or the program is closing.
    BOOL OpenChannelWithRetry(DWORD dwPauseMs, BOOL bHonourCancel);
    BOOL ParmListsDiffer() const;
    BOOL HasUnitID(int nParm) const;
    double ConvertUnit(int nParm, double dValue) const;
    // The log upload of a raw-file revision, or the stream read of an older
    // one; whether it brought anything to parse.
    BOOL UploadLog(CTime start, int nKind);
    BOOL ReadLogStream(CTime start);
    // The log is uploaded into the raw file (else read as a stream).
    virtual BOOL UsesRawFile() const;
    // A sample just made from a raw record, before it is queued or stored:
    // a sensor that flags values by other fields of the record does so here.
    virtual void FinishRecordSample(int nParm, const BYTE* pRecord, CTimeStampData& sample) const;
    // Writes "<class>::<operation>() - <text>" to the diagnostic output and
    // the log file.
    void Report(LPCTSTR operation, LPCTSTR text) const;
    // The interval changes and request bits of the requested configuration
    // against the source's own, carried out on an open channel. Sensors
    // with extra requests add them through CarryOutExtraRequests.
    virtual BOOL CarryOutExtraRequests(CKorvaneConfig& requested, BOOL& bAnyDone);
    // Marks the sensor's own program records in the channel list for
    // ProgramPelk; FALSE when the context cannot be used.
    virtual BOOL BuildProgramChannels(C420maConfigPtrArray& channels, CCreateDevContext& context) = 0;
    // ProgramPelk's interval writes; the Orra630 tells what it writes.
    virtual BOOL WriteProgramIntervals(const CKorvaneConfig& config);

private:
    BOOL ParseFirstParmToQueue(std::FILE* pFile, CTime& last, int nRecordSize);
    BOOL ParseAllParmsToQueue(std::FILE* pFile, CTime& last, int nRecordSize);
    BOOL QueueStreamSample(long nTime, long nCount, CTime& last, int& nQueued);
    CTime ResumeTime(const CSampleLogStorage* pStorage) const;
    void ReportDuplicate(long nRecord, const CTime& time, long& nSkipped) const;
    BOOL InterrogateUpload(CTime start);
    void WritePILine(std::FILE* pFile, const CTimeStampData& sample) const;

    const COrraSensorProfile& m_profile;
};

class COrra230ParmSrc : public COrraParmSrc {
    DECLARE_SERIAL(COrra230ParmSrc)
public:
    static constexpr int kRecordVersion = 1;
    static const COrraSensorProfile kProfile;

    COrra230ParmSrc();
    ~COrra230ParmSrc() override;

    void Serialize(CArchive& ar) override;

    BOOL rdDeviceParmLogData(CTime* pTimes, int nSpare, int nContinueOnly, const ScheduledReadArg* pArg) override;
    BOOL listDeviceParms(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL PollDevice() override;
    BOOL RdDevIDAndConfig() override;

    double DecodeRecordValue(int nParm, const BYTE* pRecord, int nRecordSize) const override;
    double StreamCountValue(long nCount) const override;

protected:
    BOOL BuildProgramChannels(C420maConfigPtrArray& channels, CCreateDevContext& context) override;

private:
    BOOL PollDirect();
};

class COrra630ParmSrc : public COrraParmSrc {
    DECLARE_SERIAL(COrra630ParmSrc)
public:
    static constexpr int kRecordVersion = 1;
    static constexpr int kMaxProbes = 4;
    static const COrraSensorProfile kProfile;

    COrra630ParmSrc();
    ~COrra630ParmSrc() override;

    void Serialize(CArchive& ar) override;

    BOOL listDeviceParms(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL PollDevice() override;

    // ---- Live readings and calibration
    // Probe 1's temperature, % saturation and mg/L as float bits (the raw
    // diagnostic values in diagnostic mode).
    BOOL rdDeviceParmValues(CDWordArray& values) override;
    // The live values as the current samples of probe 1's three
    // parameters; the channel must be open.
    BOOL AcquireRTData(CTime time, int nArg) override;
    BOOL Calibrate(CCalDevContext* pContext) override;

    double DecodeRecordValue(int nParm, const BYTE* pRecord, int nRecordSize) const override;
    // The value of parameter nParm of a source of nParmCount parameters in
    // a record of nRecordSize bytes; the no-data value for a field that
    // would lie outside the record.
    static double decodeDORecordValue(int nParm, int nParmCount, const BYTE* pRecord, int nRecordSize);

protected:
    BOOL BuildProgramChannels(C420maConfigPtrArray& channels, CCreateDevContext& context) override;
    BOOL WriteProgramIntervals(const CKorvaneConfig& config) override;

public:
    // A parameter group the sensor calibrates, with its quantity and probe.
    struct CCalTarget {
        int nGroup;
        bool bSaturation;
        int nProbe;
    };

private:
    BOOL RunProbeCalibration(CCalDevContext& context, const CCalTarget& target, double dValue);
};

class COrra830ParmSrc : public COrraParmSrc {
    DECLARE_SERIAL(COrra830ParmSrc)
public:
    static constexpr int kRecordVersion = 2;
    static const COrraSensorProfile kProfile;

    COrra830ParmSrc();
    ~COrra830ParmSrc() override;

    void Serialize(CArchive& ar) override;

    BOOL listDeviceParms(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL PollDevice() override;

    // Writes a new log interval and erases the log memory (the rain gauge's
    // device page).
    BOOL eraseLogAndSetInterval(int nLogSeconds);
    // From hardware revision 3 the gauge logs its total in item 2 of the
    // rain group: the references that read item 0 are moved to it.
    void updateRainParmUnit();

    double DecodeRecordValue(int nParm, const BYTE* pRecord, int nRecordSize) const override;
    double StreamCountValue(long nCount) const override;

protected:
    BOOL CarryOutExtraRequests(CKorvaneConfig& requested, BOOL& bAnyDone) override;
    BOOL BuildProgramChannels(C420maConfigPtrArray& channels, CCreateDevContext& context) override;

private:
    // Rain per tip in inches, from the configuration's volume and unit.
    double TipVolumeInches() const;
};
