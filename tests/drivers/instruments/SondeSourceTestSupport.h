#pragma once
// A YSI sonde source whose link is a COM port mapped to the pty of
// tests/sim/sonde6000_sim.py, with its parameter list built from NIDs.

#include "drivers/instruments/sondes/CSondeParmSrc.h"

#include "comm/CCommPortInfo.h"
#include "comm/CCommSonde.h"

#include <gtest/gtest.h>

#include <vector>

namespace sondetest {

constexpr DWORD NID(int nGroup, int nItem)
{
    return (static_cast<DWORD>(nGroup) << 16) | static_cast<DWORD>(nItem);
}

// The sonde source with its link on the simulator's pty.
class CPtySondeSource : public CSondeParmSrc {
public:
    explicit CPtySondeSource(const CCommPortInfo& info) { m_link.CopyPortInfo(info); }
    ~CPtySondeSource() override { m_link.Close(); }

    void UseParms(const std::vector<DWORD>& nids)
    {
        CDWordArray list;
        for (DWORD nid : nids)
            list.Add(nid);
        GetParmMap().SetDeviceNIDs(list);
        ASSERT_TRUE(GetParmMap().buildDeviceParmList(list, 8, m_ParmData));
    }

    CCommBase* getComm() override { return &m_link; }
    BOOL openCommChannel() override
    {
        ++opens;
        if (m_link.Open() != 1)
            return FALSE;
        // Two tries, answers within 800 ms.
        const int timing[] = {0, 2, 1, 50, 2, 800, 4, 60, 5, 800};
        m_link.SetCommTiming(timing, static_cast<int>(sizeof(timing) / sizeof(timing[0])));
        return TRUE;
    }
    BOOL closeCommChannel() override
    {
        m_link.Close();
        return TRUE;
    }
    BOOL isCommChannelOpen() override { return m_link.IsOpen(); }

    CCommSonde m_link;
    int opens = 0;
};

} // namespace sondetest
