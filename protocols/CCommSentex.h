#pragma once
// The link of a Sentex Scentograph gas chromatograph, reached through the
// remote-access keyword port of the copy of the program that runs beside
// it: the peer sends the three result files "index.asc", "sentex.idx" and
// "sentex.log" on request.

#include "protocols/CCommKeywordClient.h"

class CCommSentex : public CCommKeywordClient {
    DECLARE_DYNCREATE(CCommSentex)
public:
    explicit CCommSentex(void* pOwner = nullptr);
    ~CCommSentex() override;

    // RdIdentity and LoadCommTiming (device index 15) come from the base.

    // Each asks for one result file; TRUE when it arrived in localPath.
    BOOL UploadAscFile(LPCTSTR localPath);
    BOOL UploadIdxFile(LPCTSTR localPath);
    BOOL UploadLogFile(LPCTSTR localPath);

private:
    BOOL UploadFile(int nKey, LPCTSTR localPath);
};
