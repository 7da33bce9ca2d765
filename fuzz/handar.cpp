// The Handar loggers' replies: the input is what the logger sends back. The
// first byte picks the operation: the 3P's login, its menu upload of a
// store into a data file, or the 555's buffer upload into a file; its high
// bit picks whether the used-up input cancels the dialogue or lets it run
// into its time-outs. The second byte is the store number and picks the
// repeat character. Every byte written is swallowed; the rest of the input
// is the received stream.
//
// A store upload writes the header line first and after it only data lines
// whose checksum holds; a buffer upload writes no empty line.

#include "FuzzLink.h"
#include "FuzzSupport.h"

#include "comm/CCommHandar.h"
#include "comm/CCommTiming.h"
#include "platform/afx/CTime.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

enum EOperation : int {
    OP_LOGIN,
    OP_STORE,
    OP_BUFFER,
    NUM_OPERATIONS,
};

constexpr int kTiming[CCommTiming::NumValues] = {2, 250, 100, 0, 50, 1500, 0, 0};

std::string DataPath()
{
    return fuzz::ProgramFolder() + "handar.txt";
}

void CheckStoreFile()
{
    std::ifstream in(DataPath(), std::ios::binary);
    std::string line;
    for (bool bFirst = true; std::getline(in, line); bFirst = false) {
        const bool bGood = bFirst ? line.find("Interval=") != std::string::npos
                                  : CCommHandar::IsHandarDataLine(line.c_str()) &&
                                        CCommHandar::VerifyHandarLineChecksum(line.c_str());
        if (!bGood)
            std::abort();
    }
}

void CheckBufferFile()
{
    std::ifstream in(DataPath(), std::ios::binary);
    for (std::string line; std::getline(in, line);)
        if (line.empty())
            std::abort();
}

void Run(fuzz::CInput& stream, int operation, uint8_t flags, uint8_t detail)
{
    fuzz::CStreamLink<CCommHandar> link(stream, flags, kTiming);
    switch (operation) {
    case OP_LOGIN:
        link.Login("secret");
        break;
    case OP_STORE: {
        const CTime start(2009, 3, 1, 10, 0, 0);
        const CTime end = start + CTimeSpan(1, 0, 0, 0);
        link.UploadLogDataFile(DataPath().c_str(), detail % 16, start, end, (detail & 0x10) != 0 ? 'R' : '?');
        CheckStoreFile();
        break;
    }
    default:
        link.UploadBufDataFile(DataPath().c_str());
        CheckBufferFile();
        break;
    }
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
