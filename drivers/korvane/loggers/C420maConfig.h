#pragma once
// One sensor channel of a logger: which input it reads (an index into the
// logger's channel table for the analog types, a port, address or node
// address for the others), the parameters it produces, its scaling and the
// settings its sensor type needs. The logger is programmed from it through
// two program records (comm/PelkProgRecords.h); a program read back from
// the logger gives channels again.
//
// Archive form, version 15 (u32 and doubles little-endian, no class tags):
//   version; channel (one byte in version 1); a single NID, written as 0 and
//   read as the whole NID list before version 7; output low, output high,
//   working value; [version 1: one discarded u32]; input low, input high,
//   type (4); the five stored scaling values (5); the level-to-flow record
//   (3); logged value (6); the NID list (7); SDI-12 kind, output selector,
//   output time (8); extra value (9); value records B then A (10); string
//   setup (11); extra int (12); lookup table (13); node list (14); second
//   channel and the second scaling (15). The number in brackets is the
//   version from which a field is stored; fields an older record lacks
//   take their defaults.
//
// Reading refuses, with CArchiveException and the channel left as it was:
// an unknown version (badSchema); a NID list or node list longer than a
// logger channel can hold, an analog channel whose input lies outside the
// channel table (badIndex); a record cut short.

#include "drivers/korvane/loggers/CLevel2FlowObj.h"

#include "core/CTimeStampData.h"
#include "model/CCalcParmLookupTable.h"
#include "model/CKS230Profile.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"

class CKiv_DevNode;
struct CPelkChannelCfg;

// A two-point scaling with the value the sensor type gives its "working
// value" (the 4-20 mA sense resistor in ohms, the number of nodes of a
// string, ...).
struct C420maScaling {
    double dWorking = 120.0;
    double dOutLow = 0.0;
    double dOutHigh = 100.0;
    double dInLow = 0.0;
    double dInHigh = 100.0;

    bool operator==(const C420maScaling&) const = default;
    // slope = (output high - output low) / (input high - input low),
    // offset = output low - input low * slope; 1 and 0 for an empty input
    // range.
    void GetSlopeOffset(double& slope, double& offset) const;
};

class C420maConfig : public CObject {
    DECLARE_SERIAL(C420maConfig)
public:
    static constexpr int RecordVersion = 15;
    static constexpr DWORD DefaultParmNID = 0x7F0000;
    // The NID that makes the channel field the channel code itself.
    static constexpr DWORD RawChannelCodeNID = 0xC80000;
    // A channel's parameter count travels in one byte of its program
    // record; a string's node count is bounded the same way.
    static constexpr DWORD MaxParmCount = 255;
    static constexpr DWORD MaxNodeCount = 255;

    // The sensor types whose names or channel handling the records know.
    enum SensorType : int {
        Type420ma = 0,
        TypeMillivolt = 1,
        TypeKS230 = 3,
        TypeThermistorTemp = 5,
        TypeRain = 6,
        TypeBattery = 7,
        TypeSDI12 = 8,
        TypeSonar = 9,
        TypeRS232 = 10,
        TypeSerialSensor = 11,
        TypeDOSensor = 14, // a Q630 dissolved-oxygen sensor
        TypeCalculated = 15,
        TypePulseCount = 18,
        TypeThermistor = 19,
        TypeZNode = 20,
        TypeWaveGauge = 23,
        TypeWaveGauge2 = 24,
        TypeTwoInput = 25,
        TypeTwoInputScaled = 26,
    };

    C420maConfig();
    ~C420maConfig() override;

    C420maConfig(const C420maConfig&) = delete;
    C420maConfig& operator=(const C420maConfig&) = delete;

    // Every field except the two transient marks (set-up done, conflict);
    // the sensor binding is copied too.
    void CopyFrom(const C420maConfig& other);

    void Serialize(CArchive& ar) override;
    // Loading into a channel made just now, which has nothing to keep if
    // the record is refused: read in place rather than aside.
    void ReadNewChannel(CArchive& ar);

    // ---- Parameters
    int GetNumParm() const { return m_ParmNIDs.GetSize(); }
    // The first NID; 0 for a channel without parameters.
    DWORD GetParmNID() const { return GetParmNIDAt(0); }
    // Sets the first NID (adding it to an empty list).
    void SetParmNID(DWORD dwNID);
    // NID i; 0 outside the list.
    DWORD GetParmNIDAt(int i) const;
    CDWordArray& GetParmIDs() { return m_ParmNIDs; }
    const CDWordArray& GetParmIDs() const { return m_ParmNIDs; }

    int GetChannel() const { return m_nChannel; }
    void SetChannel(int nChannel) { m_nChannel = nChannel; }
    DWORD GetLogValueType() const { return m_dwLoggedValue; }
    void SetLogValueType(DWORD dwLogged) { m_dwLoggedValue = dwLogged; }
    CCalcParmLookupTableArray& GetLookupTable() { return m_LookupTable; }

    // ---- The sensor behind the channel, bound before a program is written
    // The sensor's node in the project tree (not owned; null until bound).
    // The binding lasts for one programming: the node belongs to the
    // project document, which may delete it afterwards.
    void SetSensorNode(CKiv_DevNode* pNode) { m_pSensorNode = pNode; }
    CKiv_DevNode* GetSensorNode() const { return m_pSensorNode; }
    // The data source's parameter number of each NID, in NID order.
    void SetParmNumbers(const CWordArray& numbers) { m_Words.Copy(numbers); }
    const CWordArray& GetParmNumbers() const { return m_Words; }
    CKS230SensorCfgArray& GetStringSetup() { return m_StringSetup; }

    // ---- Scaling
    // Working values to the stored copy, and back.
    void SyncScaling() { m_StoredScaling = m_Scaling; }
    void RestoreScaling() { m_Scaling = m_StoredScaling; }
    void GetScaleSlopeOffset(double& slope, double& offset) const { m_Scaling.GetSlopeOffset(slope, offset); }
    void GetScaleSlopeOffset2(double& slope, double& offset) const { m_Scaling2.GetSlopeOffset(slope, offset); }
    // For a 4-20 mA channel, a reading outside the output range is clipped
    // to it at each end whose setting (ClipLo420maReading,
    // ClipHi420maReading) is on. Other types pass the value through.
    double ClampToRange(double dValue) const;
    // The flow for a level reading when the channel's parameter group
    // offers a flow conversion (groups 16 and 155); else the value.
    double ApplyLevelToFlow(double dValue) const;

    // ---- Channel code
    // The code byte the logger is told for this channel: bits 0-4 the
    // input, bits 5-6 the logged value, bit 7 a differential pair.
    BYTE GetChannelCode() const;
    // Inverse of GetChannelCode: sets the logged value and the channel
    // index of the code (the index is kept when no entry has that code).
    void SetChannelCode(BYTE byCode);
    // The table code of a channel index, T0-T3 giving 0-3. A port or
    // address beyond the table is passed in the five input bits.
    static BYTE GetChannelCodeOf(int nIndex);
    BOOL IsThermistorChannel() const;
    BOOL IsLowBankChannel() const;
    BOOL IsLowDiffChannel() const;
    BOOL IsHighBankChannel() const;

    // The text the channel lists show: the type's name, or the channel
    // table's name of the channel (empty past the table).
    CString GetTypeName() const;
    CString GetChannelName() const { return GetTypeName(); }

    // ---- Program records
    // The fields the record builder takes, the channel code resolved.
    void FillChannelCfg(CPelkChannelCfg& cfg) const;
    // The channel as a record read back from the logger describes it:
    // NIDs, channel code (with the logged value), working value, type,
    // output low and high, and the sensor kind.
    void TakeReadBack(const CPelkChannelCfg& cfg);
    // What the builder noted while programming: the group number and the
    // switched-power conflict.
    void TakeProgrammingMarks(const CPelkChannelCfg& cfg);

    // ---- Fields, in the order of the channel's description
    int m_nChannel = 0;
    CDWordArray m_ParmNIDs;
    C420maScaling m_StoredScaling;
    CKS230SensorCfgArray m_StringSetup;
    CDWordArray m_NodeList; // Z-Node node ids, in channel order
    CCalcParmLookupTableArray m_LookupTable;
    DWORD m_dwSpare = 0;  // copied, not saved
    CWordArray m_Words;   // the parameter numbers; copied, not saved
    C420maScaling m_Scaling;
    CLevel2FlowObj m_Level2Flow;
    int m_nType = Type420ma;
    DWORD m_dwLoggedValue = 0; // 0 normal, 1 average, 2 minimum, 3 maximum
    DWORD m_dwSDI12Kind = 0;   // kinds 9, 10 and 12 need a set-up command
    DWORD m_dwOutputSelector = 0; // switched-power output: 0 none, 1-4
    DWORD m_dwOutputTime = 10;
    double m_dExtraValue = 0.0;
    CTimeStampData m_ValueA;
    CTimeStampData m_ValueB;
    int m_nExtraInt = -1;       // the program group of a type-14 channel
    DWORD m_dwSecondChannel = 0; // channel-table index of a second input
    C420maScaling m_Scaling2{56.0, 0.0, 100.0, 0.0, 100.0};
    DWORD m_dwSetupDone = 0;    // SDI-12 set-up not needed again (transient)
    DWORD m_dwConflictMark = 0; // switched-power conflict (transient)
    CKiv_DevNode* m_pSensorNode = nullptr; // copied, not saved

private:
    // The fields the record holds.
    void CopySavedFrom(const C420maConfig& other);
    void ReadRecord(CArchive& ar);
    void WriteRecord(CArchive& ar);
    // An analog channel must name an input of the channel table.
    void CheckChannelIndexes() const;
};
