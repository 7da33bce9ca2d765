#pragma once
// The station configuration of the OTT instruments that describe themselves
// in K records (Pluvio, ASOS Pluvio, LogoSens), with the calculation header
// that tells how their logged blocks decode, and the OTT interval codes.
//
// CCalcHeader record: version 1, base time, multiplier, offset, K33 value
// (doubles), K27 seconds, log interval seconds, decimal scale (double), the
// seven format digits and the decimals.
//
// COTTConfig record, version 2: version, flags, K80 values 1-3, channel
// count, last K06 kind, value and channel, reserved time, K25 and K26 dates,
// station name, K53 value; from version 2 the kind and value of each of the
// channel-count channels, the K85 value, K81 values 1-5, the reserved
// integer, K13 values 1-2 and the calculation header. A channel count past
// the 64 channels a station has is refused. The Pluvio, ASOS Pluvio and
// LogoSens configurations add a version word (1) of their own.

#include "model/CBaseDevConfig.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <array>

// The seconds of an OTT interval code 0-19; -1 for any other code.
int OTTIntervalFromIndex(int nIndex);

class CCalcHeader : public CObject {
    DECLARE_SERIAL(CCalcHeader)
public:
    static constexpr int kRecordVersion = 1;
    static constexpr int kFormatDigits = 7;

    CCalcHeader();

    void Serialize(CArchive& ar) override;

    CTime m_BaseTime;
    double m_dMultiplier = 1.0;
    double m_dOffset = 0.0;
    double m_dK33 = 0.0;
    int m_nK27Seconds = 0;
    int m_nLogIntervalSeconds = 1;
    double m_dDecimalScale = 0.0;
    std::array<int, kFormatDigits> m_FormatDigits{};
    int m_nDecimals = 0;
    // Advanced while blocks decode; not saved.
    int m_nEntryCounter = 0;
};

class COTTConfig : public CBaseDevConfig {
    DECLARE_SERIAL(COTTConfig)
public:
    static constexpr int kRecordVersion = 2;
    static constexpr int kMaxChannels = 64;
    static constexpr DWORD kFlagConfigRead = 1;
    static constexpr DWORD kFlagParmListRead = 2;

    BOOL IsConfigValid() const override
    {
        return (m_dwFlags & (kFlagConfigRead | kFlagParmListRead)) == (kFlagConfigRead | kFlagParmListRead);
    }
    int GetLogInterval() const override { return m_CalcHeader.m_nLogIntervalSeconds; }
    void SetConfigReadFlag() { m_dwFlags |= kFlagConfigRead; }
    void SetParmListReadFlag() { m_dwFlags |= kFlagParmListRead; }
    int GetChannelCount() const { return m_nChannelCount; }
    CString GetStationName() const { return m_strStationName; }

    void Serialize(CArchive& ar) override;

    // ---- K-record parsers. Each reads one record (two for the pairs, a
    // K05 and its K06 records for parseK05K06) at the cursor, of which
    // nRemain characters are left. It returns the cursor after what it
    // read and takes those characters off nRemain, or returns null and
    // leaves the fields of the record as they were when the record does
    // not hold what its format asks or is cut short.
    const char* parseK01x(const char* p, int& nRemain);
    const char* parseK011K012(const char* p, int& nRemain);
    const char* parseK05(const char* p, int& nRemain);
    const char* parseK06(const char* p, int& nRemain);
    const char* parseK05K06(const char* p, int& nRemain);
    const char* parseK10(const char* p, int& nRemain);
    const char* parseK13(const char* p, int& nRemain);
    const char* parseK18(const char* p, int& nRemain);
    const char* parseK20(const char* p, int& nRemain);
    const char* parseK25(const char* p, int& nRemain);
    const char* parseK26(const char* p, int& nRemain);
    const char* parseK25K26(const char* p, int& nRemain);
    const char* parseK27(const char* p, int& nRemain);
    const char* parseK30(const char* p, int& nRemain);
    const char* parseK33(const char* p, int& nRemain);
    const char* parseK34(const char* p, int& nRemain);
    const char* parseK35(const char* p, int& nRemain);
    const char* parseK53(const char* p, int& nRemain);
    const char* parseK80(const char* p, int& nRemain);
    const char* parseK81(const char* p, int& nRemain);
    const char* parseK85(const char* p, int& nRemain);

    DWORD m_dwFlags = 0;
    CCalcHeader m_CalcHeader;
    std::array<int, 3> m_K80{};
    int m_nChannelCount = 0;
    std::array<int, kMaxChannels> m_ChannelKinds{};
    std::array<int, kMaxChannels> m_ChannelValues{};
    int m_nLastK06Kind = 0;
    int m_nLastK06Value = 0;
    int m_nLastK06Channel = 0;
    CTime m_ReservedTime;
    CTime m_K25Date;
    CTime m_K26Date;
    // What the next configuration write does; not saved.
    std::array<int, 4> m_WriteOptions{};
    int m_nK85 = 0;
    std::array<int, 5> m_K81{};
    int m_nReserved = 0;
    std::array<int, 2> m_K13{};
    int m_nK53 = 0;
    CString m_strStationName;
};

class CPluvioConfig : public COTTConfig {
    DECLARE_SERIAL(CPluvioConfig)
public:
    // The gauge's one parameter: precipitation, group 0x61, unit 2.
    static constexpr DWORD kPrecipitationNID = (0x61UL << 16) | 2;

    void Serialize(CArchive& ar) override;
    void GetParmNIDList(CDWordArray& nids) const;
};

class CASOSPluvioConfig : public COTTConfig {
    DECLARE_SERIAL(CASOSPluvioConfig)
public:
    void Serialize(CArchive& ar) override;
    // The fifteen values the P1 and PD replies give, in reply order.
    void GetParmNIDList(CDWordArray& nids) const;
};

class CLogoSensConfig : public COTTConfig {
    DECLARE_SERIAL(CLogoSensConfig)
public:
    void Serialize(CArchive& ar) override;
};
