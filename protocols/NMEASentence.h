#pragma once
// The NMEA 0183 sentences the depth sounders broadcast, as the program
// reads them: the checksum, the address field and the fields of the four
// supported sentences (GLL, DBT, DPT, VHW), each turned into parameter
// NIDs (group in the high 16 bits, unit in the low) and their values.

#include "platform/afx/AfxTypes.h"

#include <array>

class CDWordArray;

// The parameter NIDs the sentences produce.
inline constexpr DWORD MakeNMEANID(DWORD dwGroup, DWORD dwUnit)
{
    return (dwGroup << 16) | dwUnit;
}
inline constexpr DWORD kNMEALatitudeNID = MakeNMEANID(113, 0);
inline constexpr DWORD kNMEALongitudeNID = MakeNMEANID(114, 0);
inline constexpr DWORD kNMEAWaterSpeedNID = MakeNMEANID(115, 3);
inline constexpr DWORD kNMEAHeadingNID = MakeNMEANID(90, 0);
inline constexpr DWORD kNMEASounderDepthNID = MakeNMEANID(116, 1);
// Derived from the sounder depth with the mounting depths, not sent.
inline constexpr DWORD kNMEAWaterDepthNID = MakeNMEANID(15, 1);
inline constexpr DWORD kNMEAIntakeDepthNID = MakeNMEANID(117, 1);

// Sentence codes; 0 for a sentence the program does not read.
enum : BYTE {
    kNMEAUnsupported = 0,
    kNMEASentenceGLL = 2,
    kNMEASentenceDBT = 10,
    kNMEASentenceDPT = 11,
    kNMEASentenceVHW = 12,
};

// What the parser learnt of one sentence's address field.
struct NMEASentenceInfo {
    char szTalker[16] = {};
    char szSentence[4] = {};
    BYTE nCode = kNMEAUnsupported;
};

// One sentence yields at most two values.
inline constexpr int kNMEAMaxSentenceValues = 2;
using NMEASentenceValues = std::array<float, kNMEAMaxSentenceValues>;

// The checksum's digits. Unlike the core's lenient reader of the same name,
// these reject a character that is no hex digit, so that no damaged
// checksum passes.
namespace nmea {
// The value of one hex digit (either case); -1 for any other character.
int HexDigitValue(char ch);
// Two hex digits, the first the high nibble; -1 when either is no digit.
int HexByteValue(const char* digits);
} // namespace nmea
// TRUE when the two hex digits after the first '*' equal the XOR of every
// character before it. Text without '*' fails.
BOOL NMEAChecksumOK(const char* sentence);
// The code of a sentence id ("GLL"), 0 when it is not supported.
BYTE LookupNMEASentence(const char* sentenceId);

// Parses one sentence (the text after '$', CR removed) into its NIDs and
// values; nonzero when it was accepted. A rejected sentence says why on the
// diagnostic output; its NID list may already have been set. A DPT is
// accepted and leaves the NIDs and values as they were. bUseMagneticHeading
// takes the VHW's magnetic heading where the sentence carries both.
BOOL ParseNMEASentence(NMEASentenceInfo& info, const char* sentence, CDWordArray& nids, NMEASentenceValues& values,
                       BOOL bUseMagneticHeading);
