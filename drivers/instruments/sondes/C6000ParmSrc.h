#pragma once
// The source of a YSI 6000-series sonde in unattended sampling. Its
// configuration is the sonde's (CYSISondeConfig).
//
// Project record: the base's record, a version word (2), the configuration
// (absent from version 1). On loading every parameter gets a sample queue.
//
// The source owns its command-line link (CComm6000); its parameters are the
// base's, one per NID. Detection is not part of the program yet: it
// refuses (drivers/korvane/base/DriverPending.h).

#include "comm/CComm6000.h"
#include "drivers/instruments/base/LinkedInstrumentParmSrc.h"
#include "drivers/korvane/base/DriverPending.h"
#include "drivers/instruments/sondes/CYSISondeConfig.h"

class C6000ParmSrc : public CDriverPending<CLinkedInstrumentParmSrc<CYSISondeConfig, CComm6000>> {
    DECLARE_SERIAL(C6000ParmSrc)
public:
    static constexpr int kRecordVersion = 2;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "YSI 6000-series sonde"; }
    BOOL buildDeviceParmList(const CDWordArray& nids, int nRingCapacity) override
    {
        return CBaseParmSrc::buildDeviceParmList(nids, nRingCapacity);
    }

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
