#pragma once
// The texts of the logger's service pages (SDI-12 and command pages): a
// packet as hex bytes, the argument token syntax of the command page, and
// the result texts of an exchange.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <string>
#include <vector>

class CPelkPacket;

namespace pelkpacket {

// Each byte as "%02x " (two lower-case digits and a blank).
CString HexBytes(const BYTE* pBytes, int nCount);
// A frame the Modbus objects keep (a length byte, then the bytes) as hex
// bytes; "<NULL>" for none and "<Empty>" for a length of 0.
CString KeptFrameText(const BYTE* pKept);

// One argument token: "0x.." hex (1 to 4 bytes by its length), "0f" float
// (4 bytes), "0dN" N-byte decimal, 'c', \r, \n, ^X, or a decimal byte.
// FALSE for an empty text or one that is none of these.
BOOL ParseArgToken(const CString& token, DWORD& value, int& nBytes);
// The argument bytes of a text of blank-separated tokens; a token in double
// quotes gives its characters (\\, \n, \r and \x for x). FALSE for a token
// that does not parse, one longer than 128 characters, or more bytes than
// a packet carries.
BOOL ParseArgBytes(const CString& text, std::vector<BYTE>& bytes);
// The characters of a quoted argument's text appended to bytes, \n and \r
// as line feed and carriage return and \x as x; false when the text ends
// in a lone backslash. The adapter and terminal-unit command pages share it.
bool AppendQuotedText(const std::string& text, std::vector<BYTE>& bytes);

// The text of a failed exchange by the packet's last error.
CString ErrorText(const CPelkPacket& packet, BOOL bNakCodes);
// "ACK:" (or "???:") and the reply's argument bytes in hex, sixteen a line.
CString CommandResult(const CPelkPacket& packet);
// "ACK:" (or "???:") and the sensor's answer, CR and LF shown as <CR> <LF>.
CString SdiResult(const CPelkPacket& packet);

} // namespace pelkpacket
