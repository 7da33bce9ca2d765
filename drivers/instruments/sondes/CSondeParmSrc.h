#pragma once
// The source of a YSI 6-series sonde reached over its menu interface
// (CCommSonde), and the simulated sonde built on it. The source keeps the
// NIDs in the order of the sonde's "para" reply with a pairing per entry
// (CDeviceParmMap) and its configuration (CYSISondeConfig), whose mode
// word chooses how the sonde is read: 0 unattended sampling (the sonde
// logs by itself and its file is uploaded), 1 real-time (the sonde runs
// its continuous output and one line is read per poll).
//
// Project record: the base's record, a version word (3), the
// configuration, the sonde's NID list and the pairings; a record of
// version 1 holds neither, one of version 2 no lists. On loading every
// parameter gets a sample queue. The simulated sonde adds its own version
// word (1).
//
// The work is split by concern: the channel (CSondeParmSrcChannel.cpp),
// the parameter list and detection (CSondeParmSrcParms.cpp), the
// real-time reads and the discrete sampling (CSondeParmSrcRealTime.cpp),
// the upload and imports of logged data (CSondeParmSrcUpload.cpp) and the
// calibration (CSondeParmSrcCalibrate.cpp).

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/instruments/base/LinkedInstrumentParmSrc.h"
#include "drivers/instruments/sondes/CYSISondeConfig.h"

#include "comm/CCommSonde.h"

#include <vector>

class CSondeParmSrc : public CLinkedInstrumentParmSrc<CYSISondeConfig, CCommSonde> {
    DECLARE_SERIAL(CSondeParmSrc)
public:
    static constexpr int kRecordVersion = 3;
    // A reading the sonde could not make.
    static constexpr double kNoReading = -9999999.0;
    // The limits of one discrete sample line.
    static constexpr int kMaxDataValues = 64;
    static constexpr size_t kMaxDataToken = 255;
    // The parameter groups of the sonde's date and time columns.
    static constexpr int kGroupDate = 1;
    static constexpr int kGroupTime = 2;
    static constexpr int kGroupDate2 = 36;

    CSondeParmSrc();
    ~CSondeParmSrc() override;

    void Serialize(CArchive& ar) override;

    // ---- the channel (CSondeParmSrcChannel.cpp)
    BOOL openCommChannelTo(int nHop) override;
    // In unattended sampling the sonde is brought back to its command line
    // before the channel closes, so that it goes on logging.
    BOOL closeCommChannel() override;
    BOOL closeCommChannelTo(int nHop) override;
    BOOL initializeIODevice() override;

    // ---- the parameter list (CSondeParmSrcParms.cpp)
    // buildDeviceParmList is the linked base's: the requested NIDs take the
    // sonde list's entries in order, matched by parameter group.
    BOOL useContextParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    // Detection: the sonde's parameter list and logging status.
    BOOL queryDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL wrDeviceParmList() override { return TRUE; }
    // Opens the channel, reads the sonde's list and closes the channel.
    BOOL RdSondeParmList(CDWordArray& nids);

    // ---- real-time reads (CSondeParmSrcRealTime.cpp)
    // Mode 0: the upload of the unattended file; mode 1: one line of the
    // continuous output appended at the times given (one per parameter).
    BOOL rdDeviceParmLogData(CTime* pTimes, int nArg2, int nContinue, const ScheduledReadArg* pArg) override;
    // One line of the continuous output, logged when the context asks.
    BOOL PollNLogDevData(CInterogateDevContext* pContext) override;
    // One line of the continuous output on the open channel as the
    // parameters' current values at the time.
    BOOL AcquireRTData(CTime time, int nArg) override;

    // Discrete sampling with warm-up, driven by the data source: start,
    // keep warm, read, stop. The channel stays open from start to stop.
    virtual BOOL StartSensor();
    virtual BOOL KeepSensorWarm();
    virtual BOOL ReadData(CTime time);
    virtual BOOL StopSensor();

    // The values of a discrete sample line, one token per NID: dates
    // (groups 1 and 36) as yymmdd, their fields day first (unit 0), month
    // first (unit 1) or year first (unit 2); times
    // (group 2) as hhmmss, anything else as a number. FALSE when a token is
    // missing, too long, or does not start with a digit after its sign.
    static BOOL ParseDataLine(LPCTSTR line, const CDWordArray& nids, std::vector<float>& values);

    // ---- calibration of one parameter (CSondeParmSrcCalibrate.cpp), at
    // the command line of the link that getComm gives
    BOOL Calibrate(CCalDevContext* pContext) override;

private:
    // A calibration of nPoints points (0: one exchange) at the sonde's
    // command line; TRUE when the sonde took every point.
    BOOL RunSondeCalibration(CCalDevContext& context, CCommSonde& link, DWORD dwNID, int nPoints);
    // ---- end of calibration

protected:
    // Opens the channel; a failed open is tried once more after a short
    // pause unless the user cancelled.
    BOOL OpenChannelWithRetry();
    // In mode 0 with the link open: the sonde back to its command line,
    // tried once more after a pause.
    void ReturnSondeToCmdLine();
    // A pause that is longer when the first hop is the cellular modem.
    BOOL PauseBeforeRetry();
    // The sonde's logging status into the configuration; the mode word
    // from the interval the context chose. The warnings of mode 0 go to
    // the text.
    BOOL ReadLogStatus(CCreateDevContext* pContext, CString& warnings);
    // The mode word from the sample interval a creation context chose.
    void TakeContextInterval(CCreateDevContext* pContext);
    // The list becomes the sonde list; calculations are made anew.
    void AdoptSondeList(const CDWordArray& nids);
    // The converted value of sonde list entry nEntry from the raw float.
    double ConvertEntry(int nEntry, float fRaw) const;
    // One line of the continuous output; FALSE when it could not be read
    // or its count is not the sonde list's.
    BOOL ReadRunLine(std::vector<float>& values);

public:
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

// The simulated sonde (CSimSondeParmSrc.cpp): the parameters of the
// "SimulateSondeNID" setting with readings drawn from the program's
// random-number generator; the link is never opened.
class CSimSondeParmSrc : public CSondeParmSrc {
    DECLARE_SERIAL(CSimSondeParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL StartSensor() override { return TRUE; }
    BOOL KeepSensorWarm() override { return TRUE; }
    // Dates (groups 1 and 36) as 99mmdd, times (group 2) as hhmmss, any
    // other parameter 0.0 to 100.0; one value appended to every parameter.
    BOOL ReadData(CTime time) override;
    BOOL StopSensor() override { return TRUE; }
    // The document polls and interrogates through these: one ReadData at
    // the context's time, logged as a set (the poll only when the context
    // asks for logging).
    BOOL PollNLogDevData(CInterogateDevContext* pContext) override;
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;
};

// Parses the sonde's "para" reply (parameter codes separated by white
// space) into NIDs, leaving out the date and time parameters; an unknown
// code is shown to the user and fails the parse. TRUE when the whole reply
// was read.
BOOL ParseSondeParmCodes(LPCTSTR reply, CDWordArray& nids);
// Asks the link for the list and parses it.
BOOL ReadSondeNIDList(CDWordArray& nids, CCommSonde& link);
// What the user is told when the sonde does not come to its command line:
// the string table's text, else the program's own.
CString SondeNoCmdLineText();
