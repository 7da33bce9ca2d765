// The builders of NMEA 0183 channels: the depth sounder, and sensors whose
// values the logger picks from up to three messages.

#include "project/channels/ChannelBuilders.h"
#include "project/channels/ChannelBuildSteps.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "model/CKiv_DevLibNode.h"

#include <array>
#include <string_view>

using namespace channelbuild;

namespace {

constexpr DWORD kSonarNID = 0x00240000;
// The logger takes three message words; each names its message in the top
// byte and its fields in bits 23 down to 0 (field 1 to field 24).
constexpr int kMessageWords = 3;
constexpr int kLastField = 24;

struct NMEA183Message {
    std::string_view text;
    DWORD dwCode;
};

constexpr std::array<NMEA183Message, 22> kMessages = {{
    {"DBT", 1},   {"GGA", 2},  {"VTG", 3},       {"RMC", 4},  {"DDBAT", 5}, {"ATUS", 6},
    {"I", 7},     {"MWV", 8},  {"VWR", 9},       {"XDR", 10}, {"MDA", 11},  {"EC,GPatt", 12},
    {"HDT", 13},  {"HDM", 14}, {"HDG", 15},      {"USER", 16}, {"DATA", 17}, {"RAW", 18},
    {"MTW", 19},  {"DPT", 20}, {"SCM", 21},      {"L", 22},
}};

// The message's code; 0 for a text the logger does not know.
DWORD MessageCode(const CString& text)
{
    const std::string_view wanted(text.GetString(), static_cast<std::size_t>(text.GetLength()));
    for (const NMEA183Message& message : kMessages) {
        if (message.text == wanted)
            return message.dwCode;
    }
    return 0;
}

} // namespace

BOOL BuildNMEA183MsgList(CDWordArray& list, const CKiv_DevLibNode& entry)
{
    std::array<DWORD, kMessageWords> words{};
    int nWords = 0;
    CString current;
    const CKiv_DevParmArray& parms = entry.GetDefParmList();
    CString text;
    for (int i = 0; i < parms.GetSize(); ++i) {
        const CKiv_DevParm& parm = *parms.GetAt(i);
        const DWORD dwCode = MessageCode(parm.m_strNMEA183Msg);
        if (dwCode == 0) {
            text.Format("Unrecognize NMEA183 message '%s'.", parm.m_strNMEA183Msg.GetString());
            Refuse(text);
            return FALSE;
        }
        // Field 0 would set a bit of the message code, one past the last
        // would shift out of the word.
        if (parm.m_nNMEA183Field < 1 || parm.m_nNMEA183Field > kLastField) {
            text.Format("Field %d of NMEA183 message '%s' is not one of 1 to %d.", parm.m_nNMEA183Field,
                        parm.m_strNMEA183Msg.GetString(), kLastField);
            Refuse(text);
            return FALSE;
        }
        if (nWords == 0 || parm.m_strNMEA183Msg != current) {
            if (nWords == kMessageWords) {
                text.Format("The '%s' sensor reads more than %d NMEA183 messages; the logger takes %d.",
                            entry.m_strModel.GetString(), kMessageWords, kMessageWords);
                Refuse(text);
                return FALSE;
            }
            current = parm.m_strNMEA183Msg;
            words[static_cast<std::size_t>(nWords++)] = dwCode << 24;
        }
        words[static_cast<std::size_t>(nWords - 1)] |= DWORD{1} << (kLastField - parm.m_nNMEA183Field);
    }
    list.RemoveAll();
    for (DWORD dwWord : words)
        list.Add(dwWord);
    return TRUE;
}

C420maConfig* BuildNMEA183Channel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    return entry.GetDevNID() == kSonarNID ? BuildNMEA183SonarChannel(entry, pConfig)
                                          : BuildNMEA183SensorChannel(entry, pConfig);
}

C420maConfig* BuildNMEA183SonarChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    if (!entry.IsNMEA183Type() || !entry.IsRS232Conn())
        return nullptr;
    return Build(entry, pConfig, [&](C420maConfig& config) {
        TakeDefParmNIDs(config, entry);
        TakePower(config, entry);
        config.SetChannel(entry.GetDevAddr());
        config.m_Scaling = C420maScaling{0.0, 1.0, ArgValue(entry.GetArgList(), 0), 0.0, 0.0};
        config.m_nType = C420maConfig::TypeSonar;
        config.m_dwSDI12Kind = 0;
        return true;
    });
}

C420maConfig* BuildNMEA183SensorChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    if (!entry.IsNMEA183Type() || (entry.GetConnType() != DEVCONN_RS232 && entry.GetConnType() != DEVCONN_RS485)) {
        GetDebugObj().DiagLine("Device is NOT NMEA183 or NOT RS232/RS485");
        return nullptr;
    }
    CDWordArray words;
    if (!BuildNMEA183MsgList(words, entry))
        return nullptr;
    return Build(entry, pConfig, [&](C420maConfig& config) {
        const CKiv_DevArgArray& args = entry.GetArgList();
        TakeDefParmNIDs(config, entry);
        TakePower(config, entry);
        config.SetChannel(entry.GetDevAddr());
        PackBytes(config.m_Scaling.dWorking, Choice(ArgValue(args, 0), 7), Choice(ArgValue(args, 1), 3),
                  LowByte(ArgValue(args, 2)), 0);
        config.m_Scaling.dOutHigh = ArgValue(args, 3);
        PutWord(config.m_Scaling.dOutLow, words[0]);
        PutWord(config.m_Scaling.dInLow, words[1]);
        PutWord(config.m_Scaling.dInHigh, words[2]);
        config.m_nType = kTypeNMEA183;
        config.m_dwSDI12Kind = 0;
        return true;
    });
}

BOOL BuildNMEA183FieldCodes(std::array<DWORD, 3>& codes, const CKiv_DevLibNode& entry)
{
    CDWordArray words;
    if (!BuildNMEA183MsgList(words, entry) || words.GetSize() != static_cast<int>(codes.size()))
        return FALSE;
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = words[static_cast<int>(i)];
    return TRUE;
}
