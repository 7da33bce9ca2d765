#pragma once
// What every kind's scan of its result folder shares: marking the registers
// as not yet read, the folder checks with the kind's messages, listing the
// folder's files and sub-folders, the names of temporary copies, and filing
// a file into an archive, bad or skip folder by its real path.
//
// Temporary copies are made in a folder of the system's temporary folder
// that only this user can enter, made for the scan and removed with it:
// other users of a shared temporary folder can neither read nor replace a
// result while it is read, and no copy is left behind.
//
// A result-folder setting may be relative or hold a drive ("C:/Smart IQ",
// as older settings files have it): either is taken as a folder under the
// program folder.

#include "core/CPrivateTempFolder.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <vector>

class CModbusServer;

class CResultFolderScan {
public:
    // Scan results of CheckNProcessFile.
    static constexpr int kScanRan = 0;
    static constexpr int kEmptyFolderSetting = -1;
    static constexpr int kMissingFolder = -2;
    static constexpr int kNoFile = -3;
    static constexpr int kNoSubFolder = -4;

    // The value and status of every register when a scan starts.
    static constexpr double kNotReadValue = -3.0;

    struct CFolderMessages {
        const char* emptySetting;
        const char* missingFolder;
    };

    explicit CResultFolderScan(CModbusServer& server);

    // Takes the scan time, marks every register as not read and checks the
    // result folder: kScanRan to go on, else the result to return.
    int Begin(const CFolderMessages& messages);

    const CTime& GetScanTime() const { return m_ScanTime; }
    // The result folder with a trailing '/'.
    const CString& GetFolder() const { return m_strFolder; }

    // Full paths of the files matching the pattern (wildcards in its last
    // part, any case), in ascending order.
    static std::vector<CString> ListFiles(const CString& pattern);
    // Full paths of the folder's sub-folders, each with a trailing '/', in
    // ascending order.
    static std::vector<CString> ListSubFolders(const CString& folder);

    // A folder setting as a folder path (see above).
    static CString ResolveFolder(const CString& setting);

    // "<tag>_yymmdd_HHMMSS_NN.txt" in the scan's temporary folder.
    CString MakeTempCopyPath(const char* tag, int nCounter) const;
    // A file of that name in the scan's temporary folder; empty when the
    // folder could not be made (a copy there then fails).
    CString TempCopyPath(const char* name) const;

    // Moves the file into the folder (created when missing) by its real
    // path; on failure writes failFormat with the file and the folder.
    static BOOL FileInto(const CString& path, const CString& folder, const char* failFormat);

    // Removes a temporary copy once it has been read and uploaded.
    static void RemoveTempCopy(const CString& path);

private:
    CModbusServer& m_server;
    CTime m_ScanTime;
    CString m_strFolder;
    CPrivateTempFolder m_TempFolder;
};
