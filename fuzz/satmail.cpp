// The satellite short-burst messages as they come from the POP3 mailbox:
// the input is one mail message, split into subject, text and attachment
// as the mailbox reader does before it saves the attachment.

#include "FuzzSupport.h"

#include "comm/CIridium.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string message(reinterpret_cast<const char*>(data), size);
    CSbdMail mail;
    if (!ParseSbdMail(message, mail))
        return 0;
    // Every part of the mail comes out of the message: none is longer.
    if (static_cast<size_t>(mail.subject.GetLength()) > size || mail.attachment.size() > size
        || static_cast<size_t>(mail.body.GetLength()) > size)
        std::abort();
    return 0;
}
