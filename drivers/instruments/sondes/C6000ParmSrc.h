#pragma once
// The source of a YSI 6000-series sonde in unattended sampling, over the
// sonde's command line (CComm6000). Detection reads the sonde's parameter
// codes and checks that it is logging with a clock near the computer's; an
// interrogation uploads the part of the unattended file after the last
// sample into the temporary PC6000 file "~Y6Data<device id>.pc6" and
// imports it into the sample queues. An import stopped by a full queue is
// pending: continue calls take the rest of the file without talking to the
// sonde. Its configuration is the sonde's (CYSISondeConfig).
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
    // The upload after *pLast and its import into the queues; with
    // nContinue the rest of a pending import.
    BOOL rdDeviceParmLogData(CTime* pLast, int nArg2, int nContinue, const ScheduledReadArg* pArg) override;
    BOOL initializeIODevice() override { return InitializeLink("C6000ParmSrc::initializeIODevice() - NULL PORT."); }

    // The warning on the clocks of a logging sonde; empty when they agree.
    static CString ClockWarning(const CTime& sondeClock, const CTime& now);
    // The temporary file of the upload.
    CString TempFilePath() const;
    int IsImportPending() const { return m_bPending; }
    int GetNextRecord() const { return m_nNextRecord; }

private:
    // The attempts of the upload; FALSE when none brought the file.
    BOOL UploadAttempts(LPCTSTR path, CTime& from, CTime& to);
    BOOL PauseAfterFailedExit();

    int m_bPending = 0;
    int m_nNextRecord = 0;
    // The channels the calculations were made from (CSondeLogImport).
    CDWordArray m_CalcChannelNIDs;
};
