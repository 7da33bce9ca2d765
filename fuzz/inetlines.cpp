// What file-transfer and mail servers send back: the input's first byte
// picks the reader, the rest is the server's text. Even bytes: a folder
// listing (Unix or DOS lines) as the FTP session reads it; a name it keeps
// is a plain file's, one line's own text. Odd bytes: the pieces an SMTP
// server sends (split at NUL, as libcurl hands them over), each read for
// the reply a failure is reported with; a reply is one line of the piece.

#include "FuzzSupport.h"

#include "comm/FtpSession.h"
#include "comm/MailTransfer.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

void CheckListing(const std::string& listing)
{
    const std::vector<std::string> names = inet::ParseFtpListing(listing);
    for (const std::string& name : names) {
        if (name.empty() || name == "." || name == "..")
            std::abort();
        // A name never reaches past its own line.
        if (name.find('\n') != std::string::npos || listing.find(name) == std::string::npos)
            std::abort();
        // Nor takes the line end with it.
        if (name.back() == '\r')
            std::abort();
    }
}

void CheckReplies(const std::string& received)
{
    size_t start = 0;
    while (start <= received.size()) {
        size_t end = received.find('\0', start);
        if (end == std::string::npos)
            end = received.size();
        const std::string piece = received.substr(start, end - start);
        const std::string reply = inet::LastSmtpReplyLine(piece);
        if (reply.find_first_of("\r\n") != std::string::npos || piece.find(reply) == std::string::npos)
            std::abort();
        // Only a piece of line ends alone has no reply.
        if (reply.empty() && piece.find_first_not_of("\r\n") != std::string::npos)
            std::abort();
        start = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const uint8_t selector = input.TakeByte();
    const std::string text(reinterpret_cast<const char*>(input.Data()), input.Size());
    if (selector % 2 == 0)
        CheckListing(text);
    else
        CheckReplies(text);
    return 0;
}
