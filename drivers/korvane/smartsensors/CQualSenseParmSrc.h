#pragma once
// The source of a QualSense water-quality sensor and its configuration
// (CQualSenseConfig). The sensor is read over a direct connection only: the
// source computes its readings from three raw ADC channels and the current
// calibration record, polls and logs them, records calibration points and
// keeps the sensor's calibration history (the GLP file) and, for the DO
// type, its salinity.
//
// Project record: the base's record, a version word (1), the
// configuration. On loading every parameter gets a sample queue, and the
// sensor's NID list and parameter references are made again from the
// configuration's sensor type and the loaded parameters.
//
// The sensor's EE memory, 4-byte pages: the salinity at page 16, the
// manufacturer calibration record from page 30, the current one from 43,
// the GLP header (2 pages) at 512, GLP entry k from 514 + 13 k.

#include "drivers/base/CBaseParmSrc.h"
#include "drivers/korvane/smartsensors/CQualSenseConfig.h"

#include "core/CMyArrays.h"
#include "core/COwnedPtrArray.h"

#include <memory>
#include <vector>

class CQualSenseLink;
class CStringArray;

class CQualSenseParmSrc : public CBaseParmSrc {
    DECLARE_SERIAL(CQualSenseParmSrc)
public:
    static constexpr int kRecordVersion = 1;
    // Calibration record kinds of the record write.
    enum : int { kFactoryCalRecord = 0, kCurrentCalRecord = 1, kFirstGLPRecord = 2 };

    CQualSenseParmSrc();
    ~CQualSenseParmSrc() override;

    void Serialize(CArchive& ar) override;

    BOOL openCommChannel() override { return OpenQualSenseConnection(); }
    BOOL closeCommChannel() override;
    BOOL isCommChannelOpen() override;
    CCommBase* getComm() override;
    BOOL initializeIODevice() override;
    BOOL buildDeviceParmList(const CDWordArray& nids, int nRingCapacity) override;
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL wrDeviceParmList() override { return TRUE; }
    // Reads the values once into the caches and logs them when the context
    // asks. 0 when the sensor cannot be found, opened or read, and when the
    // set could not be stored (the last error says why).
    BOOL PollNLogDevData(CInterogateDevContext* pContext) override;
    // Records one calibration point and writes the current calibration
    // record and the GLP file to the sensor, or, for point 2 of a DO
    // sensor, sets its salinity. 1 when the record, or the salinity, was
    // written.
    BOOL Calibrate(CCalDevContext* pContext) override;

    // Opens the link over a direct first hop only.
    BOOL OpenQualSenseConnection();
    // Finds the configuration's sensor among the attached ones and takes
    // its index as the port.
    BOOL findAttachedSensor();
    // The serial numbers of the attached sensors, at their port indexes:
    // the sensor answering on this source's own direct port.
    BOOL ListAttachedSensors(CStringArray& serials);
    // The readings of the sensor's type, in parameter order.
    BOOL rdSensorValues(std::vector<float>& values);

    // ---- The sensor's EE memory, each write and read with one retry
    BOOL WriteCalRecord(const CQualSenseConfig::CalRecord& record, int nKind);
    BOOL WriteSalinity(const CQualSenseConfig& config);
    BOOL WriteGLPHead(const CQualSenseConfig::GLPHead& head);
    // The GLP header and, when it is valid, the stored entries into the
    // configuration.
    BOOL ReadGLPFile(CQualSenseConfig& config);
    // Appends the record to the sensor's GLP file after the header's next
    // entry and writes the advanced header; the header is kept as it was
    // when that fails.
    BOOL AppendGLP(CQualSenseConfig& config, const CQualSenseConfig::CalRecord& record);

    CQualSenseConfig& GetQualSenseConfig() const;
    CMyDWordArray& GetNIDList() { return m_NIDs; }
    CKVParmPtrArray& GetParmRefs() { return m_ParmRefs; }

private:
    BOOL ReadDeviceInto(CQualSenseConfig& scratch);
    BOOL ReadADC(std::vector<DWORD>& counts);
    // The status window's lines, the channel, and the salinity setting or
    // the calibration on it.
    BOOL RunCalibration(CCalDevContext& context, BOOL bSalinity);
    // Reads the sensor, records the point and writes the current record.
    BOOL WriteCalibration(CCalDevContext& context);
    // Appends the current record to the history, offering to make a fresh
    // history when the sensor's is not valid.
    void UpdateGLP();
    // The references of a loaded source, from its type and parameters.
    void RestoreParmRefs();

    std::unique_ptr<CQualSenseLink> m_pComm;
    CMyDWordArray m_NIDs;
    CKVParmPtrArray m_ParmRefs;
};
