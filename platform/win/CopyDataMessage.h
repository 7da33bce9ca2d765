#pragma once
// The form in which one running copy of the program hands another the data
// of a WM_COPYDATA over a local socket (the shell's instance channel):
//
//   "QRXC"  dwData (uint32, little-endian)  cbData (uint32, little-endian)
//   cbData bytes of data
//
// and nothing after it. The writing and the judging of a message live here,
// apart from the sockets and the event loop, so that both ends agree and
// the judging can be driven with any bytes.

#include "platform/afx/AfxTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace copydata {

constexpr std::size_t kHeaderBytes = 12;
// The most data one message carries.
constexpr DWORD kMaxDataBytes = 64 * 1024;

// The whole message; the caller keeps cbData within kMaxDataBytes.
std::string Encode(std::uint32_t dwData, const void* pData, DWORD cbData);

// What the bytes received so far make.
enum class EVerdict {
    // Not yet a whole message, and nothing wrong so far: wait for more.
    Incomplete,
    // Exactly one whole message.
    Whole,
    // It does not start as a message of this program.
    NotOurs,
    // Its header announces more data than a message may carry.
    TooLarge,
    // More bytes follow its data.
    Trailing,
};

struct SJudgement {
    EVerdict verdict = EVerdict::Incomplete;
    // With Whole: the header's two numbers; the data follows the header.
    std::uint32_t dwData = 0;
    std::uint32_t cbData = 0;
};

SJudgement Judge(const char* bytes, std::size_t nCount);

// The refusal's reason for the log, for every verdict but Incomplete and
// Whole.
const char* RefusalReason(EVerdict verdict);

// A reader may stop reading once this many bytes came: more can only be
// refused.
constexpr std::size_t kMaxUsefulBytes = kHeaderBytes + kMaxDataBytes;

} // namespace copydata
