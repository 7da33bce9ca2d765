#include "drivers/korvane/derived/CDerivedAuditFile.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "platform/afx/CException.h"
#include "platform/win/WinFiles.h"

CString CDerivedAuditFile::GetAuditPath(LPCTSTR projectPath)
{
    if (projectPath == nullptr || *projectPath == '\0')
        return GetUsersFolder() + kFileName;
    return GetProjectNoteFolder(projectPath) + "/" + kFileName;
}

BOOL CDerivedAuditFile::Open(LPCTSTR projectPath)
{
    const CString path = GetAuditPath(projectPath);
    const CString folder = ExtractFileFolder(path);
    if (!FileExists(folder) && !CreateDirectoryTree(folder)) {
        CString text;
        text.Format("Fail creating folder '%s'", folder);
        GetDebugObj().DiagLine(text);
        return FALSE;
    }
    m_file.SetFileName(path);
    if (!m_file.OpenFile(CBaseFile::OpenWrite, TRUE)) {
        GetDebugObj().DiagPrintf("Fail opening file '%s'\r\n", path);
        return FALSE;
    }
    return TRUE;
}

BOOL CDerivedAuditFile::WriteAuditLine(LPCTSTR line)
{
    if (!IsOpen())
        return FALSE;
    ULONGLONG length = 0;
    try {
        length = m_file.GetLength();
    } catch (CFileException* e) {
        e->Delete();
        GetDebugObj().DiagPrintf("Fail writing file '%s'\r\n", m_file.GetPathName());
        return FALSE;
    }
    if (length == 0 && !WriteTextLine(kHeaderLine))
        return FALSE;
    return WriteTextLine(line);
}

BOOL CDerivedAuditFile::WriteTextLine(LPCTSTR text)
{
    if (m_file.WriteLine(text, FALSE))
        return TRUE;
    GetDebugObj().DiagPrintf("Fail writing file '%s'\r\n", m_file.GetPathName());
    return FALSE;
}
