#pragma once
// The link of an Inficon DOREVOR (or CMS5000) gas chromatograph, reached
// through the remote-access keyword port of the copy of the program that
// runs beside it: the peer names its newest result summary (.rql_sum) and
// sends it.

#include "protocols/CCommKeywordClient.h"

class CCommInficon : public CCommKeywordClient {
    DECLARE_DYNCREATE(CCommInficon)
public:
    explicit CCommInficon(void* pOwner = nullptr);
    ~CCommInficon() override;

    // RdIdentity and LoadCommTiming (device index 15) come from the base.

    // Sends "UPLOADDOREVORRQLSUMFILE"; the peer's "OK:" reply names the
    // file between single quotes. TRUE when the file arrived in localPath;
    // remoteName then holds the plain name of the remote file (a name that
    // is not a plain file name fails the upload before any transfer).
    BOOL UploadRQLSumFile(LPCTSTR localPath, CString& remoteName);
};
