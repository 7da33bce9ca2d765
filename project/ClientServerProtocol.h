#pragma once
// The message texts of client and server mode, apart from the sockets:
// body encodings (ANSI text is the program's UTF-8 with a NUL; UTF-16 text
// is FF FE, little-endian units and a NUL unit), the server's answer to one
// request, and the client's reading of a data reply.

#include "platform/afx/AfxTypes.h"

#include <cstddef>
#include <string>
#include <vector>

class CTimeStampData;

namespace clientserver {

// Length of the client tag that begins every request.
constexpr std::size_t kTagLength = 8;

// Results of reading a data reply.
enum : int { kReplyOK = 0, kReplyNoServer = 6, kReplyNotOK = 7, kReplyBadField = 8, kReplyTooMany = 9 };

bool IsUtf16Body(const char* body, std::size_t nLength);
// The text of a received body: UTF-16 bodies converted (units that are no
// character become U+FFFD), any other body up to its first NUL.
std::string BodyToText(const char* body, std::size_t nLength);
// The body of a text: with bUtf16 the FF FE mark, the units and a NUL unit
// (bytes that are no UTF-8 become U+FFFD), else the text and a NUL.
std::vector<char> TextToBody(const std::string& text, bool bUtf16);

// What the server does with one request text (tag included).
struct RequestAnswer {
    bool bQuit = false;
    bool bReply = false;
    std::string strReply;
};
// tagOut gets the request's first 8 characters (the client tag).
RequestAnswer AnswerRequest(const std::string& request, std::string& tagOut);

// The data text of one device: "NUMPARM=%d", each sample's
// ";0x%08X;0x%08X;0x%08X" (time, status, the value's single-precision
// bits) and CR LF.
std::string FormatDataText(const std::vector<CTimeStampData>& samples);

// Reads a data reply into samples (at most nCapacity); nCount gets the
// announced count. Samples filled before a bad field stay filled.
int ParseDataReply(const std::string& reply, CTimeStampData* pSamples, int nCapacity, int& nCount);

} // namespace clientserver
