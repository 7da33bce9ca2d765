#pragma once
// The link of a Panametrics DF868 flow meter: one CPanaPacket exchange per
// request, and the four requests the program makes of the meter, each
// filling the meter's configuration (CPanaConfig).
//
// Requests (body) and replies (bytes counted from the reply's sequence
// byte; byte 2 repeats the command):
//   0x30                 identity; exactly 53 bytes: ID (4, low byte
//                        first), model (length byte and text), log
//                        channels, flag, log and real-time code list
//                        counts, flow channels, storage pages (2, high
//                        first), stored site parameter lists and logs
//   0x0C                 flow channels: count, then per channel a short
//                        and a long name
//   0x4F ch code 0x01    one real-time code: short, long and third names,
//                        scale
//   0x50 N (ch code)*N   measurements: per pair an error byte and a signed
//                        32-bit value, high byte first
// A name is a length byte and that many bytes; a name longer than its
// field (6 or 22 characters) keeps its first characters and the next field
// starts after all of its bytes. A reply of 5 bytes whose byte 2 is 0x15 is
// a NAK.

#include "comm/CCommKorvane.h"
#include "model/CPanaConfig.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"
#include "protocols/CPanaPacket.h"

class CCommPanaDF868 : public CCommKorvane {
    DECLARE_DYNCREATE(CCommPanaDF868)
public:
    static constexpr BYTE CmdDevID = 0x30;
    static constexpr BYTE CmdFlowChannelCodeList = 0x0C;
    static constexpr BYTE CmdRealTimeCode = 0x4F;
    static constexpr BYTE CmdMeasurementData = 0x50;
    static constexpr BYTE NakCode = 0x15;
    static constexpr int DevIDReplySize = 53;
    static constexpr int ModelMaxChars = 21;
    static constexpr int ShortNameMaxChars = 6;
    static constexpr int LongNameMaxChars = 22;
    // The flow channels asked for codes and measured.
    static constexpr int MaxFlowChannels = 2;
    // A measurement the meter flags with a non-zero error byte: no data.
    static constexpr float NoDataValue = -9999999.0F;

    explicit CCommPanaDF868(void* pOwner = nullptr);
    ~CCommPanaDF868() override;

    // The base record, each value raised to the DF868 record's.
    void LoadCommTiming() override;

    // One exchange; TRUE when a good reply came and the user did not
    // cancel.
    BOOL SendRecv(const BYTE* pBody, int nCount);
    BOOL SendRecvCmd(BYTE command);

    BOOL RdDevID(CPanaConfig& config);
    BOOL RdFlowChannelCodeList(CPanaConfig& config);
    // Both codes (1 and 2) of each flow channel; refuses a configuration
    // that was not read from the meter.
    BOOL PollRealTimeCodeList(CPanaConfig& config);
    BOOL RdRealTimeCode(CPanaConfig& config, int nFlowChannel, BYTE codeId);
    // One value per code of the flow channels, in their order: the 32-bit
    // float (its bit pattern) of the meter's integer over 10^scale, or
    // NoDataValue where the meter reports an error.
    BOOL RdMeasurementData(CDWordArray& values, CPanaConfig& config);

    // The reply parsers, on a reply without its CRC.
    static BOOL IsNakPacket(const BYTE* pReply, int nCount);
    static BOOL ParseDevID(const BYTE* pReply, int nCount, CPanaConfig& config);
    static BOOL ParseFlowChannelCodeList(const BYTE* pReply, int nCount, CPanaConfig& config);
    static BOOL parseRealTimeCodeList(const BYTE* pReply, int nCount, CPanaConfig& config, int nFlowChannel,
                                      BYTE codeId);
    static BOOL parseMeasurementData(const BYTE* pReply, int nCount, CDWordArray& values, const CPanaConfig& config);

    // The flow channels whose codes are read: NumFlowChanel, at most 2.
    static int UsedFlowChannels(const CPanaConfig& config);
    // The measurement request for every code of the used flow channels.
    static std::vector<BYTE> MeasurementRequest(const CPanaConfig& config);

    CPanaPacket& GetPacket() { return m_packet; }

private:
    CPanaPacket m_packet;
};
