#pragma once
// The device property sheet: the older sheet that edits one device of the
// project. It always has a General page and the PC alarm page; by device
// type a schedule page, the device page of the device's family and, for the
// Pelk logger, the logger alert page. The tabs stand in the order General,
// alarm, schedule, device page, logger alert.
//
// Of the other makers' instruments, the ISCO 67xx sampler, the WXT510, the
// Handar 3P, the Raymarine L760, the Sentex Scentograph, the generic file
// import, the OTT level sensors, the Pluvio, the MAWS and the sondes have
// their device page here; the others get their General, alarm and
// schedule pages only.

#include "platform/ui/CPropertySheet.h"

#include <memory>

class CBaseDataSrc;
class CDevAlarmPage;
class CDevGeneralPage;
class CDevPelkAlarmPg;
class CDevSchedulePage;
class CKiv2_DevSetup_DevBasePg;
class CQuorixDoc;

class CDevPropSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CDevPropSheet)
public:
    // "Device Property".
    static constexpr UINT IDS_CAPTION = 62739;
    static constexpr const char* kInvalidSonde = "Invalid YSI sonde configuration.";

    // A null data source makes a sheet of the General and alarm pages.
    CDevPropSheet(CBaseDataSrc* pDataSrc, CQuorixDoc* pDoc, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CDevPropSheet() override;

    CDevPropSheet(const CDevPropSheet&) = delete;
    CDevPropSheet& operator=(const CDevPropSheet&) = delete;

    CBaseDataSrc* GetDataSrc() const { return m_pDataSrc; }
    CQuorixDoc* GetDocument() const { return m_pDoc; }

    CDevGeneralPage* GetGeneralPage() const { return m_pGeneralPage.get(); }
    CDevAlarmPage* GetAlarmPage() const { return m_pAlarmPage.get(); }
    CDevSchedulePage* GetSchedulePage() const { return m_pSchedulePage.get(); }
    CKiv2_DevSetup_DevBasePg* GetDevicePage() const { return m_pDevicePage.get(); }
    CDevPelkAlarmPg* GetLoggerAlertPage() const { return m_pLoggerAlertPage.get(); }

    int GetSondeMode() const { return m_nSondeMode; }
    void SetSondeMode(int nMode) { m_nSondeMode = nMode; }
    void SetDevicePageLoaded(BOOL bLoaded);
    // FALSE without a device page.
    BOOL IsDevicePageOnline() const;

    // What the General page holds.
    void SetLogInterval(int nSeconds);
    int GetLogInterval() const;
    CString GetDescription() const;
    int GetConnKind() const;
    int GetLoggerAddress() const;

    BOOL OnInitDialog() override;

private:
    void CreatePages();

    CQuorixDoc* m_pDoc = nullptr;
    CBaseDataSrc* m_pDataSrc = nullptr;
    // Only a sonde with a valid configuration sets it; 0 otherwise.
    int m_nSondeMode = 0;
    std::unique_ptr<CDevGeneralPage> m_pGeneralPage;
    std::unique_ptr<CDevSchedulePage> m_pSchedulePage;
    std::unique_ptr<CKiv2_DevSetup_DevBasePg> m_pDevicePage;
    std::unique_ptr<CDevAlarmPage> m_pAlarmPage;
    std::unique_ptr<CDevPelkAlarmPg> m_pLoggerAlertPage;
};
