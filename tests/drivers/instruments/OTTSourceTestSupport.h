#pragma once
// Support for the tests of the OTT sources: a writer of the OTT log block
// stream, a source whose device answers from the test (station ID, log
// windows) without a port, and a fixture with the library, storage and
// acquisition status of the polled-station tests.

#include "tests/drivers/instruments/PolledStationTestSupport.h"

#include "drivers/instruments/ott/COTTNimbusConfig.h"
#include "drivers/instruments/ott/COTTParmSrc.h"

#include "model/CParmNID.h"
#include "platform/afx/CTime.h"

#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace otttest {

// Level in the device's group 15; temperature (group 3) in C and F.
const DWORD kOTTLevel = MakeParmNID(15, 0);
const DWORD kOTTTempC = MakeParmNID(3, 0);
const DWORD kOTTTempF = MakeParmNID(3, 1);

using OTTBytes = std::vector<BYTE>;

// The pieces of an OTT log stream.
inline OTTBytes OTTHeader(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nIntervalIndex, int nTimeFlag = 0,
                       int nScaleCode = 0, WORD wWord = 0)
{
    return {0xFF,
            static_cast<BYTE>(nYear % 100),
            static_cast<BYTE>(nMonth),
            static_cast<BYTE>(nDay),
            static_cast<BYTE>(nHour),
            static_cast<BYTE>(nMinute),
            static_cast<BYTE>(wWord >> 8),
            static_cast<BYTE>(wWord & 0xFF),
            static_cast<BYTE>(nIntervalIndex),
            static_cast<BYTE>(nTimeFlag),
            static_cast<BYTE>(nScaleCode)};
}

inline OTTBytes OTTAbsolute(int nRaw)
{
    const auto w = static_cast<WORD>(static_cast<short>(nRaw));
    return {0xFE, static_cast<BYTE>(w >> 8), static_cast<BYTE>(w & 0xFF)};
}

inline OTTBytes OTTTimeWord(int nWord)
{
    return {static_cast<BYTE>(nWord >> 8), static_cast<BYTE>(nWord & 0xFF)};
}

inline OTTBytes OTTJoin(std::initializer_list<OTTBytes> parts)
{
    OTTBytes out;
    for (const OTTBytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

inline void OTTWriteFile(const std::string& path, const OTTBytes& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A counted buffer of the source's layout holding the bytes.
inline OTTBytes OTTCountedBuffer(const OTTBytes& data, WORD wCapacity = COTTParmSrc::kLogBufferBytes - 4)
{
    OTTBytes out(4, 0);
    const auto wCount = static_cast<WORD>(data.size());
    std::memcpy(out.data(), &wCount, 2);
    std::memcpy(out.data() + 2, &wCapacity, 2);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

inline long OTTLocal(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond = 0)
{
    return static_cast<long>(CTime(nYear, nMonth, nDay, nHour, nMinute, nSecond).GetTime());
}

// A station source whose device is the test: the channel opens without a
// port, the station ID and the log windows come from the test.
class CScriptedOTTSource : public COTTInstrumentParmSrc<COTTNimbusConfig> {
public:
    struct Window {
        long start;
        long end;
    };

    BOOL openCommChannel() override
    {
        ++opens;
        return failOpens-- > 0 ? FALSE : TRUE;
    }
    BOOL closeCommChannel() override
    {
        ++closes;
        return TRUE;
    }
    BOOL rdDevStationID(CString& id) override
    {
        if (!deviceIDReadable)
            return FALSE;
        id = deviceID.c_str();
        return TRUE;
    }
    CString getCfgStationID() override { return configID.c_str(); }
    BOOL isStationIDCheckOn() override { return stationCheck; }
    CTime getLastLogTime() override { return CTime(static_cast<__time64_t>(earliest)); }

    // The device's log of the window, as its read writes it to the file.
    BOOL readLogWindow(LPCTSTR path, const CTime& start, const CTime& end) override
    {
        windows.push_back({static_cast<long>(start.GetTime()), static_cast<long>(end.GetTime())});
        if (!logOfWindow)
            return FALSE;
        OTTWriteFile(path, logOfWindow(start, end));
        return TRUE;
    }

    // The device entries and the parameters chosen for them.
    void UseParms(const std::vector<DWORD>& device, const std::vector<DWORD>& chosen)
    {
        CDWordArray devNIDs;
        for (DWORD nid : device)
            devNIDs.Add(nid);
        CCreateDevContext context;
        ASSERT_TRUE(useContextParmList(devNIDs, &context));
        CDWordArray picked;
        for (DWORD nid : chosen)
            picked.Add(nid);
        ASSERT_TRUE(buildDeviceParmList(picked, 4));
    }

    int opens = 0;
    int closes = 0;
    int failOpens = 0;
    BOOL deviceIDReadable = TRUE;
    std::string deviceID = "STATION";
    std::string configID = "STATION";
    BOOL stationCheck = TRUE;
    long earliest = 0;
    std::function<OTTBytes(const CTime&, const CTime&)> logOfWindow;
    std::vector<Window> windows;
};

} // namespace otttest
