#pragma once
// The web-data import page: the UUID of a device registered with the
// FloxwebLIVE service and the parameters it delivers, in order. "&Load
// Parm" only checks that a UUID was typed: the page exchanges nothing with
// the service. Finish needs a date and time parameter. The UUID is kept
// (blanks trimmed) for the caller to read after the run.

#include "setup/CKiv2_SetupImportBasePg.h"
#include "setup/CKiv2_SetupImportShtOf.h"

class CKiv2_SetupFloxwebLIVEImportPg : public CKiv2_SetupImportBasePg {
    DECLARE_DYNAMIC(CKiv2_SetupFloxwebLIVEImportPg)
public:
    enum { IDD = 23289 };
    static constexpr UINT IDS_TITLE = 63091;
    static constexpr UINT IDS_SUBTITLE = 63092;
    static constexpr int IDC_DEVICE_UUID = 2938;
    static constexpr int IDC_LOAD_PARM = 2939;

    CKiv2_SetupFloxwebLIVEImportPg();

    // The typed UUID without surrounding blanks.
    CString GetDeviceUUID() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL ValidatePageSettings() override;

    afx_msg void OnLoadParm();
    DECLARE_MESSAGE_MAP()

    CString m_strDeviceUUID;
};

class CKiv2_SetupFloxwebLIVEImportSht : public CKiv2_SetupImportShtOf<CKiv2_SetupFloxwebLIVEImportPg> {
    DECLARE_DYNAMIC(CKiv2_SetupFloxwebLIVEImportSht)
public:
    using CKiv2_SetupImportShtOf::CKiv2_SetupImportShtOf;
};
