// libgd's functions as the raster report graphs call them, each opening
// libgd when first called: the program is not linked with libgd, so it
// starts without it and the 34 libraries only libgd brings (its HEIF, AVIF,
// TIFF and WebP codecs and their encoders), which mapping and relocating
// took a large part of a start without a project. Each function looks its
// real one up once.
//
// Where libgd cannot be opened no image is made (gdImageCreateTrueColor
// gives nullptr), and the graph's diagnostic says why.

#include "graphics/charts/GdOnDemand.h"

#include "platform/win/CSharedLibrary.h"

#include <gd.h>

namespace {

CSharedLibrary& GdLibrary()
{
    static CSharedLibrary library("libgd.so.3");
    return library;
}

} // namespace

std::string GdLibraryError()
{
    return GdLibrary().GetError();
}

extern "C" {

gdImagePtr gdImageCreateTrueColor(int width, int height)
{
    QUORIX_REAL_FUNCTION(GdLibrary(), gdImageCreateTrueColor);
    return real != nullptr ? real(width, height) : nullptr;
}

// The functions below are called only on an image libgd made, so libgd is
// there; each still checks, so that a library without one of them fails
// softly.
void gdImageDestroy(gdImagePtr image)
{
    QUORIX_REAL_FUNCTION(GdLibrary(), gdImageDestroy);
    if (real != nullptr)
        real(image);
}

int gdImageColorAllocate(gdImagePtr image, int red, int green, int blue)
{
    QUORIX_REAL_FUNCTION(GdLibrary(), gdImageColorAllocate);
    return real != nullptr ? real(image, red, green, blue) : -1;
}

void gdImageFill(gdImagePtr image, int x, int y, int color)
{
    QUORIX_REAL_FUNCTION(GdLibrary(), gdImageFill);
    if (real != nullptr)
        real(image, x, y, color);
}

void gdImageLine(gdImagePtr image, int x1, int y1, int x2, int y2, int color)
{
    QUORIX_REAL_FUNCTION(GdLibrary(), gdImageLine);
    if (real != nullptr)
        real(image, x1, y1, x2, y2, color);
}

void gdImageSetThickness(gdImagePtr image, int thickness)
{
    QUORIX_REAL_FUNCTION(GdLibrary(), gdImageSetThickness);
    if (real != nullptr)
        real(image, thickness);
}

char* gdImageStringFT(gdImagePtr image, int* bounds, int color, const char* fontList, double points, double angle,
                      int x, int y, const char* text)
{
    static char missing[] = "libgd could not be loaded";
    QUORIX_REAL_FUNCTION(GdLibrary(), gdImageStringFT);
    return real != nullptr ? real(image, bounds, color, fontList, points, angle, x, y, text) : missing;
}

void* gdImagePngPtr(gdImagePtr image, int* size)
{
    QUORIX_REAL_FUNCTION(GdLibrary(), gdImagePngPtr);
    return real != nullptr ? real(image, size) : nullptr;
}

void* gdImageJpegPtr(gdImagePtr image, int* size, int quality)
{
    QUORIX_REAL_FUNCTION(GdLibrary(), gdImageJpegPtr);
    return real != nullptr ? real(image, size, quality) : nullptr;
}

void* gdImageGifPtr(gdImagePtr image, int* size)
{
    QUORIX_REAL_FUNCTION(GdLibrary(), gdImageGifPtr);
    return real != nullptr ? real(image, size) : nullptr;
}

void gdFree(void* pointer)
{
    QUORIX_REAL_FUNCTION(GdLibrary(), gdFree);
    if (real != nullptr)
        real(pointer);
}

} // extern "C"
