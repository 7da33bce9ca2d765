#pragma once
// The communication object of the maker's Hoistrel profiling winch: the
// smart-sensor protocol with the record upload on top. The winch is reached
// through the pass-through of the logger at the source's device address;
// its Modbus register interface (CHoistrelModbus) gives the logged records
// block by block from an upload start time on.

#include "drivers/korvane/smartsensors/StandaloneLinks.h"

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <memory>

// What one upload is given.
struct CHoistrelUploadArgs {
    // The raw file to create.
    CString fileName;
    // The winch is asked for the records after this time; the upload moves
    // its own copy on.
    CTime startTime;
    // The logger whose pass-through carries the frames.
    int nAddress = 0;
    // The winch's Modbus address.
    int nMode = 0;
    // 32-bit values in each record after its time.
    int nValuesPerRecord = 0;
};

class CCommHoistrel : public CHoistrelLink {
public:
    explicit CCommHoistrel(void* pOwner = nullptr);
    ~CCommHoistrel() override;

    // The logger's record of the chain, raised to the winch's (device
    // index 2).
    void LoadCommTiming() override;

    // Writes the winch's blocks newer than the start time into the raw file,
    // each as read: its 4-byte head and its records. The number of records
    // written; -1 when the first block's size is not a whole number of
    // records; 0 when the file cannot be created.
    int UploadRecords(CHoistrelUploadArgs args);

    BOOL UploadLogData(LPCTSTR rawPath, CTime from, DWORD dwDevAddr, int nArg, int nParmCount) override;

private:
    struct UploadState;
    // One pass of the loop: set the start time, read and take one block.
    // FALSE when the upload is done.
    BOOL UploadPass(UploadState& state);
    // A failed step: the message (unless the user ended the upload or the
    // budget is spent), the pause and one retry fewer.
    void RetryAfter(UploadState& state, const char* format, int nCode);
    // A good block; FALSE when the upload is done.
    BOOL TakeBlock(UploadState& state, const BYTE* pBlock);
    BOOL WriteBlock(UploadState& state, const BYTE* pBlock, int nBytes);
    void ShowStartTime(const CTime& time);
    int RunUpload(CHoistrelUploadArgs args, BOOL& bNoMoreData);
};

// The maker registered at start-up for the Hoistrel sources.
std::unique_ptr<CHoistrelLink> MakeCommHoistrel();
