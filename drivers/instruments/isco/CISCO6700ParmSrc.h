#pragma once
// The source of an ISCO 67xx sampler or 42xx flow logger, and the simulated
// sampler built on it: the device's NIDs with their pairings
// (CDeviceParmMap), the last bottle number, the indexes of the flow
// computation's parameters, the last valid value of each quantity and the
// instrument's configuration (CISCOConfig).
//
// Two modes, kept in the configuration's attach flag: memory upload (0)
// reads the instrument's partitions block by block into raw files and
// parses them (CISCO6700ParmSrcUpload.cpp); log to PC (1) polls the
// instrument's current readings. Partition i feeds parameter i.
//
// Project record, version 5: the base's record, the version, the NID list
// and the pairings, (from 2) the last bottle number, (from 3) the
// configuration and the five flow indexes, (from 4) a double written as 0,
// (from 5) the eight last valid values. On loading every parameter gets a
// sample queue. The simulated sampler adds its own version word (1).

#include "drivers/instruments/base/LinkedInstrumentParmSrc.h"
#include "model/CISCOConfig.h"
#include "protocols/CCommISCO6700.h"

#include <array>
#include <cstdio>

class CSampleLogStorage;
class CBaseDataSrc;
class CKVParm;

class CISCO6700ParmSrc : public CLinkedInstrumentParmSrc<CISCOConfig, CCommISCO6700> {
    DECLARE_SERIAL(CISCO6700ParmSrc)
public:
    static constexpr int kRecordVersion = 5;
    static constexpr int kFlowIndexes = 5;
    static constexpr int kLastValidValues = 8;
    static constexpr int kMaxPartitions = 32;
    static constexpr int kMaxCurrentValues = 64;
    static constexpr int kMaxPolledParms = 32;
    static constexpr int kParmLogQueueCapacity = 1441;

    // Positions of m_FlowIndexes.
    enum FlowIndex { kFlowVelocity = 0, kFlowLevel = 1, kFlowLevel2 = 2, kFlowFlow = 3, kFlowVolume = 4 };
    // The three flow sample files, in the order of the first three indexes.
    static constexpr int kFlowFileCount = 3;
    // Positions of m_LastValidValues.
    enum LastValid {
        kLastLevel = 0,
        kLastLevel2,
        kLastVelocity,
        kLastTemperature,
        kLastRain,
        kLastPH,
        kLastConductivity,
        kLastDO
    };

    CISCO6700ParmSrc();
    ~CISCO6700ParmSrc() override;

    void Serialize(CArchive& ar) override;
    // The kind named in messages; the driver is complete.
    LPCTSTR GetDeviceKind() const { return "ISCO sampler and flow logger"; }

    // ---- channel
    BOOL openCommChannel() override;
    BOOL closeCommChannel() override;
    BOOL initializeIODevice() override;

    // ---- parameters and detection
    BOOL buildDeviceParmList(const CDWordArray& nids, int nRingCapacity) override;
    int getParmNIDList(CDWordArray& nids) override { return m_Map.getParmNIDList(nids); }
    int getParmUnitList(CWordArray& units) override { return m_Map.getParmUnitList(units); }
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL detectDevicePresent() override;
    BOOL wrDeviceParmList() override { return TRUE; }
    BOOL detectMemoryParmList(CDWordArray& nids, CCreateDevContext* pContext);
    BOOL detectFieldParmList(CDWordArray& nids, CCreateDevContext* pContext);
    // One NID per partition (second and later level partitions as second
    // level), then the flow set-up. FALSE for a partition nobody knows or
    // more partitions than the source tracks.
    BOOL BuildPartitionNIDList(CDWordArray& nids, CISCOConfig& config);

    // ---- reading
    BOOL rdDeviceParmLogData(CTime* pFrom, int nLogInterval, int nArg3, const ScheduledReadArg* pArg) override;
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;
    BOOL PollNLogDevData(CInterogateDevContext* pContext) override;
    BOOL RdDeviceParmData(CTime* pFrom);
    // Makes the sampler take one sample; a given link is used as it is,
    // otherwise the source opens and closes its own.
    BOOL grabSample(int nBottle, int nVolume, CCommISCO6700* pLink = nullptr);

    // ---- upload and parsing (CISCO6700ParmSrcUpload.cpp)
    BOOL rdMemoryLogData(CTime* pLastTimes, int bContinueOnly);
    CString GetRawFilePath(int nPartition) const;
    BOOL parseLogData(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc, LPCTSTR rawPath,
                      int nPartition);
    BOOL parseLogDataToQueue(LPCTSTR rawPath, CTime newest, int nPartition);
    int ParsePeriodicParmDataBlk(std::FILE* pFile, CSampleLogStorage* pStorage, LPCTSTR projectPath,
                                 CBaseDataSrc* pDataSrc, int nPartition);
    int ParseEventParmDataBlk(std::FILE* pFile, CSampleLogStorage* pStorage, LPCTSTR projectPath,
                              CBaseDataSrc* pDataSrc, int nPartition);
    int ParsePeriodicParmDataBlkToQueue(std::FILE* pFile, CTime newest, int nPartition);
    int ParseEventParmDataBlkToQueue(std::FILE* pFile, CTime newest, int nPartition);
    // Decodes the sample at nPos of the block and moves nPos past it: the
    // value kept for the flow computation and the value in the project's
    // unit. FALSE (error 13) for a parameter group it does not know.
    BOOL DecodePartitionValue(int nPartition, const CISCODataBlock& block, int& nPos, double& dKept,
                              double& dConverted);

    // ---- 750 flow and volume (CISCO6700ParmSrcFlow.cpp)
    // The last step of BuildPartitionNIDList: sets the five flow indexes and
    // the configuration's flag, and appends the flow and volume NIDs when
    // the computation is on.
    void SetupFlowParms(CDWordArray& nids);
    int ProcessFlowFiles(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc);
    int ProcessFlowQueues();
    static double RoundPipeFlow(double dLevel, double dVelocity, double dRadius);
    static double PowerLawFlow(double dLevel);
    // The path of flow file nFile (0 velocity, 1 level, 2 second level);
    // with bMustExist, empty when the file is not there.
    CString GetFlowFilePath(int nFile, BOOL bMustExist = FALSE) const;
    void DeleteFlowFiles();
    // Opens the three flow files for appending, all or none (the failure
    // goes to the diagnostic output).
    BOOL OpenFlowFilesForAppend();
    // Appends the sample to the file of parameter nParm when it is the 750
    // velocity, 750 level or second level and the files are open.
    void AppendFlowSample(int nParm, const CTimeStampData& sample);
    void CloseFlowFiles();

    CDeviceParmMap& GetParmMap() { return m_Map; }

    std::array<int, kMaxPartitions> m_RetryPending{};
    double m_dLastBottle = 0.0;
    std::array<double, kMaxCurrentValues> m_CurrentValues{};
    std::array<int, kFlowIndexes> m_FlowIndexes{};
    std::array<double, kLastValidValues> m_LastValidValues{};
    std::array<std::FILE*, kFlowFileCount> m_FlowAppendFiles{};

protected:
    // Opens with doOpenCommChannel, once more when the first attempt fails.
    BOOL OpenChannelTwice();
    // Reads the current values into m_CurrentValues; their count must be
    // the device's NID count.
    BOOL ReadCurrentValues(LPCTSTR parseErrorText);
    // The sample of device field nField from the last current values.
    void MakeCurrentSample(int nField, CTime time, CTimeStampData& sample);
    void AddDetectedNIDs(const CDWordArray& nids, CCreateDevContext* pContext);

private:
    BOOL OpenForUpload(LPCTSTR failText, BOOL bCancelEndsRetry);
    BOOL UploadPartition(int nPartition, const CString& rawPath);
    // The raw file of an upload, opened and read past the partition's
    // status record, which replaces the one the partition holds; the
    // caller closes it. Null when it does not open or is too short.
    std::FILE* OpenRawFile(LPCTSTR rawPath, int nPartition);
    // Clears every partition's processed mark; the number of partitions an
    // upload walks.
    int StartPartitionWalk();
    // A partition whose next sample would lie after the device's clock.
    void ReportPartitionAhead(int nPartition, const CTime& start, const CTime& end);
    void SettleRetryFlag(int nPartition, BOOL& bOk);
    CKVParm* ParmRefOfPartition(int nPartition) const;
};

class CSimISCO6700ParmSrc : public CISCO6700ParmSrc {
    DECLARE_SERIAL(CSimISCO6700ParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const { return "simulated ISCO sampler"; }

    // Readings drawn from the program's random-number generator in place
    // of a sampler (CSimISCO6700ParmSrc.cpp); the link is never opened.
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL detectDevicePresent() override;
    BOOL rdDeviceParmLogData(CTime* pFrom, int nLogInterval, int nArg3, const ScheduledReadArg* pArg) override;
    BOOL PollNLogDevData(CInterogateDevContext* pContext) override;
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;
};
