#pragma once
// The arguments of one data-file import, built by the caller for the call.
// Pointers are borrowed for the duration of the call.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

class CBaseDataSrc;
class CSampleLogStorage;

class CImportDevContext : public CObject {
public:
    // The file type of a comma-separated text file.
    static constexpr int kFileTypeCSV = 12;

    CImportDevContext() = default;

    CSampleLogStorage* m_pDataStorage = nullptr;
    CString m_strProjectPath;
    CBaseDataSrc* m_pDataSrc = nullptr;
    int m_nFileType = 0;
    CString m_strFilePath;
};
