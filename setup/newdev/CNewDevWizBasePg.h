#pragma once
// What every page of the new-device wizard shares: it finds its wizard as
// its sheet (only a CNewDevWizSheet counts), Next and Back walk the page
// sequence of the chosen device type, and a device page hands the sheet
// the configuration object it edits. Without its wizard a page's Next and
// Back keep the page.

#include "platform/afx/CString.h"
#include "platform/ui/CPropertySheet.h"

class CNewDevWizSheet;
class CObject;

class CNewDevWizBasePg : public CPropertyPageEx {
    DECLARE_DYNAMIC(CNewDevWizBasePg)
public:
    // Every page of the wizard carries this caption.
    static constexpr const char* kCaption = "Add New Device";

    explicit CNewDevWizBasePg(UINT nIDTemplate, LPCTSTR pszHeaderTitle = nullptr,
                              LPCTSTR pszHeaderSubTitle = nullptr);

    UINT GetTemplateID() const { return m_nIDTemplate; }

    // The configuration object this device page edits, which the sheet puts
    // into the creation context; null for pages that edit none.
    virtual CObject* GetDevConfig() { return nullptr; }

    // The sheet's neighbour of this page in the current sequence; -1 (stay)
    // outside the wizard.
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;

protected:
    // The page's wizard, or null when the page is not in one.
    CNewDevWizSheet* GetWizSheet() const;
    // Sets the wizard's buttons (PSWIZB_BACK, PSWIZB_NEXT, PSWIZB_FINISH).
    void SetWizardButtons(DWORD dwFlags);

private:
    UINT m_nIDTemplate;
};
