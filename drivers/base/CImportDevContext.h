#pragma once
// The arguments of one data-file import, built by the caller for the call,
// and the record the import reads into. Pointers are borrowed for the
// duration of the call.

#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

class CBaseDataSrc;
class CBaseDevConfig;
class CProgressDisplay;
class CSampleDatabase;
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
    // The project database the stored records are also posted to; may be
    // null.
    CSampleDatabase* m_pProjectDB = nullptr;
    // The import's configuration (a generic import's CGenImportConfig);
    // null when the source's own applies.
    CBaseDevConfig* m_pDevConfig = nullptr;
    // Where the import shows its progress; may be null.
    CProgressDisplay* m_pStatusWnd = nullptr;
    // The record read last: one sample per column, indexed by value index,
    // and its time.
    CTimeStampDataArray m_Values;
    CTime m_RecordTime;
};
