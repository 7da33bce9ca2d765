#pragma once
// The source of a KS230 temperature string read through a port of the
// maker's logger, optionally with a sonar that measures the water depth
// over the string. It holds a logger configuration (CKorvaneConfig) with
// the string's sensors and sonar settings; a new source reads its own log
// (no logger attached).
//
// Parameters, in order: one per position along the string (NID 0xC80000
// + j x 0x10000 for the sensor at position j), the sonar depth 0xF0001
// when a sonar is attached, the battery 0x230000. The configuration keeps
// the sensors in the order the logger reads them, each with its position;
// the logger's records hold their values in that order.
//
// Project record: the logger family's record, a version word (1), the
// configuration. On loading every parameter gets a sample queue.

#include "drivers/korvane/CKorvaneParmSrc.h"

#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <optional>
#include <vector>

class CCommKorvane;
class CKS230SensorCfgArray;
class CSampleLogStorage;

class CKS230ParmSrc : public CKorvaneParmSrc {
    DECLARE_SERIAL(CKS230ParmSrc)
public:
    static constexpr int kRecordVersion = 1;
    // A day of minute samples and one more, per parameter.
    static constexpr int kLogQueueCapacity = 1441;

    static constexpr DWORD kFirstSensorNID = 0xC80000;
    static constexpr DWORD kSensorNIDStep = 0x10000;
    static constexpr DWORD kSonarDepthNID = 0xF0001;
    static constexpr DWORD kBatteryNID = 0x230000;

    CKS230ParmSrc();
    ~CKS230ParmSrc() override;

    void Serialize(CArchive& ar) override;

    // ---- The parameter list of a new source: the logger family's, then
    // the sample queues.
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    // Detects the string against the context's profile and lists its NIDs.
    BOOL listDeviceParms(CDWordArray& nids, CCreateDevContext* pContext) override;
    // Sets the logger's clock and programs the string's channels.
    BOOL ProgramPelk(CCreateDevContext* pContext) override;

    // ---- The device
    BOOL PollDevice() override;
    BOOL RdDevIDAndConfig() override;
    // Detects the string again against the configuration's sensors and
    // reprograms the logger's channels for it.
    BOOL programAttachedSensors(CWrDevConfigContext* pContext) override;
    // Clock, erase and interval writes on request.
    BOOL wrDevConfig(CWrDevConfigContext* pContext) override;

    // ---- Reading the string's log
    // Uploads the records after the newest ones stored and stores them.
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;
    // The scheduled reads are not available yet: refused.
    BOOL rdDeviceParmLogData(CTime* pFrom, int nLogInterval, int nArg3, int nArg4) override;

    // Detects the string on the logger's port (updating the logger's own
    // list of ids) and matches it against the profile: every profile
    // sensor must be found by its id, in any order. On success the
    // detected list holds the profile's settings in the order the logger
    // reports the sensors, and takes the profile's name. Failures are
    // told in a message box.
    static BOOL detectString(CCommKorvane& comm, CKS230SensorCfgArray& detected, const CKS230SensorCfgArray& profile,
                             int nPort, int nAddress);

    // Every sensor's position lies inside the list (0 to n - 1) and no two
    // share one; otherwise problem holds the message.
    static BOOL checkPositions(const CKS230SensorCfgArray& sensors, CString& problem);

    // The logger's channels for the string (and the sonar): written with
    // both intervals at 0 and the configuration's intervals after.
    BOOL programLoggerChannels();

    // Stores the string records of the raw upload file.
    BOOL parseStringRecords(CInterogateDevContext& context, LPCTSTR rawPath);

    // "~KS230<device id>.raw" in the program's temporary folder.
    CString GetRawFilePath() const;

private:
    struct CRecordLayout;
    struct CStringParse;

    BOOL pollStandalone();
    BOOL pollAttached();
    // Opens the channel, a second time after a pause unless the user
    // cancelled.
    BOOL openWithRetry();
    // Uploads the string's log from the time into the raw file; a first
    // upload that brings nothing is repeated once after a wait.
    int uploadLog(const CString& rawPath, CTime startTime);
    // The upload's start: the oldest of the newest stored times of the
    // parameters in use, the start of 2000 when nothing is stored.
    CTime resumeTime(const CSampleLogStorage* pStorage) const;
    // The parameter is stored (its reference has a unit).
    BOOL isParmMarked(int nParm) const;
    // The parameter of each record field: sensor k's position for the
    // string's fields, the field's own index after them. FALSE, told, when
    // a position lies outside the string or repeats.
    BOOL buildParmOrder(std::vector<int>& parmOf) const;
    BOOL openStorageFor(CStringParse& parse);
    void storeRecord(CStringParse& parse, const CRecordLayout& layout, const BYTE* pRecord);
    // The value of field k for parameter j: scaled, the sensor's
    // correction taken off, in the parameter's unit.
    double stringValue(int k, int j, DWORD dwRaw) const;
    BOOL storeSample(CStringParse& parse, CTimeStampData& sample, int j);
    // The replication entry, the Modbus frame and the INSERT statement of
    // the record's stored samples, in parameter order.
    void writeOutputs(CStringParse& parse, const std::vector<std::optional<CTimeStampData>>& samples);
    void reportSkipped(CStringParse& parse) const;
    // The steps of wrDevConfig, the channel open.
    BOOL writeRequestedConfig(CKorvaneConfig& requested, BOOL bLogChanged, BOOL bSampleChanged);
};
