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
// The string's scheduled reads, its configuration writes and, when the
// string is wired to a logger that logs it, its live reading and poll are
// those of the smart temperature sensor (COrraParmSrc); its records are the
// logger's string records (u32 time, then one field per device NID as wide
// as the logger logs it), read into every parameter.
//
// Project record: the logger family's record, a version word (1), the
// configuration. On loading every parameter gets a sample queue.

#include "drivers/korvane/smartsensors/COrraParmSrc.h"

#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <optional>
#include <vector>

class CCommKorvane;
class CKS230SensorCfgArray;
class CSampleLogStorage;

class CKS230ParmSrc : public COrraParmSrc {
    DECLARE_SERIAL(CKS230ParmSrc)
public:
    static constexpr int kRecordVersion = 1;
    static const COrraSensorProfile kProfile;

    static constexpr DWORD kFirstSensorNID = 0xC80000;
    static constexpr DWORD kSensorNIDStep = 0x10000;
    static constexpr DWORD kSonarDepthNID = 0xF0001;
    static constexpr DWORD kBatteryNID = 0x230000;

    CKS230ParmSrc();
    ~CKS230ParmSrc() override;

    void Serialize(CArchive& ar) override;

    // ---- The parameter list of a new source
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

    // ---- Reading the string's log
    // Uploads the records after the newest ones stored and stores them.
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;
    // The scheduled read: the records after the newest held sample into
    // every parameter's queue (a string read on its own), or the current
    // temperature (a string wired to a logger that logs it).
    BOOL rdDeviceParmLogData(CTime* pTimes, int nSpare, int nContinueOnly, const ScheduledReadArg* pArg) override;

    // Parameter j's value in a string record, before the unit conversion:
    // the field of the sensor at position j less the sensor's correction,
    // the field itself for the sonar and the battery.
    double DecodeRecordValue(int nParm, const BYTE* pRecord, int nRecordSize) const override;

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

protected:
    // The string's records come only as raw records, whatever revision the
    // logger reports.
    BOOL UsesRawFile() const override;
    // A sensor that lies deeper than the record's sonar depth is marked
    // deleted.
    void FinishRecordSample(int nParm, const BYTE* pRecord, CTimeStampData& sample) const override;
    // The string channel, and the sonar's, that the logger is programmed
    // with.
    BOOL BuildProgramChannels(C420maConfigPtrArray& channels, CCreateDevContext& context) override;

private:
    struct CRecordLayout;
    struct CStringParse;

    BOOL pollStandalone();
    // The smart temperature sensor's upload into the sample queues, once
    // the string's positions are known to be sound.
    BOOL uploadStandaloneLog(CTime* pTimes, int nSpare, int nContinueOnly, const ScheduledReadArg* pArg);
    void fillStringChannels(C420maConfigPtrArray& channels) const;
    // The record field of parameter j: the sensor at position j, else j.
    int fieldOfParm(int j) const;
    // Where the sonar depth lies in a record; nOffset -1 when the record
    // carries none to cut off by.
    void locateSonarField(int& nOffset, int& nWidth) const;
    // Uploads the string's log from the time into the raw file; a first
    // upload that brings nothing is repeated once after a wait.
    int uploadLog(const CString& rawPath, CTime startTime);
    // The upload's start: the oldest of the newest stored times of the
    // parameters in use, the start of 2000 when nothing is stored.
    CTime resumeTime(const CSampleLogStorage* pStorage) const;
    // The parameter of each record field: sensor k's position for the
    // string's fields, the field's own index after them. FALSE, told, when
    // a position lies outside the string or repeats.
    BOOL buildParmOrder(std::vector<int>& parmOf, LPCTSTR operation) const;
    BOOL openStorageFor(CStringParse& parse);
    void storeRecord(CStringParse& parse, const CRecordLayout& layout, const BYTE* pRecord);
    // The value of field k for parameter j: scaled and the sensor's
    // correction taken off.
    double fieldValue(int k, int j, DWORD dwRaw) const;
    BOOL storeSample(CStringParse& parse, CTimeStampData& sample, int j);
    // The replication entry, the Modbus frame and the INSERT statement of
    // the record's stored samples, in parameter order.
    void writeOutputs(CStringParse& parse, const std::vector<std::optional<CTimeStampData>>& samples);
    void reportSkipped(CStringParse& parse) const;
};
