#pragma once
// The first-generation logger channel program: the 16-byte program record
// (command 114) and the 16-byte extension record (command 120) of each sensor
// channel, built by AD type from the channel's configuration, with the
// per-programming state the builder keeps (logger-wide sensor numbers, running
// totals, the one lookup-table channel).
//
// The channel configuration lives with the logger drivers above this library;
// CPelkChannelCfg holds the fields the records are made from, which the
// drivers fill from it (the channel code already resolved through their
// channel table).

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <array>
#include <memory>
#include <vector>

// Program record, little-endian on the wire.
struct PelkProgRec {
    static constexpr int Size = 16;
    DWORD NID = 0;
    BYTE ADCh = 0;
    BYTE ADType = 0;
    WORD wParam = 0;
    DWORD lParam1 = 0;
    DWORD lParam2 = 0;

    void Pack(BYTE* pOut) const;
    static PelkProgRec Unpack(const BYTE* pIn);
    bool operator==(const PelkProgRec&) const = default;
};

// Extension record, little-endian on the wire.
struct PelkProgRecEx {
    static constexpr int Size = 16;
    WORD wSwitchTime = 0;
    BYTE bOptions = 0;
    BYTE bParam = 0;
    DWORD lParam3 = 0;
    DWORD lParam4 = 0;
    DWORD lParam5 = 0;

    void Pack(BYTE* pOut) const;
    bool operator==(const PelkProgRecEx&) const = default;
};

// One pair of a lookup table as its two 4-byte quantities (a float input
// and a float output, or for the winch table a float position and an
// unsigned motor step).
struct PelkLookupEntry {
    DWORD input = 0;
    DWORD output = 0;
    bool operator==(const PelkLookupEntry&) const = default;
};

// The fields of a logger channel's configuration that its records use.
struct CPelkChannelCfg {
    std::vector<DWORD> nids; // the first is the channel's NID
    BYTE channelCode = 0;    // the logger channel code byte
    int channelIndex = 0;
    BYTE secondaryChannelCode = 0; // channel code of the secondary index
    int adType = 0;
    int subType = 0;
    BYTE sensorKind = 0;
    // Some AD types keep a 32-bit value in the first four bytes of these
    // reals (see SetRaw32).
    double resolution = 0.0;
    double const1 = 0.0; // also the output low of the scaling
    double const2 = 0.0; // also the output high of the scaling
    double inputLow = 0.0;
    double inputHigh = 0.0;
    double out2Low = 0.0;
    double out2High = 0.0;
    double in2Low = 0.0;
    double in2High = 0.0;
    int switchOutput = 0; // 0 none, else 1..4
    WORD switchTime = 10;
    int options = 0;
    std::vector<PelkLookupEntry> lookupTable;
    BOOL leaveSdiSettings = FALSE;
    int group = 0;
    BOOL powerConflict = FALSE;

    int GetParmCount() const { return static_cast<int>(nids.size()); }
    DWORD GetNID() const { return nids.empty() ? 0 : nids[0]; }
    // offset and slope of the first and second scaling; 0 and 1 for an empty
    // input range.
    void GetScaling(double& offset, double& slope) const;
    void GetScaling2(double& offset, double& slope) const;
    BOOL IsInternalTempChannel() const { return channelIndex >= 24 && channelIndex <= 27; }

    // The first four bytes of a real field as stored, and their setter.
    static DWORD Raw32(double value);
    static void SetRaw32(double& field, DWORD value);
};

// The channel list of one logger with the internal channels it asks for.
struct CPelkChannelList {
    std::vector<std::unique_ptr<CPelkChannelCfg>> channels;
    BOOL bInternalTemp = FALSE;
    BOOL bBatteryVolt = FALSE;
    BOOL bRain = FALSE;

    int GetSize() const { return static_cast<int>(channels.size()); }
    CPelkChannelCfg* GetAt(int nIndex) const { return channels[static_cast<size_t>(nIndex)].get(); }
    void RemoveAll() { channels.clear(); }
};

// One sensor of a temperature string as its table entry needs it.
struct PelkStringSensor {
    std::array<BYTE, 8> id{};
    BYTE position = 0;
    double values[3] = {0.0, 0.0, 0.0};

    static constexpr int EntrySize = 22;
    void Pack(BYTE* pOut) const;
};

// A second-generation sensor record with its parameter records, sent as
// opaque blocks.
struct PelkV2SensRec {
    static constexpr int SensSize = 20;
    static constexpr int ParmSize = 40;
    std::array<BYTE, SensSize> sens{};
    std::vector<std::array<BYTE, ParmSize>> parms;
};

// The internal channels programmed after the configured ones.
struct PelkInternalChannel {
    const char* bulkText;
    const char* singleText;
    DWORD nid;
    BYTE adType;
};
inline constexpr PelkInternalChannel PelkInternalTemp{"Setup Temp Progrec...", "Program 'Temp' rec...", 0x00030000, 2};
inline constexpr PelkInternalChannel PelkInternalRain{"Setup Rain Progrec...", "Program 'Rain' rec...", 0x002E0002, 6};
inline constexpr PelkInternalChannel PelkInternalBatV{"Setup BatV Progrec...", "Program 'VBat' rec...", 0x00230000, 5};

// The AD type the program keeps for a logger sensor type (low 5 bits of
// ADType); -1 when unknown.
int PelkSensorTypeToAdType(int nLoggerType);

// The per-programming state and the record builder.
class CPelkProgBuilder {
public:
    static constexpr int MaxModbusSensors = 12;
    static constexpr int MaxNmeaSensors = 10;
    static constexpr int MaxSlaveLoggers = 10;
    static constexpr int MaxAdType = 27;

    // Counters to 0, totals to 0, saved totals to -1, no lookup channel.
    void Reset();

    // Builds both records of a channel. FALSE, with a message box and both
    // records untouched, for an unknown AD type or a sensor limit reached.
    BOOL BuildProgRecord(PelkProgRec& rec, PelkProgRecEx& ext, CPelkChannelCfg& cfg, int nFirmware);
    // Marks the channels whose switched-power outputs differ; TRUE when a
    // conflict was found.
    static BOOL MarkPowerConflicts(CPelkChannelList& list);

    // Running totals the programming advances after each record.
    void CountRecord(int nParms)
    {
        m_nParmTotal += nParms;
        m_nRecTotal += 1;
    }
    const CPelkChannelCfg* GetLookupChannel() const { return m_pLookupChannel; }
    int GetModbusCount() const { return m_nModbusCount; }

    // Settings the caller takes from the application ("SlavePelkMeasMode",
    // "AlwaysProgSinglePelkRec"); CCommOrra::WrProgRecs copies them from
    // COrraSettings at its start.
    int m_nSlavePelkMeasMode = 0;
    BOOL m_bAlwaysProgSinglePelkRec = FALSE;

private:
    BOOL BuildByType(PelkProgRec& rec, PelkProgRecEx& ext, CPelkChannelCfg& cfg, int nFirmware);
    void BuildCalcParm(PelkProgRec& rec, PelkProgRecEx& ext, const CPelkChannelCfg& cfg);
    BOOL TakeNumber(int& nCounter, int nLimit, DWORD nBase, const CString& limitText, DWORD& nid);

    int m_nModbusCount = 0;
    int m_nNmeaCount = 0;
    int m_nSlaveCount = 0;
    int m_nGroupCount = 0;
    int m_nParmTotal = 0;
    int m_nRecTotal = 0;
    int m_nSavedParmTotal = -1;
    int m_nSavedRecTotal = -1;
    const CPelkChannelCfg* m_pLookupChannel = nullptr;
};

// The unit code word of a Modbus channel of subtype 10 (801 for a NID
// without a code).
WORD PelkModbusUnitWord(const std::vector<DWORD>& nids);
