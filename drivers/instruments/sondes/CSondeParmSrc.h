#pragma once
// The source of a YSI 6-series sonde reached over its menu interface, and
// the simulated sonde built on it. The source keeps the NIDs in the order
// of the sonde's parameter reply with a pairing per entry (CDeviceParmMap)
// and its configuration (CYSISondeConfig).
//
// Project record: the base's record, a version word (3), the
// configuration, the sonde's NID list and the pairings; a record of
// version 1 holds neither, one of version 2 no lists. On loading every
// parameter gets a sample queue. The simulated sonde adds its own version
// word (1).
//
// The source owns its menu link (CCommSonde) and keeps the sonde's NID
// list with its pairings in the linked base's map. Detection, polling, the
// real-time reads and calibration are not part of the program yet: they
// refuse (drivers/korvane/base/DriverPending.h).

#include "comm/CCommSonde.h"
#include "drivers/instruments/base/LinkedInstrumentParmSrc.h"
#include "drivers/korvane/base/DriverPending.h"
#include "drivers/instruments/sondes/CYSISondeConfig.h"

class CSondeParmSrc : public CDriverPending<CLinkedInstrumentParmSrc<CYSISondeConfig, CCommSonde>> {
    DECLARE_SERIAL(CSondeParmSrc)
public:
    static constexpr int kRecordVersion = 3;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "YSI 6-series sonde"; }

    // ==== Upload and import of the logged data (CSondeParmSrcUpload.cpp)
    // The unattended file's records come by Kermit into the temporary
    // PC6000 file and go into the log queues (the unattended upload, the
    // user import) or the data storage (the interrogation, the file import).
    // A full log queue leaves the import pending: calls with the continue
    // flag import the rest of the same file without talking to the sonde.
    // Not part of the project record.
    static constexpr int kPC6000FileType = 13;
    // The mode-0 read: the window from the last sample time plus a minute to
    // now uploaded and imported into the log queues; with bContinue only
    // what an earlier call left pending.
    BOOL rdUnattendedLogData(CTime lastSample, BOOL bContinue);
    // p1: the last sample time (CTime*); p2: the continue flag (int*, may be
    // null); p3, p4 unused.
    BOOL ImportDeviceParmLogData(void* p1, void* p2, void* p3, void* p4) override;
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;
    BOOL importDevData(CImportDevContext* pContext) override;
    // "~Y6Data%d.pc6" with the device id in the program's temporary folder.
    CString GetTempDataFilePath() const;
    BOOL IsImportPending() const { return m_bImportPending; }
    int GetNextImportRecord() const { return m_nNextImportRecord; }

protected:
    // Every data operation's first step: FALSE with bResult set when the
    // operation is to end at once (no parameters: TRUE; map and sonde list
    // of different lengths: FALSE).
    BOOL CheckReadyForData(BOOL& bResult);
    // The channel closed with the sonde returned to its command line first.
    void CloseSondeChannel(BOOL bToCmdLine);
    // The attempts of an upload into the temporary file, the channel closed
    // after them; TRUE when one brought the file.
    BOOL UploadForQueues(const CTime& start, const CTime& end);
    BOOL UploadForInterrogation(const CTime& start, const CTime& end);
    // The import of the temporary or chosen file into the log queues, with
    // the pending flag settled and the queued samples moved into the
    // parameters.
    BOOL ImportPendingFile(LPCTSTR path, CTime lastSample);
    BOOL StoreDataFile(LPCTSTR path, CInterogateDevContext& context);

    int m_bImportPending = 0;
    int m_nNextImportRecord = 0;
    CString m_strImportFile;
    // The channels the calculations were made from (CSondeLogImport).
    CDWordArray m_CalcChannelNIDs;
    // ==== end of upload and import
};

class CSimSondeParmSrc : public CSondeParmSrc {
    DECLARE_SERIAL(CSimSondeParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "simulated YSI sonde"; }
};
