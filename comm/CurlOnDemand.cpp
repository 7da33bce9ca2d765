// libcurl's functions as the communication layer calls them, each opening
// libcurl when first called: the program is not linked with libcurl, so it
// starts without it and the 18 libraries only libcurl brings (TLS, SSH,
// Kerberos, LDAP, IDN), which mapping and relocating took a large part of a
// start without a project. Each function looks its real one up once.
//
// Where libcurl cannot be opened a transfer fails like one whose handle
// could not be made: the handle and URL makers give nullptr, the rest
// CURLE_FAILED_INIT, and the error text says why the library is missing.

#include "comm/CurlSupport.h"

#include "platform/win/CSharedLibrary.h"

#include <curl/curl.h>

#include <cstdarg>

namespace {

CSharedLibrary& CurlLibrary()
{
    static CSharedLibrary library("libcurl.so.4");
    return library;
}

} // namespace

namespace inet {

std::string CurlLibraryError()
{
    return CurlLibrary().GetError();
}

} // namespace inet

extern "C" {

CURLcode curl_global_init(long flags)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_global_init);
    return real != nullptr ? real(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init(void)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_easy_init);
    return real != nullptr ? real() : nullptr;
}

void curl_easy_cleanup(CURL* curl)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_easy_cleanup);
    if (real != nullptr)
        real(curl);
}

void curl_easy_reset(CURL* curl)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_easy_reset);
    if (real != nullptr)
        real(curl);
}

CURLcode curl_easy_perform(CURL* curl)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_easy_perform);
    return real != nullptr ? real(curl) : CURLE_FAILED_INIT;
}

// The option's value is one argument whose type its number's range gives,
// as libcurl itself reads it.
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_easy_setopt);
    if (real == nullptr)
        return CURLE_FAILED_INIT;
    va_list values;
    va_start(values, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = real(curl, option, va_arg(values, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = real(curl, option, va_arg(values, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = real(curl, option, va_arg(values, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = real(curl, option, va_arg(values, curl_off_t));
    else
        result = real(curl, option, va_arg(values, void*));
    va_end(values);
    return result;
}

// Every piece of information is given back through one pointer.
CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_easy_getinfo);
    if (real == nullptr)
        return CURLE_FAILED_INIT;
    va_list values;
    va_start(values, info);
    const CURLcode result = real(curl, info, va_arg(values, void*));
    va_end(values);
    return result;
}

const char* curl_easy_strerror(CURLcode code)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_easy_strerror);
    return real != nullptr ? real(code) : "libcurl could not be loaded";
}

char* curl_easy_escape(CURL* curl, const char* text, int length)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_easy_escape);
    return real != nullptr ? real(curl, text, length) : nullptr;
}

void curl_free(void* pointer)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_free);
    if (real != nullptr)
        real(pointer);
}

curl_slist* curl_slist_append(curl_slist* list, const char* text)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_slist_append);
    return real != nullptr ? real(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_slist_free_all);
    if (real != nullptr)
        real(list);
}

curl_mime* curl_mime_init(CURL* curl)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_mime_init);
    return real != nullptr ? real(curl) : nullptr;
}

void curl_mime_free(curl_mime* mime)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_mime_free);
    if (real != nullptr)
        real(mime);
}

curl_mimepart* curl_mime_addpart(curl_mime* mime)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_mime_addpart);
    return real != nullptr ? real(mime) : nullptr;
}

CURLcode curl_mime_data(curl_mimepart* part, const char* data, size_t size)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_mime_data);
    return real != nullptr ? real(part, data, size) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_data_cb(curl_mimepart* part, curl_off_t size, curl_read_callback read, curl_seek_callback seek,
                           curl_free_callback release, void* argument)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_mime_data_cb);
    return real != nullptr ? real(part, size, read, seek, release, argument) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_encoder(curl_mimepart* part, const char* encoding)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_mime_encoder);
    return real != nullptr ? real(part, encoding) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_filename(curl_mimepart* part, const char* fileName)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_mime_filename);
    return real != nullptr ? real(part, fileName) : CURLE_FAILED_INIT;
}

CURLcode curl_mime_type(curl_mimepart* part, const char* type)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_mime_type);
    return real != nullptr ? real(part, type) : CURLE_FAILED_INIT;
}

CURLU* curl_url(void)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_url);
    return real != nullptr ? real() : nullptr;
}

void curl_url_cleanup(CURLU* url)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_url_cleanup);
    if (real != nullptr)
        real(url);
}

CURLUcode curl_url_get(CURLU* url, CURLUPart what, char** part, unsigned int flags)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_url_get);
    return real != nullptr ? real(url, what, part, flags) : CURLUE_BAD_HANDLE;
}

CURLUcode curl_url_set(CURLU* url, CURLUPart what, const char* part, unsigned int flags)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_url_set);
    return real != nullptr ? real(url, what, part, flags) : CURLUE_BAD_HANDLE;
}

CURLM* curl_multi_init(void)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_multi_init);
    return real != nullptr ? real() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_multi_cleanup);
    return real != nullptr ? real(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* curl)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_multi_add_handle);
    return real != nullptr ? real(multi, curl) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* curl)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_multi_remove_handle);
    return real != nullptr ? real(multi, curl) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_multi_perform);
    return real != nullptr ? real(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd extra[], unsigned int count, int timeoutMs, int* ready)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_multi_poll);
    return real != nullptr ? real(multi, extra, count, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_timeout(CURLM* multi, long* timeoutMs)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_multi_timeout);
    return real != nullptr ? real(multi, timeoutMs) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_fdset(CURLM* multi, fd_set* readable, fd_set* writable, fd_set* failed, int* maxFd)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_multi_fdset);
    return real != nullptr ? real(multi, readable, writable, failed, maxFd) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* queued)
{
    QUORIX_REAL_FUNCTION(CurlLibrary(), curl_multi_info_read);
    return real != nullptr ? real(multi, queued) : nullptr;
}

} // extern "C"
