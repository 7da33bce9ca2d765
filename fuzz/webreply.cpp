// Replies of the web data service and of the SMS gateway, and the escaping
// of form values. The first byte picks the reader: 0 the service's reply
// (lines, the brace-enclosed key and value, the TStamp value), 1 the SMS
// gateway's reply, 2 the URL escaping, read back by hand, 3 the sample value
// text of eight input bytes as a double.

#include "FuzzSupport.h"

#include "services/CFloxwebLIVE.h"
#include "services/CFloxwebLIVEXMLFile.h"
#include "services/CURLEncode.h"
#include "services/SendSMSHttpRequest.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void ReadServiceReply(const std::string& reply)
{
    CString value;
    for (const CString& line : SplitFloxwebReplyLines(reply))
        FindFloxwebReplyValue(line, "TStamp", value);
    time_t time = 0;
    ParseFloxwebTStamp(value, time);
}

void EscapeAndReadBack(const std::string& text)
{
    const CString escaped = CURLEncode().EncodeString(text.c_str());
    std::string back;
    for (int i = 0; i < escaped.GetLength(); ++i) {
        if (escaped[i] != '%') {
            back += escaped[i];
            continue;
        }
        const char hex[3] = {escaped[i + 1], escaped[i + 2], '\0'};
        back += static_cast<char>(std::strtol(hex, nullptr, 16));
        i += 2;
    }
    if (back != text)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const uint8_t kind = input.TakeByte();
    const std::string bytes(reinterpret_cast<const char*>(input.Data()), input.Size());
    switch (kind % 4) {
    case 0:
        ReadServiceReply(bytes);
        break;
    case 1:
        ReadSMSGatewayReply(CString(bytes.data(), static_cast<int>(bytes.size())));
        break;
    case 2:
        EscapeAndReadBack(fuzz::AsCString(input.Data(), input.Size()));
        break;
    default: {
        double value = 0;
        std::memcpy(&value, bytes.data(), std::min(bytes.size(), sizeof value));
        CFloxwebLIVEXMLFile::FormatSampleValue(value);
        break;
    }
    }
    return 0;
}
