#pragma once
// The standard open and save dialogs of the program's file types, each with
// its fixed title, filter, default extension and starting folder. Every
// function returns the chosen full path, or an empty text when the user
// cancelled. A caller may pass a title string id of its own where a
// function takes one (0 keeps the file type's title).

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// The dialog under all of them: hides the read-only box, asks before an
// existing file is overwritten on save, and refuses a read-only file (the
// user is told and chooses again).
CString PromptFileName(BOOL bOpen, UINT nTitleID, UINT nFilterID, LPCTSTR lpszDefExt, LPCTSTR lpszInitialFile,
                       LPCTSTR lpszInitialFolder);

CString PromptProjectFile(BOOL bOpen, UINT nTitleID = 0);
CString PromptKS1ProfileFile(BOOL bOpen, UINT nTitleID = 0);
CString PromptPelkFlashFile(BOOL bOpen, UINT nTitleID = 0);
CString PromptPelkRawFile(BOOL bOpen, UINT nTitleID = 0);
// Each of the initial folder and file is left out when empty.
CString PromptCsvFile(BOOL bOpen, UINT nTitleID = 0, LPCTSTR lpszInitialFolder = nullptr,
                      LPCTSTR lpszInitialFile = nullptr);
CString PromptXmlFile(BOOL bOpen, UINT nTitleID = 0, LPCTSTR lpszInitialFolder = nullptr,
                      LPCTSTR lpszInitialFile = nullptr);
// Without an initial folder these start in "Users/" of the program folder.
CString PromptReportFile(BOOL bOpen, LPCTSTR lpszInitialFolder = nullptr);
CString PromptTabExportFile(BOOL bOpen, LPCTSTR lpszInitialFolder = nullptr);
