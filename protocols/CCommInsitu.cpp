#include "protocols/CCommInsitu.h"

#include "comm/CCommTimingTable.h"
#include "comm/KorvaneSettings.h"
#include "core/CDebugObj.h"
#include "core/SleepWithMessages.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

IMPLEMENT_DYNCREATE(CCommInsitu, CCommKorvane)

namespace {

constexpr int kInsituMaximumMode = 1;
constexpr DWORD kInsituWriteTimeoutMs = 1000;

enum : int {
    kInsituRetries = 0,
    kInsituRetryPause = 1,
    kInsituReplyStart = 2,
    kInsituExtraReply = 5,
};

// Option positions in the configuration's order.
enum : size_t {
    kPort1 = 0,
    kPort2 = 1,
    kPort3 = 2,
    kPort4 = 3,
    kPressure = 5,
    kBarometer = 6,
    kTurbidity = 7,
};
// The port selections with a sensor pair or a sensor of their own.
constexpr int kPairSelection = 6;
constexpr int kConductivitySelection = 7;

constexpr BYTE kInsituHead[] = {0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00,
                                0x01, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x00};
constexpr BYTE kInsituCommand[] = {0x02, 0x25, 0x68, 0x00, 0x01};
constexpr size_t kInsituLeadZeros = 16;
constexpr size_t kInsituLengthField = 32;
constexpr BYTE kInsituEnd = 0x03;

DWORD InsituFloatBits(float fValue)
{
    DWORD bits = 0;
    std::memcpy(&bits, &fValue, sizeof(bits));
    return bits;
}

} // namespace

CCommInsitu::CCommInsitu(void* pOwner)
    : CCommKorvane(pOwner)
{
}

CCommInsitu::~CCommInsitu()
{
    while (IsOpen() && Close() != 0) {
    }
}

void CCommInsitu::LoadCommTiming()
{
    CCommKorvane::LoadCommTiming();
    LoadCommTimingFor(TIMING_DEV_INSITU, kInsituMaximumMode);
}

std::vector<BYTE> CCommInsitu::InsituItemCodes(const InsituSensorOptions& options)
{
    std::vector<BYTE> codes{100, 1};
    if (options[kPressure] != 0)
        codes.insert(codes.end(), {101, 2});
    if (options[kBarometer] != 0)
        codes.push_back(3);
    if (options[kTurbidity] != 0)
        codes.insert(codes.end(), {151, 150});
    if (options[kPort1] != 0)
        codes.push_back(11);
    if (options[kPort1] == kPairSelection)
        codes.push_back(12);
    if (options[kPort2] == kPairSelection)
        codes.push_back(25);
    else if (options[kPort2] != 0)
        codes.push_back(21);
    if (options[kPort3] != 0)
        codes.push_back(31);
    if (options[kPort4] == kConductivitySelection) {
        codes.insert(codes.end(), {146, 147, 148});
    } else if (options[kPort4] != 0) {
        codes.push_back(41);
        if (options[kPort4] == kPairSelection)
            codes.push_back(42);
    }
    return codes;
}

WORD CCommInsitu::InsituCrc16(const BYTE* pBytes, int nCount)
{
    WORD crc = 0;
    for (int i = 0; i < nCount; ++i) {
        crc = static_cast<WORD>(crc ^ (pBytes[i] << 8));
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<WORD>((crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

std::vector<BYTE> CCommInsitu::BuildInsituRequest(const InsituSensorOptions& options)
{
    const std::vector<BYTE> codes = InsituItemCodes(options);
    std::vector<BYTE> frame(kInsituLeadZeros, 0x00);
    frame.insert(frame.end(), std::begin(kInsituHead), std::end(kInsituHead));
    const size_t nLength = codes.size() + 5;
    frame.push_back(static_cast<BYTE>(nLength >> 8));
    frame.push_back(static_cast<BYTE>(nLength & 0xFF));
    frame.insert(frame.end(), std::begin(kInsituCommand), std::end(kInsituCommand));
    frame.push_back(static_cast<BYTE>(codes.size()));
    frame.insert(frame.end(), codes.begin(), codes.end());
    frame.push_back(kInsituEnd);
    const WORD crc = InsituCrc16(frame.data() + kInsituLeadZeros, static_cast<int>(frame.size() - kInsituLeadZeros));
    frame.push_back(static_cast<BYTE>(crc >> 8));
    frame.push_back(static_cast<BYTE>(crc & 0xFF));
    static_assert(kInsituLeadZeros + sizeof(kInsituHead) == kInsituLengthField);
    return frame;
}

int CCommInsitu::SendInsituRequest(const BYTE* pBytes, int nCount)
{
    if (GetRelayAddr() >= 0 && GetKorvaneSettings().IsBuffer7310Cmd())
        return SendPassThru(GetRelayAddr(), pBytes, nCount, 0) ? 0 : -1;
    return WriteBuffer(pBytes, nCount, kInsituWriteTimeoutMs);
}

BOOL CCommInsitu::ParseInsituLine(CDWordArray& values, const char* line)
{
    values.RemoveAll();
    std::istringstream in(line);
    std::string token;
    if (!(in >> token) || !(in >> token))
        return FALSE;
    while (in >> token) {
        // A reading the sonde garbled ends the line: it is not taken as 0.
        char* pEnd = nullptr;
        const double dValue = std::strtod(token.c_str(), &pEnd);
        if (pEnd != token.c_str() + token.size())
            break;
        values.Add(InsituFloatBits(static_cast<float>(dValue)));
    }
    return values.GetSize() > 0;
}

BOOL CCommInsitu::RdInsituData(CDWordArray& values, const InsituSensorOptions& options)
{
    CDebugObj& debug = GetDebugObj();
    ResetProgressCancel();
    values.RemoveAll();
    const std::vector<BYTE> frame = BuildInsituRequest(options);
    const DWORD nWait = static_cast<DWORD>(GetTimingValue(kInsituReplyStart) + GetTimingValue(kInsituExtraReply));
    const int nTries = GetTimingValue(kInsituRetries);
    const char* reply = nullptr;
    for (int nTry = 0; nTry < nTries && reply == nullptr; ++nTry) {
        if (nTry > 0) {
            if (IsUserCancelled() || !SleepWithMessages(static_cast<DWORD>(GetTimingValue(kInsituRetryPause))))
                break;
            debug.DiagLine("Retrying...");
        }
        ClearRxBuffer();
        debug.DiagHexDump(frame.data(), static_cast<int>(frame.size()));
        if (SendInsituRequest(frame.data(), static_cast<int>(frame.size())) != 0)
            continue;
        ResetLine();
        reply = getLine(nWait, TRUE);
    }
    if (reply == nullptr) {
        debug.DiagLine("Failed getting In-Situ data.");
        return FALSE;
    }
    debug.DiagLine("Got In-Situ data.");
    debug.DiagLine(reply);
    return ParseInsituLine(values, reply);
}
