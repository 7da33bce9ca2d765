#pragma once
// Base64 of the standard alphabet with padding (RFC 4648, section 4), as mail
// attachments and SMTP authentication carry it. Both directions run on
// libsodium's codec.

#include <string>

// The padded base64 text of the bytes.
std::string EncodeBase64(const std::string& bytes);

// The bytes of padded base64 text. White space (space, tab, CR, LF, FF, VT)
// anywhere in the text is skipped, as in a mail body cut into lines. False,
// with out empty, when anything else is not base64: a stray character, a
// missing or misplaced padding, or unused bits that are not zero.
bool DecodeBase64(const std::string& text, std::string& out);
