#pragma once
// Support for the Pelk logger source tests that talk to a simulated logger
// (tests/sim/pelk_sim.py or a simulator built on it) or to a libmodbus
// slave on a pseudo-terminal reached as a COM port: settings, the parameter
// library, a source whose channels and flat parameter lists a test lays out,
// and the simulator's "LOGGER <cmd> <args>" events.

#include "tests/drivers/base/TestParmAlarms.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "drivers/base/sampledb/CDataSrcLogView.h"
#include "drivers/base/sampledb/CParmData.h"

#include "comm/CCommConnection.h"
#include "core/ValueInput.h"
#include "model/CKVParm.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/OrraTestRig.h"
#include "tests/model/ParmTestSupport.h"
#include "tests/sim/ModbusSlaveProcess.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace pelksrctest {

// NIDs of the test library (tests/model/ParmTestSupport.h): temperature in
// C and F, pressure in kPa, battery volts.
constexpr DWORD kTempC = 0x00000;
constexpr DWORD kTempF = 0x00001;
constexpr DWORD kPressure = 0x10000;
constexpr DWORD kBattery = 0x20000;

// A Pelk source whose channels and flat lists a test lays out.
class CTestPelkSource : public CPelkParmSrc {
public:
    CKorvaneConfig& Config() { return *GetKorvaneConfig(); }

    // Appends a channel of the type on input nInput with these NIDs.
    C420maConfig& AddChannel(std::initializer_list<DWORD> nids, int nType = C420maConfig::Type420ma, int nInput = 0)
    {
        auto* pChannel = new C420maConfig;
        pChannel->m_nType = nType;
        pChannel->m_nChannel = nInput;
        pChannel->m_ParmNIDs.RemoveAll();
        for (DWORD nid : nids)
            pChannel->m_ParmNIDs.Add(nid);
        Config().m_Channels.Add(pChannel);
        return *pChannel;
    }

    // One parameter per channel NID, each in its own unit.
    void BuildParms()
    {
        CDWordArray nids;
        for (int i = 0; i < Config().m_Channels.GetSize(); ++i)
            nids.Append(Config().m_Channels.GetAt(i)->m_ParmNIDs);
        m_DevNIDs.Copy(nids);
        ASSERT_TRUE(buildDeviceParmList(nids, 8));
        for (int i = 0; i < m_ParmRefs.GetSize(); ++i)
            m_ParmRefs.GetAt(i)->SetUnitID(1);
    }

    void SetUnitID(int nParm, int nUnitID) { m_ParmRefs.GetAt(nParm)->SetUnitID(nUnitID); }
};

// A value input that answers from a list and records what it was asked.
class CScriptedValueInput : public CValueInput {
public:
    CScriptedValueInput() { SetValueInput(this); }
    ~CScriptedValueInput() override { SetValueInput(nullptr); }

    BOOL AskValue(const CValueRequest& request, double& value) override
    {
        asked.push_back(request);
        if (cancel)
            return FALSE;
        value = answer;
        return TRUE;
    }

    std::vector<CValueRequest> asked;
    double answer = 0.0;
    bool cancel = false;
};

// A data-source view with a data translation a + b*x and a data NID per
// parameter.
class CTranslatingView : public CDataSrcLogView {
public:
    CTranslatingView() { SetDataSrcLogView(this); }
    ~CTranslatingView() override { SetDataSrcLogView(nullptr); }

    CString GetName(CBaseDataSrc*) const override { return "Pelk"; }
    int GetUniqueID(CBaseDataSrc*) const override { return 1; }
    BOOL IsParmEnabled(CBaseDataSrc*, int) const override { return TRUE; }
    int GetParmPrecision(CBaseDataSrc*, int) const override { return 2; }
    CString GetParmLongName(CBaseDataSrc*, int) const override { return "Parm"; }
    CString GetParmLongUnit(CBaseDataSrc*, int) const override { return "unit"; }
    CString GetParmNameUnit(CBaseDataSrc*, int) const override { return "Parm (unit)"; }
    double TranslateParmValue(CBaseDataSrc*, int, double x) const override { return a + b * x; }
    DWORD GetParmDataNID(CBaseDataSrc*, int nParm) const override
    {
        return nParm >= 0 && nParm < static_cast<int>(dataNIDs.size()) ? dataNIDs[static_cast<size_t>(nParm)] : 0;
    }

    double a = 0.0;
    double b = 1.0;
    std::vector<DWORD> dataNIDs;
};

// Application settings registered for the test.
class CRegisteredAppSettings {
public:
    CRegisteredAppSettings() { SetSettingsServices(&set); }
    ~CRegisteredAppSettings() { SetSettingsServices(nullptr); }
    CAppProfile& Profile() { return set.GetAppProfile(); }
    CSettingsSet set;
};

class PelkSourceTest : public ::testing::Test {
protected:
    static constexpr int kComNumber = 64;
    static constexpr int kModbusSlave = 1;

    PelkSourceTest()
    {
        WriteLibrary(home, SampleGroups(), 6);
        parmDB.Load();
    }

    void UsePort(const std::string& path)
    {
        port = std::make_unique<CScopedComPort>(kComNumber, path);
        CCommPortInfo info;
        info.SetPortIndex(kComNumber - 1);
        info.SetBaudRate(9600);
        src.CopyPortInfo(info);
        src.GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));
    }

    // Starts a simulator of tests/sim on a pseudo-terminal as the source's
    // port with a direct hop.
    void StartSim(const std::vector<std::string>& args, const std::string& script = "pelk_sim.py")
    {
        std::string error;
        ASSERT_TRUE(sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/" + script, args, error)) << error;
        UsePort(sim.PtyPath());
    }

    // A libmodbus slave serving the registers as input registers, as the
    // logger answers its Modbus read.
    void StartModbusSlave(const std::vector<std::string>& registers)
    {
        std::string error;
        ASSERT_TRUE(pair.Start(error)) << error;
        std::vector<std::string> args{pair.EndB(), std::to_string(kModbusSlave), "9600"};
        args.insert(args.end(), registers.begin(), registers.end());
        ASSERT_TRUE(modbusSlave.Start(args, error)) << error;
        UsePort(pair.EndA());
        src.SetDeviceAddress(kModbusSlave);
    }

    // The argument texts of the logger command's events.
    std::vector<std::string> Logger(int nCmd) const
    {
        std::vector<std::string> found;
        const std::string prefix = "LOGGER " + std::to_string(nCmd) + " ";
        for (const std::string& line : sim.Events()) {
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line.substr(prefix.size()));
        }
        return found;
    }

    int CountDiag(const std::string& text) const
    {
        int count = 0;
        for (size_t at = shell.diag.find(text); at != std::string::npos; at = shell.diag.find(text, at + 1))
            ++count;
        return count;
    }

    CKorvaneTestShell shell;
    CTestOrraSettings orraSettings;
    CRegisteredAppSettings settings;
    CTestParmAlarmFactory alarms;
    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices services{parmDB};
    CSimProcess sim;
    CPtyPair pair;
    CModbusSlaveProcess modbusSlave;
    std::unique_ptr<CScopedComPort> port;
    CTestPelkSource src;
};

} // namespace pelksrctest
