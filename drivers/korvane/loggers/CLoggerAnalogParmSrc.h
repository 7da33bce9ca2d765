#pragma once
// What the sources of sensors wired to the analog inputs of a Pelk 7400
// logger share: the generic 4-20 mA sensor, the millivolt sensors and the
// multi-channel 4-20 mA set-up (with the Kalesto level sensor). Each reads
// its channels through the logger's analog read (command 85, microvolts)
// and scales them on the PC; the ones that log have their log memory
// uploaded in records of the logger's value table (record kind 0).
//
// The differences between the three are data (CAnalogDriverProfile: their
// texts and which steps they take) and their current-value reads, parameter
// lists and calibrations, which each class writes itself.
//
// Raw upload file "~Pelk%d.raw" in the temporary folder (%d: the 16-bit
// device id): whole records back to back, each a signed 32-bit
// little-endian logger time (seconds since 1970 of the logger's wall clock)
// and one value per device NID in device NID order, each of the width the
// value table gives its NID, little-endian.

#include "drivers/korvane/loggers/CKorvaneParmSrc.h"

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

class C420maConfig;
class CStatusWndScope;
class CSampleLogStorage;

// The texts and the steps in which the analog sources differ.
struct CAnalogDriverProfile {
    // "<prefix>::PollNLogDevData() - ..." (the multi-channel source has an
    // empty prefix).
    const char* pollPrefix;
    // The scheduled single read.
    const char* readListText;
    const char* readChannelText;
    const char* readValuesText;
    // The log upload.
    const char* uploadNumParmText;
    const char* uploadListText;
    const char* uploadRevisionText;
    const char* uploadChannelText;
    // The parameter list of a channel list ("%d": the model).
    const char* listModelText;
    const char* listNoArrayText;
    const char* listNoParmText;
    // Programming the logger.
    const char* programNoContextText;
    const char* programNoListText;

    // Current values are converted from level to flow.
    bool bLevelToFlow;
    // The unit conversion comes before the no-reading test.
    bool bConvertBeforeNoReadingTest;
    // The configuration write also writes the sample interval.
    bool bWritesSampleInterval;
    // The configuration write resets the rain counter on request.
    bool bResetsRainCounter;
    // Identification reads the rain settings of a rain channel.
    bool bReadsRainSettings;
    // Programming sets the clock only when AutoSyncPelkClock is on.
    bool bClockByAutoSyncSetting;
    // Uploaded values are clipped by ClipLo/ClipHi420maReading and marked
    // deleted outside the data source's filter window.
    bool bClipsAndFilters;
};

class CLoggerAnalogParmSrc : public CKorvaneParmSrc {
    DECLARE_DYNAMIC(CLoggerAnalogParmSrc)
public:
    // Capacity of each parameter's sample queue: a day of minute samples.
    static constexpr int kLogQueueCapacity = 1441;
    // The value of a reading that is not available.
    static constexpr double kNoReading = -9999999.0;
    // The logger model whose analog inputs these sources read.
    static constexpr WORD kAnalogLoggerModel = 7400;

    // Creates the logger configuration (a CKorvaneConfig) the source holds.
    CLoggerAnalogParmSrc();
    ~CLoggerAnalogParmSrc() override;

    // ---- Operations shared by the three
    // The family's detection; the queues are made anew when it succeeds.
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    // One value per parameter, stored into the caches and, when the context
    // asks for logging, into the data files. 0 when the values could not be
    // read or the set could not be stored (the last error says why).
    BOOL PollNLogDevData(CInterogateDevContext* pContext) override;
    // Current values into the caches, on a channel the caller holds open.
    BOOL AcquireRTData(CTime time, int nArg) override;
    // The older scheduled read: one value, of parameter 0.
    BOOL rdDeviceParmLogData(CTime* pFrom, int nLogInterval, int nArg3, const ScheduledReadArg* pArg) override;
    // Uploads the log memory from the newest stored sample on and stores
    // every record; 0 on failure, the cause in the last error.
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;
    // Clock, rain counter, erase, log and sample interval as the new
    // configuration asks.
    BOOL wrDevConfig(CWrDevConfigContext* pContext) override;
    // Identity, intervals, rain settings, clock.
    BOOL PollDevice() override;
    // Clock, intervals and the channel program for the context's list.
    BOOL ProgramPelk(CCreateDevContext* pContext) override;
    // The parameter list of the context's channel list (sources of several
    // channels).
    BOOL listDeviceParms(CDWordArray& nids, CCreateDevContext* pContext) override;

    // Stores the records of the raw file into the storage. The last error
    // tells how it ended: 0, 14 (nothing stored), 16 (storage not opened),
    // 17 (a value not stored). FALSE when the file could not be read or a
    // storage step failed.
    BOOL parseLogFileToStorage(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc,
                               LPCTSTR rawPath);

    CString GetRawFilePath() const;

protected:
    virtual const CAnalogDriverProfile& Profile() const = 0;

    // The channel entry of parameter i (one parameter per channel); null
    // past the list.
    const C420maConfig* ChannelOfParm(int nParm) const;
    // Parameter i's reference asks for a value (its unit id is set).
    BOOL IsParmRequested(int nParm) const;
    // A current reading x of parameter i in its requested unit.
    double CurrentValue(int nParm, double x) const;
    // The parameter list and the device lists agree.
    BOOL HasUsableParmList() const { return m_DevNIDs.GetSize() == m_ParmRefs.GetSize(); }
    // Opens the channel, and once more after the pause unless the user
    // cancelled.
    BOOL OpenWithRetry(DWORD nPauseMs, BOOL bCancelAware);
    // One value per channel entry, 0 for an entry without a reading: the
    // low bank (analog read mode 5) and the high bank (mode 6) are read
    // when some channel lies in them, and each entry takes the scaled
    // reading of the bank and input bankOf gives it (bank 0 low, 1 high,
    // -1 none). FALSE when a bank read failed.
    using BankOf = int (*)(const C420maConfig& channel, int& nInput);
    BOOL ReadChannelBanks(BankOf bankOf, CDWordArray& values,
                          double (*scale)(const C420maConfig& channel, DWORD microvolts));
    // Shows the scope's status window with the calibration's caption and
    // waiting text; the scope hides it again when it was hidden before.
    void ShowCalibrationStatus(CStatusWndScope& scope, LPCTSTR caption);
    // A one-channel read of the channel entry (analog read mode 2), up to
    // nAttempts times while the logger does not answer.
    BOOL ReadChannelMicrovolts(const C420maConfig& channel, DWORD& microvolts, int nAttempts);
    static void Diag(LPCTSTR text);
    static void DiagAndLog(LPCTSTR text);

private:
    BOOL SyncClockForProgramming();
    BOOL ResetRainCounter(CKorvaneConfig& current, CKorvaneConfig& wanted);
    BOOL IsConfigUnchanged(const CKorvaneConfig& current, const CKorvaneConfig& wanted) const;
    // The start of the upload: after the newest stored sample of parameter
    // 0, the start of 2000 for an empty storage.
    static CTime UploadStartTime(CSampleLogStorage* pStorage);
    BOOL UploadAndParse(CInterogateDevContext& context, const CString& rawPath, CTime start);
};

namespace loggeranalog {

// The 4-20 mA scaling of a reading in microvolts across the channel's sense
// resistor R (its working value): I = u / R / 1000 mA, value = (I - 4) /
// (16 / (high - low)) + low, limited to [low, high] when Clip420maReading
// is on.
double Scale420maReading(const C420maConfig& channel, DWORD microvolts);
// The channel's two-point scaling of a reading in microvolts, taken as
// millivolts.
double ScaleMillivoltReading(const C420maConfig& channel, DWORD microvolts);

} // namespace loggeranalog
