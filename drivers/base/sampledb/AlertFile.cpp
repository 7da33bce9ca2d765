#include "drivers/base/sampledb/AlertFile.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/TextEscape.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CTime.h"
#include "platform/win/WinFiles.h"

namespace {

constexpr const char* kAlertFileName = "alert.csv";

struct AlertFlag {
    DWORD bit;
    const char* text;
};

// In the order the cells are written.
constexpr AlertFlag kAlertFlags[] = {
    {CTimeStampData::kNotValid, ",empty"},
    {CTimeStampData::kNoData, ",invalid"},
    {CTimeStampData::kDeleted, ",delete"},
    {CTimeStampData::kError, ",error"},
};

CString FormatHead(LPCTSTR projectPath, LPCTSTR dateTimeFmt)
{
    CString head;
    head.Format("Project:,%s\r\n", MakeCsvField(projectPath));
    head.AppendFormat("Created:,%s\r\n\r\n", MakeCsvField(CTime::GetCurrentTime().Format(dateTimeFmt)));
    head += "Time,Device,Parameter,Flags\r\n";
    return head;
}

CString FormatLine(const CTimeStampData& sample, LPCTSTR deviceName, LPCTSTR parmNameUnit, LPCTSTR dateTimeFmt)
{
    CString line;
    line.Format("%s,%s,%s", MakeCsvField(sample.GetTime().Format(dateTimeFmt)), MakeCsvField(deviceName),
                MakeCsvField(parmNameUnit));
    line += FormatAlertFlags(sample.GetStatus());
    line += "\r\n";
    return line;
}

// Writes the text at the end of the file and closes it. On a failure a
// new file is removed and an existing one cut back to its length.
BOOL WriteAtEnd(CFile& file, const CString& path, BOOL bNewFile, const CString& text)
{
    ULONGLONG nLength = 0;
    try {
        nLength = file.SeekToEnd();
        file.Write(text.GetString(), static_cast<UINT>(text.GetLength()));
        file.Close();
        return TRUE;
    } catch (CFileException* e) {
        e->Delete();
    }
    try {
        if (!bNewFile)
            file.SetLength(nLength);
    } catch (CFileException* e) {
        e->Delete();
    }
    file.Abort();
    if (bNewFile)
        DeleteFile(path);
    return FALSE;
}

} // namespace

CString FormatAlertFlags(DWORD status)
{
    CString flags;
    for (const AlertFlag& flag : kAlertFlags) {
        if ((status & flag.bit) != 0)
            flags += flag.text;
    }
    return flags;
}

BOOL AppendAlertLine(LPCTSTR projectPath, const CTimeStampData& sample, LPCTSTR deviceName, LPCTSTR parmNameUnit,
                     LPCTSTR dateTimeFmt)
{
    const CString folder = GetProjectAlertFolder(projectPath);
    if (!CreateDirectoryTree(folder)) {
        GetDebugObj().DiagPrintf("Fail to create alert folder '%s'...\r\n", folder);
        return FALSE;
    }
    const CString path = folder + "/" + kAlertFileName;
    const BOOL bNewFile = !FileExists(path);
    if (bNewFile)
        GetDebugObj().DiagPrintf("Creating new alert file '%s'...\r\n", path);

    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareDenyWrite,
                   &error)) {
        GetDebugObj().DiagLine("Fail to open alert file.");
        return FALSE;
    }
    CString text = bNewFile ? FormatHead(projectPath, dateTimeFmt) : CString();
    text += FormatLine(sample, deviceName, parmNameUnit, dateTimeFmt);
    return WriteAtEnd(file, path, bNewFile, text);
}
