#pragma once
// The parameter source of the OTT Nimbus level sensor. Its configuration
// comes from the configuration text (the logging set-up and the dates of
// the logged memory) and from its 61-byte raw configuration block (the
// sensor settings), which is written back as a 50-byte block. The log is
// interrogated through the base's dated reads; the poll reads into memory.

#include "drivers/instruments/ott/COTTNimbusConfig.h"
#include "drivers/instruments/ott/COTTParmSrc.h"

class COTTNimbusParmSrc : public COTTInstrumentParmSrc<COTTNimbusConfig> {
    DECLARE_SERIAL(COTTNimbusParmSrc)
public:
    LPCTSTR GetDeviceKind() const override { return "OTT Nimbus level sensor"; }

    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    // The poll: the log since *pFrom (read, not updated) into the sample
    // queue, one sample of each parameter into its cache.
    BOOL rdDeviceParmLogData(CTime* pFrom, int nLogInterval, int nArg3, const ScheduledReadArg* pArg) override;
    BOOL wrDevConfig(CWrDevConfigContext* pContext) override;
    // The current reading of the block is not a sample of the Nimbus.
    void refreshValueFromConfig() override {}
    // Sets the sensor's current reading to the context's value.
    BOOL Calibrate(CCalDevContext* pContext) override;

    BOOL rdDevConfig() override;
    BOOL rdDevParmList(CDWordArray& nids) override;
    CTime getLastLogTime() override { return GetConfig().m_FirstDataDate; }
    BOOL isStationIDCheckOn() override { return GetConfig().m_bStationIDCheck; }
    CString getCfgStationID() override { return GetConfig().GetStationID(); }
    int getLogChannel() override { return GetConfig().m_nLogChannel; }
    // Writes the ID with the unit code 2 (the unit change erases the
    // logged memory, which the user is asked about first).
    BOOL wrDevStationID(const char* id) override;

    // Takes the logging set-up, the device time and the dates of the
    // logged memory from the configuration text; FALSE, changing nothing,
    // when a record is missing or does not read.
    BOOL ApplyConfigText(const CString& text);
};
