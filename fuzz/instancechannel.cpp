// The message one running copy of the program hands another, as the
// listening copy gathers it: the input is a run of chunks (a length byte
// and that many bytes), each what one wake-up of the listener reads off the
// connection. After each chunk the bytes so far are judged, as the listener
// judges them; a judgement other than "wait for more" ends the connection.
//
// A whole message is exactly the message its numbers and data make again;
// nothing is whole before its last byte came.

#include "FuzzSupport.h"

#include "platform/win/CopyDataMessage.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    std::string received;
    while (!input.Empty() && received.size() <= copydata::kMaxUsefulBytes) {
        const auto chunk = input.TakeCounted();
        received.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
        const copydata::SJudgement judgement = copydata::Judge(received.data(), received.size());
        if (judgement.verdict == copydata::EVerdict::Incomplete)
            continue;
        if (judgement.verdict != copydata::EVerdict::Whole) {
            if (*copydata::RefusalReason(judgement.verdict) == '\0')
                std::abort();
            return 0;
        }
        if (judgement.cbData > copydata::kMaxDataBytes ||
            copydata::Encode(judgement.dwData, received.data() + copydata::kHeaderBytes, judgement.cbData) != received)
            std::abort();
        if (copydata::Judge(received.data(), received.size() - 1).verdict != copydata::EVerdict::Incomplete)
            std::abort();
        return 0;
    }
    return 0;
}
