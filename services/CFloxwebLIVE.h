#pragma once
// The client side of the FloxwebLIVE web data service: form-encoded HTTP
// POSTs to the configured service URL and to a replica URL, the bodies of
// the five operations, the reading of the replies, and the registration of
// every device of a project.
//
// One object serves one operation of the project document: the caller
// creates it, sets the account and the project UUID, calls one or more
// operations and destroys it. Each request opens and closes its own
// connection and blocks the caller up to the "WinINetRxTimeout" setting
// (section "FloxwebLIVE") per wait.
//
// Addresses: "URL" and "ReplicateURL" are http or https URLs, or bare host
// names (taken as http); a port may follow the host. The URL's own path,
// when it has one, takes the place of the operation's endpoint path.
// https checks the server's certificate and host name.
//
// The account password goes into request bodies only: no diagnostic or log
// line the client writes shows it, nor a log-in part of a configured URL.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <ctime>
#include <memory>
#include <string>
#include <vector>

class CBaseDataSrc;
class CParmObj;
class CProgressDisplay;
class CQuorixDoc;

// The device UID at the service: the project UUID, "_0x" and the device id
// (taken modulo 0x10000) as four lower-case hexadecimal digits.
CString MakeFloxwebDevUID(LPCTSTR projectUUID, int nDeviceID);

// A "TStamp" reply value "YYYY-MM-DD hh:mm:ss" read as UTC. FALSE, with out
// unchanged, when the text does not hold six numbers in that form or one of
// them is out of its calendar range.
BOOL ParseFloxwebTStamp(LPCTSTR text, time_t& out);

// The value that one reply line gives for key, when it gives one: the line's
// first brace-enclosed text (at most 128 characters), whose first quoted
// text equals key, then the next quoted text, not empty. FALSE otherwise.
BOOL FindFloxwebReplyValue(LPCTSTR line, LPCTSTR key, CString& value);

// The reply lines as the client reads them: each at most 1,397 characters
// (the rest of a longer line comes as the next line), one trailing line feed
// removed, reading stopped once 10,240 characters were taken; an unfinished
// last line (no line feed) is not used.
std::vector<CString> SplitFloxwebReplyLines(const std::string& reply);

class CFloxwebLIVE : public CObject {
public:
    // Endpoint paths of the operations.
    static constexpr const char* kRegisterEndpoint = "device/register";
    static constexpr const char* kSetupEndpoint = "device/setup";
    static constexpr const char* kUploadEndpoint = "data/upload";
    static constexpr const char* kLastUploadEndpoint = "data/lastupload";
    static constexpr const char* kStatusEndpoint = "alarm/status";

    CFloxwebLIVE();
    ~CFloxwebLIVE() override;

    CFloxwebLIVE(const CFloxwebLIVE&) = delete;
    CFloxwebLIVE& operator=(const CFloxwebLIVE&) = delete;

    void SetUserName(LPCTSTR userName);
    void SetPassword(LPCTSTR password);
    void SetProjectUUID(LPCTSTR projectUUID);
    const CString& GetUserName() const { return m_strUserName; }
    const CString& GetProjectUUID() const { return m_strProjectUUID; }

    // Sets line 0 (the caption), 1 or 2 of the progress window and shows it;
    // nothing without a window.
    void ShowMsg(int nLine, LPCTSTR text);
    void HideMsg();

    // Posts body to "URL" and then to "ReplicateURL"; an empty URL is passed
    // over and counts as success. TRUE when both count as success. When
    // replyKey is given, reply takes the last value a reply gave for it.
    BOOL PostToFloxwebURLs(LPCTSTR body, LPCTSTR endpoint, LPCTSTR replyKey, CString& reply);
    // One POST of body; TRUE when it was sent and answered with status 200.
    BOOL floxwebLIVE_POST(LPCTSTR url, LPCTSTR body, LPCTSTR endpoint, LPCTSTR replyKey, CString& reply);
    // Posts "xml=" and the file's text, escaped when bEncode is set.
    BOOL floxwebLIVE_XMLFilePOST(LPCTSTR path, LPCTSTR endpoint, BOOL bEncode);

    BOOL FloxwebLIVE_1DevRegistration(LPCTSTR userName, LPCTSTR password, LPCTSTR devUID);
    // The time of the last sample the service holds for the parameter; out
    // is set only on TRUE.
    BOOL FloxwebLIVE_QueryLastUpload(time_t& out, LPCTSTR devUID, const CParmObj& parm);
    BOOL FloxwebLIVE_PostStatus(LPCTSTR devUID, LPCTSTR status);

    // Registers every primary device of the project and every secondary
    // device with a data source of its own; TRUE only when all succeeded.
    BOOL RegisterProject(CQuorixDoc& doc);
    // Writes the setup document beside the program's temporary files and
    // posts it escaped.
    BOOL SetupDevices(CQuorixDoc& doc);

    // ---- Data upload, batch after batch, and the devices' status words
    // (CFloxwebLIVEDataUpload.cpp). A parameter's post time moves forward
    // only with a document that the service accepted.
    BOOL FloxwebLIVE_DataUpload(CQuorixDoc& doc, int nPerDoc, CTime start, CTime end, CBaseDataSrc* pDataSrc,
                                int nParm);
    BOOL UpdatePostDataFromTimet(CTime start, CBaseDataSrc& dataSrc, int nParm);
    BOOL RequestMRD(CBaseDataSrc& dataSrc, int nParm);
    // Samples posted (> 0), 0 for nothing new, or a negative error code.
    // Samples later than a nonzero end stay out of the document.
    int FloxwebLIVE_DataUpload_DataSrc(CQuorixDoc& doc, CBaseDataSrc& dataSrc, int nPerDoc, int nParm, CTime end);
    CString GetDataSrcStatus(CQuorixDoc& doc, CBaseDataSrc& dataSrc);
    int PostDataSrcStatus(CQuorixDoc& doc, CBaseDataSrc& dataSrc);
    static BOOL BackupParmPostTimes(CBaseDataSrc* pDataSrc, BOOL bSave);

private:
    BOOL PostDataSrcData(CQuorixDoc& doc, CBaseDataSrc& dataSrc, int nPerDoc, CTime start, CTime end, int nParm,
                         BOOL bNamed, BOOL& bStatusAllowed);
    BOOL UploadProject(CQuorixDoc& doc, int nPerDoc, CTime start, CTime end, int nParm);
    // TRUE when the user pressed Cancel and confirmed it.
    BOOL UploadCancelled();

    // A diagnostic line (verbose ones only under "LogDiagnostic"), with the
    // account password masked.
    void Diag(LPCTSTR text, BOOL bVerbose = FALSE, BOOL bLineEnd = TRUE);
    BOOL PostToOneTarget(const CString& url, LPCTSTR label, LPCTSTR body, LPCTSTR endpoint, LPCTSTR replyKey,
                         CString& reply);

    CString m_strUserName;
    CString m_strPassword;
    CString m_strProjectUUID;
    std::unique_ptr<CProgressDisplay> m_pMsgDlg;
};
