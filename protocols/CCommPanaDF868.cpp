#include "protocols/CCommPanaDF868.h"

#include "comm/CCommTimingTable.h"
#include "core/ByteOrder.h"
#include "core/CDebugObj.h"
#include "core/SleepWithMessages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

IMPLEMENT_DYNCREATE(CCommPanaDF868, CCommKorvane)

namespace {

constexpr int kPanaMaximumMode = 1;

enum : int {
    kPanaPauseAfterCmd = 2,
    kPanaRxCharTimeout = 4,
};

// Replies start with sequence, address and the repeated command.
constexpr int kPanaReplyData = 3;
constexpr int kPanaNakSize = 5;
// The reply must carry more than this many bytes.
constexpr int kPanaMinCodeListReply = 4;
constexpr int kPanaMinMeasurementReply = 7;
constexpr int kPanaMeasurementSize = 5;
constexpr BYTE kPanaRealTimeArg = 0x01;

// Walks a reply's fields; every read stays inside the reply and fails
// when the field would run past its end.
class CPanaReplyReader {
public:
    CPanaReplyReader(const BYTE* pReply, int nCount) : m_pReply(pReply), m_nCount(nCount), m_nAt(kPanaReplyData) {}

    bool Byte(BYTE& value)
    {
        if (m_nAt >= m_nCount)
            return false;
        value = m_pReply[m_nAt++];
        return true;
    }

    bool Bytes(const BYTE*& pBytes, int nLength)
    {
        if (nLength > m_nCount - m_nAt)
            return false;
        pBytes = m_pReply + m_nAt;
        m_nAt += nLength;
        return true;
    }

    // A length byte and that many bytes, of which the first nMaxChars (up
    // to a NUL) are kept.
    bool Name(CString& text, int nMaxChars)
    {
        BYTE nLength = 0;
        const BYTE* pText = nullptr;
        if (!Byte(nLength) || !Bytes(pText, nLength))
            return false;
        const int nKept = std::min<int>(nLength, nMaxChars);
        const auto* pEnd = std::find(pText, pText + nKept, BYTE{0});
        text = CString(reinterpret_cast<const char*>(pText), static_cast<int>(pEnd - pText));
        return true;
    }

private:
    const BYTE* m_pReply;
    int m_nCount;
    int m_nAt;
};

DWORD PanaFloatBits(float fValue)
{
    DWORD bits = 0;
    std::memcpy(&bits, &fValue, sizeof(bits));
    return bits;
}

// A NAK, a reply of the wrong length or of another command: the parser's
// text, FALSE.
BOOL PanaCheckReply(const BYTE* pReply, int nCount, BYTE command, bool bLengthGood, LPCTSTR parser)
{
    CDebugObj& debug = GetDebugObj();
    if (CCommPanaDF868::IsNakPacket(pReply, nCount)) {
        debug.DiagPrintf("%s: Recv NAK packet.", parser);
        return FALSE;
    }
    if (!bLengthGood) {
        debug.DiagPrintf("%s: Bad resp packet len.", parser);
        return FALSE;
    }
    if (pReply[2] != command) {
        debug.DiagPrintf("%s: Bad resp packet.", parser);
        return FALSE;
    }
    return TRUE;
}

BOOL PanaBadLength(LPCTSTR parser)
{
    GetDebugObj().DiagPrintf("%s: Bad resp packet len.", parser);
    return FALSE;
}

} // namespace

CCommPanaDF868::CCommPanaDF868(void* pOwner)
    : CCommKorvane(pOwner)
{
}

CCommPanaDF868::~CCommPanaDF868()
{
    while (IsOpen() && Close() != 0) {
    }
}

void CCommPanaDF868::LoadCommTiming()
{
    CCommKorvane::LoadCommTiming();
    LoadCommTimingFor(TIMING_DEV_PANA_DF868, kPanaMaximumMode);
}

// ---------------------------------------------------------------- exchange

BOOL CCommPanaDF868::SendRecv(const BYTE* pBody, int nCount)
{
    if (!m_packet.BuildPacket(pBody, nCount)) {
        GetDebugObj().DiagLine("SendRecv(): request longer than its buffer.");
        return FALSE;
    }
    ClearRxBuffer();
    m_packet.SendPacket(*this);
    if (IsUserCancelled())
        return FALSE;
    const int nPause = GetTimingValue(kPanaPauseAfterCmd);
    if (nPause > 0)
        SleepWithMessages(static_cast<DWORD>(nPause));
    const BOOL bGot = m_packet.RecvPacket(*this, static_cast<DWORD>(std::max(1, GetTimingValue(kPanaRxCharTimeout))));
    return bGot && !IsUserCancelled();
}

BOOL CCommPanaDF868::SendRecvCmd(BYTE command)
{
    return SendRecv(&command, 1);
}

// ---------------------------------------------------------------- parsers

BOOL CCommPanaDF868::IsNakPacket(const BYTE* pReply, int nCount)
{
    return nCount == kPanaNakSize && pReply[2] == NakCode;
}

BOOL CCommPanaDF868::ParseDevID(const BYTE* pReply, int nCount, CPanaConfig& config)
{
    static constexpr LPCTSTR kParser = "ParseDevID()";
    if (!PanaCheckReply(pReply, nCount, CmdDevID, nCount == DevIDReplySize, kParser))
        return FALSE;
    CPanaReplyReader in(pReply, nCount);
    const BYTE* pID = nullptr;
    CString model;
    // Log channels, flag, log and real-time code list counts, flow
    // channels, storage pages (high, low), the two maxima.
    BYTE fields[9] = {};
    bool bRead = in.Bytes(pID, 4) && in.Name(model, ModelMaxChars);
    for (BYTE& field : fields)
        bRead = bRead && in.Byte(field);
    // A model length that runs past the reply leaves the configuration as
    // it was.
    if (!bRead)
        return PanaBadLength(kParser);
    config.m_dwID = GetLE32(pID);
    config.m_strModel = model;
    config.m_nNumLogChanel = fields[0];
    config.m_byFlag = fields[1];
    config.m_byNumLogEntityCodeList = fields[2];
    config.m_byNumRealtimeEntityCodeList = fields[3];
    config.m_byNumFlowChanel = fields[4];
    config.m_nNumStoragePage = GetBE16(&fields[5]);
    config.m_byMaxStoredSiteParmList = fields[7];
    config.m_byMaxStoredSiteLog = fields[8];
    return TRUE;
}

BOOL CCommPanaDF868::ParseFlowChannelCodeList(const BYTE* pReply, int nCount, CPanaConfig& config)
{
    static constexpr LPCTSTR kParser = "ParseFlowChannelCodeList()";
    if (!PanaCheckReply(pReply, nCount, CmdFlowChannelCodeList, nCount > kPanaMinCodeListReply, kParser))
        return FALSE;
    config.m_FlowChannels.DeleteAll();
    CPanaReplyReader in(pReply, nCount);
    BYTE nChannels = 0;
    in.Byte(nChannels);
    for (int i = 0; i < nChannels; ++i) {
        CString shortName;
        CString longName;
        // A count beyond the entries the reply holds: the channels read so
        // far stay.
        if (!in.Name(shortName, ShortNameMaxChars) || !in.Name(longName, LongNameMaxChars))
            return PanaBadLength(kParser);
        auto* pChannel = new CFlowChannelDesc;
        pChannel->m_strShortName = shortName;
        pChannel->m_strLongName = longName;
        config.m_FlowChannels.Add(pChannel);
    }
    return TRUE;
}

BOOL CCommPanaDF868::parseRealTimeCodeList(const BYTE* pReply, int nCount, CPanaConfig& config, int nFlowChannel,
                                           BYTE codeId)
{
    static constexpr LPCTSTR kParser = "parseRealTimeCodeList()";
    if (nFlowChannel < 0 || nFlowChannel >= MaxFlowChannels) {
        GetDebugObj().DiagPrintf("%s: Bad flow ch no.", kParser);
        return FALSE;
    }
    if (!PanaCheckReply(pReply, nCount, CmdRealTimeCode, nCount > kPanaMinCodeListReply, kParser))
        return FALSE;
    CPanaReplyReader in(pReply, nCount);
    auto pCode = std::make_unique<CPanaRealTimeCode>();
    if (!in.Name(pCode->m_strShortName, ShortNameMaxChars) || !in.Name(pCode->m_strLongName, LongNameMaxChars) ||
        !in.Name(pCode->m_strThirdName, LongNameMaxChars) || !in.Byte(pCode->m_byScale))
        return PanaBadLength(kParser);
    pCode->m_byCodeID = codeId;
    config.m_CodeLists[static_cast<size_t>(nFlowChannel)].Add(pCode.release());
    return TRUE;
}

BOOL CCommPanaDF868::parseMeasurementData(const BYTE* pReply, int nCount, CDWordArray& values,
                                          const CPanaConfig& config)
{
    static constexpr LPCTSTR kParser = "parseMeasurementData()";
    if (!PanaCheckReply(pReply, nCount, CmdMeasurementData, nCount > kPanaMinMeasurementReply, kParser))
        return FALSE;
    values.RemoveAll();
    CDebugObj& debug = GetDebugObj();
    CPanaReplyReader in(pReply, nCount);
    int nAt = 0;
    for (int c = 0; c < UsedFlowChannels(config); ++c) {
        const CPanaRealTimeCodeArray& codes = config.m_CodeLists[static_cast<size_t>(c)];
        for (int i = 0; i < codes.GetSize(); ++i, ++nAt) {
            BYTE errorCode = 0;
            const BYTE* pValue = nullptr;
            if (!in.Byte(errorCode) || !in.Bytes(pValue, 4))
                return PanaBadLength(kParser);
            const DWORD raw = GetBE32(pValue);
            debug.DiagPrintf("#%d: ECode=0x%02x, Val=0x%08x\r\n", nAt, static_cast<int>(errorCode),
                             static_cast<unsigned>(raw));
            // A value the meter flags is no reading at all, not a zero flow.
            float fValue = NoDataValue;
            if (errorCode == 0) {
                const double dScaled = static_cast<double>(static_cast<int32_t>(raw)) /
                                       std::pow(10.0, static_cast<double>(codes.GetAt(i)->m_byScale));
                fValue = static_cast<float>(dScaled);
            }
            values.Add(PanaFloatBits(fValue));
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------- requests

int CCommPanaDF868::UsedFlowChannels(const CPanaConfig& config)
{
    return std::min<int>(config.m_byNumFlowChanel, MaxFlowChannels);
}

std::vector<BYTE> CCommPanaDF868::MeasurementRequest(const CPanaConfig& config)
{
    std::vector<BYTE> body{CmdMeasurementData, 0};
    for (int c = 0; c < UsedFlowChannels(config); ++c) {
        const CPanaRealTimeCodeArray& codes = config.m_CodeLists[static_cast<size_t>(c)];
        for (int i = 0; i < codes.GetSize(); ++i)
            body.insert(body.end(), {static_cast<BYTE>(c), codes.GetAt(i)->m_byCodeID});
    }
    const size_t nPairs = (body.size() - 2) / 2;
    body[1] = static_cast<BYTE>(std::min<size_t>(nPairs, 0xFF));
    return body;
}

BOOL CCommPanaDF868::RdDevID(CPanaConfig& config)
{
    if (!SendRecvCmd(CmdDevID) || !ParseDevID(m_packet.GetReplyBytes(), m_packet.GetReplyCount(), config))
        return FALSE;
    CDebugObj& debug = GetDebugObj();
    debug.DiagPrintf("   ID=0x%08x", static_cast<unsigned>(config.m_dwID));
    debug.DiagPrintf("   Model=%s", config.m_strModel.GetString());
    debug.DiagPrintf("   NumLogChanel=%d", config.m_nNumLogChanel);
    debug.DiagPrintf("   Flag=0x%02x", static_cast<int>(config.m_byFlag));
    debug.DiagPrintf("   NumLogEntityCodeList=%d", static_cast<int>(config.m_byNumLogEntityCodeList));
    debug.DiagPrintf("   NumRealtimeEntityCodeList=%d", static_cast<int>(config.m_byNumRealtimeEntityCodeList));
    debug.DiagPrintf("   NumFlowChanel=%d", static_cast<int>(config.m_byNumFlowChanel));
    debug.DiagPrintf("   NumStoragePage=%d", config.m_nNumStoragePage);
    debug.DiagPrintf("   MaxStoredSiteParmList=%d", static_cast<int>(config.m_byMaxStoredSiteParmList));
    debug.DiagPrintf("   MaxStoredSiteLog=%d", static_cast<int>(config.m_byMaxStoredSiteLog));
    return TRUE;
}

BOOL CCommPanaDF868::RdFlowChannelCodeList(CPanaConfig& config)
{
    if (!SendRecvCmd(CmdFlowChannelCodeList) ||
        !ParseFlowChannelCodeList(m_packet.GetReplyBytes(), m_packet.GetReplyCount(), config))
        return FALSE;
    for (int i = 0; i < config.m_FlowChannels.GetSize(); ++i) {
        const CFlowChannelDesc& channel = *config.m_FlowChannels.GetAt(i);
        GetDebugObj().DiagPrintf("   FlowChanelCode#%d: shortname='%s', longname='%s'", i,
                                 channel.m_strShortName.GetString(), channel.m_strLongName.GetString());
    }
    return TRUE;
}

BOOL CCommPanaDF868::RdRealTimeCode(CPanaConfig& config, int nFlowChannel, BYTE codeId)
{
    const BYTE body[] = {CmdRealTimeCode, static_cast<BYTE>(nFlowChannel), codeId, kPanaRealTimeArg};
    return SendRecv(body, static_cast<int>(sizeof(body))) &&
           parseRealTimeCodeList(m_packet.GetReplyBytes(), m_packet.GetReplyCount(), config, nFlowChannel, codeId);
}

BOOL CCommPanaDF868::PollRealTimeCodeList(CPanaConfig& config)
{
    CDebugObj& debug = GetDebugObj();
    if (!config.IsConfigValid()) {
        debug.DiagLine("PollRealTimeCodeList(): invalid pana config.");
        return FALSE;
    }
    for (int c = 0; c < UsedFlowChannels(config); ++c) {
        config.m_CodeLists[static_cast<size_t>(c)].DeleteAll();
        if (!RdRealTimeCode(config, c, 1) || !RdRealTimeCode(config, c, 2))
            return FALSE;
    }
    for (int c = 0; c < UsedFlowChannels(config); ++c) {
        debug.DiagPrintf("***FlowChannel%d:", c);
        const CPanaRealTimeCodeArray& codes = config.m_CodeLists[static_cast<size_t>(c)];
        for (int i = 0; i < codes.GetSize(); ++i) {
            const CPanaRealTimeCode& code = *codes.GetAt(i);
            debug.DiagPrintf("   RealtimeCode#%d: codeId=%d, shortname='%s', longname='%s', scale=%d", i,
                             static_cast<int>(code.m_byCodeID), code.m_strShortName.GetString(),
                             code.m_strLongName.GetString(), static_cast<int>(code.m_byScale));
        }
    }
    return TRUE;
}

BOOL CCommPanaDF868::RdMeasurementData(CDWordArray& values, CPanaConfig& config)
{
    CDebugObj& debug = GetDebugObj();
    if (!config.IsConfigValid()) {
        debug.DiagLine("PollRealTimeCodeList(): invalid pana config.");
        return FALSE;
    }
    const std::vector<BYTE> body = MeasurementRequest(config);
    // More codes than one reply can answer (or one request can name) are
    // refused before anything is sent.
    const size_t nPairs = (body.size() - 2) / 2;
    const size_t nReplyBytes = kPanaReplyData + nPairs * kPanaMeasurementSize + CPanaPacket::CrcSize;
    if (nPairs > 0xFF || nReplyBytes > static_cast<size_t>(CPanaPacket::ReplyCapacity))
        return PanaBadLength("parseMeasurementData()");
    return SendRecv(body.data(), static_cast<int>(body.size())) &&
           parseMeasurementData(m_packet.GetReplyBytes(), m_packet.GetReplyCount(), values, config);
}
