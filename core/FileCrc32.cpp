#include "core/FileCrc32.h"

#include "core/FileOperations.h"
#include "core/ProgramPaths.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"

namespace {

constexpr UINT kCrcBlockSize = 4096;

} // namespace

int FileCrc32(LPCTSTR lpszPath, DWORD& crc)
{
    if (lpszPath == nullptr || *lpszPath == '\0' || !::FileExists(lpszPath))
        return 0;
    crc = 0;
    CFile file;
    if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyNone))
        return 0;
    DWORD running = 0xFFFFFFFFu;
    BYTE block[kCrcBlockSize];
    try {
        for (;;) {
            const UINT nRead = file.Read(block, kCrcBlockSize);
            Crc32Update(block, nRead, running);
            if (nRead < kCrcBlockSize)
                break;
        }
    } catch (CFileException* e) {
        e->Delete();
        crc = ~running;
        file.Abort();
        return 0;
    }
    crc = ~running;
    file.Close();
    return 1;
}
