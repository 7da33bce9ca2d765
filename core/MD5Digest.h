#pragma once
// MD5 (RFC 1321) and the keyed digest HMAC-MD5 (RFC 2104) with which the mail
// clients answer an "AUTH CRAM-MD5" challenge (RFC 2195).
//
// Two interfaces compute the same digest: the digest object, and the context
// functions of RFC 1321's reference interface. Both sit on OpenSSL's EVP.

#include "platform/afx/AfxTypes.h"

#include <memory>
#include <string>

struct evp_md_ctx_st;

struct EvpContextDeleter {
    void operator()(evp_md_ctx_st* context) const;
};
using EvpContextPtr = std::unique_ptr<evp_md_ctx_st, EvpContextDeleter>;

constexpr int kMd5DigestLength = 16;

class MD5Digest {
public:
    MD5Digest();
    virtual ~MD5Digest() = default;

    // Adds length bytes; returns 0, or 1 without doing anything when the
    // digest is already final.
    int Update(const void* bytes, std::size_t length);
    // Fixes the digest; returns 0, or 1 when it was already final.
    int Final();

    // The 16 digest bytes; none before Final.
    std::unique_ptr<BYTE[]> GetRawDigest() const;
    // The digest as 32 lowercase hexadecimal digits and a NUL; none before
    // Final.
    std::unique_ptr<char[]> GetHexDigest() const;

    bool IsFinal() const { return m_bFinal; }

private:
    EvpContextPtr m_context;
    BYTE m_digest[kMd5DigestLength] = {};
    bool m_bFinal = false;
};

// The context of the C-style interface. MD5Init starts it, MD5Final writes the
// digest and clears it (releasing what MD5Init took).
struct MD5Context {
    EvpContextPtr evp;
};

void MD5Init(MD5Context* context);
void MD5Update(MD5Context* context, const void* bytes, std::size_t length);
void MD5Final(BYTE digest[kMd5DigestLength], MD5Context* context);

// HMAC-MD5 of data under key (block size 64, keys longer than 64 bytes are
// replaced by their MD5 digest).
void HmacMd5(const void* key, std::size_t keyLength, const void* data, std::size_t dataLength,
             BYTE digest[kMd5DigestLength]);

// The client's answer to a CRAM-MD5 challenge: the user name, a blank and the
// HMAC-MD5 of the decoded challenge under the secret in lowercase hexadecimal,
// the whole base64-encoded. challengeBase64 is the text after "334 ". An
// undecodable challenge gives an empty answer.
std::string CramMd5Response(const std::string& user, const std::string& secret,
                            const std::string& challengeBase64);

// Lowercase hexadecimal ("%02x" per byte) of count bytes.
std::string BytesToHex(const BYTE* bytes, std::size_t count);
