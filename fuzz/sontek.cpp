// The SonTek current meter's replies: the input is what the meter sends
// back. The first byte picks the operation: waking it into command mode,
// the interval and option queries, the recorder directory, a run of sample
// records, the upload of every recorder file's samples, the live sample,
// one file-transfer record, or a recorder file copied to a local file; its
// high bit picks whether the used-up input cancels the dialogue or lets it
// run into its time-outs. The second byte gives a run's count of samples
// (low three bits, plus one), its room in 16-byte steps (the next three,
// plus one) and its first sample (the top two, plus one), or the longest
// transfer record taken in 16-byte steps. Every byte written is swallowed;
// the rest of the input is the received stream.
//
// A run of samples kept fits its room and holds whole records whose sums
// hold; a transfer record's payload fits the record; a copy that fails
// leaves the earlier local file as it was.

#include "FuzzLink.h"
#include "FuzzSettings.h"
#include "FuzzSupport.h"

#include "comm/CCommTiming.h"
#include "platform/afx/CPtrArray.h"
#include "protocols/CCommSontek.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

enum EOperation : int {
    OP_ENTER_COMMAND,
    OP_LOG_INTERVAL,
    OP_AVG_INTERVAL,
    OP_DIRECTORY,
    OP_SAMPLE_RUN,
    OP_POLL_LOG,
    OP_LAST_SAMPLE,
    OP_RECORD,
    OP_COPY_FILE,
    OP_COMPASS,
    OP_CTD,
    OP_FLOW,
    OP_CONFIG,
    NUM_OPERATIONS,
};

constexpr int kTiming[CCommTiming::NumValues] = {2, 250, 100, 0, 50, 1500, 0, 0};
constexpr char kEarlierCopy[] = "an earlier whole copy";

std::string LocalPath(const char* name)
{
    return fuzz::ProgramFolder() + name;
}

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CheckSampleRun(int nResult, int nRecords, int nBytes, const BYTE* pBuffer, int nCapacity)
{
    if (nResult == 0 && (nRecords != 0 || nBytes != 0))
        std::abort();
    if (nBytes < 0 || nBytes > nCapacity)
        std::abort();
    int nAt = 0;
    for (int i = 0; i < nRecords; ++i) {
        const int nLength = nAt + 1 < nBytes ? pBuffer[nAt + 1] : 0;
        if (nLength < CCommSontek::kMinSampleRecord || nAt + nLength > nBytes ||
            SontekChecksum8(pBuffer + nAt, nLength - 1) != pBuffer[nAt + nLength - 1])
            std::abort();
        nAt += nLength;
    }
    if (nAt != nBytes)
        std::abort();
}

void ReadSampleRun(CCommSontek& link, uint8_t detail)
{
    const int nCapacity = 16 * (1 + (detail >> 3) % 8);
    std::vector<BYTE> buffer(static_cast<size_t>(nCapacity));
    int nRecords = -1;
    int nBytes = -1;
    const int nResult =
        link.RdSampleBlock(1 + (detail >> 6), 1 + detail % 8, nRecords, nBytes, buffer.data(), nCapacity);
    CheckSampleRun(nResult, nRecords, nBytes, buffer.data(), nCapacity);
}

void ReadRecord(CCommSontek& link, uint8_t detail)
{
    const int nMaxLength = detail * 16;
    std::vector<BYTE> buffer(static_cast<size_t>(nMaxLength) + 1);
    int nPayload = -1;
    if (link.rxRecord(buffer.data(), nPayload, nMaxLength) && (nPayload < 0 || nPayload > nMaxLength - 4))
        std::abort();
}

void CopyRecorderFile(CCommSontek& link)
{
    const std::string path = LocalPath("copy.arg");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << kEarlierCopy;
    if (!link.UploadFile(path.c_str(), "TEST001", FALSE) && ReadWhole(path) != kEarlierCopy)
        std::abort();
}

void Run(fuzz::CInput& stream, int operation, uint8_t flags, uint8_t detail)
{
    fuzz::CStreamLink<CCommSontek> link(stream, flags, kTiming);
    int nValue = 0;
    int nOther = 0;
    switch (operation) {
    case OP_ENTER_COMMAND:
        link.EnterCmdMode();
        break;
    case OP_LOG_INTERVAL:
        link.RdLogInterval(nValue);
        break;
    case OP_AVG_INTERVAL:
        link.RdAvgInterval(nValue);
        break;
    case OP_DIRECTORY: {
        CStringArray files;
        link.RdDirectory(files);
        break;
    }
    case OP_SAMPLE_RUN:
        ReadSampleRun(link, detail);
        break;
    case OP_POLL_LOG: {
        SSontekPollArgs args;
        args.m_strOutputPath = LocalPath("samples.arg").c_str();
        link.PollLogData(args);
        if (args.m_nSamples < 0)
            std::abort();
        break;
    }
    case OP_LAST_SAMPLE: {
        BYTE record[CCommSontek::kMaxSampleRecord] = {};
        link.PollLastSamp(record);
        break;
    }
    case OP_RECORD:
        ReadRecord(link, detail);
        break;
    case OP_COPY_FILE:
        CopyRecorderFile(link);
        break;
    case OP_COMPASS:
        link.RdCompassStatus();
        break;
    case OP_CTD:
        link.RdCtdStatus();
        break;
    case OP_FLOW:
        link.RdFlowEnabled();
        break;
    default:
        link.RdConfig(nValue, nOther);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    fuzz::UseVirtualTimePump();
    // The sample upload reads its batch size from the program's settings.
    fuzz::UseProgramSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::RunLinkInput(data, size, 0x7F, NUM_OPERATIONS, Run);
    return 0;
}
