// The flow meter's replies: the input is what the meter sends back, packets
// framed by DLE STX and DLE ETX with their CRC. The first byte picks the
// operation: the identity, the flow channels, the real-time codes of a
// configuration read before, the measurements of a configuration with
// codes, or the whole read as the meter's source makes it (identity,
// channels, codes, measurements); its high bit picks whether the used-up
// input cancels the dialogue or lets it run into its time-outs. The second
// byte gives the configuration's flow channels (low two bits) and codes
// per channel (the next two). Every byte written is swallowed; the rest of
// the input is the received stream.
//
// Measurements read are one value per code of the used flow channels;
// names read keep to their fields.

#include "FuzzLink.h"
#include "FuzzSupport.h"

#include "comm/CCommTiming.h"
#include "model/CPanaConfig.h"
#include "platform/afx/CPtrArray.h"
#include "protocols/CCommPanaDF868.h"

#include <cstdlib>

namespace {

enum EOperation : int {
    OP_DEVID,
    OP_CHANNELS,
    OP_CODES,
    OP_MEASUREMENTS,
    OP_WHOLE_READ,
    NUM_OPERATIONS,
};

constexpr int kTiming[CCommTiming::NumValues] = {2, 250, 100, 0, 50, 1500, 0, 0};

// A configuration as the meter's source keeps it once read.
void ConfigureFromDetail(CPanaConfig& config, uint8_t detail)
{
    config.SetConfigValid(TRUE);
    config.m_byNumFlowChanel = detail % 4;
    const int nCodes = (detail >> 2) % 4;
    for (int c = 0; c < CCommPanaDF868::MaxFlowChannels; ++c) {
        for (int i = 0; i < nCodes; ++i) {
            auto* pCode = new CPanaRealTimeCode;
            pCode->m_byCodeID = static_cast<BYTE>(i + 1);
            pCode->m_byScale = static_cast<BYTE>(detail >> 4);
            config.m_CodeLists[static_cast<size_t>(c)].Add(pCode);
        }
    }
}

void CheckNames(const CPanaConfig& config)
{
    if (config.m_strModel.GetLength() > CCommPanaDF868::ModelMaxChars)
        std::abort();
    for (int i = 0; i < config.m_FlowChannels.GetSize(); ++i) {
        const CFlowChannelDesc& channel = *config.m_FlowChannels.GetAt(i);
        if (channel.m_strShortName.GetLength() > CCommPanaDF868::ShortNameMaxChars ||
            channel.m_strLongName.GetLength() > CCommPanaDF868::LongNameMaxChars)
            std::abort();
    }
    for (const CPanaRealTimeCodeArray& codes : config.m_CodeLists) {
        for (int i = 0; i < codes.GetSize(); ++i) {
            const CPanaRealTimeCode& code = *codes.GetAt(i);
            if (code.m_strShortName.GetLength() > CCommPanaDF868::ShortNameMaxChars ||
                code.m_strLongName.GetLength() > CCommPanaDF868::LongNameMaxChars ||
                code.m_strThirdName.GetLength() > CCommPanaDF868::LongNameMaxChars)
                std::abort();
        }
    }
}

void ReadMeasurements(CCommPanaDF868& link, CPanaConfig& config)
{
    CDWordArray values;
    if (!link.RdMeasurementData(values, config))
        return;
    int nCodes = 0;
    for (int c = 0; c < CCommPanaDF868::UsedFlowChannels(config); ++c)
        nCodes += config.m_CodeLists[static_cast<size_t>(c)].GetSize();
    if (values.GetSize() != nCodes)
        std::abort();
}

void Run(fuzz::CInput& stream, int operation, uint8_t flags, uint8_t detail)
{
    fuzz::CStreamLink<CCommPanaDF868> link(stream, flags, kTiming);
    CPanaConfig config;
    switch (operation) {
    case OP_DEVID:
        link.RdDevID(config);
        break;
    case OP_CHANNELS:
        link.RdFlowChannelCodeList(config);
        break;
    case OP_CODES:
        ConfigureFromDetail(config, detail);
        link.PollRealTimeCodeList(config);
        break;
    case OP_MEASUREMENTS:
        ConfigureFromDetail(config, detail);
        ReadMeasurements(link, config);
        break;
    default:
        if (link.RdDevID(config) && link.RdFlowChannelCodeList(config)) {
            config.SetConfigValid(TRUE);
            if (link.PollRealTimeCodeList(config))
                ReadMeasurements(link, config);
        }
        break;
    }
    CheckNames(config);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    fuzz::UseVirtualTimePump();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::RunLinkInput(data, size, 0x7F, NUM_OPERATIONS, Run);
    return 0;
}
