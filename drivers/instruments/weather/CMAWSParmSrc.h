#pragma once
// The source of a Vaisala MAWS weather station, and the simulated station
// built on it: the station's NIDs with their pairings (CDeviceParmMap), its
// configuration (CMAWSConfig) and its link (CCommMAWS).
//
// The station logs into daily files ("L1yymmdd.dat"). A read downloads the
// day's file that holds the records after the last sample into a local MAWS
// log file (CMAWSFile) and turns its records into samples: straight into the
// data files (the document's interrogation) or through the parameters'
// queues (the data source's scheduled read), where the rain parameter is
// summed up day by day.
//
// Project record, version 3: the base's record, the version, the NID list,
// the pairings, the configuration. A version-2 record holds the six station
// settings in place of the configuration, which then counts as read; a
// version-1 record ends after the lists. On loading every parameter gets a
// sample queue. The simulated station adds its own version word (1) and
// draws its readings in place of a station (CSimMAWSParmSrc.cpp).

#include "drivers/instruments/base/LinkedInstrumentParmSrc.h"
#include "drivers/instruments/weather/CMAWSConfig.h"

#include "protocols/CCommMAWS.h"

#include <ctime>
#include <vector>

class CMAWSFile;
class CSampleLogStorage;

class CMAWSParmSrc : public CLinkedInstrumentParmSrc<CMAWSConfig, CCommMAWS> {
    DECLARE_SERIAL(CMAWSParmSrc)
public:
    static constexpr int kRecordVersion = 3;
    // Every parameter's sample queue holds a day of minute samples and one.
    static constexpr int kLogQueueCapacity = 1441;
    // Two 365-day years after 1970: no read starts before it.
    static constexpr time_t kEarliestLogTime = 63072000;
    // How far the last stored sample may lie ahead of the PC's clock (the
    // station's clock may run ahead of ours) before the read is refused.
    static constexpr time_t kClockLeadSec = 4500;
    // The parameter group of rain, summed up day by day on the queue path.
    static constexpr WORD kRainGroup = 46;
    // The value the station logs for a reading it does not have.
    static constexpr double kNoData = -9999999.0;

    CMAWSParmSrc();
    ~CMAWSParmSrc() override;

    void Serialize(CArchive& ar) override;

    int getParmNIDList(CDWordArray& nids) override { return m_Map.getParmNIDList(nids); }
    int getParmUnitList(CWordArray& units) override { return m_Map.getParmUnitList(units); }
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL detectDevicePresent() override;
    BOOL wrDeviceParmList() override { return TRUE; }
    // The log since *pLast + nOffset into the queues; *pLast follows the
    // records queued. The argument's time-stamp sample is the last rain
    // total the data source stored.
    BOOL rdDeviceParmLogData(CTime* pLast, int nOffset, int nArg3, const ScheduledReadArg* pArg) override;
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;
    BOOL initializeIODevice() override;
    // Loads the unchanged setup-script template into the station, erasing
    // its data flash.
    BOOL wrDevSetupScript() override;
    int spareHook(void* /*pArg*/) override { return 0; }
    // Sets the station's clock to the PC's.
    virtual BOOL setDevClock();

    // ---- the station's settings
    // Writes the settings of the edited copy that differ from ours, and
    // carries out its requests (clock, new setup script, data-flash erase).
    // Returns kUpdateAll with the bit of every step that failed cleared.
    int updateDevConfig(const CMAWSConfig& edited);
    enum : int {
        kUpdateAltitude = 1,
        kUpdateBattery = 2,
        kUpdateBarometer = 4,
        kUpdateQMN = 8,
        kUpdateQMS = 16,
        kUpdateWindDir = 32,
        kUpdateClock = 64,
        kUpdateScript = 128,
        kUpdateErase = 256,
        kUpdateAll = 511,
    };
    // The put forms need the open channel; the set forms open and close it.
    // Each stores the value sent in the configuration on success.
    BOOL putAltitude(double dFeet);
    BOOL setAltitude(double dFeet);
    BOOL putBatteryCapacity(double dAmpereHours);
    BOOL setBatteryCapacity(double dAmpereHours);
    BOOL putBarometerLevel(double dFeet);
    BOOL setBarometerLevel(double dFeet);
    BOOL putQMNSensitivity(double dSensitivity);
    BOOL setQMNSensitivity(double dSensitivity);
    BOOL putQMSSensitivity(double dSensitivity);
    BOOL setQMSSensitivity(double dSensitivity);
    BOOL putWindDirOffset(double dDegrees);
    BOOL setWindDirOffset(double dDegrees);
    BOOL putDevClock();
    BOOL eraseDataFlash();
    BOOL resetStation();
    BOOL resetStationOpen();
    // The station's battery status into the configuration.
    BOOL readBatteryStatus();

    // The reprogramming script: the template with the copy's log interval
    // patched in, written to "_quorix.maw" in the system's temporary
    // folder. Its path, or empty when the template lacks a marker line or a
    // file fails.
    CString buildSetupScript(const CMAWSConfig& edited);
    // The template the scripts are made from (setting "MAWSCfgFile").
    static CString GetTemplatePath();
    // Where a script for the station is written.
    static CString GetScriptPath();

    // ---- turning a downloaded log into samples
    // Why a parse stored nothing is left in the base's last error: 11 a
    // queue full, 14 nothing new, 16 or 17 the storage failed, 24 a header
    // that does not fit.
    // The interrogation's guard: FALSE, with the result in bResult, when
    // there is nothing to read or the parameter list is not built.
    BOOL checkParmList(BOOL& bResult) const;
    // The file's records newer than each parameter's last stored sample
    // into the data files and the caches. A header that does not read or
    // does not fit the device list stores nothing (error 24).
    BOOL parseLogFileToStorage(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc,
                               LPCTSTR path);
    // The file's records after *pLast into the queues, *pLast following;
    // a header that does not fit queues nothing (error 24).
    BOOL parseLogFileToQueues(LPCTSTR path, CTime* pLast);
    // The device entry of the rain parameter (in use); -1 when none.
    int findRainParm() const;

    // The temporary files a download goes into.
    CString GetStorageDownloadPath() const;
    static CString GetQueueDownloadPath();
    const CTimeStampData& GetRainTotal() const { return m_RainTotal; }

    // A station reports its analogue-channel calibration as the gain the
    // update sends for a sensitivity (1000000 / sensitivity); this turns
    // one into the other. 0 for a gain or sensitivity of 0.
    static long SensitivityToGain(double dSensitivity);
    static double GainToSensitivity(long nGain);

protected:
    // The read's start as the data files see it: last (raised to
    // kEarliestLogTime) + nOffset. FALSE, with status code 10, when it lies
    // more than nLeadSec after now.
    BOOL CheckReadStart(time_t start, time_t nLeadSec) const;
    // Opens the channel unless it is open; whether it was opened here.
    BOOL OpenIfClosed(BOOL& bOpenedHere);
    // The settings of a station that was found, read into the
    // configuration.
    void ReadStationSettings();
    // Whether the header read and fits the device list; false sets error 24.
    // Another station's log (or this one's before its setup changed) would
    // put its values into the wrong parameters.
    BOOL CheckLogHeader(CMAWSFile& file);
    // Opens a downloaded log and checks its header; false leaves the file
    // closed with the error set (open failure or error 24).
    BOOL OpenLogFile(CMAWSFile& file, LPCTSTR path);
    // The station entries the project uses, in the device list's order.
    std::vector<int> EntriesInUse() const;
    // The value of station parameter nEntry of the record just read,
    // converted and stamped with the record's time.
    void MakeRecordSample(const CMAWSFile& file, int nEntry, CTimeStampData& sample) const;
    // Stores a downloaded file; on a storage failure the file is kept to be
    // stored first at the next interrogation, as the station deleted its
    // copy.
    BOOL StoreDownloadedFile(CInterogateDevContext& context, const CString& path);
    // The window loop of the queue read.
    BOOL ReadWindowsToQueues(CTime* pLast, int nOffset);
    // The rest of a download that did not fit into the queues, from the
    // kept file; TRUE when it queued something (bResult: the dequeue's).
    BOOL ReadKeptQueueFile(const CString& path, CTime* pLast, BOOL& bResult);

    CTimeStampData m_RainTotal;
    // The last download was not stored because the storage failed.
    BOOL m_bUnstoredDownload = FALSE;
    // The last queue download did not fit into the queues.
    BOOL m_bQueueFilePending = FALSE;
};

class CSimMAWSParmSrc : public CMAWSParmSrc {
    DECLARE_SERIAL(CSimMAWSParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;

    // Readings drawn from the program's random-number generator in place
    // of a station (CSimMAWSParmSrc.cpp).
    BOOL buildDeviceParmList(const CDWordArray& nids, int nRingCapacity) override;
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL detectDevicePresent() override { return TRUE; }
    // There is no port to prepare.
    BOOL initializeIODevice() override { return TRUE; }
    BOOL rdDeviceParmLogData(CTime* pFrom, int nLogInterval, int nArg3, const ScheduledReadArg* pArg) override;
    BOOL PollNLogDevData(CInterogateDevContext* pContext) override;
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;
    // Only checks that the setup-script template is there; nothing is sent.
    BOOL wrDevSetupScript() override;
};
