#include "core/CPelkHexFile.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kVersionCountOld = 3;  // FileVersion below 2: no CPU signature
constexpr int kVersionCount = 4;
constexpr LONG kFirstSignatureFileVersion = 2;

// Parses exactly "MPU_PELK_" then three two-digit numbers and ".HEX".
LONG ParseImageName(const CString& upper)
{
    const char* text = upper.GetString();
    constexpr char prefix[] = "MPU_PELK_";
    if (std::strncmp(text, prefix, sizeof prefix - 1) != 0)
        return -1;
    text += sizeof prefix - 1;
    LONG number = 0;
    for (int i = 0; i < 6; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return -1;
        number = number * 10 + (text[i] - '0');
    }
    return std::strcmp(text + 6, ".HEX") == 0 ? number : -1;
}

} // namespace

CPelkHexFile::~CPelkHexFile()
{
    DeleteImages();
}

BOOL CPelkHexFile::Fail(int nError)
{
    m_nLastError = nError;
    return FALSE;
}

BOOL CPelkHexFile::OpenImageFile(LPCTSTR path)
{
    SetFileName(path);
    if (!FileExists())
        return Fail(ERR_NO_FILE);
    if (!OpenFile(OpenRead))
        return Fail(ERR_OPEN);
    return TRUE;
}

BOOL CPelkHexFile::ReadSectionNamed(LPCTSTR name, int nMissing, int nWrong)
{
    CString section;
    if (!ReadSection(section))
        return Fail(nMissing);
    // Section names are case-sensitive.
    if (section != name)
        return Fail(nWrong);
    return TRUE;
}

BOOL CPelkHexFile::ReadHeader()
{
    if (!ReadSectionNamed("CRC", ERR_NO_FIRST_SECTION, ERR_FIRST_NOT_CRC))
        return FALSE;
    // The [CRC] section's lines are passed over by the next section search.
    if (!ReadSectionNamed("General", ERR_NO_SECOND_SECTION, ERR_SECOND_NOT_GENERAL))
        return FALSE;
    if (!ReadFileVersion())
        return Fail(ERR_FILE_VERSION);
    if (!ReadProgVersion())
        return Fail(ERR_PROG_VERSION);
    if (!ReadSectionNamed("CodeDesc", ERR_NO_THIRD_SECTION, ERR_THIRD_NOT_CODEDESC))
        return FALSE;
    LONG nImages = 0;
    if (!ReadVar(nImages, "NumImage"))
        return Fail(ERR_NUM_IMAGE);

    DeleteImages();
    const int nCount = GetFileVersion() < kFirstSignatureFileVersion ? kVersionCountOld : kVersionCount;
    for (LONG i = 0; i < nImages; ++i) {
        CString key;
        key.Format("Version%d", static_cast<int>(i));
        auto block = std::make_unique<CDWordArray>();
        if (!ReadDWordArray(*block, key, nCount))
            return Fail(ERR_VERSION_LINE);
        block->InsertAt(0, static_cast<DWORD>(i));
        if (nCount == kVersionCountOld)
            block->Add(0);
        m_images.push_back(std::move(block));
    }
    return TRUE;
}

const CDWordArray* CPelkHexFile::GetImage(int nImage) const
{
    if (nImage < 0 || nImage >= GetImageCount())
        return nullptr;
    return m_images[static_cast<size_t>(nImage)].get();
}

const CDWordArray* CPelkHexFile::FindImageForVersion(DWORD version) const
{
    for (const auto& block : m_images) {
        if ((*block)[IMG_LOWEST] <= version && version <= (*block)[IMG_HIGHEST])
            return block.get();
    }
    return nullptr;
}

BOOL CPelkHexFile::SeekImage(int nImage)
{
    if (nImage < 0 || nImage >= GetImageCount())
        return Fail(ERR_IMAGE_INDEX);
    CString wanted;
    wanted.Format("CodeImage%d", nImage);
    CString section;
    while (ReadSection(section)) {
        if (section == wanted)
            return TRUE;
    }
    return Fail(ERR_IMAGE_NOT_FOUND);
}

BOOL CPelkHexFile::RewindToImage(int nImage)
{
    m_nLastError = ERR_NONE;
    SeekToBegin();
    // Messages quote file line numbers: count again from the start.
    m_nLineCount = 0;
    return SeekImage(nImage);
}

LONGLONG CPelkHexFile::GetImageSize(int nImage)
{
    m_nLastError = ERR_NONE;
    if (!SeekImage(nImage))
        return -1;
    const ULONGLONG start = GetPosition();
    CString section;
    ReadSection(section);
    return static_cast<LONGLONG>(GetPosition() - start);
}

void CPelkHexFile::DeleteImages()
{
    m_images.clear();
}

LONG CPelkHexFile::ImageFileNumber(LPCTSTR fileName)
{
    CString upper(fileName);
    upper.MakeUpper();
    return ParseImageName(upper);
}
