// The functions of the metafile libraries as CMetaFile.cpp calls them
// (libwmf for old-style metafiles, emf2svg for enhanced ones, libuemf's
// record check), each opening its library when first called: the program is
// not linked with them, so it starts without them. Each function looks its
// real one up once.
//
// Where a library cannot be opened its conversion gives nothing (an error,
// or 0) and the picture is not drawn, as for a metafile the library could
// not read; the record check calls an enhanced metafile unsafe.

#include "platform/win/CSharedLibrary.h"

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
#include <uemf_safe.h>

namespace {

// libwmf with its own light player library, whose functions it also
// reaches.
CSharedLibrary& WmfLibrary()
{
    static CSharedLibrary library("libwmf-0.2.so.7");
    return library;
}

CSharedLibrary& Emf2SvgLibrary()
{
    static CSharedLibrary library("libemf2svg.so.1");
    return library;
}

CSharedLibrary& UemfLibrary()
{
    static CSharedLibrary library("libuemf.so.0");
    return library;
}

} // namespace

extern "C" {

wmf_error_t wmf_api_create(wmfAPI** api, unsigned long flags, wmfAPI_Options* options)
{
    QUORIX_REAL_FUNCTION(WmfLibrary(), wmf_api_create);
    if (real == nullptr) {
        *api = nullptr;
        return wmf_E_Glitch;
    }
    return real(api, flags, options);
}

// The functions below are called only on an interface the library made.
wmf_error_t wmf_api_destroy(wmfAPI* api)
{
    QUORIX_REAL_FUNCTION(WmfLibrary(), wmf_api_destroy);
    return real != nullptr ? real(api) : wmf_E_Glitch;
}

void wmf_svg_function(wmfAPI* api)
{
    QUORIX_REAL_FUNCTION(WmfLibrary(), wmf_svg_function);
    if (real != nullptr)
        real(api);
}

wmf_error_t wmf_mem_open(wmfAPI* api, unsigned char* bytes, long length)
{
    QUORIX_REAL_FUNCTION(WmfLibrary(), wmf_mem_open);
    return real != nullptr ? real(api, bytes, length) : wmf_E_Glitch;
}

wmf_error_t wmf_mem_close(wmfAPI* api)
{
    QUORIX_REAL_FUNCTION(WmfLibrary(), wmf_mem_close);
    return real != nullptr ? real(api) : wmf_E_Glitch;
}

wmf_error_t wmf_scan(wmfAPI* api, unsigned long flags, wmfD_Rect* bbox)
{
    QUORIX_REAL_FUNCTION(WmfLibrary(), wmf_scan);
    return real != nullptr ? real(api, flags, bbox) : wmf_E_Glitch;
}

wmf_error_t wmf_play(wmfAPI* api, unsigned long flags, wmfD_Rect* bbox)
{
    QUORIX_REAL_FUNCTION(WmfLibrary(), wmf_play);
    return real != nullptr ? real(api, flags, bbox) : wmf_E_Glitch;
}

wmfStream* wmf_stream_create(wmfAPI* api, FILE* out)
{
    QUORIX_REAL_FUNCTION(WmfLibrary(), wmf_stream_create);
    return real != nullptr ? real(api, out) : nullptr;
}

void wmf_stream_destroy(wmfAPI* api, wmfStream* stream, char** text, unsigned long* length)
{
    QUORIX_REAL_FUNCTION(WmfLibrary(), wmf_stream_destroy);
    if (real != nullptr)
        real(api, stream, text, length);
}

int emf2svg(char* contents, size_t length, char** out, size_t* out_length, generatorOptions* options)
{
    QUORIX_REAL_FUNCTION(Emf2SvgLibrary(), emf2svg);
    return real != nullptr ? real(contents, length, out, out_length, options) : 0;
}

int U_emf_record_safe(const char* record)
{
    QUORIX_REAL_FUNCTION(UemfLibrary(), U_emf_record_safe);
    return real != nullptr ? real(record) : 0;
}

} // extern "C"
