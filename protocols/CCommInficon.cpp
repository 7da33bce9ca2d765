#include "protocols/CCommInficon.h"

#include "comm/CCommQuorix.h"
#include "core/CDebugObj.h"

IMPLEMENT_DYNCREATE(CCommInficon, CCommKeywordClient)

CCommInficon::CCommInficon(void* pOwner)
    : CCommKeywordClient(pOwner)
{
}

CCommInficon::~CCommInficon() = default;

BOOL CCommInficon::UploadRQLSumFile(LPCTSTR localPath, CString& remoteName)
{
    CDebugObj& debug = GetDebugObj();
    CString reply;
    if (!RequestUpload(CCommQuorix::CMD_UPLOAD_DOREVOR, "Upload .rql_sum file timeout!", reply))
        return FALSE;
    // "OK: Uploading file: '<path>'": the path runs from the first
    // apostrophe to the closing one, the line's last character.
    const int nQuote = reply.Find('\'');
    if (nQuote < 0) {
        debug.DiagLine("Can't find .rql_sum file name in response.");
        return FALSE;
    }
    CString remotePath = reply.Mid(nQuote + 1);
    remotePath = remotePath.Left(remotePath.GetLength() - 1);
    // The caller files the result under this name: anything but a plain
    // file name could place it outside the folder it chose.
    if (!PlainRemoteFileName(remotePath, remoteName)) {
        debug.DiagPrintf("Refused .rql_sum file name '%s' in response: not a plain file name.\r\n",
                         remotePath.GetString());
        CancelSender();
        return FALSE;
    }
    const int nResult = ReceiveFile(localPath);
    if (nResult != 1) {
        debug.DiagPrintf("Fail uploading .rql_sum file '%s', error code=%d\r\n", localPath, nResult);
        return FALSE;
    }
    return TRUE;
}
