#include "protocols/CCommSentex.h"

#include "comm/CCommQuorix.h"
#include "core/CDebugObj.h"

IMPLEMENT_DYNCREATE(CCommSentex, CCommKeywordClient)

CCommSentex::CCommSentex(void* pOwner)
    : CCommKeywordClient(pOwner)
{
}

CCommSentex::~CCommSentex() = default;

BOOL CCommSentex::UploadAscFile(LPCTSTR localPath)
{
    return UploadFile(CCommQuorix::CMD_UPLOAD_SENTEX_ASC, localPath);
}

BOOL CCommSentex::UploadIdxFile(LPCTSTR localPath)
{
    return UploadFile(CCommQuorix::CMD_UPLOAD_SENTEX_IDX, localPath);
}

BOOL CCommSentex::UploadLogFile(LPCTSTR localPath)
{
    return UploadFile(CCommQuorix::CMD_UPLOAD_SENTEX_LOG, localPath);
}

BOOL CCommSentex::UploadFile(int nKey, LPCTSTR localPath)
{
    CString reply;
    if (!RequestUpload(nKey, "Upload Sentex file timeout!", reply))
        return FALSE;
    const int nResult = ReceiveFile(localPath);
    if (nResult != 1) {
        GetDebugObj().DiagPrintf("Fail uploading Sentex file '%s', error code=%d\r\n", localPath, nResult);
        return FALSE;
    }
    return TRUE;
}
