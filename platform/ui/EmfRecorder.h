#pragma once
// Records drawing into an enhanced metafile (EMF) through libEMF, the Win32
// metafile calls on Linux. The recorder's reference device is libEMF's
// (1024 by 768 pixels on 320 by 240 millimetres); coordinates are its
// pixels. This header names no Win32 type, so that the program's own
// Win32 types and libEMF's never meet in one translation unit.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CEmfRecorder {
public:
    struct Font {
        std::string face;
        int points = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
    };
    // Horizontal placement of text in its box.
    enum class Align { Left, Center, Right };

    CEmfRecorder();
    ~CEmfRecorder();
    CEmfRecorder(const CEmfRecorder&) = delete;
    CEmfRecorder& operator=(const CEmfRecorder&) = delete;

    // The reference device's size of a pixel in hundredths of a
    // millimetre: size * 100 / resolution, integer division.
    static int HiMetricPerPixelX();
    static int HiMetricPerPixelY();

    // Begins a metafile with the frame (0, 0, right, bottom) in hundredths
    // of a millimetre and the description; false when libEMF refuses.
    bool Begin(int frameRight, int frameBottom, const std::string& description);
    // Colours are COLORREF values (0x00BBGGRR).
    void FillRect(int left, int top, int right, int bottom, std::uint32_t color);
    void Line(int x1, int y1, int x2, int y2, std::uint32_t color);
    // UTF-8 text in the box, vertically centred, clipped to it.
    void Text(const std::string& text, int left, int top, int right, int bottom, Align align, const Font& font,
              std::uint32_t color);
    // 32-bit pixels (0xAARRGGBB, rows top down) stretched over the box.
    void Picture(int left, int top, int right, int bottom, const std::uint32_t* pixels, int width, int height);
    // Ends the metafile; its bytes, empty when it could not be completed.
    std::vector<unsigned char> End();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
