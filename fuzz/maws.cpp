// The MAWS weather station link's dialogues: the input is what the station
// sends back. The first byte picks the operation: the log shown as text
// into a MAWS log file, the log status, a folder listing, the range of log
// days, the polled id and data lines with their checksums, the battery, the
// altitude and the AD calibration readings, a reset, or the log upload (it
// stops where ZMODEM would start: the link has no port); its high bit picks
// whether the used-up input cancels the dialogue or lets it run into its
// time-outs. The second byte places the start of the log show (its low six
// bits, in hours) and gives its record count (its two high bits, plus one). Every byte
// written is swallowed; the rest of the input is the received stream.

#include "FuzzLink.h"
#include "FuzzSupport.h"

#include "comm/CCommTiming.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"
#include "protocols/CCommMAWS.h"

#include <string>
#include <vector>

namespace {

enum EOperation : int {
    OP_LOG_SHOW,
    OP_LOG_STATUS,
    OP_LIST_DIR,
    OP_LOG_RANGE,
    OP_POLL_IDS,
    OP_POLL_DATA,
    OP_BATTERY,
    OP_ALTITUDE,
    OP_ADCAL,
    OP_RESET,
    OP_UPLOAD,
    NUM_OPERATIONS,
};


// The station's time-outs as a configured link has them.
constexpr int kTiming[CCommTiming::NumValues] = {2, 250, 100, 0, 50, 1510, 0, 0};

std::string SavePath()
{
    return fuzz::ProgramFolder() + "maws.mwd";
}

void Run(fuzz::CInput& stream, int operation, uint8_t flags, uint8_t detail)
{
    fuzz::CStreamLink<CCommMAWS> link(stream, flags, kTiming);
    const CTime since = CTime(2005, 1, 1, 0, 0, 0) + CTimeSpan(0, detail & 0x3F, 0, 0);
    switch (operation) {
    case OP_LOG_SHOW:
        link.m_nInstrumentInt1 = 1 + (detail >> 6);
        link.LogShow(SavePath().c_str(), since);
        break;
    case OP_LOG_STATUS: {
        CStringArray status;
        link.RdLogStatus(status, "L1");
        break;
    }
    case OP_LIST_DIR: {
        CStringArray names;
        link.ListDir("/Log", names);
        break;
    }
    case OP_LOG_RANGE: {
        CTime earliest;
        CTime latest;
        link.GetLogFileRange(earliest, latest);
        break;
    }
    case OP_POLL_IDS: {
        CDWordArray ids;
        link.PollParmIDs(ids);
        break;
    }
    case OP_POLL_DATA: {
        std::vector<float> values;
        link.PollData(values);
        break;
    }
    case OP_BATTERY: {
        double fRemaining = 0, fCapacity = 0, fExtDC = 0, fTemperature = 0;
        link.RdBattery(fRemaining, fCapacity, fExtDC, fTemperature);
        break;
    }
    case OP_ALTITUDE: {
        double fValue = 0;
        link.RdAltitude(fValue);
        break;
    }
    case OP_ADCAL: {
        long nGain = 0, nOffset = 0;
        link.RdADCal6(nGain, nOffset);
        break;
    }
    case OP_RESET:
        link.ResetMAWS();
        break;
    default:
        link.UploadLog(SavePath().c_str(), since);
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
    fuzz::RunLinkInput(data, size, 0x1F, NUM_OPERATIONS, Run);
    return 0;
}
