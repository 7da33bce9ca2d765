// The logger's replies beyond the packet reader: log polling (the logger's
// own upload, the record kinds of the older loggers, the satellite mailbox
// whose messages carry the records), flash and burst downloads, the channel
// program read back, the lookup tables and the event log.
//
// Input: a selector byte (the operation; bit 7: the used-up input cancels
// the dialogue instead of letting it run into its time-outs), a detail byte
// (firmware, start time and kinds), a byte whose bits pick the channels of
// the logger's layout, then one answer per write the link makes (see
// fuzz::CAnsweringLink). The satellite mailbox instead takes its messages
// from the rest of the input: a count byte, then each message as a length
// byte and its bytes.
//
// Files the dialogues write go to a folder of the run, emptied after each
// input.

#include "FuzzLink.h"
#include "FuzzSupport.h"

#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CCommTiming.h"
#include "comm/CLoggerLogLayout.h"
#include "comm/CSatelliteMailbox.h"
#include "comm/PelkProgRecords.h"
#include "platform/afx/CTime.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

enum EOperation : int {
    OP_POLL_LOG,
    OP_POLL_MAILBOX,
    OP_POLL_KINDS,
    OP_READ_PROGRAM,
    OP_FLASH,
    OP_BURST,
    OP_LOOKUP,
    OP_EVENT_LOG,
    NUM_OPERATIONS,
};

constexpr int kLoggerAddress = 1;
constexpr const char* kImei = "300234010753370";

// Channel kinds of the layout, one per bit of the channel byte: analogue
// inputs, a counter, SDI-12, a wave gauge, an RDI current profiler, a
// tide gauge, a string sensor and a Modbus sensor.
struct SChannelKind {
    int nAdType;
    int nSubType;
    DWORD nid;
};
constexpr SChannelKind kChannelKinds[] = {
    {1, 0, 0x00030001}, {2, 0, 0x00040001}, {9, 1, 0x002F0001}, {23, 0, 0x01C00001},
    {11, 0, 0x01350001}, {24, 0, 0x01C10001}, {12, 2, 0x00050002}, {14, 3, 0x00060001},
};

std::string g_files;

using CLoggerLink = fuzz::CAnsweringLink<CCommOrra>;

// A mailbox whose messages come from the input, each saved as a file as
// the real mailbox saves the attachment of a message.
class CFuzzMailbox : public CSatelliteMailbox {
public:
    CFuzzMailbox(const uint8_t* data, size_t size) : m_input(data, size) {}

    BOOL OpenMailbox(int& nCount) override
    {
        nCount = m_input.TakeByte() % 8;
        m_nCount = nCount;
        return TRUE;
    }
    BOOL ReadNextMsg(CString& fileName, int& nMsgNo, LPCTSTR, LPCTSTR) override
    {
        if (m_nNext >= m_nCount || m_input.Empty()) {
            m_bExhausted = true;
            return FALSE;
        }
        const auto message = m_input.TakeCounted();
        const std::string path =
            fuzz::WriteInput("files/msg" + std::to_string(m_nNext) + ".sbd", message.data(), message.size());
        fileName = path.c_str();
        nMsgNo = ++m_nNext;
        return TRUE;
    }
    BOOL IsMailboxExhausted() const override { return m_bExhausted ? TRUE : FALSE; }
    BOOL FlagMessageForDeletion(int nMsgNo) override { return nMsgNo >= 1 && nMsgNo <= m_nCount ? TRUE : FALSE; }
    void CloseMailbox(BOOL) override {}

private:
    fuzz::CInput m_input;
    int m_nCount = 0;
    int m_nNext = 0;
    bool m_bExhausted = false;
};

constexpr int kTiming[CCommTiming::NumValues] = {2, 300, 500, 0, 50, 2000, 3000, 5000};

CLoggerLogLayout Layout(uint8_t detail, uint8_t channelBits)
{
    CLoggerLogLayout layout;
    // From 800 on the values are floats; below, each kind has its own sizes.
    layout.nFirmware = static_cast<WORD>(300 + (detail & 0x0F) * 50);
    layout.nLogIntervalSec = 60 * (1 + (detail >> 4));
    for (size_t i = 0; i < std::size(kChannelKinds); ++i) {
        if (((channelBits >> i) & 1) == 0)
            continue;
        CLoggerChannelLayout channel;
        channel.nAdType = kChannelKinds[i].nAdType;
        channel.nSubType = kChannelKinds[i].nSubType;
        channel.parmNIDs = {kChannelKinds[i].nid, kChannelKinds[i].nid + 1};
        channel.fFirstSetting = 1.0;
        channel.fSecondSetting = 0.5;
        layout.channels.push_back(channel);
    }
    return layout;
}

std::string FilePath(const char* name)
{
    return g_files + name;
}

void RunPoll(CCommOrra& link, int operation, uint8_t detail, const CLoggerLogLayout& layout)
{
    // A start time an hour to a few days back, so records on both sides of
    // it arrive.
    const CTime start(static_cast<__time64_t>(1718445600 - 3600 * (1 + detail)));
    const std::string raw = FilePath("poll.raw");
    if (operation == OP_POLL_LOG) {
        link.pollPelkLogData(raw.c_str(), FilePath("burst").c_str(), kLoggerAddress, start, layout);
        return;
    }
    std::vector<DWORD> nids;
    for (const CLoggerChannelLayout& channel : layout.channels)
        nids.insert(nids.end(), channel.parmNIDs.begin(), channel.parmNIDs.end());
    const int nSkipSec = (detail & 0x03) * 30;
    switch ((detail >> 2) % 4) {
    case 0:
        link.PollOrraLogDataKind2(raw.c_str(), kLoggerAddress, start, nSkipSec);
        break;
    case 1:
        link.PollOrraLogDataKind3(raw.c_str(), kLoggerAddress, start, nSkipSec);
        break;
    case 2:
        link.PollOrraLogDataKind4(raw.c_str(), kLoggerAddress, start, nids, nSkipSec);
        break;
    default:
        link.PollOrraLogDataList(raw.c_str(), kLoggerAddress, start, nids, nSkipSec);
        break;
    }
}

void RunTransfer(CCommOrra& link, int operation, uint8_t detail)
{
    switch (operation) {
    case OP_READ_PROGRAM: {
        CPelkChannelList list;
        link.RdProgRecs(list, kLoggerAddress);
        break;
    }
    case OP_FLASH: {
        BYTE info[9] = {};
        BYTE block1[64] = {};
        BYTE block2[64] = {};
        WORD nUsed = 0;
        if ((detail & 1) != 0)
            link.RdFlashInfo(info, nUsed, block1, block2, kLoggerAddress);
        else
            link.UploadFlash(FilePath("flash.bin").c_str(), detail >> 1, 1 + (detail & 0x0E), kLoggerAddress);
        break;
    }
    case OP_BURST:
        if ((detail & 1) != 0)
            link.UploadRDIData(FilePath("ensemble.rdi").c_str(), 1718445600L, kLoggerAddress);
        else
            link.UploadBurstData(FilePath("burst").c_str(), 1718445600L, kLoggerAddress);
        break;
    case OP_LOOKUP: {
        std::vector<PelkLookupEntry> table;
        link.RdLookupTable(&table, kLoggerAddress);
        break;
    }
    default: {
        BYTE record[512] = {};
        link.RdEventLog(record, static_cast<int>(sizeof record) >> (detail & 3), kLoggerAddress,
                        CTime(static_cast<__time64_t>(1718445600 - 86400 * detail)));
        break;
    }
    }
}

void Run(fuzz::CInput& input, int operation, uint8_t flags, uint8_t detail)
{
    const uint8_t channelBits = input.TakeByte();
    CLoggerLink link(input.Data(), operation == OP_POLL_MAILBOX ? 0 : input.Size(), (flags & fuzz::kCancelAtEnd) != 0);
    // One direct hop, numbered with the unit's IMEI for the mailbox.
    link.UseOwnChain().GetConnection(0)->SetNumber(kImei);
    fuzz::SetLinkTiming(link, kTiming);
    const CLoggerLogLayout layout = Layout(detail, channelBits);
    switch (operation) {
    case OP_POLL_MAILBOX: {
        CFuzzMailbox mailbox(input.Data(), input.Size());
        link.SetSatelliteMailbox(&mailbox);
        link.PollPelkLogDataPOP3(FilePath("poll.raw").c_str(), kLoggerAddress,
                                 CTime(static_cast<__time64_t>(1718445600 - 3600 * (1 + detail))), layout);
        link.SetSatelliteMailbox(nullptr);
        break;
    }
    case OP_POLL_LOG:
    case OP_POLL_KINDS:
        RunPoll(link, operation, detail, layout);
        break;
    default:
        RunTransfer(link, operation, detail);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    fuzz::UseVirtualTimePump();
    g_files = fuzz::ProgramFolder() + "files/";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::filesystem::create_directories(g_files);
    fuzz::RunLinkInput(data, size, 0x7F, NUM_OPERATIONS, Run);
    std::error_code ec;
    std::filesystem::remove_all(g_files, ec);
    return 0;
}
