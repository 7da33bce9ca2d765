#pragma once
// The device setup sheet of an existing device: the device page of the
// device's family and, for the maker's loggers, the logger alarm page.
// The pages read the device's configuration and write it back to the
// device themselves; the sheet marks nothing modified and saves nothing.

#include "platform/ui/CPropertySheet.h"

#include <memory>

class CBaseDataSrc;
class CKiv2_DevSetup_DevBasePg;
class CQuorixDoc;

class CKiv2_DevSetupSht : public CPropertySheet {
    DECLARE_DYNAMIC(CKiv2_DevSetupSht)
public:
    // " Setup Device ".
    static constexpr UINT IDS_CAPTION = 63027;

    // A null data source makes a sheet without pages.
    CKiv2_DevSetupSht(CBaseDataSrc* pDataSrc, CQuorixDoc* pDoc, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CKiv2_DevSetupSht() override;

    CKiv2_DevSetupSht(const CKiv2_DevSetupSht&) = delete;
    CKiv2_DevSetupSht& operator=(const CKiv2_DevSetupSht&) = delete;

    // The device types the sheet has a device page for, with the sonde
    // types 0x140001 to 0x14007F counted as 0x140000.
    static DWORD NormalizeDevType(DWORD dwDevType);
    static BOOL IsLoggerType(DWORD dwDevType);

    CBaseDataSrc* GetDataSrc() const { return m_pDataSrc; }
    CQuorixDoc* GetDocument() const { return m_pDoc; }
    CKiv2_DevSetup_DevBasePg* GetDevicePage() const { return m_pDevicePage.get(); }
    CPropertyPage* GetLoggerAlarmPage() const { return m_pLoggerAlarmPage.get(); }

    int GetSondeMode() const { return m_nSondeMode; }
    void SetSondeMode(int nMode) { m_nSondeMode = nMode; }
    // The sheet has no General page: no connection kind, no address.
    int GetConnKind() const { return 0; }
    int GetLoggerAddress() const { return 0; }

    BOOL OnInitDialog() override;

private:
    void CreatePages();
    // The sonde configuration's mode word (the word after the base), when
    // the configuration is valid.
    void ReadSondeMode();

    CQuorixDoc* m_pDoc = nullptr;
    CBaseDataSrc* m_pDataSrc = nullptr;
    // Only a sonde with a valid configuration sets it; 0 otherwise.
    int m_nSondeMode = 0;
    std::unique_ptr<CKiv2_DevSetup_DevBasePg> m_pDevicePage;
    std::unique_ptr<CPropertyPage> m_pLoggerAlarmPage;
};
