#pragma once
// The data sources of the OTT instruments over their family base
// COTTDataSrc, which makes no parameter source: the ASOS Pluvio, the
// LogoSens, the Nimbus, the Orphimedes, the Pluvio and the Thalimedes. Each
// record is the base's, the family's version word and the kind's.
//
// A LogoSens station is interrogated a minute past the schedule's times,
// the others five minutes past. The Thalimedes is read on its sample and
// log schedules: its interrogation runs the scheduled entry.

#include "datasrc/CDataSrcKind.h"
#include "datasrc/CPortScanner.h"

#include "drivers/instruments/ott/CASOSPluvioParmSrc.h"
#include "drivers/instruments/ott/CLogoSensParmSrc.h"
#include "drivers/instruments/ott/COTTNimbusParmSrc.h"
#include "drivers/instruments/ott/COTTOrphiParmSrc.h"
#include "drivers/instruments/ott/COTTThaliParmSrc.h"
#include "drivers/instruments/ott/CPluvioParmSrc.h"

class COTTDataSrc : public CDataSrcFamily<CBaseDataSrc> {
    DECLARE_SERIAL(COTTDataSrc)
public:
    BOOL scanPortsForParmList(CCommPortInfo& portInfo, CDWordArray& nids, int /*nUnused*/) override
    {
        return CPortScanner(*this, portInfo).ScanOTTForParmList(nids);
    }
    BOOL scanPortsForDevice(CCommPortInfo& portInfo) override { return CPortScanner(*this, portInfo).ScanOTTForDevice(); }
};

// A loaded ASOS Pluvio without its fifteen parameters is an old
// configuration: the user is told, and an archive error with cause
// kOldConfigCause ends the project's load.
class CASOSPluvioDataSrc : public CDataSrcKind<COTTDataSrc, CASOSPluvioParmSrc> {
    DECLARE_SERIAL(CASOSPluvioDataSrc)
public:
    BOOL acquireLogData(CTime* /*pFrom*/, int nLogInterval, BOOL bForce, int nArg3, CDataStorage* pStorage) override
    {
        return AcquireOnSampleSchedule({12, 1, 970, FALSE, FALSE}, nLogInterval, bForce, nArg3, pStorage);
    }
    static constexpr int kOldConfigCause = 100;

    void Serialize(CArchive& ar) override;
};

class CLogoSensDataSrc : public CDataSrcKind<COTTDataSrc, CLogoSensParmSrc> {
    DECLARE_SERIAL(CLogoSensDataSrc)
public:
    BOOL acquireLogData(CTime* pFrom, int nLogInterval, BOOL bForce, int nArg3, CDataStorage* pStorage) override
    {
        return AcquireQueuedParmSamples(pFrom, nLogInterval, bForce, nArg3, pStorage);
    }
    static constexpr int kInterrogateOffset = 60;

    CLogoSensDataSrc() { SetInterrogateOffset(kInterrogateOffset); }
};

class COTTNimbusDataSrc : public CDataSrcKind<COTTDataSrc, COTTNimbusParmSrc> {
    DECLARE_SERIAL(COTTNimbusDataSrc)
};

class COTTOrphiDataSrc : public CDataSrcKind<COTTDataSrc, COTTOrphiParmSrc> {
    DECLARE_SERIAL(COTTOrphiDataSrc)
};

class CPluvioDataSrc : public CDataSrcKind<COTTDataSrc, CPluvioParmSrc> {
    DECLARE_SERIAL(CPluvioDataSrc)
};

class COTTThaliDataSrc : public CDataSrcKind<COTTDataSrc, COTTThaliParmSrc> {
    DECLARE_SERIAL(COTTThaliDataSrc)
public:
    BOOL interrogateDevData(CInterogateDevContext* pContext) override { return checkPollNLogData(pContext); }
};
