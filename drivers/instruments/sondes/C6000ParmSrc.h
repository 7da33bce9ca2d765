#pragma once
// The source of a YSI 6000-series sonde in unattended sampling, over the
// sonde's command line (CComm6000). Detection reads the sonde's parameter
// codes and checks that it is logging with a clock near the computer's; an
// interrogation uploads the new records of the unattended file into the
// temporary PC6000 file and imports them into the sample queues
// (C6000ParmSrcUpload.cpp). Its configuration is the sonde's
// (CYSISondeConfig).
//
// Project record: the base's record, a version word (2), the configuration
// (absent from version 1). On loading every parameter gets a sample queue.

#include "drivers/instruments/base/LinkedInstrumentParmSrc.h"
#include "drivers/instruments/sondes/CYSISondeConfig.h"

#include "comm/CComm6000.h"

class C6000ParmSrc : public CLinkedInstrumentParmSrc<CYSISondeConfig, CComm6000> {
    DECLARE_SERIAL(C6000ParmSrc)
public:
    static constexpr int kRecordVersion = 2;
    // Sonde and computer clocks further apart than this are worth a
    // warning.
    static constexpr long long kClockToleranceSeconds = 300;

    C6000ParmSrc() = default;
    ~C6000ParmSrc() override;

    void Serialize(CArchive& ar) override;

    // The sonde goes back to its command line before the channel closes.
    BOOL closeCommChannel() override;
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL wrDeviceParmList() override { return TRUE; }
    // One parameter per NID, without a device map.
    BOOL buildDeviceParmList(const CDWordArray& nids, int nRingCapacity) override
    {
        return CBaseParmSrc::buildDeviceParmList(nids, nRingCapacity);
    }
    BOOL initializeIODevice() override { return InitializeLink("C6000ParmSrc::initializeIODevice() - NULL PORT."); }

    // The warning on the clocks of a logging sonde; empty when they agree.
    static CString ClockWarning(const CTime& sondeClock, const CTime& now);

private:
    BOOL PauseAfterFailedExit();

public:
    // ==== Upload and import of the logged data (C6000ParmSrcUpload.cpp)
    // pFrom: the last sample time; nArg3: the continue flag. The window from
    // the last sample time plus a minute to now is uploaded into the
    // temporary PC6000 file and imported into the log queues; a full queue
    // leaves the rest for calls with the continue flag.
    BOOL rdDeviceParmLogData(CTime* pFrom, int nLogInterval, int nArg3, const ScheduledReadArg* pArg) override;
    // "~Y6Data%d.pc6" with the device id in the program's temporary folder.
    CString GetTempDataFilePath() const;
    BOOL IsImportPending() const { return m_bImportPending; }

protected:
    // The attempts of the upload; the channel is closed after them.
    BOOL UploadForQueues(const CTime& start, const CTime& end);
    // The channel closed, the sonde first brought back to its command line.
    void CloseSondeChannel();

    int m_bImportPending = 0;
    int m_nNextImportRecord = 0;
    // The channels the calculations were made from (CSondeLogImport).
    CDWordArray m_CalcChannelNIDs;
    // ==== end of upload and import
};
