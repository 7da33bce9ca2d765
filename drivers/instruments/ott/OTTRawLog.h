#pragma once
// The raw log file that the dated channel uploads of the Pluvio and the
// LogoSens write: K records as the station sends them, each K60 record
// ("K6010    n") followed by n bytes of logged entries, and on the LogoSens
// also runs of hexadecimal digits holding the same entries two digits a
// byte. The records met on the way update the station configuration, so
// every block decodes with the calculation header that the records before
// it set.
//
// An entry is, by the format digits of the calculation header: a leading
// byte that is not used (digit 5), the raw value high byte first, hour and
// minute (digit 6) and second (digits 6 and 1). A block may end in the
// middle of an entry; its bytes are carried over to the next block.

#include "drivers/instruments/ott/COTTConfig.h"

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

#include <array>
#include <functional>

class COTTParmSrc;

// The bytes of an entry that a block cut short, for the next block.
struct OTTCarryBuffer {
    static constexpr int kCapacity = 14;
    int nCount = 0;
    std::array<BYTE, kCapacity> bytes{};
};

// A block's bytes, with the carried bytes before them, must fit this.
constexpr int kOTTBlockBufferBytes = 256;

// The longest run of hexadecimal digits taken as one record.
constexpr int kOTTHexRunDigits = 255;

// What the format digits of the calculation header make of an entry.
struct OTTEntryLayout {
    explicit OTTEntryLayout(const CCalcHeader& header);

    bool bLeadByte = false;
    bool bTimeStamp = false;
    bool bSeconds = false;
    bool bUnsigned = false;
    bool bErrorCodes = false;
    // Bytes per entry.
    int nLength = 2;
};

// One decoded entry. An error entry carries the device's code in nRaw
// (unsigned) and no value to store.
struct OTTLogEntry {
    CTime time;
    double dValue = 0.0;
    bool bError = false;
    unsigned nRaw = 0;
};

// Decodes the entry at p (layout.nLength bytes, or the bytes the hex
// reader made of its digits) and advances the header's entry counter.
OTTLogEntry DecodeOTTEntry(CCalcHeader& header, const OTTEntryLayout& layout, const BYTE* p);

// The decimal scale of the header's decimals, written into the header.
void SetOTTDecimalScale(CCalcHeader& header);

// The entries of one K60 block (carried bytes first), each handed to the
// sink in order; a tail shorter than an entry goes to the carry. FALSE as
// soon as the sink refuses an entry.
BOOL DecodeOTTBlockEntries(CCalcHeader& header, const BYTE* pData, int nLength, OTTCarryBuffer& carry,
                           const std::function<BOOL(const OTTLogEntry&)>& sink);

// What a run of hexadecimal digits gave.
enum class EOTTHexResult {
    Done,
    ShortBuffer,
    Refused,
};

// The entries of a run of nDigits hexadecimal digits, each handed to the
// sink; ShortBuffer when the digits left cannot make a whole entry,
// Refused when the sink refused one.
EOTTHexResult DecodeOTTHexEntries(CCalcHeader& header, const char* pDigits, int nDigits,
                                  const std::function<BOOL(const OTTLogEntry&)>& sink);

// Walks a raw log file. K records go to the source's parser; each K60
// block goes to onBlock (block buffer with carried bytes first, its
// length, the carry) when the header's data-format code is 1, else it is
// skipped with "Unknow pluvio data format." on the diagnostic output.
// With onHex, runs of hexadecimal digits go to it (at most 255 digits at a
// time); without it the walk reads records of 12 characters and ends at
// anything that does not start with 'K'. A K60 block whose bytes, with the
// carried ones, would not fit the 256-byte block buffer ends the walk.
// TRUE only when every byte of the file was taken.
struct OTTRawLogHandlers {
    std::function<BOOL(const BYTE* pData, int nLength, OTTCarryBuffer& carry)> onBlock;
    std::function<BOOL(const char* pDigits, int nDigits)> onHex;
};
BOOL WalkOTTRawLogFile(COTTParmSrc& source, COTTConfig& config, LPCTSTR path, const OTTRawLogHandlers& handlers);
