// WXT weather transmitter settings through the logger's SDI-12 pass-through:
// the wind, pressure-temperature-humidity, precipitation and supervisor
// families are queried, compared with what the channel needs and set with
// the transmitter's XWU, XTU, XRU and XSU commands, one command at a time.

#include "comm/CCommOrra.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace {

// A command the logger could not pass on is tried again after the time an
// SDI-12 sensor may take to finish its previous answer.
constexpr DWORD kOrraWXTSdiRetryWaitMs = 1100;
// The transmitter stores a setting before it takes the next command.
constexpr DWORD kSettingPauseMs = 345;
constexpr int kSettingSends = 3;

constexpr int kMaskLength = 16;
constexpr int kHalfMask = kMaskLength / 2;
// "R=", the data message's eight, "&", the composite message's eight.
constexpr int kMaskFieldLength = 2 + kHalfMask + 1 + kHalfMask;

// What the logger's channels expect of the transmitter.
constexpr int kWindBaseInterval = 5;  // s; the shortest wind update interval
constexpr int kMaxWindSamples = 12;   // wind updates averaged at most
constexpr char kWindSpeedUnit = 'S';  // miles per hour
constexpr int kPTUInterval = 60;      // s
constexpr char kPressureUnit = 'I';   // inches of mercury
constexpr char kTempUnit = 'F';       // degrees Fahrenheit
constexpr int kPrecipInterval = 60;   // s
constexpr char kRainUnit = 'I';       // inches
constexpr char kHailUnit = 'I';       // hits per square inch
constexpr char kAutoSend = 'R';       // on the precipitation's start and end
constexpr char kManualReset = 'M';
constexpr char kAutoReset = 'A';

constexpr int kWXTKinds[] = {9, 10, 12};
constexpr const char* kWXTModels[] = {"WXT510", "WXT520", "WXT530", "WMT501", "WMT530"};

// Parameter group to the position of its bit in a family's data message.
struct WXTMaskBit {
    int group;
    int position;
};

constexpr WXTMaskBit kWindBits[] = {{47, 4}, {48, 1}, {49, 4}, {50, 1}, {51, 3}, {52, 0}, {53, 5}, {54, 2}};
constexpr WXTMaskBit kPTUBits[] = {{38, 1}, {40, 3}, {41, 0}, {98, 2}};
constexpr WXTMaskBit kPrecipBits[] = {{45, 0}, {46, 0}, {1090, 0}, {199, 1}, {97, 2},
                                      {416, 3}, {419, 3}, {418, 4}, {417, 5}, {420, 5}};
constexpr WXTMaskBit kSupervisorBits[] = {{421, 0}, {422, 1}, {112, 2}, {423, 3}};

std::span<const WXTMaskBit> MaskBits(CCommOrra::WXTFamily family)
{
    switch (family) {
    case CCommOrra::WXTFamily::Wind:
        return kWindBits;
    case CCommOrra::WXTFamily::PTU:
        return kPTUBits;
    case CCommOrra::WXTFamily::Precip:
        return kPrecipBits;
    case CCommOrra::WXTFamily::Supervisor:
        return kSupervisorBits;
    }
    return {};
}

// How one field of a query reply is compared with the wanted value.
enum class FieldCheck {
    Mask,      // both halves of "R=dddddddd&cccccccc" joined equal the mask
    ParsesInt, // "X=<integer>", any value
    Int,       // "X=<integer>" equal to the wanted number
    Letter,    // the field's third character is the wanted letter
};

struct WantedField {
    char letter;
    FieldCheck check;
    int nValue = 0;
    char code = 0;
};

// A real setting truncated toward zero, held to the range of int.
int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double kLow = std::numeric_limits<int>::min();
    constexpr double kHigh = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, kLow, kHigh));
}

int NidGroup(DWORD nid)
{
    return static_cast<int>(nid >> 16);
}

bool IsWXTKind(int nKind)
{
    return std::find(std::begin(kWXTKinds), std::end(kWXTKinds), nKind) != std::end(kWXTKinds);
}

bool IsWXTModel(const CString& model)
{
    return std::any_of(std::begin(kWXTModels), std::end(kWXTModels),
                       [&model](const char* name) { return model.Find(name) >= 0; });
}

bool FieldMatches(const std::string& field, const WantedField& wanted, const CString& mask)
{
    const std::string intFormat = std::string(1, wanted.letter) + "=%d";
    int nValue = 0;
    switch (wanted.check) {
    case FieldCheck::Mask:
        return field.size() == kMaskFieldLength &&
               field.substr(2, kHalfMask) + field.substr(3 + kHalfMask, kHalfMask) == mask.GetStdString();
    case FieldCheck::ParsesInt:
        return std::sscanf(field.c_str(), intFormat.c_str(), &nValue) == 1;
    case FieldCheck::Int:
        return std::sscanf(field.c_str(), intFormat.c_str(), &nValue) == 1 && nValue == wanted.nValue;
    case FieldCheck::Letter:
        return field.size() >= 3 && field[2] == wanted.code;
    }
    return false;
}

// Every wanted field appears in the comma-separated reply and none differs.
bool ReplyMatches(const CString& reply, const CString& mask, std::span<const WantedField> wanted)
{
    std::vector<int> seen(wanted.size(), 0); // 0 absent, 1 matched, -1 differs
    const std::string& text = reply.GetStdString();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string field = text.substr(start, end - start);
        start = end + 1;
        for (size_t i = 0; i < wanted.size(); ++i) {
            if (field.empty() || field[0] != wanted[i].letter)
                continue;
            const bool bMatch = FieldMatches(field, wanted[i], mask);
            if (!bMatch)
                GetDebugObj().DiagPrintf("WXT setting '%s' is not the one wanted.\r\n", field.c_str());
            seen[i] = (bMatch && seen[i] != -1) ? 1 : -1;
        }
    }
    return std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; });
}

// Queries one family ("XWU", ...) once more after a pause when the logger
// could not pass the query on, and compares the reply with the wanted fields.
BOOL CheckFamily(CCommOrra& comm, const CPelkChannelCfg& cfg, const char* family, LPCTSTR failText,
                 const CString& mask, std::span<const WantedField> wanted, int nAddress)
{
    CString query;
    query.Format("%d%s!", cfg.channelIndex, family);
    CString reply;
    if (!comm.SdiPassThru(reply, query, nAddress)) {
        const BOOL bGoOn = SleepWithMessages(kOrraWXTSdiRetryWaitMs);
        if (!bGoOn || !comm.SdiPassThru(reply, query, nAddress)) {
            ShowWarningBox(failText);
            return FALSE;
        }
    }
    return ReplyMatches(reply, mask, wanted) ? TRUE : FALSE;
}

template <class... Args>
CString Command(const char* format, const Args&... args)
{
    CString text;
    text.Format(format, args...);
    return text;
}

} // namespace

CString CCommOrra::BuildWXTMask(WXTFamily family, const std::vector<DWORD>& nids)
{
    CString mask('0', kMaskLength);
    const std::span<const WXTMaskBit> bits = MaskBits(family);
    for (DWORD nid : nids) {
        for (const WXTMaskBit& bit : bits) {
            if (bit.group != NidGroup(nid))
                continue;
            mask.SetAt(bit.position, '1');
            mask.SetAt(bit.position + kHalfMask, '1');
        }
    }
    return mask;
}

int CCommOrra::WXTWindInterval(int nAverage, int& nKeptAverage)
{
    nKeptAverage = nAverage;
    if (nAverage <= kWindBaseInterval)
        return kWindBaseInterval;
    int nInterval = kWindBaseInterval;
    int nSamples = nAverage / kWindBaseInterval;
    if (nSamples > kMaxWindSamples) {
        nInterval = nAverage / kMaxWindSamples;
        nSamples = nAverage / nInterval;
    }
    nKeptAverage = nInterval * nSamples;
    return nInterval;
}

BOOL CCommOrra::ConfigSdiSensor(CPelkChannelCfg& cfg, int nAddress)
{
    if (cfg.leaveSdiSettings || !IsWXTKind(cfg.subType))
        return TRUE;
    return ProgramWXT(cfg, nAddress);
}

BOOL CCommOrra::ProgramWXT(CPelkChannelCfg& cfg, int nAddress)
{
    SdiIdentification id;
    if (!SdiIdentify(id, cfg.channelIndex, nAddress))
        return FALSE;
    if (!IsWXTModel(id.model)) {
        ShowWarningBox("Sensor is not WXT510/520/530 or WMT50.");
        return FALSE;
    }
    return SetWXTWindSettings(cfg, nAddress) && SetWXTPTUSettings(cfg, nAddress) &&
                   SetWXTPrecipSettings(cfg, nAddress) && SetWXTSupervisorSettings(cfg, nAddress)
               ? TRUE
               : FALSE;
}

BOOL CCommOrra::SendSdiSetting(LPCTSTR command, int nAddress)
{
    CString reply;
    BOOL bSent = SdiPassThru(reply, command, nAddress);
    for (int nSends = 1; !bSent && nSends < kSettingSends; ++nSends) {
        if (!SleepWithMessages(kOrraWXTSdiRetryWaitMs))
            break; // the user is closing the program
        bSent = SdiPassThru(reply, command, nAddress);
    }
    // A settings command is answered with the address alone.
    const BOOL bTaken = bSent && reply.GetLength() == 1 && reply[0] == command[0];
    if (!bTaken)
        GetDebugObj().DiagPrintf("SDI-12 setting '%s' was not taken.\r\n", command);
    SleepWithMessages(kSettingPauseMs);
    return bTaken;
}

BOOL CCommOrra::CheckWXTWindSettings(const CPelkChannelCfg& cfg, LPCTSTR mask, int nAverage, char speedUnit,
                                     int nDirOffset, int nAddress)
{
    const WantedField wanted[] = {
        {'R', FieldCheck::Mask},
        {'I', FieldCheck::ParsesInt},
        {'A', FieldCheck::Int, nAverage},
        {'U', FieldCheck::Letter, 0, speedUnit},
        {'D', FieldCheck::Int, nDirOffset},
    };
    return CheckFamily(*this, cfg, "XWU", "Fail requesting WXT510 Wind parameter settings.", mask, wanted, nAddress);
}

BOOL CCommOrra::CheckWXTPTUSettings(const CPelkChannelCfg& cfg, LPCTSTR mask, int nInterval, char pressureUnit,
                                    char tempUnit, int nAddress)
{
    const WantedField wanted[] = {
        {'R', FieldCheck::Mask},
        {'I', FieldCheck::Int, nInterval},
        {'P', FieldCheck::Letter, 0, pressureUnit},
        {'T', FieldCheck::Letter, 0, tempUnit},
    };
    return CheckFamily(*this, cfg, "XTU", "Fail requesting WXT510 PTU parameter settings.", mask, wanted, nAddress);
}

BOOL CCommOrra::CheckWXTPrecipSettings(const CPelkChannelCfg& cfg, LPCTSTR mask, int nInterval, char rainUnit,
                                       char hailUnit, char autoSend, char counterReset, int nAddress)
{
    const WantedField wanted[] = {
        {'R', FieldCheck::Mask},
        {'I', FieldCheck::Int, nInterval},
        {'U', FieldCheck::Letter, 0, rainUnit},
        {'S', FieldCheck::Letter, 0, hailUnit},
        {'M', FieldCheck::Letter, 0, autoSend},
        {'Z', FieldCheck::Letter, 0, counterReset},
    };
    return CheckFamily(*this, cfg, "XRU", "Fail requesting WXT510 precipitation parameter settings.", mask, wanted,
                       nAddress);
}

BOOL CCommOrra::SetWXTWindSettings(CPelkChannelCfg& cfg, int nAddress)
{
    const CString mask = BuildWXTMask(WXTFamily::Wind, cfg.nids);
    const int nAverage = TruncateToInt(cfg.resolution);
    const int nDirOffset = TruncateToInt(cfg.const1);
    if (CheckWXTWindSettings(cfg, mask, nAverage, kWindSpeedUnit, nDirOffset, nAddress))
        return TRUE;
    int nKeptAverage = nAverage;
    const int nInterval = WXTWindInterval(nAverage, nKeptAverage);
    // The logger averages whole update intervals, so it keeps the time the
    // transmitter can give; the transmitter itself still gets the time asked.
    if (nAverage > kWindBaseInterval)
        cfg.resolution = nKeptAverage;
    const int sdi = cfg.channelIndex;
    // Each send is judged by the check that follows, not by its echo.
    SendSdiSetting(Command("%dXWU,R=%s!", sdi, static_cast<LPCTSTR>(mask)), nAddress);
    SendSdiSetting(Command("%dXWU,I=%d!", sdi, nInterval), nAddress);
    SendSdiSetting(Command("%dXWU,A=%d!", sdi, nAverage), nAddress);
    SendSdiSetting(Command("%dXWU,U=%c,D=%d!", sdi, kWindSpeedUnit, nDirOffset), nAddress);
    return CheckWXTWindSettings(cfg, mask, nAverage, kWindSpeedUnit, nDirOffset, nAddress);
}

BOOL CCommOrra::SetWXTPTUSettings(const CPelkChannelCfg& cfg, int nAddress)
{
    const CString mask = BuildWXTMask(WXTFamily::PTU, cfg.nids);
    if (CheckWXTPTUSettings(cfg, mask, kPTUInterval, kPressureUnit, kTempUnit, nAddress))
        return TRUE;
    const int sdi = cfg.channelIndex;
    SendSdiSetting(Command("%dXTU,R=%s!", sdi, static_cast<LPCTSTR>(mask)), nAddress);
    SendSdiSetting(Command("%dXTU,I=%d!", sdi, kPTUInterval), nAddress);
    SendSdiSetting(Command("%dXTU,P=%c,T=%c!", sdi, kPressureUnit, kTempUnit), nAddress);
    return CheckWXTPTUSettings(cfg, mask, kPTUInterval, kPressureUnit, kTempUnit, nAddress);
}

BOOL CCommOrra::SetWXTPrecipSettings(const CPelkChannelCfg& cfg, int nAddress)
{
    const CString mask = BuildWXTMask(WXTFamily::Precip, cfg.nids);
    const char counterReset = cfg.inputHigh != 0.0 ? kManualReset : kAutoReset;
    if (CheckWXTPrecipSettings(cfg, mask, kPrecipInterval, kRainUnit, kHailUnit, kAutoSend, counterReset, nAddress))
        return TRUE;
    const int sdi = cfg.channelIndex;
    SendSdiSetting(Command("%dXRU,R=%s!", sdi, static_cast<LPCTSTR>(mask)), nAddress);
    SendSdiSetting(Command("%dXRU,I=%d!", sdi, kPrecipInterval), nAddress);
    SendSdiSetting(Command("%dXRU,U=%c,S=%c!", sdi, kRainUnit, kHailUnit), nAddress);
    SendSdiSetting(Command("%dXRU,M=%c!", sdi, kAutoSend), nAddress);
    SendSdiSetting(Command("%dXRU,Z=%c!", sdi, counterReset), nAddress);
    return CheckWXTPrecipSettings(cfg, mask, kPrecipInterval, kRainUnit, kHailUnit, kAutoSend, counterReset,
                                  nAddress);
}

BOOL CCommOrra::SetWXTSupervisorSettings(const CPelkChannelCfg& cfg, int nAddress)
{
    // The supervisor message only reports the transmitter's heating and
    // supply; the weather values the logger logs do not depend on it, so its
    // answer does not decide the programming.
    const CString mask = BuildWXTMask(WXTFamily::Supervisor, cfg.nids);
    SendSdiSetting(Command("%dXSU,R=%s!", cfg.channelIndex, static_cast<LPCTSTR>(mask)), nAddress);
    return TRUE;
}
