#pragma once
// "Device Setup": a sheet of two template pages for running an OTT
// Thalimedes shaft encoder, " General " (logging and communication) and
// " Advanced " (the instrument's own settings). The pages exchange no data
// and talk to no device: what is typed into them is not read. The pages
// can be created by name; the sheet cannot.

#include "platform/ui/CPropertySheet.h"

class CRunSetupGenPage : public CPropertyPage {
    DECLARE_DYNCREATE(CRunSetupGenPage)
public:
    static constexpr UINT IDD = 191;
    CRunSetupGenPage();
};

class CRunSetupThaliPage : public CPropertyPage {
    DECLARE_DYNCREATE(CRunSetupThaliPage)
public:
    static constexpr UINT IDD = 193;
    CRunSetupThaliPage();
};

class CRunSetupPropSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CRunSetupPropSheet)
public:
    static constexpr UINT IDS_CAPTION = 185;

    explicit CRunSetupPropSheet(CWnd* pParentWnd = nullptr);
    ~CRunSetupPropSheet() override;

    CRunSetupGenPage& GetGenPage() { return m_genPage; }
    CRunSetupThaliPage& GetThaliPage() { return m_thaliPage; }

private:
    // Constructed in this order, destroyed in the reverse.
    CRunSetupGenPage m_genPage;
    CRunSetupThaliPage m_thaliPage;
};
