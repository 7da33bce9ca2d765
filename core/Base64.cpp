#include "core/Base64.h"

#include <sodium.h>

namespace {

// The characters a mail transport may put between base64 characters.
constexpr const char* kSkippedWhiteSpace = " \t\r\n\f\v";

} // namespace

std::string EncodeBase64(const std::string& bytes)
{
    const std::size_t capacity = sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    std::string text(capacity, '\0');
    sodium_bin2base64(text.data(), capacity, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    // The capacity counts the terminating NUL.
    text.resize(capacity - 1);
    return text;
}

bool DecodeBase64(const std::string& text, std::string& out)
{
    // Every four characters give at most three bytes.
    out.assign(text.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    // Without an end pointer the whole text must decode, so trailing
    // garbage fails instead of being ignored.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                          kSkippedWhiteSpace, &length, nullptr, sodium_base64_VARIANT_ORIGINAL)
        != 0) {
        out.clear();
        return false;
    }
    out.resize(length);
    return true;
}
