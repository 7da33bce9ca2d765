#pragma once
// The generic file import page of the device property sheet: the date,
// time and hour formats of the file, the file imported automatically, what
// happens to it after an import, and the column filters, on a working copy
// of the import configuration that Apply stores.

#include "setup/device/CDevSpecificBasePage.h"

#include "drivers/instruments/import/CGenImportConfig.h"
#include "platform/ui/SECBrowseFileEdit.h"

class CDevImportPage : public CDevSpecificBasePage {
    DECLARE_DYNAMIC(CDevImportPage)
public:
    enum { IDD = 23174 };
    enum {
        IDC_AUTO_FILE = 2388,
        IDC_DATE_FORMAT = 2380,
        IDC_TIME_FORMAT = 2381,
        IDC_HOUR_FORMAT = 2382,
        IDC_AFTER_IMPORT = 2383,
        IDC_FILTER = 1271,
    };

    CDevImportPage() = default;
    explicit CDevImportPage(CBaseDataSrc* pDataSrc);

    CGenImportConfig m_Config;
    SECBrowseFileEdit m_FileEdit;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    BOOL OnSetActive() override;

    afx_msg void OnFilter();
    DECLARE_MESSAGE_MAP()

private:
    CGenImportConfig* GetImportConfig() const;
};
