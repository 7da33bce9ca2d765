#pragma once
// Base of the pages of the device sheets: the edited data source (not
// owned), whether the page has filled its controls from the device's
// configuration (at its first activation) and whether it holds a live
// connection to the device.

#include "platform/ui/CPropertySheet.h"

class CBaseDataSrc;
class CKiv2_DevSetupSht;

class CKiv2_DevSetup_DevBasePg : public CPropertyPage {
    DECLARE_DYNCREATE(CKiv2_DevSetup_DevBasePg)
public:
    CKiv2_DevSetup_DevBasePg() = default;
    // A caption id of 0 keeps the template's caption.
    CKiv2_DevSetup_DevBasePg(CBaseDataSrc* pDataSrc, UINT nIDTemplate, UINT nIDCaption = 0);

    CBaseDataSrc* GetDataSrc() const { return m_pDataSrc; }
    void SetLoaded(BOOL bLoaded) { m_bLoaded = bLoaded ? 1 : 0; }
    BOOL IsLoaded() const { return m_bLoaded; }
    BOOL IsOnline() const { return m_bOnline; }
    void SetOnline(BOOL bOnline) { m_bOnline = bOnline ? 1 : 0; }
    // The sheet holding the page when it is the device setup sheet, else
    // null.
    CKiv2_DevSetupSht* GetSetupSheet() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    CBaseDataSrc* m_pDataSrc = nullptr;
    int m_bLoaded = 0;
    int m_bOnline = 0;
};
