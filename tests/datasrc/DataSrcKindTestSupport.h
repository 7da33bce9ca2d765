#pragma once
// Support for the tests of the device kinds' data sources: the services a
// data source's record and acquisitions need (settings, a pinned clock,
// alarms, a Modbus output stand-in, a shell that keeps the diagnostic
// output), the table of the project file's type codes as the tests expect
// it, and a maker of a kind's data source with its parameter source.

#include "DataSrcTestDoubles.h"
#include "DataSrcTestSupport.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/DataSrcTypeCodes.h"

#include "drivers/base/CModbusOutputRecord.h"

#include "tests/drivers/base/TestParmAlarms.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace datasrckindtest {

// The Modbus output settings a parameter source's record holds: version
// and enabled flag.
class CStandInModbusOutput : public CModbusOutputRecord {
public:
    void Serialize(CArchive& ar) override
    {
        int nVersion = 1;
        if (ar.IsStoring())
            ar << nVersion << m_bEnabled;
        else
            ar >> nVersion >> m_bEnabled;
    }
    BOOL IsEnabled() const override { return m_bEnabled; }
    BYTE GetSlaveAddress() const override { return 1; }
    DWORD GetBeginRegister() const override { return 0; }
    int GetWordOrder() const override { return 0; }
    int GetTimeStampMode() const override { return 0; }
    int WritePacket(BYTE*) override { return 0; }

private:
    int m_bEnabled = 0;
};

inline std::unique_ptr<CModbusOutputRecord> MakeStandInModbusOutput()
{
    return std::make_unique<CStandInModbusOutput>();
}

class CRegisteredModbusOutput {
public:
    CRegisteredModbusOutput() { SetModbusOutputMaker(&MakeStandInModbusOutput); }
    ~CRegisteredModbusOutput() { SetModbusOutputMaker(nullptr); }
};

// One row of the project file's type-code table.
struct TypeCodeRow {
    int code;
    const char* className;
    bool simulator;
    DWORD defaultDevType;
};

// Every class the file's type codes make, in code order.
inline const std::vector<TypeCodeRow>& TypeCodeRows()
{
    static const std::vector<TypeCodeRow> rows = {
        {1, "CModbusDataSrc", false, 0x10281},         {2, "CSondeDataSrc", false, 0x10280},
        {3, "CSimModbusDataSrc", true, 0x10281},       {4, "CSimSondeDataSrc", true, 0x10280},
        {5, "CMAWSDataSrc", false, 0x10200},           {6, "CSimMAWSDataSrc", true, 0x10200},
        {7, "CISCO6700DataSrc", false, 0x10100},       {8, "CSimISCO6700DataSrc", true, 0x10100},
        {9, "CATIPartCounterDataSrc", false, 0x10380}, {10, "CSimATIPartCounterDataSrc", true, 0x10380},
        {11, "COTTOrphiDataSrc", false, 0x10180},      {13, "COTTThaliDataSrc", false, 0x10181},
        {15, "COTTNimbusDataSrc", false, 0x10182},     {17, "COrra630DataSrc", false, 0x10081},
        {18, "COrra830DataSrc", false, 0x10080},       {19, "CKalestoDataSrc", false, 0x10183},
        {20, "C6000DataSrc", false, 0x10282},          {21, "CPluvioDataSrc", false, 0x10184},
        {22, "CHandar555DataSrc", false, 0x10400},     {23, "CSontekDataSrc", false, 0x10480},
        {24, "CH2ODataSrc", false, 0x10501},           {25, "COrra230DataSrc", false, 0x10082},
        {26, "CLogoSensDataSrc", false, 0x10185},      {27, "CASOSPluvioDataSrc", false, 0x10186},
        {28, "CHandar3PDataSrc", false, 0x10401},      {29, "CRayL760DataSrc", false, 0x10580},
        {30, "CSentexDataSrc", false, 0x10600},        {31, "CGen420maDataSrc", false, 0x10700},
        {32, "CDataSondeDataSrc", false, 0x10500},     {33, "CZAPSDataSrc", false, 0x10780},
        {34, "CMulti420maDataSrc", false, 0x10701},    {35, "CSontekADVDataSrc", false, 0x10483},
        {36, "CTroll9000DataSrc", false, 0x10800},     {37, "CPanaDF868DataSrc", false, 0x10680},
        {38, "CGenmVDataSrc", false, 0x10702},         {39, "CKS230DataSrc", false, 0x10083},
        {40, "CGenImportDataSrc", false, 0x10703},     {41, "CSontekSWDataSrc", false, 0x10484},
        {42, "CPelkDataSrc", false, 0x10084},          {43, "CNanoQDataSrc", false, 0x10085},
        {44, "CWXT510DataSrc", false, 0x10201},        {46, "CQualSenseDataSrc", false, 0x10086},
        {47, "CInficonDataSrc", false, 0x10880},       {48, "CKorvaneCDOMDataSrc", false, 0x10010E},
        {49, "CNTWCGaugeDataSrc", false, 0x1D001D},
        {50, "CHoistrelDataSrc", false, 0x10087},
    };
    return rows;
}

// The code of the Pelk logger, whose driver exists.
constexpr int kPelkCode = 42;
// The code of the KS230 temperature string, whose driver exists.
constexpr int kKS230Code = 39;
// The ASOS Pluvio, whose record needs its fifteen parameters.
constexpr int kASOSPluvioCode = 27;

// A new data source of the code, made in the mode its class belongs to,
// with its parameter source.
inline std::unique_ptr<CBaseDataSrc> MakeDataSrc(const TypeCodeRow& row)
{
    DWORD dwType = 0;
    std::unique_ptr<CBaseDataSrc> dataSrc(NewDataSrcOfTypeCode(row.code, &dwType, row.simulator ? TRUE : FALSE));
    if (dataSrc)
        dataSrc->createParmSrc();
    return dataSrc;
}

// The small parameter library of the tests (temperature 0x00000, pressure
// 0x10000, battery 0x20000), loaded under the test's own shell.
class CKindParmLibrary {
public:
    CKindParmLibrary()
    {
        WriteLibrary(m_home, SampleGroups(), 6);
        m_loaded = m_parmDB.Load();
    }
    bool Loaded() const { return m_loaded; }

private:
    CParmTempHome m_home;
    CParmDB m_parmDB;
    CParmTestServices m_services{m_parmDB};
    bool m_loaded = false;
};

// The services every test of a kind's data source registers, with the
// diagnostic output on and the clock pinned to 2024-01-15 10:07:00.
class DataSrcKindTest : public ::testing::Test {
protected:
    DataSrcKindTest()
    {
        shell.logDiagnosticData = TRUE;
        services.now = CTime(2024, 1, 15, 10, 7, 0);
    }

    CParmTestShell shell;
    datasrctest::CTestAppSettings settings;
    datasrctest::CTestAcquisitionServices services;
    CTestParmAlarmFactory alarms;
    CRegisteredModbusOutput modbus;
};

// Where two records first differ, for a failure message.
inline std::string FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    std::string text = "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
                       ", first difference at " + std::to_string(i) + ":";
    for (size_t k = i >= 8 ? i - 8 : 0; k < i + 12 && k < a.size() && k < b.size(); ++k)
        text += " " + std::to_string(a[k]) + "/" + std::to_string(b[k]);
    return text;
}

// An interrogation the user starts.
struct CManualContext : CInterogateDevContext {
    CManualContext() { m_bManual = 1; }
};

} // namespace datasrckindtest
