#pragma once
// The source of a Vaisala WXT510 weather transmitter straight on a serial
// port (CCommWXT510). The transmitter keeps no log: every reading is a poll
// of its composite message ("R0"), whose fields ("Ta=21.5C") are found by
// their two-letter names. Detection writes the transmitter's message
// settings so that the composite message carries exactly the values the
// user chose (CWXT510Config), and builds the device parameter map
// (CDeviceParmMap) with, per entry, the field name and the unit letter the
// value is expected in.
//
// Project record: the base's record, a version word (1), the
// configuration, the NID list, the pairings, the field names and the unit
// letters.

#include "drivers/instruments/base/LinkedInstrumentParmSrc.h"

#include "core/CMyArrays.h"
#include "model/CWXT510Config.h"
#include "protocols/CCommWXT510.h"

#include <vector>

class CProgressDisplay;

class CWXT510ParmSrc : public CLinkedInstrumentParmSrc<CWXT510Config, CCommWXT510> {
    DECLARE_SERIAL(CWXT510ParmSrc)
public:
    static constexpr int kRecordVersion = 1;
    // At most this many values are parsed from one composite message.
    static constexpr int kMaxValues = 32;
    static constexpr double kNoReading = -9999999.0;
    // Total rain whose counter the program resets every day.
    static constexpr int kTotalRainGroup = 46;

    void Serialize(CArchive& ar) override;

    CMyStringArray& GetFieldNames() { return m_FieldNames; }
    CMyStringArray& GetUnitLetters() { return m_UnitLetters; }

    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL wrDeviceParmList() override;
    BOOL interrogateDevData(CInterogateDevContext* /*pContext*/) override { return FALSE; }
    BOOL PollNLogDevData(CInterogateDevContext* pContext) override;
    BOOL initializeIODevice() override;
    BOOL wrDevConfig(CWrDevConfigContext* pContext) override;

    BOOL verifyDeviceParmList(const CDWordArray& /*nids*/) { return TRUE; }
    BOOL SetDeviceParmList(const CDWordArray& /*nids*/) { return TRUE; }
    // The composite message (a buffer of 256 characters), tried twice.
    BOOL rdCompositeData(char* reply, char cAddress);
    // Writes the configuration's settings into the transmitter and builds
    // the NIDs, field names and unit letters of the values it then sends.
    // The names and letters always go to the source's own lists.
    BOOL rdDevParmList(CDWordArray& nids, CMyStringArray& names, CMyStringArray& letters,
                       CWXT510Config& config);
    BOOL resetRainCounter(char cAddress);
    // Compares the transmitter's settings with the configuration and
    // writes them again when they differ; TRUE when they matched or were
    // written.
    BOOL verifyDevConfig(CProgressDisplay* pStatusWnd);

    // The wind update interval for an averaging time; the averaging time
    // becomes a whole multiple of it.
    static int WindUpdateInterval(int& nAvgTime);
    // The composite message's values in device order, one per entry of
    // the lists; FALSE (and no values) when it cannot be read.
    BOOL ParseComposite(const char* reply, std::vector<float>& values) const;

private:
    // The settings commands of a configuration, in the order they are
    // sent; the first that is not acknowledged stops them.
    BOOL SendSettings(CWXT510Config& config);
    BOOL SendAcknowledged(const CString& command, char cAddress);
    // The samples of one poll into the parameters and the set.
    void StorePoll(const std::vector<float>& values, CInterogateDevContext& context,
                   CTimeStampDataArray& samples);
    // The first total-rain sample of a new day holds the rain since the
    // previous sample; the counter starts again.
    void ApplyDailyRainReset(int nParm, CTimeStampData& sample);
    // Opens the channel, once more after the pause when it fails.
    BOOL OpenChannelRetry(DWORD nPauseMs);
    // The group checks of the verification: 0 all equal, 1 no address,
    // else the first group that differs (2 communication, 3 wind, 4 PTU, 5
    // precipitation, 6 supervisor).
    int CheckDevSettings();
    BOOL QueryGroup(LPCTSTR command, LPCTSTR failText, char* reply);

    CMyStringArray m_FieldNames;
    CMyStringArray m_UnitLetters;
};
