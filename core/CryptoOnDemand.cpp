// libcrypto's functions as the MD5 digests call them, each opening libcrypto
// when first called: the program is not linked with it, so it starts without
// mapping and relocating it. Each function looks its real one up once.
//
// Where the library cannot be opened, the context and the HMAC are not made
// (nullptr) and a digest step fails (0), which the digests report with
// CryptoLibraryError().

#include "core/CryptoOnDemand.h"

#include "platform/win/CSharedLibrary.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace {

CSharedLibrary& CryptoLibrary()
{
    static CSharedLibrary library("libcrypto.so.3");
    return library;
}

} // namespace

std::string CryptoLibraryError()
{
    return CryptoLibrary().GetError();
}

extern "C" {

EVP_MD_CTX* EVP_MD_CTX_new(void)
{
    QUORIX_REAL_FUNCTION(CryptoLibrary(), EVP_MD_CTX_new);
    return real != nullptr ? real() : nullptr;
}

void EVP_MD_CTX_free(EVP_MD_CTX* ctx)
{
    QUORIX_REAL_FUNCTION(CryptoLibrary(), EVP_MD_CTX_free);
    if (real != nullptr)
        real(ctx);
}

const EVP_MD* EVP_md5(void)
{
    QUORIX_REAL_FUNCTION(CryptoLibrary(), EVP_md5);
    return real != nullptr ? real() : nullptr;
}

int EVP_DigestInit_ex(EVP_MD_CTX* ctx, const EVP_MD* type, ENGINE* impl)
{
    QUORIX_REAL_FUNCTION(CryptoLibrary(), EVP_DigestInit_ex);
    return real != nullptr && type != nullptr ? real(ctx, type, impl) : 0;
}

int EVP_DigestUpdate(EVP_MD_CTX* ctx, const void* d, size_t cnt)
{
    QUORIX_REAL_FUNCTION(CryptoLibrary(), EVP_DigestUpdate);
    return real != nullptr ? real(ctx, d, cnt) : 0;
}

int EVP_DigestFinal_ex(EVP_MD_CTX* ctx, unsigned char* md, unsigned int* s)
{
    QUORIX_REAL_FUNCTION(CryptoLibrary(), EVP_DigestFinal_ex);
    return real != nullptr ? real(ctx, md, s) : 0;
}

unsigned char* HMAC(const EVP_MD* evp_md, const void* key, int key_len, const unsigned char* d, size_t n,
                    unsigned char* md, unsigned int* md_len)
{
    QUORIX_REAL_FUNCTION(CryptoLibrary(), HMAC);
    return real != nullptr && evp_md != nullptr ? real(evp_md, key, key_len, d, n, md, md_len) : nullptr;
}

} // extern "C"
