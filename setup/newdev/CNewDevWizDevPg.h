#pragma once
// The common frame of the new-device wizard's device pages: each page edits
// one configuration object of its own and stands between the connection
// pages and the Summary page. Next reads the controls, checks every value
// and only then writes the configuration, so a refused page leaves the
// configuration as it was; Back and Next ask the sheet for the neighbour.
// Outside the wizard a page does nothing and stays.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "setup/newdev/CNewDevWizBasePg.h"

class CNewDevWizDevPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizDevPg)
public:
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

    // Integer conversions between the seconds a configuration holds and the
    // minutes a page shows.
    static int SecondsToMinutes(int nSeconds) { return nSeconds / 60; }
    static int MinutesToSeconds(int nMinutes) { return nMinutes * 60; }

protected:
    explicit CNewDevWizDevPg(UINT nIDTemplate);

    BOOL OnInitDialog() override;

    // The chosen device type, 0 without a sheet.
    DWORD GetDevType() const;

    // ---- What each page fills in
    // Configuration -> page-side values (OnInitDialog, before the controls
    // are filled).
    virtual void LoadPage() {}
    // Shows or hides the controls that depend on the values; runs after the
    // controls are filled.
    virtual void UpdateLayout() {}
    // The page-side values, read from the controls, are acceptable: FALSE
    // after telling the user why. Writes nothing.
    virtual BOOL CheckPage() { return TRUE; }
    // Page-side values -> configuration; runs only after CheckPage passed.
    virtual void StorePage() {}

    // A plain OK message box with the text; always FALSE, for refusals.
    static BOOL Refuse(LPCTSTR lpszText);
    // A Yes/No question; TRUE only for Yes.
    static BOOL AskYes(LPCTSTR lpszText);
    void ShowControls(const int* pIDs, int nCount, BOOL bShow);
};
