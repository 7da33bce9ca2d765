// The upload of new samples to the FloxwebLIVE web data service: per data
// source, documents of at most N samples go out one after the other until
// one comes out empty, a post fails or the user cancels; after each device
// its status word. Every parameter's post time marks the last sample that
// went out; it is kept aside before each document and put back when the
// document fails, so the next upload sends the same samples again.

#include "services/CFloxwebLIVE.h"

#include "services/CFloxwebLIVEXMLFile.h"

#include "comm/CProgressDisplay.h"
#include "core/ShellServices.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "platform/afx/CException.h"
#include "project/CQuorixDoc.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kUploadCaption = "FloxwebLIVE Data Upload";
constexpr const char* kCancelQuestion = "Are you sure you want to cancel FloxwebLIVE data posting?";

// The error codes of one document.
constexpr int kSaveTimesFailed = -2;
constexpr int kCreateFileFailed = -3;
constexpr int kWriteFileFailed = -4;
constexpr int kPostFailed = -5;

// nParm selects one parameter only when it is a valid index.
bool SelectsParm(int nParm, int i, int nCount)
{
    return nParm < 0 || nParm >= nCount || nParm == i;
}

// The parameter object at i; a missing one raises CFileException, which the
// caller of the upload reports.
CParmObj& ParmAt(CBaseDataSrc& dataSrc, int i)
{
    CParmObj* pParm = dataSrc.GetParmObj(i);
    if (pParm == nullptr)
        AfxThrowFileException(CFileException::generic);
    return *pParm;
}

// Left out of the upload entirely, status included.
bool IsOutOfPosting(const CBaseDataSrc& dataSrc)
{
    return dataSrc.IsDeleted() || dataSrc.IsReprogramRequired() || dataSrc.IsFloxwebLIVEPostingDisabled();
}

// Every parameter's post time, in parameter order (a missing parameter's as
// 0).
std::vector<CTime> PostTimesOf(CBaseDataSrc& dataSrc)
{
    std::vector<CTime> times;
    for (int i = 0; i < dataSrc.GetParmObjCount(); ++i) {
        const CParmObj* pParm = dataSrc.GetParmObj(i);
        times.push_back(pParm != nullptr ? pParm->GetPostTime() : CTime());
    }
    return times;
}

// A window reposted in the past leaves the regular posting where it was: a
// parameter whose post time had gone past the window's end gets it back, so
// the next post does not send again what the service already holds.
void KeepLaterPostTimes(CBaseDataSrc& dataSrc, const std::vector<CTime>& before)
{
    const int nCount = std::min<int>(dataSrc.GetParmObjCount(), static_cast<int>(before.size()));
    for (int i = 0; i < nCount; ++i) {
        CParmObj* pParm = dataSrc.GetParmObj(i);
        if (pParm != nullptr && before[i] > pParm->GetPostTime())
            pParm->SetPostTime(before[i]);
    }
}

} // namespace

// ---- The upload

// A repost's window ends at a nonzero end, itself included: the documents
// hold no later sample, so each parameter's post time stops at its last
// sample in the window and the upload ends there. The samples after the
// window go out with the next post that starts from the post times, unless
// the regular posting had already sent them.
BOOL CFloxwebLIVE::FloxwebLIVE_DataUpload(CQuorixDoc& doc, int nPerDoc, CTime start, CTime end,
                                          CBaseDataSrc* pDataSrc, int nParm)
{
    BOOL bResult = TRUE;
    ShowMsg(0, kUploadCaption);
    if (m_pMsgDlg != nullptr)
        m_pMsgDlg->ResetCancel();

    if (pDataSrc != nullptr) {
        if (pDataSrc->IsDeleted() || !pDataSrc->IsEnabled() || pDataSrc->IsReprogramRequired()) {
            Diag("Datasrc is either NOT enabled or is required programmed.", FALSE, FALSE);
            bResult = FALSE;
        } else if (pDataSrc->IsFloxwebLIVEPostingDisabled()) {
            Diag("FloxwebLIVE posting is not enable for this Datasrc", FALSE, FALSE);
            bResult = FALSE;
        } else {
            BOOL bStatusAllowed = TRUE;
            bResult = PostDataSrcData(doc, *pDataSrc, nPerDoc, start, end, nParm, FALSE, bStatusAllowed);
        }
        if (!IsOutOfPosting(*pDataSrc))
            PostDataSrcStatus(doc, *pDataSrc);
    } else {
        bResult = UploadProject(doc, nPerDoc, start, end, nParm);
    }
    HideMsg();
    return bResult;
}

BOOL CFloxwebLIVE::UploadProject(CQuorixDoc& doc, int nPerDoc, CTime start, CTime end, int nParm)
{
    BOOL bResult = TRUE;
    for (int s = 0; bResult && s < doc.m_SiteArray.GetSize(); ++s) {
        CKiv2_SiteObj* pSite = doc.m_SiteArray.GetSiteAt(s);
        for (int d = 0; bResult && pSite != nullptr && d < pSite->GetDevCount(); ++d) {
            CKiv_DevNode* pNode = pSite->GetDev(d);
            const int nUniqueID = pNode != nullptr ? pNode->GetDataSrcIdx() : -1;
            CBaseDataSrc* pDataSrc = nUniqueID != -1 ? doc.GetDataSrc(nUniqueID) : nullptr;
            if (pDataSrc == nullptr)
                continue;
            const BOOL bHasParms = pDataSrc->GetParmObjCount() > 0;
            if (pDataSrc->IsDeleted() || !pDataSrc->IsEnabled() || (bHasParms && pDataSrc->IsReprogramRequired()) ||
                pDataSrc->IsFloxwebLIVEPostingDisabled()) {
                if (!IsOutOfPosting(*pDataSrc))
                    PostDataSrcStatus(doc, *pDataSrc);
                continue;
            }
            if (bHasParms) {
                BOOL bStatusAllowed = TRUE;
                bResult = PostDataSrcData(doc, *pDataSrc, nPerDoc, start, end, nParm, TRUE, bStatusAllowed);
                if (!bStatusAllowed)
                    break;
                PostDataSrcStatus(doc, *pDataSrc);
            }
            for (int c = 0; bResult && c < pNode->GetChildCount(); ++c) {
                CKiv_DevNode* pChild = pNode->GetChild(c);
                if (pChild == nullptr || pChild->GetDataSrcIdx() == nUniqueID)
                    continue;
                CBaseDataSrc* pChildSrc = doc.GetDataSrc(pChild->GetDataSrcIdx());
                if (pChildSrc == nullptr)
                    continue;
                if (pChildSrc->IsDeleted() || !pChildSrc->IsEnabled() || pChildSrc->IsFloxwebLIVEPostingDisabled()) {
                    if (!pChildSrc->IsDeleted() && !pChildSrc->IsFloxwebLIVEPostingDisabled())
                        PostDataSrcStatus(doc, *pChildSrc);
                    continue;
                }
                BOOL bStatusAllowed = TRUE;
                bResult = PostDataSrcData(doc, *pChildSrc, nPerDoc, start, end, nParm, TRUE, bStatusAllowed);
                if (!bStatusAllowed)
                    break;
                PostDataSrcStatus(doc, *pChildSrc);
            }
        }
    }
    return bResult;
}

// The documents of one data source. bStatusAllowed turns FALSE when its
// start times could not be settled: the walk then ends without its status.
BOOL CFloxwebLIVE::PostDataSrcData(CQuorixDoc& doc, CBaseDataSrc& dataSrc, int nPerDoc, CTime start, CTime end,
                                   int nParm, BOOL bNamed, BOOL& bStatusAllowed)
{
    if (bNamed) {
        CString text;
        text.Format("Posting data from '%s'", static_cast<LPCTSTR>(dataSrc.GetNameWithID()));
        Diag(text, TRUE, FALSE);
    }
    const std::vector<CTime> postTimesBefore = PostTimesOf(dataSrc);
    if (!UpdatePostDataFromTimet(start, dataSrc, nParm)) {
        Diag("FloxwebLIVE_DataUpload(): Fail calling UpdatePostDataFromTimet().", TRUE, FALSE);
        bStatusAllowed = FALSE;
        return FALSE;
    }
    BOOL bResult = TRUE;
    int nCode = 0;
    do {
        nCode = FloxwebLIVE_DataUpload_DataSrc(doc, dataSrc, nPerDoc, nParm, end);
        if (UploadCancelled())
            bResult = FALSE;
    } while (nCode > 0 && bResult);
    if (end.GetTime() != 0)
        KeepLaterPostTimes(dataSrc, postTimesBefore);
    if (nCode < 0) {
        CString text;
        text.Format("FloxwebLIVE_DataUpload_DataSrc() returns error code '%d'", nCode);
        Diag(text, TRUE, FALSE);
        bResult = FALSE;
    }
    return bResult;
}

BOOL CFloxwebLIVE::UploadCancelled()
{
    if (m_pMsgDlg == nullptr || !m_pMsgDlg->CheckCancel())
        return FALSE;
    if (GetShellServices().MessageBox(kCancelQuestion, MB_YESNO | MB_ICONQUESTION) == IDYES)
        return TRUE;
    m_pMsgDlg->ResetCancel();
    return FALSE;
}

// ---- Start times

BOOL CFloxwebLIVE::UpdatePostDataFromTimet(CTime start, CBaseDataSrc& dataSrc, int nParm)
{
    if (start.GetTime() == 0) {
        ShowMsg(2, "Querying last data timestamp from FloxwebLIVE...  Please wait.");
        if (!RequestMRD(dataSrc, nParm)) {
            Diag("Fail querying last data from FloxwebLIVE", FALSE, FALSE);
            return FALSE;
        }
        return TRUE;
    }
    const int nCount = dataSrc.GetParmObjCount();
    for (int i = 0; i < nCount; ++i) {
        if (!SelectsParm(nParm, i, nCount))
            continue;
        CParmObj& parm = ParmAt(dataSrc, i);
        if (parm.IsEnabled())
            parm.SetPostTime(start);
    }
    return TRUE;
}

BOOL CFloxwebLIVE::RequestMRD(CBaseDataSrc& dataSrc, int nParm)
{
    const CString devUID = MakeFloxwebDevUID(m_strProjectUUID, dataSrc.GetDeviceID());
    BOOL bResult = TRUE;
    int nSuccess = 0;
    int nFailure = 0;
    const int nCount = dataSrc.GetParmObjCount();
    for (int i = 0; i < nCount && bResult; ++i) {
        if (!SelectsParm(nParm, i, nCount))
            continue;
        CParmObj& parm = ParmAt(dataSrc, i);
        if (!parm.IsEnabled() || parm.GetPostTime().GetTime() != -1)
            continue;
        time_t lastTime = 0;
        if (!FloxwebLIVE_QueryLastUpload(lastTime, devUID, parm)) {
            ++nFailure;
            bResult = FALSE;
        } else if (lastTime < 0) {
            // A time before 1970 is no time the service can hold. The
            // unattended post asks nobody: the line says why, the post time
            // stays unknown and nothing is posted for this device, so no
            // sample goes out from the wrong place.
            CString text;
            text.Format("Bad time 2: FloxwebLIVE gave %lld as the last data time of '%s' parameter %d; not stored.",
                        static_cast<long long>(lastTime), static_cast<LPCTSTR>(dataSrc.GetNameWithID()),
                        parm.GetUniqueID());
            Diag(text);
            ++nFailure;
            bResult = FALSE;
        } else {
            ++nSuccess;
            parm.SetPostTime(CTime(static_cast<__time64_t>(lastTime)));
        }
    }
    if (nSuccess + nFailure > 0) {
        CString text;
        text.Format("%s: request FloxwebLIVE MRD --> Success=%d; Failure=%d\n",
                    static_cast<LPCTSTR>(dataSrc.GetNameWithID()), nSuccess, nFailure);
        Diag(text, FALSE, FALSE);
    }
    return bResult;
}

// ---- One document

int CFloxwebLIVE::FloxwebLIVE_DataUpload_DataSrc(CQuorixDoc& doc, CBaseDataSrc& dataSrc, int nPerDoc, int nParm,
                                                 CTime end)
{
    if (!BackupParmPostTimes(&dataSrc, TRUE))
        return kSaveTimesFailed;
    const CString path = CFloxwebLIVEXMLFile::MakeDataFilePath(doc.GetPathName(), dataSrc.GetDeviceID());
    CFloxwebLIVEXMLFile file(path);
    if (!file.OpenFile(CBaseFile::OpenWrite)) {
        CString text;
        text.Format("Fail opening file '%s'.", static_cast<LPCTSTR>(path));
        Diag(text, FALSE, FALSE);
        return kCreateFileFailed;
    }
    ShowMsg(1, "Creating xml data file.");
    int nCode = 0;
    try {
        file.Write("<Korvane>");
        file.XMLWriteVersion(CFloxwebLIVEXMLFile::kDocVersion);
        file.XMLWriteDevUID(m_strProjectUUID, dataSrc.GetDeviceID());
        nCode = file.XMLWriteDataParmList(doc, dataSrc, nPerDoc, nParm, end);
        file.Write("</Korvane>");
    } catch (CFileException* e) {
        e->Delete();
        nCode = kWriteFileFailed;
    }
    file.Close();

    if (nCode > 0) {
        CParmObj* pLast = file.GetLastParm();
        CString line1;
        CString line2;
        if (GetAppProfile().m_bFloxwebLIVELogDiagnostic && pLast != nullptr) {
            line2.Format("Posting %s.%s", static_cast<LPCTSTR>(dataSrc.GetNameWithID()),
                         static_cast<LPCTSTR>(pLast->GetLongName()));
            Diag(line2, FALSE, FALSE);
            line1 = pLast->GetPostTime().Format("%x %X");
            Diag(line1, FALSE, FALSE);
        }
        ShowMsg(2, line2);
        if (m_pMsgDlg != nullptr)
            m_pMsgDlg->SetMsg(1, line1);
        // The body goes out as a form, so the document is form-encoded like
        // every other: an escaped "&" of a name ("&amp;") or a "+" sent as
        // it stands would cut the document short or change it at the
        // service.
        if (!floxwebLIVE_XMLFilePOST(path, kUploadEndpoint, TRUE))
            nCode = kPostFailed;
    }
    if (nCode < 0)
        BackupParmPostTimes(&dataSrc, FALSE);
    return nCode;
}

BOOL CFloxwebLIVE::BackupParmPostTimes(CBaseDataSrc* pDataSrc, BOOL bSave)
{
    if (pDataSrc == nullptr)
        return FALSE;
    for (int i = 0; i < pDataSrc->GetParmObjCount(); ++i) {
        CParmObj* pParm = pDataSrc->GetParmObj(i);
        if (pParm == nullptr)
            return FALSE;
        if (bSave)
            pParm->SavePostTime();
        else
            pParm->RestorePostTime();
    }
    return TRUE;
}

// ---- Status

CString CFloxwebLIVE::GetDataSrcStatus(CQuorixDoc& doc, CBaseDataSrc& dataSrc)
{
    if (!dataSrc.IsEnabled())
        return "disabled";
    if (dataSrc.GetFailCount() >= doc.m_nMonitorFailLimit && !dataSrc.IsExcludedFromMonitor())
        return "disabled";
    for (int i = 0; i < dataSrc.GetParmObjCount(); ++i) {
        const CParmObj& parm = ParmAt(dataSrc, i);
        if (!parm.IsEnabled())
            continue;
        if (parm.HasActiveAlarm())
            return "alarm";
        if (parm.HasActiveAlert())
            return "alert";
    }
    return "normal";
}

int CFloxwebLIVE::PostDataSrcStatus(CQuorixDoc& doc, CBaseDataSrc& dataSrc)
{
    CString text;
    text.Format("Posting '%s' status.", static_cast<LPCTSTR>(dataSrc.GetNameWithID()));
    Diag(text, TRUE, FALSE);
    const CString status = GetDataSrcStatus(doc, dataSrc);
    const CString devUID = MakeFloxwebDevUID(m_strProjectUUID, dataSrc.GetDeviceID());
    return FloxwebLIVE_PostStatus(devUID, status) ? 0 : kPostFailed;
}
