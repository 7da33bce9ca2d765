#pragma once
// What CFile::GetStatus and CFileFind report about a file.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

struct CFileStatus
{
    // Linux paths can be longer than the 260 bytes of the original platform.
    static constexpr size_t kMaxPath = 4096;

    CTime m_ctime;       // last status change (there is no creation time)
    CTime m_mtime;       // last modification
    CTime m_atime;       // last access
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0;  // CFile::Attribute bits
    BYTE m_padding = 0;
    char m_szFullName[kMaxPath] = {};  // absolute path
};
