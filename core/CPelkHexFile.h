#pragma once
// A logger firmware container: a key=value header ([CRC], [General] with
// FileVersion and ProgVersion, [CodeDesc] with NumImage and one Version%d
// line per image) followed by one Intel HEX image per [CodeImage%d]
// section. Each image is meant for a range of installed firmware versions
// (major x 10000 + minor x 100 + build); the reader finds the image for a
// logger's version and leaves the file at that image's first HEX line.

#include "core/CCfgFile.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"

#include <memory>
#include <vector>

class CPelkHexFile : public CCfgFile {
public:
    // The fields of an image block, in order.
    enum ImageField { IMG_INDEX = 0, IMG_NEW_VERSION, IMG_LOWEST, IMG_HIGHEST, IMG_CPU_SIGNATURE, IMG_FIELDS };

    // Last error codes.
    enum Error {
        ERR_NONE = 0,
        ERR_NO_FILE = 1,
        ERR_OPEN = 2,
        ERR_FILE_VERSION = 3,
        ERR_PROG_VERSION = 4,
        ERR_NO_FIRST_SECTION = 5,
        ERR_FIRST_NOT_CRC = 6,
        ERR_NO_SECOND_SECTION = 7,
        ERR_SECOND_NOT_GENERAL = 8,
        ERR_NO_THIRD_SECTION = 9,
        ERR_THIRD_NOT_CODEDESC = 10,
        ERR_NUM_IMAGE = 11,
        ERR_VERSION_LINE = 12,
        ERR_IMAGE_NOT_FOUND = 13,
        ERR_IMAGE_INDEX = 15,
    };

    CPelkHexFile() = default;
    ~CPelkHexFile() override;

    BOOL OpenImageFile(LPCTSTR path);
    BOOL ReadHeader();
    // The first block, in header order, whose installed-version range holds
    // the version; nullptr when none does.
    const CDWordArray* FindImageForVersion(DWORD version) const;
    // Reads forward to the section line of CodeImage i.
    BOOL SeekImage(int nImage);
    BOOL RewindToImage(int nImage);
    // Bytes of image i's HEX lines and the section line after them (or up
    // to the end of the file), from the current position; -1 when the image
    // is not found.
    LONGLONG GetImageSize(int nImage);
    void DeleteImages();

    int GetLastError() const { return m_nLastError; }
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    const CDWordArray* GetImage(int nImage) const;

    // The number a container's file name carries ("MPU_PELK_%02d%02d%02d.HEX",
    // compared in upper case: major x 10000 + minor x 100 + build); -1 for a
    // name of another form.
    static LONG ImageFileNumber(LPCTSTR fileName);

private:
    BOOL Fail(int nError);
    BOOL ReadSectionNamed(LPCTSTR name, int nMissing, int nWrong);

    int m_nLastError = ERR_NONE;
    std::vector<std::unique_ptr<CDWordArray>> m_images;
};
