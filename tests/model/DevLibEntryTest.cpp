// Device-library entries: defaults, copies, setting groups, parameter-list
// operations, analog inputs, NID tests, and the archive form at every
// version, older versions built field by field from the record layout.

#include "DevLibTestSupport.h"
#include "ParmTestSupport.h"

#include "model/CKiv_DevLibNode.h"

#include <gtest/gtest.h>

using namespace devlibtest;

namespace {

// Every field set away from its default, lists and tables filled.
void FillEntry(CKiv_DevLibNode& e)
{
    e.m_dwNID = MakeDevNID(0x10, 0x0104);
    e.m_nCategory = CAT_SECONDARY;
    e.m_dwDevCap = 0x12345678;
    e.m_nType = DEVTYPE_MODBUS;
    e.m_nSubType = 3;
    e.m_bVisible = 0;
    e.m_strModel = "KS230";
    e.m_strSubModel = "B";
    e.m_strName = "Temperature string";
    e.m_strDesc = "desc";
    e.m_strThumbImg = "t.bmp";
    e.m_strFullImg = "f.bmp";
    e.m_strLocalSpecSheet = "datasheet.pdf";
    e.m_strLocalAppNote = "note.pdf";
    e.m_strLocalManual = "manual.pdf";
    e.m_strWebSpecSheet = "http://w/datasheet";
    e.m_strWebAppNote = "http://w/note";
    e.m_strWebManual = "http://w/manual";
    e.m_nParmListType = 2;
    e.m_bAutoDetect = 1;
    e.m_nMaxNumParmAllow = 16;
    e.m_bParmListEditable = 0;
    for (DWORD nid : {0x00260000u, 0x00280000u}) {
        auto* p = new CKiv_DevParm(nid);
        p->m_strQualifier = " #1";
        p->m_nConnType = DEVCONN_DE;
        p->m_nDevAddr = 3;
        p->m_strNMEA183Msg = "GPGGA";
        p->m_nNMEA183Field = 4;
        auto* a = new CKiv_DevArg;
        a->m_strLabel = "Offset";
        a->m_fValue = 1.5f;
        a->m_bEditable = 0;
        a->m_nPrec = 2;
        a->m_fMin = -1.0f;
        a->m_fMax = 9.0f;
        a->m_nType = ARG_COMBO;
        a->m_strValue = "1.5";
        p->m_ArgList.Add(a);
        e.m_DefParmList.Add(p);
    }
    e.m_AltParmList.Add(new CKiv_DevParm(0x00030000));
    auto* arg = new CKiv_DevArg;
    arg->m_strLabel = "Profile";
    arg->m_nType = ARG_FILE;
    arg->m_strValue = "a.ks1";
    e.m_ArgList.Add(arg);
    e.m_dwConnFlag = 0x81;
    e.m_CurConn.m_nConnType = DEVCONN_RS485;
    e.m_CurConn.m_nDevAddr = 7;
    e.m_CurConn.m_nPort = 5;
    e.m_CurConn.m_bAdvOnly = 1;
    e.m_CurConn.m_PortInfo.SetBaudRate(19200);
    e.m_CurConn.m_PortInfo.SetIPAddr("10.0.0.9");
    for (int i = 0; i < 3; ++i) {
        e.m_Conn[i].m_nConnType = DEVCONN_SDI12 + i;
        e.m_Conn[i].m_nDevAddr = 10 + i;
        e.m_Conn[i].m_PortInfo.SetParity('E');
    }
    e.m_nPwrChannel = PWR_SW12BCONT;
    e.m_nPwrDuration = 30;
    e.m_bPwrEditable = 0;
    e.m_nClass = 2;
    e.m_strNote = "a note";
    e.m_nLogValueType = 3;
    e.m_bLogValueEditable = 0;
    e.m_fResistor = 120.5f;
    e.m_bResistorEditable = 0;
    e.m_nSampleIntv = 60;
    e.m_nLogIntv = 900;
    e.m_nLogTo = 2;
    e.m_bMaintSwitch = 1;
    e.m_nMaintSwitchDIO = 1;
    e.m_nLogMemMode = 1;
    e.m_nLogMode = 5;
    e.m_strTrigger = "$GP";
    auto* sensor = new CKS230SensorCfg;
    sensor->m_nPosition = 2;
    sensor->m_Id = {1, 2, 3, 4, 5, 6, 7, 8};
    sensor->m_fCoefB = 0.25;
    sensor->m_byOption2 = 9;
    e.m_KS230Profile.m_Sensors.Add(sensor);
    e.m_KS230Profile.m_Sensors.m_strName = "/p/a.ks1";
    e.m_WXT510Config.m_nLogInterval = 300;
    e.m_WXT510Config.m_cAddress = '3';
    e.m_WXT510Config.m_bRefVoltage = 1;
    e.m_nCalcSrc1 = 4;
    e.m_nCalcSrc2 = 6;
    e.m_LookupTable.Add(new CCalcParmLookupTableEntry(1.0f, 10.0f));
    e.m_LookupTable.Add(new CCalcParmLookupTableEntry(2.0f, 40.0f));
    e.m_dwValueList.Add(0xDEADBEEF);
    e.m_dwValueList.Add(7);
    e.m_bGOESOutput = 1;
    e.m_bGOESNoFormatID = 1;
    e.m_nGOESPort = 4;
    e.m_nGOESFormat = 1;
    e.m_nGOESDecimals = 3;
    e.m_nGOESIntv = 15;
    e.m_nGOESOffs = 45;
}

Bytes StoreEntry(CKiv_DevLibNode& e)
{
    return Store([&](CArchive& ar) { e.Serialize(ar); });
}

// A connection record of the given version, written from its layout.
void WriteConn(CArchive& ar, int nVersion, int nType, int nAddr, int nPort, int bAdvOnly)
{
    ar << nVersion << nType << nAddr;
    CCommPortInfo port;
    port.SetDefaultsConfig(0);
    port.SetBaudRate(4800);
    port.Serialize(ar);
    if (nVersion >= 2)
        ar << nPort;
    if (nVersion >= 3)
        ar << bAdvOnly;
}

void WriteEmptyArray(CArchive& ar)
{
    ar << 1 << 0;
}

struct OldEntry {
    int nVersion = 15;
    int nConnCount = 3;
    int nConnVersion = 3;
    int bLogToPC = 0;
};

// An entry record of any version, each field gated as the layout says, with
// a recognisable value in every field that the version holds.
Bytes WriteOldEntry(const OldEntry& o)
{
    return Store([&](CArchive& ar) {
        const int v = o.nVersion;
        ar << v << DWORD(0x00430005) << 2 << DEVTYPE_SDI12 << 1;
        for (const char* text : {"M", "SM", "N", "D", "T", "F", "LS", "LA", "LM", "WS", "WA", "WM"})
            ar << CString(text);
        ar << 7 << 1;          // list type, auto-detect
        ar << 2 << 20 << 0;    // power channel, duration, editable
        ar << 1 << CString("note");
        ar << 2 << 0;          // log value type, editable
        ar << 120 << 600;      // sample, log interval
        if (v < 5)
            ar << o.bLogToPC;
        ar << 250.0f << 0 << 8; // resistor, editable, max parameters
        ar << 1 << 1;           // maintenance switch and line
        // default list: one parameter of version 1 (no NMEA fields) with
        // one argument of version 1 (no type, no text)
        ar << 1 << 1;
        ar << 1 << DWORD(0x00260000) << CString("q") << DEVCONN_SE << 2;
        ar << 1 << 1;
        ar << 1 << CString("L") << 3.5f << 0 << 1 << 0.0f << 10.0f;
        WriteEmptyArray(ar); // alternative list
        WriteEmptyArray(ar); // arguments
        ar << DWORD(0x44);
        WriteConn(ar, o.nConnVersion, DEVCONN_SDI12, 9, 3, 1);
        ar << o.nConnCount;
        for (int i = 0; i < o.nConnCount; ++i)
            WriteConn(ar, o.nConnVersion, DEVCONN_RS232 + i, 20 + i, 2, 0);
        if (v >= 2)
            ar << 1; // log memory mode
        if (v >= 3) {
            CKS230Profile profile;
            profile.m_Sensors.m_strName = "prof";
            profile.Serialize(ar);
        }
        if (v >= 4) {
            CWXT510Config wxt;
            wxt.m_nLogInterval = 1200;
            wxt.Serialize(ar);
        }
        if (v >= 5)
            ar << 2 << DWORD(0x99);
        if (v >= 6)
            ar << 11;
        if (v >= 12)
            ar << 12;
        if (v >= 6) {
            ar << 1 << DWORD(1);
            ar << 1 << 5.0f << 50.0f;
        }
        if (v >= 7)
            ar << 9;
        if (v >= 8)
            ar << 0;
        if (v >= 9)
            ar << CString("TRIG");
        if (v >= 10) {
            ar << WORD(2) << DWORD(0xAA) << DWORD(0xBB);
        }
        if (v >= 11)
            ar << 0;
        if (v >= 13)
            ar << 1 << 1 << 3 << 1;
        if (v >= 14)
            ar << 0;
        if (v >= 15)
            ar << 30 << 90;
    });
}

CKiv_DevLibNode* LoadEntry(const Bytes& bytes, CKiv_DevLibNode& e)
{
    Load(bytes, [&](CArchive& ar) { e.Serialize(ar); });
    return &e;
}

} // namespace

TEST(DevLibEntry, DefaultsAreThoseOfTheRecordTable)
{
    CKiv_DevLibNode e;
    EXPECT_EQ(e.m_strName, "Unknown");
    EXPECT_EQ(e.m_dwDevCap, 2u);
    EXPECT_EQ(e.m_bVisible, 1);
    EXPECT_FLOAT_EQ(e.m_fResistor, 56.0f);
    EXPECT_EQ(e.m_nSampleIntv, 1800);
    EXPECT_EQ(e.m_nLogIntv, 1800);
    EXPECT_EQ(e.m_nLogTo, 1);
    EXPECT_EQ(e.m_nGOESPort, 1);
    EXPECT_EQ(e.m_nGOESDecimals, 2);
    EXPECT_EQ(e.m_nGOESIntv, 60);
    EXPECT_EQ(e.m_bParmListEditable, 1);
    EXPECT_EQ(e.m_WXT510Config.m_nLogInterval, 600);
    const CKiv_DevConn* conns[] = {&e.m_CurConn, &e.m_Conn[0], &e.m_Conn[1], &e.m_Conn[2]};
    for (const CKiv_DevConn* c : conns) {
        EXPECT_EQ(c->m_nConnType, 0);
        EXPECT_EQ(c->m_nDevAddr, 1);
        EXPECT_EQ(c->m_nPort, 1);
        EXPECT_EQ(c->m_bAdvOnly, 0);
        EXPECT_EQ(c->m_PortInfo.GetPortIndex(), 0);
        EXPECT_EQ(c->m_PortInfo.GetBaudRate(), 9600);
        EXPECT_EQ(c->m_PortInfo.GetParity(), 'N');
        EXPECT_EQ(c->m_PortInfo.GetDataBits(), 8);
        EXPECT_EQ(c->m_PortInfo.GetStopBits(), 1);
    }
    CKiv_DevParm parm;
    EXPECT_EQ(parm.m_nConnType, -1);
    CKiv_DevArg arg;
    EXPECT_EQ(arg.m_bEditable, 1);
    EXPECT_EQ(arg.m_nType, ARG_NUMERIC);
}

TEST(DevLibEntry, RoundTripKeepsEveryFieldWebLinksIncluded)
{
    CKiv_DevLibNode original;
    FillEntry(original);
    const Bytes bytes = StoreEntry(original);

    CKiv_DevLibNode loaded;
    LoadEntry(bytes, loaded);
    EXPECT_EQ(StoreEntry(loaded), bytes);

    EXPECT_EQ(loaded.m_strWebManual, "http://w/manual");
    EXPECT_EQ(loaded.m_nCalcSrc2, 6);
    EXPECT_EQ(loaded.m_nGOESOffs, 45);
    ASSERT_EQ(loaded.m_DefParmList.GetSize(), 2);
    EXPECT_TRUE(loaded.m_DefParmList.IsSame(original.m_DefParmList));
    EXPECT_TRUE(loaded.m_CurConn.IsSame(original.m_CurConn));
    EXPECT_EQ(loaded.m_CurConn.m_PortInfo.GetIPAddr(), "10.0.0.9");
    EXPECT_TRUE(loaded.m_LookupTable.IsSame(original.m_LookupTable));
    EXPECT_TRUE(loaded.m_KS230Profile.m_Sensors.IsEqual(original.m_KS230Profile.m_Sensors));
    EXPECT_TRUE(loaded.m_WXT510Config.IsEqual(original.m_WXT510Config));
    EXPECT_TRUE(loaded.m_dwValueList == original.m_dwValueList);
}

TEST(DevLibEntry, EveryOlderVersionLoadsItsFieldsAndDefaultsTheRest)
{
    for (int v = 1; v <= 16; ++v) {
        SCOPED_TRACE("version " + std::to_string(v));
        OldEntry o;
        o.nVersion = v;
        CKiv_DevLibNode e;
        LoadEntry(WriteOldEntry(o), e);

        EXPECT_EQ(e.m_dwNID, 0x00430005u);
        EXPECT_EQ(e.m_strWebManual, "WM");
        EXPECT_FLOAT_EQ(e.m_fResistor, 250.0f);
        ASSERT_EQ(e.m_DefParmList.GetSize(), 1);
        const CKiv_DevParm* p = e.m_DefParmList.GetAt(0);
        EXPECT_EQ(p->m_nDevAddr, 2);
        EXPECT_EQ(p->m_nNMEA183Field, 0);
        ASSERT_EQ(p->m_ArgList.GetSize(), 1);
        EXPECT_EQ(p->m_ArgList.GetAt(0)->m_nType, ARG_NUMERIC);
        EXPECT_FLOAT_EQ(p->m_ArgList.GetAt(0)->m_fMax, 10.0f);
        EXPECT_EQ(e.m_CurConn.m_nDevAddr, 9);
        EXPECT_EQ(e.m_Conn[2].m_nDevAddr, 22);
        EXPECT_EQ(e.m_Conn[2].m_PortInfo.GetBaudRate(), 4800);

        EXPECT_EQ(e.m_nLogMemMode, v >= 2 ? 1 : 0);
        EXPECT_EQ(e.m_KS230Profile.m_Sensors.m_strName, v >= 3 ? "prof" : "");
        EXPECT_EQ(e.m_WXT510Config.m_nLogInterval, v >= 4 ? 1200 : 600);
        EXPECT_EQ(e.m_nLogTo, v >= 5 ? 2 : 1);
        EXPECT_EQ(e.m_dwDevCap, v >= 5 ? 0x99u : 2u);
        EXPECT_EQ(e.m_nCalcSrc1, v >= 6 ? 11 : 0);
        EXPECT_EQ(e.m_nCalcSrc2, v >= 12 ? 12 : 0);
        EXPECT_EQ(e.m_LookupTable.GetSize(), v >= 6 ? 1 : 0);
        EXPECT_EQ(e.m_nLogMode, v >= 7 ? 9 : 0);
        EXPECT_EQ(e.m_bVisible, v >= 8 ? 0 : 1);
        EXPECT_EQ(e.m_strTrigger, v >= 9 ? "TRIG" : "");
        EXPECT_EQ(e.m_dwValueList.GetSize(), v >= 10 ? 2 : 0);
        EXPECT_EQ(e.m_bParmListEditable, v >= 11 ? 0 : 1);
        EXPECT_EQ(e.m_nGOESPort, v >= 13 ? 3 : 1);
        EXPECT_EQ(e.m_nGOESDecimals, v >= 14 ? 0 : 2);
        EXPECT_EQ(e.m_nGOESIntv, v >= 15 ? 30 : 60);
    }
}

TEST(DevLibEntry, FormerLogToPCFlagSetsTheLogTarget)
{
    for (int bFlag : {0, 1}) {
        OldEntry o;
        o.nVersion = 4;
        o.bLogToPC = bFlag;
        CKiv_DevLibNode e;
        LoadEntry(WriteOldEntry(o), e);
        EXPECT_EQ(e.m_nLogTo, bFlag ? 2 : 1);
        EXPECT_EQ(e.m_dwDevCap, 2u);
    }
}

TEST(DevLibEntry, OlderConnectionRecordsAndOddConnectionCounts)
{
    struct Case {
        int nConnVersion;
        int nCount;
    };
    for (const Case& c : {Case{1, 3}, Case{2, 3}, Case{3, 5}, Case{3, 2}, Case{3, 0}}) {
        SCOPED_TRACE("connection version " + std::to_string(c.nConnVersion) + ", count " + std::to_string(c.nCount));
        OldEntry o;
        o.nConnVersion = c.nConnVersion;
        o.nConnCount = c.nCount;
        CKiv_DevLibNode e;
        LoadEntry(WriteOldEntry(o), e); // every byte used: the fields after the table line up
        for (int i = 0; i < 3; ++i) {
            const bool bStored = i < c.nCount;
            EXPECT_EQ(e.m_Conn[i].m_nDevAddr, bStored ? 20 + i : 1);
            EXPECT_EQ(e.m_Conn[i].m_nPort, bStored && c.nConnVersion >= 2 ? 2 : 1);
        }
        EXPECT_EQ(e.m_CurConn.m_bAdvOnly, c.nConnVersion >= 3 ? 1 : 0);
        EXPECT_EQ(e.m_nLogMemMode, 1);
        EXPECT_EQ(e.m_nGOESOffs, 90);
    }
}

TEST(DevLibEntry, TruncatedOrCorruptRecordsRaiseArchiveErrors)
{
    CKiv_DevLibNode original;
    FillEntry(original);
    const Bytes bytes = StoreEntry(original);
    for (size_t n = 0; n < bytes.size(); ++n) {
        Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        CKiv_DevLibNode e;
        ASSERT_TRUE(LoadThrowsArchiveException(cut, [&](CArchive& ar) { e.Serialize(ar); })) << "cut at " << n;
    }
    // A sensor id of negative length cannot be read.
    Bytes badSensor = Store([](CArchive& ar) { ar << 2 << 0 << -1; });
    CKS230SensorCfg sensor;
    EXPECT_TRUE(LoadThrowsArchiveException(badSensor, [&](CArchive& ar) { sensor.Serialize(ar); }));
    // A huge row count ends at the end of the data, not in an allocation.
    Bytes hugeTable = Store([](CArchive& ar) { ar << 1 << DWORD(0xFFFFFFF0); });
    CCalcParmLookupTableArray table;
    EXPECT_TRUE(LoadThrowsArchiveException(hugeTable, [&](CArchive& ar) { table.Serialize(ar); }));
}

TEST(DevLibEntry, CopyFromIsDeepAndKeepsTheTargetsWebLinks)
{
    CKiv_DevLibNode source;
    FillEntry(source);
    CKiv_DevLibNode target;
    target.m_strWebSpecSheet = "mine-datasheet";
    target.m_strWebAppNote = "mine-note";
    target.m_strWebManual = "mine-manual";
    target.CopyFrom(source);

    EXPECT_EQ(target.m_strWebSpecSheet, "mine-datasheet");
    EXPECT_EQ(target.m_strWebAppNote, "mine-note");
    EXPECT_EQ(target.m_strWebManual, "mine-manual");
    target.m_strWebSpecSheet = source.m_strWebSpecSheet;
    target.m_strWebAppNote = source.m_strWebAppNote;
    target.m_strWebManual = source.m_strWebManual;
    EXPECT_EQ(StoreEntry(target), StoreEntry(source));

    // Nothing is shared: changing the source leaves the copy alone.
    source.m_DefParmList.GetAt(0)->m_ArgList.GetAt(0)->m_strLabel = "changed";
    source.m_LookupTable.GetEntry(0)->m_fOutput = 99.0f;
    source.m_KS230Profile.m_Sensors.GetAt(0)->m_nPosition = 7;
    EXPECT_EQ(target.m_DefParmList.GetAt(0)->m_ArgList.GetAt(0)->m_strLabel, "Offset");
    EXPECT_FLOAT_EQ(target.m_LookupTable.GetEntry(0)->m_fOutput, 10.0f);
    EXPECT_EQ(target.m_KS230Profile.m_Sensors.GetAt(0)->m_nPosition, 2);
}

TEST(DevLibEntry, SettingGroupsCompareAndCopyOnlyTheirMembers)
{
    CKiv_DevLibNode a;
    FillEntry(a);
    CKiv_DevLibNode b;
    b.CopyFrom(a);
    EXPECT_TRUE(b.IsSameSensorSettings(a));
    EXPECT_TRUE(b.IsSameAnalogSettings(a));
    EXPECT_TRUE(b.IsSameCalcSettings(a));

    b.m_CurConn.m_PortInfo.SetStopBits(2);
    b.m_nCalcSrc1 = 99;
    b.m_fResistor = 1.0f;
    b.m_nSampleIntv = 5;
    EXPECT_FALSE(b.IsSameSensorSettings(a));
    EXPECT_FALSE(b.IsSameCalcSettings(a));
    EXPECT_FALSE(b.IsSameAnalogSettings(a));

    b.CopySensorSettings(a);
    EXPECT_TRUE(b.IsSameSensorSettings(a));
    EXPECT_FALSE(b.IsSameCalcSettings(a)); // the calculation source is not a sensor setting
    b.CopyCalcSettings(a);
    EXPECT_TRUE(b.IsSameCalcSettings(a));
    b.CopyAnalogSettings(a);
    EXPECT_TRUE(b.IsSameAnalogSettings(a));
    EXPECT_EQ(b.m_nSampleIntv, 5);

    b.m_DefParmList.GetAt(1)->m_strQualifier = "other";
    EXPECT_TRUE(b.HasSameParmNIDs(a));
    b.m_DefParmList.GetAt(1)->m_dwNID = 0x00030000;
    EXPECT_FALSE(b.HasSameParmNIDs(a));
}

TEST(DevLibEntry, SetParmNIDListKeepsParameterObjectsInTheNewOrder)
{
    CKiv_DevLibNode e;
    for (DWORD nid : {0x10000u, 0x20000u, 0x30000u}) {
        auto* p = new CKiv_DevParm(nid);
        p->m_strQualifier.Format("q%u", nid >> 16);
        p->m_ArgList.Add(new CKiv_DevArg);
        e.m_DefParmList.Add(p);
    }
    CKiv_DevParm* first = e.m_DefParmList.GetAt(0);

    CDWordArray reversed;
    for (DWORD nid : {0x30000u, 0x20000u, 0x10000u})
        reversed.Add(nid);
    e.SetParmNIDList(reversed);
    ASSERT_EQ(e.m_DefParmList.GetSize(), 3);
    EXPECT_EQ(e.m_DefParmList.GetAt(2), first);
    EXPECT_EQ(e.m_DefParmList.GetAt(0)->m_strQualifier, "q3");
    EXPECT_EQ(e.m_DefParmList.GetAt(0)->m_ArgList.GetSize(), 1);

    CDWordArray twice;
    twice.Add(0x20000);
    twice.Add(0x20000);
    twice.Add(0x40000);
    e.SetParmNIDList(twice);
    ASSERT_EQ(e.m_DefParmList.GetSize(), 3);
    EXPECT_EQ(e.m_DefParmList.GetAt(0)->m_strQualifier, "q2");
    EXPECT_EQ(e.m_DefParmList.GetAt(1)->m_strQualifier, ""); // a new one the second time
    EXPECT_EQ(e.m_DefParmList.GetAt(2)->m_dwNID, 0x40000u);

    CDWordArray nids;
    EXPECT_EQ(e.GetParmNIDList(nids), 3);
    EXPECT_EQ(nids.GetAt(1), 0x20000u);

    e.SetParmNIDList(CDWordArray());
    EXPECT_EQ(e.m_DefParmList.GetSize(), 0);
}

TEST(DevLibEntry, ParameterListLookups)
{
    CKiv_DevLibNode e;
    e.m_AltParmList.Add(new CKiv_DevParm(0x00050001));
    e.m_DefParmList.Add(new CKiv_DevParm(0x00260000));
    e.m_DefParmList.Add(new CKiv_DevParm(0x00280002));
    e.m_DefParmList.Add(new CKiv_DevParm(0x00280002));

    int nIndex = 99;
    EXPECT_EQ(e.m_DefParmList.FindNID(0x00280002, nIndex), e.m_DefParmList.GetAt(1));
    EXPECT_EQ(nIndex, 1);
    EXPECT_EQ(e.m_DefParmList.FindNID(0x00990000, nIndex), nullptr);
    EXPECT_EQ(nIndex, -1);
    EXPECT_EQ(e.m_DefParmList.GetAt(3), nullptr);
    EXPECT_EQ(e.m_DefParmList.GetAt(-1), nullptr);

    CWordArray groups;
    EXPECT_EQ(e.GetParmGroupIDs(groups), 3);
    ASSERT_EQ(groups.GetSize(), 4);
    EXPECT_EQ(groups.GetAt(0), 0x0005);
    EXPECT_EQ(groups.GetAt(1), 0x0026);
    EXPECT_EQ(groups.GetAt(3), 0x0028);
}

TEST(DevLibEntry, AnalogInputIndexesAndNames)
{
    struct Case {
        int nType;
        int nAddr;
        int nIndex;
        bool bDiff;
        const char* name;
    };
    const Case cases[] = {
        {DEVCONN_ANALOG, 17, 2, true, "AD2-AD3"}, {DEVCONN_ANALOG, 5, 5, false, "AD5"},
        {DEVCONN_ANALOG, 15, 15, false, "AD15"},  {DEVCONN_DE, 3, 6, true, "AD6-AD7"},
        {DEVCONN_SE, 12, 12, false, "AD12"},      {DEVCONN_RS232, 4, 0, false, "AD0"},
        {DEVCONN_ANALOG, 23, 14, true, "AD14-AD15"},
    };
    for (const Case& c : cases) {
        CKiv_DevParm p;
        p.m_nConnType = c.nType;
        p.m_nDevAddr = c.nAddr;
        EXPECT_EQ(p.GetChannelIndex(), c.nIndex) << c.name;
        EXPECT_EQ(p.IsDiffChannel() != FALSE, c.bDiff) << c.name;
        EXPECT_EQ(p.GetChannelName(), c.name);
    }
}

TEST(DevLibEntry, NIDTestsNameTheirDeviceKinds)
{
    EXPECT_TRUE(IsQuorixCalcParm(MakeDevNID(0x2F, 0x0105)));
    EXPECT_TRUE(IsQuorixCalcParm(MakeDevNID(0x2F, 0x01FF)));
    EXPECT_FALSE(IsQuorixCalcParm(MakeDevNID(0x2F, 0x0200)));
    EXPECT_FALSE(IsQuorixCalcParm(MakeDevNID(0x2E, 0x0105)));
    EXPECT_TRUE(IsMfg10Device(MakeDevNID(0x10, 0x00FF)));
    EXPECT_FALSE(IsMfg10Device(MakeDevNID(0x10, 0x0000)));
    EXPECT_FALSE(IsMfg10Device(MakeDevNID(0x10, 0x0100)));
    EXPECT_TRUE(IsGroup14Device(MakeDevNID(0x14, 0x007F)));
    EXPECT_FALSE(IsGroup14Device(MakeDevNID(0x14, 0x0080)));
    for (DWORD dev : {0x10u, 0x14u, 0x15u, 0x16u, 0x17u, 0x18u})
        EXPECT_TRUE(IsDevNIDIn1D0010Set(MakeDevNID(0x1D, dev)));
    for (DWORD dev : {0x11u, 0x13u, 0x19u})
        EXPECT_FALSE(IsDevNIDIn1D0010Set(MakeDevNID(0x1D, dev)));
    for (DWORD nid : {MakeDevNID(0x27, 6), MakeDevNID(0x27, 8), MakeDevNID(0x27, 0xB), MakeDevNID(0x21, 0xC),
                      MakeDevNID(0x21, 0xF)})
        EXPECT_TRUE(IsDevNIDIn270006Set(nid));
    for (DWORD nid : {MakeDevNID(0x27, 7), MakeDevNID(0x27, 0xC), MakeDevNID(0x21, 0xB), MakeDevNID(0x21, 6)})
        EXPECT_FALSE(IsDevNIDIn270006Set(nid));
    EXPECT_TRUE(IsDevNID4E000x(MakeDevNID(0x4E, 2)));
    EXPECT_FALSE(IsDevNID4E000x(MakeDevNID(0x4E, 3)));

    CKiv_DevLibNode e;
    e.m_dwNID = MakeDevNID(0x2F, 0x0009);
    EXPECT_TRUE(e.IsTrapChannelFlowCalc());
    EXPECT_FALSE(e.IsTriChannelFlowCalc());
    e.m_nType = DEVTYPE_GENMA;
    e.m_CurConn.m_nConnType = DEVCONN_Q630;
    EXPECT_TRUE(e.IsMAType());
    EXPECT_TRUE(e.IsMAOrMVType());
    EXPECT_TRUE(e.IsQ630Conn());
    EXPECT_FALSE(e.IsGenmVType());
}

TEST(DevLibEntry, ParameterNamesComeFromTheParameterLibrary)
{
    CDevLibTestShell shell;
    CParmTempHome home;
    WriteLibrary(home, SampleGroups(), 6);
    CParmDB parmDB;
    ASSERT_TRUE(parmDB.Load());
    CParmTestServices services(parmDB);

    CKiv_DevParm known(0x00000001);
    known.m_strQualifier = " #2";
    EXPECT_EQ(known.GetParmName(), parmDB.GetNIDLabel(0x00000001) + " #2");

    CKiv_DevParm unknown(0x00990004);
    unknown.m_strQualifier = " #2";
    EXPECT_EQ(unknown.GetParmName(), "0x00990004");
    EXPECT_NE(shell.diag.find("Invalid NID: 0x00990004."), std::string::npos);

    struct ListBox {
        std::vector<std::string> lines;
        int nRefuseAt = -1;
        void ResetContent() { lines.clear(); }
        int AddString(LPCTSTR text)
        {
            if (static_cast<int>(lines.size()) == nRefuseAt)
                return -2;
            lines.push_back(text);
            return static_cast<int>(lines.size()) - 1;
        }
    };
    CKiv_DevLibNode e;
    e.m_DefParmList.Add(new CKiv_DevParm(0x00000001));
    e.m_DefParmList.Add(new CKiv_DevParm(0x00010000));
    ListBox box;
    EXPECT_TRUE(e.FillParmListBox(box));
    ASSERT_EQ(box.lines.size(), 2u);
    EXPECT_EQ(box.lines[1], parmDB.GetNIDLabel(0x00010000).GetStdString());
    box.nRefuseAt = 1;
    EXPECT_FALSE(e.FillParmListBox(box));
    EXPECT_EQ(box.lines.size(), 1u);
}
