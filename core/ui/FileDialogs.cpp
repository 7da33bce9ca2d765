#include "core/ui/FileDialogs.h"

#include "core/CoreStrings.h"
#include "core/ProgramPaths.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/win/ProgramFolder.h"

namespace {

LPCTSTR NullIfEmpty(LPCTSTR text)
{
    return text != nullptr && *text != '\0' ? text : nullptr;
}

UINT TitleOr(UINT nTitleID, UINT nDefaultID)
{
    return nTitleID != 0 ? nTitleID : nDefaultID;
}

} // namespace

CString PromptFileName(BOOL bOpen, UINT nTitleID, UINT nFilterID, LPCTSTR lpszDefExt, LPCTSTR lpszInitialFile,
                       LPCTSTR lpszInitialFolder)
{
    const CString filter = LoadCoreString(nFilterID);
    const CString title = LoadCoreString(nTitleID);
    const CString folder = lpszInitialFolder != nullptr ? CString(lpszInitialFolder) : CString();
    CFileDialog dialog(bOpen, lpszDefExt, lpszInitialFile, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN,
                       filter);
    dialog.m_ofn.lpstrTitle = title;
    if (!folder.IsEmpty())
        dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return CString();
    return dialog.GetPathName();
}

// Default extensions are lower case, as the filters name them: on a file
// system that tells case apart a name.QPR would not show under *.qpr.
CString PromptProjectFile(BOOL bOpen, UINT nTitleID)
{
    return PromptFileName(bOpen, TitleOr(nTitleID, IDS_PROJECT_FILE_TITLE), IDS_PROJECT_FILE_FILTER, "qpr", nullptr,
                          GetUsersFolder());
}

CString PromptKS1ProfileFile(BOOL bOpen, UINT nTitleID)
{
    return PromptFileName(bOpen, TitleOr(nTitleID, IDS_KS1_PROFILE_TITLE), IDS_KS1_PROFILE_FILTER, "ks1", nullptr,
                          GetProgramFolder().c_str());
}

CString PromptPelkFlashFile(BOOL bOpen, UINT nTitleID)
{
    return PromptFileName(bOpen, TitleOr(nTitleID, IDS_PELK_FLASH_TITLE), IDS_PELK_FLASH_FILTER, "ifs", nullptr,
                          GetProgramFolder().c_str());
}

CString PromptPelkRawFile(BOOL bOpen, UINT nTitleID)
{
    return PromptFileName(bOpen, TitleOr(nTitleID, IDS_PELK_RAW_TITLE), IDS_PELK_RAW_FILTER, "raw", nullptr,
                          GetUsersFolder());
}

CString PromptCsvFile(BOOL bOpen, UINT nTitleID, LPCTSTR lpszInitialFolder, LPCTSTR lpszInitialFile)
{
    return PromptFileName(bOpen, TitleOr(nTitleID, IDS_CSV_FILE_TITLE), IDS_CSV_FILE_FILTER, "csv",
                          NullIfEmpty(lpszInitialFile), NullIfEmpty(lpszInitialFolder));
}

CString PromptXmlFile(BOOL bOpen, UINT nTitleID, LPCTSTR lpszInitialFolder, LPCTSTR lpszInitialFile)
{
    return PromptFileName(bOpen, TitleOr(nTitleID, IDS_XML_FILE_TITLE), IDS_XML_FILE_FILTER, "xml",
                          NullIfEmpty(lpszInitialFile), NullIfEmpty(lpszInitialFolder));
}

CString PromptReportFile(BOOL bOpen, LPCTSTR lpszInitialFolder)
{
    const CString folder = NullIfEmpty(lpszInitialFolder) != nullptr ? CString(lpszInitialFolder) : GetUsersFolder();
    return PromptFileName(bOpen, IDS_REPORT_FILE_TITLE, IDS_REPORT_FILE_FILTER, "qrp", nullptr, folder);
}

CString PromptTabExportFile(BOOL bOpen, LPCTSTR lpszInitialFolder)
{
    const CString folder = NullIfEmpty(lpszInitialFolder) != nullptr ? CString(lpszInitialFolder) : GetUsersFolder();
    return PromptFileName(bOpen, IDS_TAB_EXPORT_TITLE, IDS_TAB_EXPORT_FILTER, "txt", nullptr, folder);
}
