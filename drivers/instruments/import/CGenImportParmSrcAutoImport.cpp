// Interrogating a generic file import: every file that matches the
// configured path (wildcards allowed) is imported, then left, deleted,
// emptied or archived. A user-started interrogation asks for the path and
// never touches the files afterwards.

#include "drivers/instruments/import/CGenImportParmSrc.h"

#include "drivers/base/CImportDevContext.h"
#include "drivers/base/sampledb/CDataSrcLogView.h"

#include "core/CBaseFile.h"
#include "core/CDebugObj.h"
#include "core/FileOperations.h"
#include "core/ImportFileChooser.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "model/CCreateDevContext.h"
#include "platform/afx/CFileFind.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinUser.h"

namespace {

// The folder an archived file is copied into, inside the file's own folder.
constexpr const char* kArchiveFolder = "_Archive/";

// A text of the automatic import: a message box when the user started
// the interrogation, the diagnostic output otherwise.
void Tell(BOOL bManual, LPCTSTR text)
{
    if (bManual)
        GetShellServices().MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    else
        GetDebugObj().DiagLine(text);
}

CString DataSrcNameWithID(CBaseDataSrc* pDataSrc, WORD wDeviceID)
{
    const CDataSrcLogView* pView = GetDataSrcLogView();
    CString text;
    text.Format("%s [%d]", pView != nullptr ? static_cast<LPCTSTR>(pView->GetName(pDataSrc)) : "",
                static_cast<int>(wDeviceID));
    return text;
}

// Entries an automatic import passes over: folders, and files the
// platform marks hidden (a leading dot) or read-only (no write permission).
// Files another program still writes to cannot be told apart reliably
// here and are imported; their rest comes with the next interrogation.
bool IsSkippedEntry(const CFileFind& finder)
{
    return finder.IsDirectory() || finder.IsReadOnly() || finder.IsHidden();
}

} // namespace

void CGenImportParmSrc::MakeImportContext(CImportDevContext& import, const CInterogateDevContext& context,
                                          LPCTSTR lpszPath)
{
    import.m_pDataSrc = context.m_pDataSrc;
    import.m_pDataStorage = context.m_pDataStorage;
    import.m_strProjectPath = context.m_pszProject != nullptr ? context.m_pszProject : "";
    import.m_pStatusWnd = context.m_pStatusWnd;
    import.m_pProjectDB = context.m_pDatabase;
    import.m_pDevConfig = m_pConfig.get();
    import.m_nFileType = CImportDevContext::kFileTypeCSV;
    import.m_strFilePath = lpszPath != nullptr ? lpszPath : "";
}

BOOL CGenImportParmSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    if (GetConfig().m_bODBCImport)
        return interrogateODBC(pContext);
    return autoImportFiles(pContext);
}

int CGenImportParmSrc::autoImportFiles(CInterogateDevContext* pContext)
{
    if (pContext == nullptr || pContext->m_pDataSrc == nullptr) {
        GetDebugObj().DiagLine("FATAL ERROR: BAD InterogateContext.");
        return 0;
    }
    const BOOL bManual = pContext->m_bManual;
    CString path = GetConfig().m_strAutoImportFile;
    if (bManual && !ChooseImportFile(path))
        return 0;
    if (path.IsEmpty()) {
        Tell(bManual, "Empty import file name.");
        return 0;
    }
    CString text;
    text.Format("Site '%s': importing '%s'", static_cast<LPCTSTR>(DataSrcNameWithID(pContext->m_pDataSrc, GetDeviceID())),
                static_cast<LPCTSTR>(path));
    GetDebugObj().DiagLine(text);

    CFileFind finder;
    BOOL bMore = finder.FindFile(path);
    if (!bMore) {
        Tell(bManual, "No file found");
        return 0;
    }
    while (bMore) {
        bMore = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        const CString filePath = finder.GetFilePath();
        if (IsSkippedEntry(finder)) {
            text.Format("Skipping file '%s' due to attribute", static_cast<LPCTSTR>(filePath));
            GetDebugObj().DiagLine(text);
            continue;
        }
        text.Format("Importing file '%s'...", static_cast<LPCTSTR>(filePath));
        GetDebugObj().DiagLine(text);
        if (!importAutoFile(pContext, filePath)) {
            text.Format("Fail to import file '%s'", static_cast<LPCTSTR>(filePath));
            Tell(bManual, text);
        }
    }
    return 1;
}

int CGenImportParmSrc::importAutoFile(CInterogateDevContext* pContext, LPCTSTR lpszPath)
{
    const BOOL bManual = pContext->m_bManual;
    CString text;
    if (!FileExists(lpszPath)) {
        text.Format("Import file '%s' is not exist.", lpszPath);
        Tell(bManual, text);
        return 0;
    }
    CImportDevContext import;
    MakeImportContext(import, *pContext, lpszPath);
    if (!importDevData(&import))
        return 0;
    ApplyAfterImportAction(lpszPath, bManual);
    return 1;
}

void CGenImportParmSrc::ApplyAfterImportAction(LPCTSTR lpszPath, BOOL bManual)
{
    if (bManual)
        return;
    switch (GetConfig().m_nAfterImportAction) {
    case ActionDelete:
        if (!DeleteFile(lpszPath)) {
            CString text;
            text.Format("Fail to delete file '%s'.", lpszPath);
            Tell(bManual, text);
        }
        break;
    case ActionTruncate: {
        CBaseFile file(lpszPath);
        if (!file.OpenFile(CBaseFile::OpenWrite, FALSE)) {
            Tell(bManual, "Fail to truncate file.");
            break;
        }
        file.Close();
        break;
    }
    case ActionArchive: {
        const CString folder = ExtractFileFolder(lpszPath) + kArchiveFolder;
        // The original goes once it is safe in the archive, so the next
        // interrogation does not archive it again; a failed copy keeps it.
        if (!CopyFileStamped(lpszPath, folder)) {
            CString text;
            text.Format("Fail archiving autoimport filefile '%s' to '%s'", lpszPath, static_cast<LPCTSTR>(folder));
            GetDebugObj().DiagLine(text);
        } else if (!DeleteFile(lpszPath)) {
            CString text;
            text.Format("Fail to remove archived file '%s'.", lpszPath);
            GetDebugObj().DiagLine(text);
        }
        break;
    }
    default:
        break;
    }
}
