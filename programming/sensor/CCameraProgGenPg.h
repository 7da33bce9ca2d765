#pragma once
// "  Operation " of the camera sheet: "Take Photo" downloads a JPEG from
// the serial camera on the PC port into the program's temporary folder
// under a time-stamped name, and while the page is the active one the
// sheet's timer takes one at every five minutes of the clock.

#include "platform/afx/CTime.h"
#include "programming/sensor/CSensorGenPg.h"

class CCommOrra;

class CCameraProgGenPg : public CSensorGenPg {
    DECLARE_DYNAMIC(CCameraProgGenPg)
public:
    static constexpr UINT IDD = 23279;
    static constexpr int IDC_TAKE_PHOTO = 2876;
    // Photos fall on whole multiples of this many seconds of the day.
    static constexpr int PhotoPeriodSec = 300;
    // The camera wants this long after a reset before it takes a photo.
    static constexpr DWORD ResetSettleMs = 3000;

    CCameraProgGenPg();

    BOOL OnSetActive() override;
    void OnSheetTimer() override;

    // The time of the next photo after now: the next whole five minutes of
    // the clock, even when that is only seconds away.
    static CTime NextPhotoTime(const CTime& now);
    // "LB700Camera_YYYYMMDD_HHMMSS.jpg" of the photo's time.
    static CString PhotoFileName(const CTime& photoTime);

    int m_nAddrEdit = 0;
    int m_nLoggerAddr = 0;
    CTime m_timeNextPhoto;

protected:
    CSensorProgSht* OwnSheet() override;
    BOOL SendsModbusScale() const override { return FALSE; }
    BOOL OnInitDialog() override;

    afx_msg void OnTakePhoto();

    DECLARE_MESSAGE_MAP()

private:
    // The result text of a photo's steps.
    CString TakePhoto(CCommOrra& comm, const CTime& photoTime);
};
