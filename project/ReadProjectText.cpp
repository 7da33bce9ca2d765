#include "project/ReadProjectText.h"

#include "project/CQuorixDoc.h"

#include "core/ShellServices.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "platform/ui/AfxMessageBox.h"

namespace {

void RefuseProjectText(LPCTSTR text)
{
    GetShellServices().MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

CString ReadProjectText(LPCTSTR path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        CString text;
        text.Format("Attemp to read from an unopened  file '%s'.", path);
        RefuseProjectText(text);
        return CString();
    }
    try {
        CArchive ar(&file, CArchive::load);
        DWORD dwMagic1 = 0;
        DWORD dwMagic2 = 0;
        int nSchema = 0;
        ar >> dwMagic1 >> dwMagic2 >> nSchema;
        if (!CQuorixDoc::IsProjectFileMagic(dwMagic1, dwMagic2)) {
            RefuseProjectText("Unknown file format.");
            return CString();
        }
        if (nSchema < 0 || nSchema > CQuorixDoc::kSchema) {
            RefuseProjectText("File was created with a newer version of Quorix.");
            return CString();
        }
        // The project text is the project's name, after the version and
        // identity rows of the newer schemas.
        CQuorixDoc::SkipVersionRows(ar, nSchema);
        CString text;
        ar >> text;
        return text;
    } catch (CException* e) {
        // A header or text cut short: there is no project text to give.
        e->Delete();
        return CString();
    }
}
