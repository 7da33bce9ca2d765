#pragma once
// The SonTek sources against the meter of tests/sim/sontek_sim.py on a COM
// port that the source opens itself: a parameter library with the meters'
// groups, short link timings, and the settings the sources read.

#include "PolledSourceTestSupport.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "drivers/instruments/hydro/CSontekParmSrc.h"
#include "model/CCreateDevContext.h"
#include "platform/win/WinUser.h"
#include "settings/CAppProfile.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sontektest {

constexpr int kSontekCom = 66;
constexpr int kEventMs = 5000;

using polledtest::NID;

// The Argonaut's and the ADV's parameters in their order.
inline std::vector<DWORD> ArgonautNIDs()
{
    return {NID(80), NID(81), NID(82), NID(96), NID(90), NID(91), NID(92), NID(89), NID(35)};
}

// Every group with one unit (groups 14 and 16 with five and nine), whose
// values pass unchanged and unclamped.
inline std::vector<TestGroup> SontekGroups()
{
    std::vector<TestGroup> groups = standalonetest::StandaloneGroups();
    for (TestGroup& group : groups) {
        group.units.resize(1);
        group.units[0] = {"u", "u", 2, 0, 0, 1, 0, 1, -1e9, 1e9};
    }
    for (auto [group, units] : {std::pair{14, 5}, std::pair{16, 9}}) {
        for (int u = 1; u < units; ++u)
            groups[static_cast<size_t>(group)].units.push_back({"u", "u", 2, 0, 0, 1, 0, 1, -1e9, 1e9});
    }
    return groups;
}

// An array holding the NIDs, for the calls that take one.
class CNIDList : public CDWordArray {
public:
    explicit CNIDList(const std::vector<DWORD>& nids)
    {
        for (DWORD nid : nids)
            Add(nid);
    }
};

inline std::vector<DWORD> ToVector(const CDWordArray& list)
{
    std::vector<DWORD> nids;
    for (int i = 0; i < list.GetSize(); ++i)
        nids.push_back(list.GetAt(i));
    return nids;
}

class SontekSourceTest : public standalonetest::StandaloneTest {
protected:
    SontekSourceTest()
    {
        WriteLibrary(home, SontekGroups(), 6);
        EXPECT_TRUE(parmDB.Load());
        std::filesystem::create_directories(home.Path() + "~tmp");
        for (int d = 0; d < CCommTimingTable::NumDevices; ++d) {
            for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t) {
                CCommTiming* pRecord = timing.timing.GetRecord(d, t);
                pRecord->SetValue(CCommTiming::RETRY_COUNT, 2);
                pRecord->SetValue(CCommTiming::RETRY_PAUSE, 50);
                pRecord->SetValue(CCommTiming::RESPONSE_START_TIMEOUT, 200);
                pRecord->SetValue(CCommTiming::RX_CHAR_TIMEOUT, 100);
            }
        }
        Profile().m_nCellNumRedial = 2;
    }

    CAppProfile& Profile() { return settings.GetAppProfile(); }

    // Starts a meter with the arguments and points the source's port at it.
    void StartMeter(CSontekParmSrc& source, const std::vector<std::string>& args)
    {
        com.reset();
        meter = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(meter->Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/sontek_sim.py", args, error)) << error;
        com = std::make_unique<CScopedComPort>(kSontekCom, meter->PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kSontekCom - 1);
        info.SetBaudRate(9600);
        source.CopyPortInfo(info);
        // A pseudo-terminal carries no break: the meter is reached over an
        // RS-485 line, which needs no opening and wakes it with "+++".
        source.GetCommOption().SetSingleConnection(new CCommConnection(CONN_RS485));
        ASSERT_TRUE(source.initializeIODevice());
    }

    // Detection with the proposed intervals, the format warning answered.
    BOOL Detect(CSontekParmSrc& source, int nLogInterval, int nAvgInterval, std::vector<DWORD>& nids,
                int nAnswer = IDYES)
    {
        proposed.m_nLogInterval = nLogInterval;
        proposed.m_nAvgInterval = nAvgInterval;
        creation.m_pDevConfig = &proposed;
        shell.answers.push_back(nAnswer);
        CDWordArray list;
        const BOOL bResult = source.detectDeviceParmList(list, &creation);
        nids = ToVector(list);
        return bResult;
    }

    // Gives the source the device list and builds its parameters from all
    // of it, each with a sample queue.
    static void UseAll(CSontekParmSrc& source, const std::vector<DWORD>& nids, int nQueueCapacity = 1441)
    {
        source.GetParmMap().SetDeviceNIDs(CNIDList(nids));
        ASSERT_TRUE(source.buildDeviceParmList(CNIDList(nids), 16));
        source.createLogQueues(source.GetParmDataCount(), nQueueCapacity);
    }

    int Events(const std::string& text) const { return meter->CountEvents(text); }

    // The values stored for parameter nParm, in order.
    std::vector<double> StoredValues(int nParm) const
    {
        std::vector<double> values;
        for (const auto& sample : storage.stored) {
            if (sample.parmIndex == nParm)
                values.push_back(sample.value);
        }
        return values;
    }

    polledtest::CPolledTimingSettings timing;
    CSontekConfig proposed;
    CCreateDevContext creation;
    std::unique_ptr<CSimProcess> meter;
    std::unique_ptr<CScopedComPort> com;
};

} // namespace sontektest
