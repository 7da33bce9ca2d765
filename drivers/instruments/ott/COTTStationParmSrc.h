#pragma once
// The configuration steps of the OTT stations that describe themselves in
// K records and have a fixed parameter list (the Pluvio and the ASOS
// Pluvio): the configuration is the station's records and channel 1's
// records, nothing is written to the station, and a configuration write
// reads it all again.

#include "drivers/instruments/ott/COTTParmSrc.h"

#include "drivers/base/ParmSrcRecord.h"

#include "core/CDebugObj.h"

template <class TConfig>
class COTTStationParmSrc : public COTTInstrumentParmSrc<TConfig> {
public:
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override
    {
        if (!CBaseParmSrc::detectDeviceParmList(nids, pContext))
            return FALSE;
        this->createLogQueues(nids.GetSize(), kParmLogQueueCapacity);
        return TRUE;
    }

    BOOL rdDevParmList(CDWordArray& nids) override
    {
        this->GetConfig().SetParmListReadFlag();
        this->GetConfig().GetParmNIDList(nids);
        return TRUE;
    }

    BOOL rdDevConfig() override
    {
        CString text;
        if (!this->GetLink()->RdF0000Reply(text) || !parseStationRecords(text))
            return FALSE;
        CString channelText;
        if (!this->GetLink()->RdF0001First(channelText))
            return FALSE;
        const BOOL bResult = parseStationRecords(channelText);
        if (bResult)
            this->GetConfig().SetConfigReadFlag();
        return bResult;
    }

    // Nothing is written to the station: the configuration is read again.
    BOOL wrDevConfig(CWrDevConfigContext* /*pContext*/) override
    {
        if (this->GetLink() == nullptr) {
            GetDebugObj().DebugMsgBox("COTTParmSrc::wrDevConfig() - NULL PORT.");
            return FALSE;
        }
        if (!this->openCommChannel())
            return FALSE;
        BOOL bResult = rdDevConfig();
        if (bResult) {
            CDWordArray scratch;
            bResult = rdDevParmList(scratch);
        }
        this->closeCommChannel();
        return bResult;
    }

    // The station's ID is not written from here: detection reads the
    // records and the list without it, instead of failing at this step.
    BOOL wrDevStationID(const char* /*id*/) override { return TRUE; }

    // Walks a K-record text into the configuration; FALSE at a malformed
    // record or where the text does not end as the station's text ends.
    virtual BOOL parseStationRecords(const CString& text) = 0;
};
