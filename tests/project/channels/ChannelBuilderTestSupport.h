#pragma once
// Small hand-made library entries for the channel builder tests, and a
// record's fields as one line of text to compare.

#include "drivers/korvane/loggers/C420maConfig.h"
#include "model/CKiv_DevLibNode.h"
#include "tests/core/ArchiveBytes.h"
#include "tests/support/SystemPython.h"

#include <cstdio>
#include <fstream>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace buildertest {

struct ArgSpec {
    float value = 0.0f;
    int type = ARG_NUMERIC;
    const char* text = "";
};

struct ParmSpec {
    DWORD nid = 0x7FF00000;
    int conn = DEVCONN_SE;
    int addr = 0;
    std::vector<float> args = {};
    const char* msg = "";
    int field = 0;
};

// An entry of the given kind with a sense resistor of 250 ohms, switched
// power 2 for 30 s and averaged logging unless told otherwise.
struct EntrySpec {
    int type = DEVTYPE_4_20MA;
    DWORD nid = 0x00270001;
    int subtype = 0;
    int conn = DEVCONN_SE;
    int addr = 1;
    int port = 1;
    std::vector<ArgSpec> args = {};
    std::vector<ParmSpec> parms = {};
    int strings = 0; // temperature-string sensors, and Z-Node serial numbers
    int src1 = 0;
    int src2 = 0;
    int lookupRows = 0;
};

inline void FillEntry(CKiv_DevLibNode& e, const EntrySpec& s)
{
    e.m_dwNID = s.nid;
    e.m_nType = s.type;
    e.m_nSubType = s.subtype;
    e.m_strModel = "Sensor";
    e.m_CurConn.m_nConnType = s.conn;
    e.m_CurConn.m_nDevAddr = s.addr;
    e.m_CurConn.m_nPort = s.port;
    e.m_fResistor = 250.0f;
    e.m_nPwrChannel = 2;
    e.m_nPwrDuration = 30;
    e.m_nLogValueType = 1;
    e.m_nCalcSrc1 = s.src1;
    e.m_nCalcSrc2 = s.src2;
    for (const ArgSpec& a : s.args) {
        auto* pArg = new CKiv_DevArg;
        pArg->m_strLabel = "Arg";
        pArg->m_fValue = a.value;
        pArg->m_nType = a.type;
        pArg->m_strValue = a.text;
        e.m_ArgList.Add(pArg);
    }
    for (const ParmSpec& p : s.parms) {
        auto* pParm = new CKiv_DevParm(p.nid);
        pParm->m_nConnType = p.conn;
        pParm->m_nDevAddr = p.addr;
        pParm->m_strNMEA183Msg = p.msg;
        pParm->m_nNMEA183Field = p.field;
        for (float v : p.args) {
            auto* pArg = new CKiv_DevArg;
            pArg->m_fValue = v;
            pParm->m_ArgList.Add(pArg);
        }
        e.m_DefParmList.Add(pParm);
    }
    for (int i = 0; i < s.strings; ++i) {
        auto* pSensor = new CKS230SensorCfg;
        pSensor->m_nPosition = i;
        e.m_KS230Profile.m_Sensors.Add(pSensor);
        e.m_dwValueList.Add(0x1000u + static_cast<DWORD>(i));
    }
    for (int i = 0; i < s.lookupRows; ++i)
        e.m_LookupTable.Add(new CCalcParmLookupTableEntry);
}

inline std::vector<ArgSpec> Numbers(std::initializer_list<float> values)
{
    std::vector<ArgSpec> args = {};
    for (float v : values)
        args.push_back({v});
    return args;
}

inline CString Hex4(const double& slot)
{
    BYTE bytes[4];
    std::memcpy(bytes, &slot, sizeof bytes);
    CString text;
    text.Format("b:%02x %02x %02x %02x", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

// The fields a builder sets, with the setting as its four packed bytes
// when bPacked.
inline std::string Describe(const C420maConfig& c, bool bPacked = false)
{
    CString nids;
    for (int i = 0; i < c.GetNumParm(); ++i)
        nids.AppendFormat("%s%08x", i > 0 ? " " : "", static_cast<unsigned>(c.GetParmNIDAt(i)));
    CString setting;
    if (bPacked)
        setting = Hex4(c.m_Scaling.dWorking);
    else
        setting.Format("%g", c.m_Scaling.dWorking);
    CString text;
    text.Format("ch=%d nids=[%s] set=%s out=%g..%g in=%g..%g type=%d kind=%u pwr=%u/%u log=%u", c.m_nChannel,
                nids.GetString(), setting.GetString(), c.m_Scaling.dOutLow, c.m_Scaling.dOutHigh,
                c.m_Scaling.dInLow, c.m_Scaling.dInHigh, c.m_nType, static_cast<unsigned>(c.m_dwSDI12Kind),
                static_cast<unsigned>(c.m_dwOutputSelector), static_cast<unsigned>(c.m_dwOutputTime),
                static_cast<unsigned>(c.GetLogValueType()));
    if (c.m_nType == C420maConfig::TypeTwoInput || c.m_nType == C420maConfig::TypeTwoInputScaled) {
        const C420maScaling& s2 = c.m_Scaling2;
        text.AppendFormat(" ch2=%u set2=%g out2=%g..%g in2=%g..%g", static_cast<unsigned>(c.m_dwSecondChannel),
                          s2.dWorking, s2.dOutLow, s2.dOutHigh, s2.dInLow, s2.dInHigh);
    }
    if (!(c.m_StoredScaling == c.m_Scaling))
        text += " (stored scaling differs)";
    return text.GetString();
}

// A record whose every field differs from a new one's.
inline void FillSentinel(C420maConfig& c)
{
    c.m_nChannel = 9;
    c.GetParmIDs().RemoveAll();
    c.GetParmIDs().Add(0x00110011);
    c.GetParmIDs().Add(0x00220022);
    c.m_Scaling = C420maScaling{1234.5678, -1.5, 77.0, 3.25, 44.0};
    c.m_Scaling2 = C420maScaling{9.0, 8.0, 7.0, 6.0, 5.0};
    c.SyncScaling();
    c.m_nType = 4;
    c.SetLogValueType(3);
    c.m_dwSDI12Kind = 77;
    c.m_dwOutputSelector = 3;
    c.m_dwOutputTime = 44;
    c.m_dwSecondChannel = 5;
    c.m_NodeList.Add(0xABCDEF);
    c.GetLookupTable().Add(new CCalcParmLookupTableEntry);
}

// The record's saved form: equal bytes, equal records.
inline std::vector<BYTE> Snapshot(C420maConfig& c)
{
    return archivebytes::Stored(c);
}

struct PythonRun {
    int nStatus = -1; // as pclose gives it; 0 when the script exited with 0
    std::string output;
};

// Writes the script to the test's temporary folder and runs it with the
// data file as its one argument.
inline PythonRun RunPythonCheck(const std::string& name, const char* script, const std::string& dataPath)
{
    const std::string scriptPath = ::testing::TempDir() + name;
    std::ofstream(scriptPath) << script;
    const std::string command = testpython::Command() + " " + scriptPath + " " + dataPath + " 2>&1";
    PythonRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        run.output += buffer;
    run.nStatus = ::pclose(pipe);
    return run;
}

} // namespace buildertest
