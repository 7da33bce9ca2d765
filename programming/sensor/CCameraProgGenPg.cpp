#include "programming/sensor/CCameraProgGenPg.h"

#include "comm/CCommOrra.h"
#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/SleepWithMessages.h"
#include "programming/sensor/CSensorProgSht.h"

namespace {

constexpr const char* kCameraCaption = "Camera Setup";
constexpr const char* kCameraReading = "Reading Camera configuration.";
constexpr const char* kTakingPhoto = "Taking photo...";
// "Never": the largest 32-bit time.
constexpr __time64_t kNeverTime = 2147483647;

} // namespace

IMPLEMENT_DYNAMIC(CCameraProgGenPg, CSensorGenPg)

BEGIN_MESSAGE_MAP(CCameraProgGenPg, CSensorGenPg)
    ON_BN_CLICKED(CCameraProgGenPg::IDC_TAKE_PHOTO, OnTakePhoto)
END_MESSAGE_MAP()

CCameraProgGenPg::CCameraProgGenPg() : CSensorGenPg(IDD, 0)
{
}

CSensorProgSht* CCameraProgGenPg::OwnSheet()
{
    return CCameraProgSht::FromPage(this);
}

BOOL CCameraProgGenPg::OnInitDialog()
{
    CSensorGenPg::OnInitDialog();
    EnableControl(IDC_TAKE_PHOTO, FALSE);
    m_timeNextPhoto = CTime(kNeverTime);
    return FALSE;
}

BOOL CCameraProgGenPg::OnSetActive()
{
    const BOOL bResult = CSensorGenPg::OnSetActive();
    m_timeNextPhoto = CTime(0);
    EnableControl(IDC_TAKE_PHOTO, IsConnected());
    if (!IsConnected())
        return bResult;
    m_nAddrEdit = GetSensorAddr();
    m_nLoggerAddr = GetLoggerAddr();
    if (m_bRefresh) {
        // Nothing is read from the camera: the frame only checks the link.
        RunReadFrame(kCameraCaption, kCameraReading, [this](CProgressDisplay* pBox) {
            if (ReadChecks(pBox) && !(pBox != nullptr && pBox->CheckCancel()))
                UpdateData(FALSE);
        });
        m_bRefresh = 0;
    }
    return bResult;
}

CTime CCameraProgGenPg::NextPhotoTime(const CTime& now)
{
    const int nDaySec = now.GetHour() * 3600 + now.GetMinute() * 60 + now.GetSecond();
    return CTime(now.GetTime() + (PhotoPeriodSec - nDaySec % PhotoPeriodSec));
}

CString CCameraProgGenPg::PhotoFileName(const CTime& photoTime)
{
    CString name;
    name.Format("LB700Camera_%04d%02d%02d_%02d%02d%02d.jpg", photoTime.GetYear(), photoTime.GetMonth(),
                photoTime.GetDay(), photoTime.GetHour(), photoTime.GetMinute(), photoTime.GetSecond());
    return name;
}

void CCameraProgGenPg::OnSheetTimer()
{
    if (CTime::GetCurrentTime() >= m_timeNextPhoto)
        OnTakePhoto();
    m_timeNextPhoto = NextPhotoTime(CTime::GetCurrentTime());
}

void CCameraProgGenPg::OnTakePhoto()
{
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return;
    const CTime photoTime = CTime::GetCurrentTime();
    UpdateData(TRUE);
    CString result;
    RunReadFrame(kTakingPhoto, kTakingPhoto, [&](CProgressDisplay*) { result = TakePhoto(*pComm, photoTime); });
    GetDebugObj().DiagPrintf("%s\r\n", result.GetString());
    UpdateData(FALSE);
}

CString CCameraProgGenPg::TakePhoto(CCommOrra& comm, const CTime& photoTime)
{
    const BOOL bReset = comm.CameraReset();
    // The wait and the purge run after a failed reset too.
    SleepWithMessages(ResetSettleMs);
    comm.ClearRxBuffer();
    if (!bReset)
        return "Fail to reset camera.";
    if (!comm.CameraStopFrame())
        return "Fail to issue 'take photo' command to camera.";
    DWORD nLength = 0;
    if (!comm.CameraGetImageLength(nLength))
        return "Fail to read JPG file size from camera.";
    const CString path = MakeTempFilePath(PhotoFileName(photoTime));
    if (!comm.CameraReadImage(path, nLength))
        return "Fail to download JPG file from camera.";
    if (!comm.CameraResumeFrame())
        return "Fail to stop taking photo.";
    return "Successfully took photo.";
}
