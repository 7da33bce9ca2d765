#include "core/SecretCompare.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace {

using Digest = std::array<unsigned char, crypto_generichash_BYTES>;

const std::array<unsigned char, crypto_generichash_KEYBYTES>& RunKey()
{
    static const auto key = [] {
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium cannot be initialised");
        std::array<unsigned char, crypto_generichash_KEYBYTES> k{};
        randombytes_buf(k.data(), k.size());
        return k;
    }();
    return key;
}

Digest KeyedDigest(const CString& text)
{
    Digest digest{};
    const auto& key = RunKey();
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(text.GetString()),
                       static_cast<unsigned long long>(text.GetLength()), key.data(), key.size());
    return digest;
}

} // namespace

BOOL SecretsEqual(const CString& a, const CString& b)
{
    const Digest da = KeyedDigest(a);
    const Digest db = KeyedDigest(b);
    return sodium_memcmp(da.data(), db.data(), da.size()) == 0 ? TRUE : FALSE;
}
