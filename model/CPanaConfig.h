#pragma once
// What a Panametrics DF868 flow meter says about itself: its identity, the
// descriptions of its flow channels (CFlowChannelDescArray) and, per flow
// channel, its real-time measurement codes (CPanaRealTimeCodeArray).
//
// CFlowChannelDescArray record: version 1, the count, per description the
// short and the long name. CPanaRealTimeCodeArray record: version 1, the
// count, per code the short, long and third names, the scale (byte) and the
// code id (byte).
//
// CPanaConfig record: version 1, valid flag, attach flag, ID, model text,
// number of log channels, flag byte, numbers of log and real-time code
// lists (bytes), number of flow channels (byte), number of storage pages,
// the two maxima of stored site lists and logs (bytes), the flow channel
// descriptions, the count of code lists (2) and the code lists. A record
// with more than two code lists is refused.

#include "core/COwnedPtrArray.h"
#include "model/CBaseDevConfig.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <array>

class CFlowChannelDesc : public CObject {
public:
    void Serialize(CArchive& ar) override;

    CString m_strShortName;
    CString m_strLongName;
};

class CFlowChannelDescArray : public CSerialPtrArray<CFlowChannelDesc> {
    DECLARE_SERIAL(CFlowChannelDescArray)
};

class CPanaRealTimeCode : public CObject {
public:
    void Serialize(CArchive& ar) override;

    CString m_strShortName;
    CString m_strLongName;
    CString m_strThirdName;
    BYTE m_byScale = 0;
    BYTE m_byCodeID = 0;
};

class CPanaRealTimeCodeArray : public CSerialPtrArray<CPanaRealTimeCode> {
    DECLARE_SERIAL(CPanaRealTimeCodeArray)
};

class CPanaConfig : public CBaseDevConfig {
    DECLARE_SERIAL(CPanaConfig)
public:
    static constexpr int kRecordVersion = 1;
    static constexpr int kCodeLists = 2;

    CPanaConfig() { m_bLoggerAttached = 0; }

    BOOL IsConfigValid() const override { return m_bValid; }
    void SetConfigValid(BOOL bValid) override { m_bValid = bValid; }
    int GetLogInterval() const override { return m_nLogInterval; }
    void Serialize(CArchive& ar) override;

    int m_bValid = 0;
    DWORD m_dwID = 0;
    CString m_strModel;
    int m_nNumLogChanel = 0;
    BYTE m_byFlag = 0;
    BYTE m_byNumLogEntityCodeList = 0;
    BYTE m_byNumRealtimeEntityCodeList = 0;
    BYTE m_byNumFlowChanel = 0;
    int m_nNumStoragePage = 0;
    BYTE m_byMaxStoredSiteParmList = 0;
    BYTE m_byMaxStoredSiteLog = 0;
    CFlowChannelDescArray m_FlowChannels;
    // Chosen when the device is created; not saved.
    int m_nLogInterval = 1800;
    std::array<CPanaRealTimeCodeArray, kCodeLists> m_CodeLists;
};
