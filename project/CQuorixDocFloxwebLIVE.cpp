// The project document's side of posting to the FloxwebLIVE web data
// service: the account setup command, the post after interrogations, the
// repost command, the per-device switch and the project UUID. The client
// and the dialogs come from the registered FloxwebLIVE services.

#include "project/CQuorixDoc.h"

#include "project/CFloxwebLIVEServices.h"

#include "comm/InetTransfer.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CUuid.h"
#include "datasrc/CBaseDataSrc.h"
#include "platform/ui/CCmdTarget.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <exception>

namespace {

constexpr const char* kEnablePostingText = "Enable FloxwebLIVE Posting";
constexpr const char* kDisablePostingText = "Disable FloxwebLIVE Posting";

// The start of the local day that holds time.
CTime StartOfLocalDay(CTime time)
{
    const long lSecondsOfDay = time.GetHour() * 3600L + time.GetMinute() * 60L + time.GetSecond();
    return CTime(time.GetTime() - lSecondsOfDay);
}

// Posting is never worth losing the program for: an exception that the
// upload lets out (a parameter object gone missing while the project was
// changed under it, a data file that vanished) fails this post with a
// line on the diagnostic output and in the log.
void ReportPostException(LPCTSTR reason)
{
    CString text;
    text.Format("Fail posting to FloxwebLIVE: %s", reason);
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
}

} // namespace

// ---- The post

BOOL CQuorixDoc::PostFloxwebLIVEData(CTime start, CTime end, CBaseDataSrc* pDataSrc, int nPerRequest, int nParm)
{
    if (!m_bFloxwebLIVEPosting || m_bFloxwebLIVEPostBusy)
        return FALSE;
    m_bFloxwebLIVEPostBusy = TRUE;
    BOOL bResult = FALSE;
    try {
        bResult = RunFloxwebLIVEUpload(start, end, pDataSrc, nPerRequest, nParm);
    } catch (CException* e) {
        char message[256] = "";
        e->GetErrorMessage(message, sizeof message);
        e->Delete();
        ReportPostException(message);
    } catch (const std::exception& e) {
        ReportPostException(e.what());
    } catch (...) {
        ReportPostException("unknown exception");
    }
    m_bFloxwebLIVEPostBusy = FALSE;

    // The project monitor's count of failed posts in a row.
    m_nWebPostFailCount = bResult ? 0 : m_nWebPostFailCount + 1;
    if (bResult) {
        GetDebugObj().DiagLine("Successfully posting to FloxwebLIVE.");
    } else {
        // A log-in part of the address is shown without its password.
        const std::string url = inet::MaskUrlPassword(GetAppProfile().m_strFloxwebLIVEURL.GetString());
        CString text;
        text.Format("Fail posting to '%s'", url.c_str());
        GetDebugObj().DiagLine(text);
    }
    return bResult;
}

BOOL CQuorixDoc::RunFloxwebLIVEUpload(CTime start, CTime end, CBaseDataSrc* pDataSrc, int nPerRequest, int nParm)
{
    std::unique_ptr<CFloxwebLIVEClient> client = GetFloxwebLIVEServices().CreateClient();
    if (client == nullptr)
        return FALSE;
    client->SetUserName(m_strFloxwebLIVEUser);
    client->SetPassword(m_strFloxwebLIVEPassword);
    client->SetProjectUUID(m_strProjectUUID);
    if (nPerRequest <= 0)
        nPerRequest = GetAppProfile().m_nNumDataPointPerPOSTRequest;
    return client->FloxwebLIVE_DataUpload(*this, nPerRequest, start, end, pDataSrc, nParm);
}

// ---- Setup (36396)

void CQuorixDoc::OnFloxwebLIVESetup()
{
    if (!BeginSetup())
        return;
    BOOL bSetUp = FALSE;
    if (m_strProjectUUID.IsEmpty() && !NewProjectUUID()) {
        DocMessageBox("Fail to generate project UID.", MB_OK);
    } else {
        CFloxwebLIVEAccount account;
        account.strUser = m_strFloxwebLIVEUser;
        account.strPassword = m_strFloxwebLIVEPassword;
        account.strProjectUUID = m_strProjectUUID;
        account.bEnable = m_bFloxwebLIVEPosting ? 1 : 0;
        if (GetFloxwebLIVEServices().RunAccountDialog(account)) {
            m_strFloxwebLIVEUser = account.strUser;
            m_strFloxwebLIVEPassword = account.strPassword;
            m_strProjectUUID = account.strProjectUUID;
            m_bFloxwebLIVEPosting = account.bEnable ? 1 : 0;
            if (m_bFloxwebLIVEPosting)
                bSetUp = RegisterWithFloxwebLIVE();
        }
    }
    EndSetup();
    if (!bSetUp)
        return;
    if (!PostFloxwebLIVEData(StartOfLocalDay(CTime::GetCurrentTime()), CTime(0), nullptr, 0, -1)) {
        m_bFloxwebLIVEPosting = 0;
        DocMessageBox("Fail to post data to FloxwebLIVE.", MB_OK);
    }
}

BOOL CQuorixDoc::RegisterWithFloxwebLIVE()
{
    std::unique_ptr<CFloxwebLIVEClient> client = GetFloxwebLIVEServices().CreateClient();
    if (client == nullptr) {
        DocMessageBox("Failed to register Quorix project with FloxwebLIVE.", MB_OK);
        return FALSE;
    }
    client->SetUserName(m_strFloxwebLIVEUser);
    client->SetPassword(m_strFloxwebLIVEPassword);
    client->SetProjectUUID(m_strProjectUUID);
    if (!client->RegisterProject(*this)) {
        DocMessageBox("Failed to register Quorix project with FloxwebLIVE.", MB_OK);
        return FALSE;
    }
    GetDebugObj().DiagLine("Successfully register Quorix project with FloxwebLIVE.");
    if (!client->SetupDevices(*this)) {
        DocMessageBox("Fail to synchronize device with FloxwebLIVE.", MB_OK);
        return FALSE;
    }
    GetDebugObj().DiagLine("Successfully synchronize devices with FloxwebLIVE.");
    return TRUE;
}

// ---- Repost Data (36398)

void CQuorixDoc::OnFloxwebLIVERepost()
{
    CFloxwebLIVEPostScope scope;
    if (!GetFloxwebLIVEServices().RunPostScopeDialog(*this, scope))
        return;
    CBaseDataSrc* pDataSrc = nullptr;
    if (scope.nDevice >= 0 && scope.nDevice < GetDataSrcCount())
        pDataSrc = GetDataSrc(scope.nDevice);
    if (scope.nScope == 0) {
        PostFloxwebLIVEData(CTime(0), CTime(0), pDataSrc, scope.nAmount, -1);
        return;
    }
    int nParm = scope.nParm;
    if (pDataSrc != nullptr && (nParm < 0 || nParm >= pDataSrc->GetParmObjCount()))
        nParm = -1;
    PostFloxwebLIVEData(scope.from, scope.to, pDataSrc, scope.nAmount, nParm);
}

// ---- Enable/Disable FloxwebLIVE Posting (36406)

void CQuorixDoc::OnFloxwebLIVEPosting()
{
    if (GetDataSrcCount() == 0)
        return;
    CBaseDataSrc* pDataSrc = GetCurDataSrc();
    if (pDataSrc == nullptr) {
        DocMessageBox("Error: No device selected.", MB_OK);
        return;
    }
    pDataSrc->SetFloxwebLIVEPostingDisabled(!pDataSrc->IsFloxwebLIVEPostingDisabled());
}

void CQuorixDoc::OnUpdateFloxwebLIVEPosting(CCmdUI* pCmdUI)
{
    if (GetDataSrcCount() == 0)
        return;
    const CBaseDataSrc* pDataSrc = GetCurDataSrc();
    if (pDataSrc == nullptr)
        return;
    pCmdUI->SetText(pDataSrc->IsFloxwebLIVEPostingDisabled() ? kEnablePostingText : kDisablePostingText);
}

// ---- The project UUID

BOOL CQuorixDoc::NewProjectUUID()
{
    CUuid uuid;
    if (!uuid.Create()) {
        GetDebugObj().DiagLine("Fail to generate new Project ID.");
        return FALSE;
    }
    m_strProjectUUID = uuid.GetText();
    if (m_strProjectUUID.IsEmpty()) {
        GetDebugObj().DiagLine("Fail to format Project ID.");
        return FALSE;
    }
    return TRUE;
}
