#pragma once
// What the PDF writer needs of the window layer, behind a header free of
// Qt: decoding the images libharu does not read (GIF), and handing a
// written file to the desktop's program for it.

#include "platform/afx/CString.h"

#include <vector>

// 8-bit RGB rows, top row first, without padding.
struct CPdfRgbImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// Decodes the file as the named format ("GIF"); transparent pixels become
// white. FALSE with a reason when the file is missing or not of the format.
bool DecodePdfImage(const CString& path, const char* pszFormat, CPdfRgbImage& image, CString& error);

// TRUE when the desktop took the file. When no program of the desktop
// opens it, at once or once the desktop has looked, the user is told where
// the file is and what to open it with (kind: "a PDF viewer"); without
// bInteractive that goes to the log file and the diagnostic output.
bool OpenPdfInViewer(const CString& path, BOOL bInteractive = TRUE);
bool OpenOutputOnDesktop(const CString& path, const char* kind, BOOL bInteractive = TRUE);
