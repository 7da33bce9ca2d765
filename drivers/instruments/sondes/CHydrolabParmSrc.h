#pragma once
// The sources of the Hydrolab sondes over their base CHydrolabParmSrc: the
// DataSonde and the H2O. The base owns the sonde link (CCommHydrolab), the
// device parameter map (CDeviceParmMap) and the configuration
// (CHydrolabConfig). The sonde's parameters are the ones the user lists
// when adding it; nothing is asked of the sonde until it is read.
//
// Base record: the parameter-source base's record, a version word (2), the
// configuration, then (from 2) the NID list and the pairings; on loading
// every parameter gets a sample queue. Each model adds its own version
// word (1).

#include "drivers/instruments/base/CSimpleInstrumentConfig.h"
#include "drivers/instruments/base/LinkedInstrumentParmSrc.h"

#include "protocols/CCommHydrolab.h"

class CHydrolabParmSrc : public CLinkedInstrumentParmSrc<CHydrolabConfig, CCommHydrolab> {
    DECLARE_SERIAL(CHydrolabParmSrc)
public:
    static constexpr int kRecordVersion = 2;

    void Serialize(CArchive& ar) override;

    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL wrDeviceParmList() override;
    // Reads one data line the sonde prints by itself and appends each value
    // to its parameter's ring at the time given.
    BOOL rdDeviceParmLogData(CTime* pTime, int nArg2, int nArg3, const ScheduledReadArg* pArg) override;
    BOOL initializeIODevice() override { return InitializeLink("initializeIODevice() - NULL PORT."); }
    virtual BOOL verifyDeviceParmList(const CDWordArray& /*nids*/) { return TRUE; }
    virtual BOOL SetDeviceParmList(const CDWordArray& /*nids*/) { return TRUE; }

    // The values of a data line: the leading token must be a number and is
    // skipped; each blank-separated field after it gives one value. A field
    // that is not a number, or a number the sonde flagged with a letter,
    // holds no data. FALSE for a line without a numeric leading token or
    // with a field of 128 characters or more.
    static BOOL SplitDataLine(const CString& line, std::vector<float>& values, std::vector<bool>& noData);
};

class CDataSondeParmSrc : public CHydrolabParmSrc {
    DECLARE_SERIAL(CDataSondeParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    BOOL interrogateDevData(CInterogateDevContext* pContext) override { return PollNLogDevData(pContext); }
    // Wakes the sonde's menu, reads its 'M' line and logs one sample set.
    BOOL PollNLogDevData(CInterogateDevContext* pContext) override;
};

class CH2OParmSrc : public CHydrolabParmSrc {
    DECLARE_SERIAL(CH2OParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
};
