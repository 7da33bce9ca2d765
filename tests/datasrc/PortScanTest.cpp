// Searching the serial ports for a device: the order of ports and rates
// tried, the settings each try is made with, what counts as found, a port
// that cannot be opened, Cancel, and the settings left behind. A parameter
// source double answers per port; the logger family's scan talks to
// tests/sim/pelk_sim.py on COM2 past a silent COM1.

#include "DataSrcTestDoubles.h"

#include "datasrc/C6000DataSrc.h"
#include "datasrc/CATIPartCounterDataSrc.h"
#include "datasrc/CMAWSDataSrc.h"
#include "datasrc/CNanoQDataSrc.h"
#include "datasrc/COTTDataSrc.h"
#include "datasrc/CPelkDataSrc.h"
#include "datasrc/CPortScanner.h"

#include "comm/CCommConnection.h"
#include "comm/CCommPortInfo.h"
#include "core/ShellServices.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// How the device answers on one port (and, for the OTT kinds, one rate).
struct PortAnswer {
    bool initOK = true;
    bool detected = false;
    std::vector<DWORD> nids; // reported by a list detection
};

// A parameter source that answers from a table keyed by port index and baud
// rate (0: any rate), and records every port record it tried.
class CScanParmSrc : public CBaseParmSrc {
public:
    BOOL initializeIODevice() override
    {
        tried.push_back(GetPortInfo().GetPortIndex() * 100000 + GetPortInfo().GetBaudRate());
        waitHoldsAtTry.push_back(dynamic_cast<CCoreTestShell&>(GetShellServices()).waitHolds);
        return Answer().initOK ? TRUE : FALSE;
    }
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* /*pContext*/) override
    {
        for (DWORD nid : Answer().nids)
            nids.Add(nid);
        return Answer().detected ? TRUE : FALSE;
    }
    BOOL detectDevicePresent() override { return Answer().detected ? TRUE : FALSE; }
    BOOL wrDevSetupScript() override
    {
        ++scriptsSent;
        return Answer().detected ? TRUE : FALSE;
    }

    // Port index and rate of every try, as index * 100000 + rate.
    std::vector<int> tried;
    // The wait cursor's holds at every try.
    std::vector<int> waitHoldsAtTry;
    std::map<std::pair<int, int>, PortAnswer> answers;
    int scriptsSent = 0;

private:
    PortAnswer Answer()
    {
        const int nPort = GetPortInfo().GetPortIndex();
        for (int nBaud : {GetPortInfo().GetBaudRate(), 0}) {
            auto it = answers.find({nPort, nBaud});
            if (it != answers.end())
                return it->second;
        }
        return {};
    }
};

// A device kind's data source with the double in place of its driver.
template <class TDataSrc>
class CScanDataSrc : public TDataSrc {
public:
    CScanDataSrc() { this->m_pParmSrc = source = new CScanParmSrc; }
    CScanParmSrc* source;
};

// Records the progress window's line-1 texts; Cancel as the test sets it.
class CRecordingProgress : public CTestProgress {
public:
    void SetMsg(int nLine, LPCTSTR text) override
    {
        if (nLine == 1)
            lines.emplace_back(text);
    }
    std::vector<std::string> lines;
};

int Try(int nPort, int nBaud) { return nPort * 100000 + nBaud; }

class PortScan : public ::testing::Test {
protected:
    PortScan()
    {
        info.SetMsgDlg(&progress);
        // Settings a scan must overwrite.
        info.SetBaudRate(1200);
        info.SetParity('E');
        info.SetDataBits(7);
        info.SetStopBits(2);
        info.SetHandshake(HANDSHAKE_BOTH);
        info.SetIPAddr("10.0.0.9");
    }

    void SetPorts(std::initializer_list<DWORD> ports)
    {
        CDWordArray& list = settings.Settings().GetAppProfile().m_AutoDetPorts;
        list.RemoveAll();
        for (DWORD port : ports)
            list.Add(port);
    }
    void SetBauds(std::initializer_list<DWORD> bauds)
    {
        CDWordArray& list = settings.Settings().GetAppProfile().m_AutoDetBauds;
        list.RemoveAll();
        for (DWORD baud : bauds)
            list.Add(baud);
    }

    CKorvaneTestShell shell;
    datasrctest::CTestAppSettings settings;
    CRecordingProgress progress;
    CCommPortInfo info;
    CDWordArray nids;
};

TEST_F(PortScan, ListScanTakesTheFirstPortThatReportsParameters)
{
    struct Case {
        const char* name;
        PortAnswer com1;
        std::vector<int> boxes; // message boxes expected
    } const cases[] = {
        {"silent COM1", {true, false, {}}, {}},
        {"COM1 answers without parameters", {true, true, {}}, {}},
        {"COM1 cannot be opened", {false, false, {}}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.boxes.clear();
        progress.lines.clear();
        SetPorts({});
        CScanDataSrc<CMAWSDataSrc> dataSrc;
        dataSrc.source->answers[{0, 0}] = c.com1;
        dataSrc.source->answers[{1, 0}] = {true, true, {0x10000, 0x20000}};
        nids.Add(0x99);

        ASSERT_TRUE(dataSrc.scanPortsForParmList(info, nids, 0));
        EXPECT_EQ(progress.lines, (std::vector<std::string>{"Checking COM1...", "Checking COM2..."}));
        ASSERT_EQ(nids.GetSize(), 2);
        EXPECT_EQ(nids.GetAt(0), 0x10000u);
        EXPECT_EQ(shell.boxes.size(), c.boxes.size());
        if (!c.boxes.empty()) {
            EXPECT_EQ(shell.boxes[0], "Unable to initialize I/O device.");
        }
        // The record and the driver's copy hold the settings that answered.
        for (const CCommPortInfo* pInfo : {&info, &dataSrc.source->GetPortInfo()}) {
            EXPECT_EQ(pInfo->GetPortIndex(), 1);
            EXPECT_EQ(pInfo->GetBaudRate(), 9600);
            EXPECT_EQ(pInfo->GetParity(), 'N');
            EXPECT_EQ(pInfo->GetDataBits(), 8);
            EXPECT_EQ(pInfo->GetStopBits(), 1);
            EXPECT_EQ(pInfo->GetHandshake(), HANDSHAKE_NONE);
            EXPECT_EQ(pInfo->GetXferProtocol(), 3);
            EXPECT_TRUE(pInfo->GetIPAddr().IsEmpty());
            EXPECT_EQ(pInfo->GetIPPort(), shell.defaultIPPort);
        }
    }
}

TEST_F(PortScan, ListScanWithNoAnswerEmptiesTheListAndLeavesTheLastPortTried)
{
    SetPorts({4, 2});
    CScanDataSrc<C6000DataSrc> dataSrc;
    dataSrc.source->answers[{2, 0}] = {true, true, {}};
    nids.Add(0x99);
    EXPECT_FALSE(dataSrc.scanPortsForParmList(info, nids, 0));
    EXPECT_EQ(nids.GetSize(), 0);
    EXPECT_EQ(dataSrc.source->tried, (std::vector<int>{Try(4, 9600), Try(2, 9600)}));
    EXPECT_EQ(info.GetPortIndex(), 2);
    EXPECT_EQ(info.GetXferProtocol(), 0); // the logger settings
}

TEST_F(PortScan, CancelEndsOnlyTheScansThatLookAtIt)
{
    progress.cancelled = true;
    {
        SCOPED_TRACE("list scan with cancel");
        CScanDataSrc<CMAWSDataSrc> dataSrc;
        dataSrc.source->answers[{1, 0}] = {true, true, {0x10000}};
        EXPECT_FALSE(dataSrc.scanPortsForParmList(info, nids, 0));
        EXPECT_EQ(dataSrc.source->tried.size(), 1u);
        EXPECT_EQ(info.GetPortIndex(), 0);
    }
    {
        SCOPED_TRACE("list scan without cancel");
        CScanDataSrc<CATIPartCounterDataSrc> dataSrc;
        dataSrc.source->answers[{1, 0}] = {true, true, {0x10000}};
        EXPECT_TRUE(dataSrc.scanPortsForParmList(info, nids, 0));
        EXPECT_EQ(dataSrc.source->tried.size(), 2u);
    }
    {
        SCOPED_TRACE("device scan");
        CScanDataSrc<CATIPartCounterDataSrc> dataSrc;
        dataSrc.source->answers[{1, 0}] = {true, true, {}};
        EXPECT_FALSE(dataSrc.scanPortsForDevice(info));
        EXPECT_EQ(dataSrc.source->tried.size(), 1u);
    }
}

// The wait cursor shows while each port is tried and is gone after the scan
// on every way out: found, nothing found, cancelled, a port that cannot be
// opened. The MAWS and nano-Q kinds look for a device without it.
TEST_F(PortScan, ScansHoldTheWaitCursorWhileTheyTryPorts)
{
    SetPorts({});
    const PortAnswer found{true, true, {0x10000}};
    CScanDataSrc<CATIPartCounterDataSrc> listFound, deviceFound, deviceNone;
    listFound.source->answers[{0, 0}] = {false, false, {}}; // does not open
    listFound.source->answers[{1, 0}] = found;
    deviceFound.source->answers[{0, 0}] = found;
    CScanDataSrc<CMAWSDataSrc> listCancelled, mawsDevice;
    CScanDataSrc<CNanoQDataSrc> nanoQDevice;
    CScanDataSrc<COTTNimbusDataSrc> ottList;
    struct Case {
        const char* name;
        std::function<BOOL()> scan;
        const CScanParmSrc* source;
        bool cancel;
        std::vector<int> holdsAtTry;
        int restores; // once after each port that did not end the scan
    } const cases[] = {
        {"list scan, found past a port that does not open",
         [&] { return listFound.scanPortsForParmList(info, nids, 0); }, listFound.source, false, {1, 1}, 1},
        {"list scan, cancelled", [&] { return listCancelled.scanPortsForParmList(info, nids, 0); },
         listCancelled.source, true, {1}, 0},
        {"OTT list scan, nothing found", [&] { return ottList.scanPortsForParmList(info, nids, 0); }, ottList.source,
         false, {1, 1, 1, 1}, 4},
        {"device scan, found", [&] { return deviceFound.scanPortsForDevice(info); }, deviceFound.source, false, {1}, 0},
        {"device scan, nothing found", [&] { return deviceNone.scanPortsForDevice(info); }, deviceNone.source, false,
         {1, 1}, 2},
        {"MAWS device scan", [&] { return mawsDevice.scanPortsForDevice(info); }, mawsDevice.source, false, {0, 0}, 0},
        {"nano-Q device scan", [&] { return nanoQDevice.scanPortsForDevice(info); }, nanoQDevice.source, false,
         {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        progress.cancelled = c.cancel;
        shell.waitBegins = shell.waitEnds = shell.waitRestores = 0;
        c.scan();
        EXPECT_EQ(c.source->waitHoldsAtTry, c.holdsAtTry);
        EXPECT_EQ(shell.waitRestores, c.restores);
        EXPECT_EQ(shell.waitBegins, shell.waitEnds);
        EXPECT_EQ(shell.waitHolds, 0);
    }
}

TEST_F(PortScan, OTTScansTryEveryRateOnEachPortInTheirOrder)
{
    SetPorts({});
    {
        SCOPED_TRACE("list scan: 19200 then 9600");
        CScanDataSrc<COTTNimbusDataSrc> dataSrc;
        EXPECT_FALSE(dataSrc.scanPortsForParmList(info, nids, 0));
        EXPECT_EQ(dataSrc.source->tried,
                  (std::vector<int>{Try(0, 19200), Try(0, 9600), Try(1, 19200), Try(1, 9600)}));
        EXPECT_EQ(progress.lines.front(), "Checking COM1, 19200 baud...");
        EXPECT_EQ(progress.lines.back(), "Checking COM2, 9600 baud...");
    }
    progress.lines.clear();
    {
        SCOPED_TRACE("device scan: the rates of the setting, 9600 first by default");
        SetBauds({});
        CScanDataSrc<CPluvioDataSrc> dataSrc;
        dataSrc.source->answers[{1, 19200}] = {true, true, {}};
        EXPECT_TRUE(dataSrc.scanPortsForDevice(info));
        EXPECT_EQ(dataSrc.source->tried, (std::vector<int>{Try(0, 9600), Try(0, 19200), Try(1, 9600), Try(1, 19200)}));
        EXPECT_EQ(progress.lines.back(), "Checking COM2 19200 baud...");
        EXPECT_EQ(info.GetBaudRate(), 19200);
        EXPECT_EQ(dataSrc.source->GetPortInfo().GetBaudRate(), 19200);
    }
}

TEST_F(PortScan, KindsWithoutAScanFindNothingAndTouchNoPort)
{
    datasrctest::CTestAcquisitionServices services;
    datasrctest::CTestParmSrc parmSrc(services); // the test data source only uses it
    datasrctest::CTestDataSrc dataSrc(&parmSrc);
    info.SetPortIndex(7);
    EXPECT_FALSE(dataSrc.scanPortsForParmList(info, nids, 0));
    EXPECT_FALSE(dataSrc.scanPortsForDevice(info));
    EXPECT_FALSE(dataSrc.setupDeviceOnPort(info));
    EXPECT_EQ(info.GetPortIndex(), 7);
    EXPECT_TRUE(progress.lines.empty());
}

TEST_F(PortScan, SetupScriptGoesOnlyToAnOpenedPort)
{
    struct Case {
        PortAnswer answer;
        BOOL result;
        int scripts;
        size_t boxes;
    } const cases[] = {
        {{true, true, {}}, TRUE, 1, 0},
        {{true, false, {}}, FALSE, 1, 0},
        {{false, true, {}}, FALSE, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scripts * 10 + c.boxes);
        shell.boxes.clear();
        CScanDataSrc<CMAWSDataSrc> dataSrc;
        info.SetPortIndex(3);
        dataSrc.source->answers[{3, 0}] = c.answer;
        EXPECT_EQ(dataSrc.setupDeviceOnPort(info), c.result);
        EXPECT_EQ(dataSrc.source->scriptsSent, c.scripts);
        EXPECT_EQ(shell.boxes.size(), c.boxes);
        EXPECT_EQ(dataSrc.source->GetPortInfo().GetPortIndex(), 3);
    }
}

// The logger on COM2 is found past a COM1 that never answers.
TEST_F(PortScan, DeviceScanFindsTheSimulatedLoggerOnCOM2)
{
    CPtyPair silent;
    std::string error;
    ASSERT_TRUE(silent.Start(error)) << error;
    CSimProcess sim;
    ASSERT_TRUE(sim.Start(CSimLink::Script(), {"--device", "addr=1"}, error)) << error;
    CScopedComPort com1(1, silent.EndA());
    CScopedComPort com2(2, sim.PtyPath());
    SetPorts({});

    CPelkDataSrc dataSrc;
    dataSrc.createParmSrc();
    dataSrc.GetCommOption()->AddConnection(new CCommConnection(CONN_DIRECT));
    dataSrc.SetDeviceAddress(1);

    ASSERT_TRUE(dataSrc.scanPortsForDevice(info)) << shell.diag;
    EXPECT_EQ(progress.lines, (std::vector<std::string>{"Checking COM1...", "Checking COM2..."}));
    EXPECT_EQ(info.GetPortIndex(), 1);
    EXPECT_EQ(dataSrc.GetPortInfo()->GetPortIndex(), 1);
    EXPECT_EQ(dataSrc.GetPortInfo()->GetBaudRate(), 9600);
    EXPECT_TRUE(sim.WaitEvent("LOGGER", CSimLink::EventWaitMs));
    // The scan held the wait cursor, and let it go when the logger answered.
    EXPECT_EQ(shell.waitBegins, 1);
    EXPECT_EQ(shell.waitHolds, 0);
}

} // namespace
