#include "core/MD5Digest.h"

#include "core/Base64.h"
#include "core/CryptoOnDemand.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstring>
#include <stdexcept>

namespace {

// A digest that cannot be computed is a broken or missing crypto library,
// not bad input: fail loudly, with the library's reason where it has one,
// instead of handing out a wrong digest.
[[noreturn]] void ThrowDigestFailure(const char* step)
{
    std::string message = std::string("MD5 digest failed in ") + step;
    if (const std::string reason = CryptoLibraryError(); !reason.empty())
        message += ": " + reason;
    throw std::runtime_error(message);
}

EvpContextPtr NewMd5Context()
{
    EvpContextPtr context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1)
        ThrowDigestFailure("init");
    return context;
}

void UpdateContext(EVP_MD_CTX* context, const void* bytes, std::size_t length)
{
    if (length == 0)
        return;
    if (EVP_DigestUpdate(context, bytes, length) != 1)
        ThrowDigestFailure("update");
}

void FinalContext(EVP_MD_CTX* context, BYTE digest[kMd5DigestLength])
{
    unsigned int written = 0;
    if (EVP_DigestFinal_ex(context, digest, &written) != 1 || written != kMd5DigestLength)
        ThrowDigestFailure("final");
}

} // namespace

void EvpContextDeleter::operator()(evp_md_ctx_st* context) const
{
    EVP_MD_CTX_free(context);
}

MD5Digest::MD5Digest() : m_context(NewMd5Context()) {}

int MD5Digest::Update(const void* bytes, std::size_t length)
{
    if (m_bFinal)
        return 1;
    UpdateContext(m_context.get(), bytes, length);
    return 0;
}

int MD5Digest::Final()
{
    if (m_bFinal)
        return 1;
    FinalContext(m_context.get(), m_digest);
    m_bFinal = true;
    return 0;
}

std::unique_ptr<BYTE[]> MD5Digest::GetRawDigest() const
{
    if (!m_bFinal)
        return nullptr;
    auto raw = std::make_unique<BYTE[]>(kMd5DigestLength);
    std::memcpy(raw.get(), m_digest, kMd5DigestLength);
    return raw;
}

std::unique_ptr<char[]> MD5Digest::GetHexDigest() const
{
    if (!m_bFinal)
        return nullptr;
    const std::string hex = BytesToHex(m_digest, kMd5DigestLength);
    auto text = std::make_unique<char[]>(hex.size() + 1);
    std::memcpy(text.get(), hex.c_str(), hex.size() + 1);
    return text;
}

void MD5Init(MD5Context* context)
{
    context->evp = NewMd5Context();
}

void MD5Update(MD5Context* context, const void* bytes, std::size_t length)
{
    if (!context->evp)
        MD5Init(context);
    UpdateContext(context->evp.get(), bytes, length);
}

void MD5Final(BYTE digest[kMd5DigestLength], MD5Context* context)
{
    if (!context->evp)
        MD5Init(context);
    FinalContext(context->evp.get(), digest);
    context->evp.reset();
}

void HmacMd5(const void* key, std::size_t keyLength, const void* data, std::size_t dataLength,
             BYTE digest[kMd5DigestLength])
{
    unsigned int written = 0;
    static const unsigned char kEmpty = 0;
    const void* keyBytes = keyLength ? key : &kEmpty;
    const auto* dataBytes = static_cast<const unsigned char*>(dataLength ? data : &kEmpty);
    if (!HMAC(EVP_md5(), keyBytes, static_cast<int>(keyLength), dataBytes, dataLength, digest, &written)
        || written != kMd5DigestLength)
        ThrowDigestFailure("HMAC");
}

std::string CramMd5Response(const std::string& user, const std::string& secret,
                            const std::string& challengeBase64)
{
    std::string challenge;
    if (!DecodeBase64(challengeBase64, challenge) || challenge.empty())
        return {};
    BYTE digest[kMd5DigestLength];
    HmacMd5(secret.data(), secret.size(), challenge.data(), challenge.size(), digest);
    return EncodeBase64(user + " " + BytesToHex(digest, kMd5DigestLength));
}

std::string BytesToHex(const BYTE* bytes, std::size_t count)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 0x0F];
    }
    return hex;
}
