#pragma once
// The parameter source of the OTT Pluvio rain gauge in ASOS configuration.
// Its scheduled read polls the gauge's P1, PD and PX replies instead of its
// log: P1 and PD give fifteen current values, all stamped with the
// scheduled sample time, and each good PX reply is appended as one line to
// "ASOSPluvio-<id>.PX" in the project's data folder. Its interrogation is
// the OTT base's.
//
// Project record: the OTT base's record, a version word (1) and the
// configuration. A loaded source without fifteen parameters is refused by
// its data source.

#include "drivers/instruments/ott/COTTConfig.h"
#include "drivers/instruments/ott/COTTStationParmSrc.h"

#include <array>

class CASOSPluvioParmSrc : public COTTStationParmSrc<CASOSPluvioConfig> {
    DECLARE_SERIAL(CASOSPluvioParmSrc)
public:
    // An ASOS Pluvio always has fifteen parameters.
    static constexpr int kParmCount = 15;
    using Values = std::array<float, kParmCount>;

    LPCTSTR GetDeviceKind() const override { return "OTT Pluvio rain gauge in ASOS configuration"; }

    BOOL rdDeviceParmLogData(CTime* pFrom, int nLogInterval, int nArg3, const ScheduledReadArg* pArg) override
    {
        return RdDeviceParmData(pFrom, nLogInterval, nArg3, pArg);
    }

    // The poll: P1, PD and PX, the values appended to the parameters at the
    // first time of the list, the PX reply to its file when the argument
    // names a storage. FALSE when the channel does not open, P1 or PD fail
    // or their replies do not parse.
    BOOL RdDeviceParmData(CTime* pFrom, int nLogInterval, int nArg3, const ScheduledReadArg* pArg);
    // The station's K records up to the K23 that closes them, or up to the
    // end of the records when the last one was a K30.
    BOOL parseStationRecords(const CString& text) override;
    // The fifteen values of a P1 and a PD reply (STX at position 0); FALSE
    // when either is not the reply it should be or is too short for its
    // fields.
    static BOOL parseReplies(const CString& p1, const CString& pd, Values& values);
    // Where the PX replies of the project go.
    CString GetPXFilePath(LPCTSTR projectPath) const;

private:
    // Sends the query, once more after a pause when the first try fails
    // and the timing record's retry switch is on.
    BOOL Query(BOOL (CCommOTT::*send)(CString&), CString& reply, BOOL bRetry);
    void AppendPXLine(const CString& projectPath, const CString& reply) const;
};
