// The project file: its first words, the schema gate and the rows of the
// document level, in file order. Records of other classes are written by
// their own Serialize without class tags; each begins with its own version.

#include "project/CQuorixDoc.h"

#include "datasrc/CBaseDataSrc.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/ui/AfxMessageBox.h"

namespace {

// Project files of older program generations carry one of these in place
// of the current second word; they are read with the same layout.
constexpr DWORD kOlderMagic2[] = {0x2D6E5131, 0x2D465857, 0x5A4E5431};

BOOL IsAcceptedMagic2(DWORD dwMagic)
{
    if (dwMagic == CQuorixDoc::kMagic2)
        return TRUE;
    for (DWORD dwOlder : kOlderMagic2) {
        if (dwMagic == dwOlder)
            return TRUE;
    }
    return FALSE;
}

[[noreturn]] void RefuseFile(LPCTSTR message, int nCause, LPCTSTR reason)
{
    GetShellServices().MessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    AfxThrowArchiveException(nCause, reason);
}

} // namespace

void CQuorixDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kMagic1 << kMagic2 << kSchema;
        return;
    }
    DWORD dwMagic1 = 0;
    DWORD dwMagic2 = 0;
    int nSchema = 0;
    ar >> dwMagic1 >> dwMagic2 >> nSchema;
    if (dwMagic1 != kMagic1 || !IsAcceptedMagic2(dwMagic2))
        RefuseFile("Unknown file format.", kCauseBadMagic, "Unknown file format: Bad magic number.");
    if (nSchema < 0 || nSchema > kSchema)
        RefuseFile("File was created with a newer version of Quorix.", kCauseBadVersion,
            "Unknown file format: Bad version number.");
}

BOOL CQuorixDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    return CDocument::OnSaveDocument(lpszPathName);
}

BOOL CQuorixDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    SetPathName(lpszPathName);
    if (!CDocument::OnOpenDocument(lpszPathName))
        return FALSE;
    m_bDoneInit = TRUE;
    return TRUE;
}

BOOL CQuorixDoc::OnNewDocument()
{
    return CDocument::OnNewDocument();
}
