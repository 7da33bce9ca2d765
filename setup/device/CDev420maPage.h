#pragma once
// The logger page of the device property sheet, for the Pelk logger, the
// KS230 string, the OTT Kalesto, the generic 4-20 mA and millivolt sensors
// and the maker's loggers. It is the device setup sheet's logger page with
// the older page's ways: intervals in whole minutes, only the multiple
// check, the firmware without its build, "Reprogram Pelk" for the loggers,
// the scaling group under the AdvanceInterface setting, and the shown log
// interval passed on to the General page.

#include "setup/device/CKiv_DevSetup_PelkPg.h"

class CDevPropSheet;

class CDev420maPage : public CKiv_DevSetup_PelkPg {
    DECLARE_DYNAMIC(CDev420maPage)
public:
    static constexpr UINT IDD = 23101;
    static const CLoggerPageProfile kPropSheetProfile;

    // The caption is the device type's string (" Pelk ", " KS230 String" ...).
    CDev420maPage(CBaseDataSrc* pDataSrc, UINT nIDCaption);

    CDevPropSheet* GetPropSheet() const;

protected:
    void OnLogIntervalShown(int nSeconds) override;
};
