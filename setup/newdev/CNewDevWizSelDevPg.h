#pragma once
// The first page of the new-device wizard: the maker from a combo box,
// then the device from the maker's pictures. The choice decides every
// later page; the positions chosen last are remembered for the next run.

#include "platform/ui/CComboBox.h"
#include "platform/ui/CImageList.h"
#include "platform/ui/CListCtrl.h"
#include "setup/newdev/CNewDevWizBasePg.h"
#include "setup/newdev/NewDevWizCatalog.h"

#include <memory>

class CNewDevWizSelDevPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizSelDevPg)
public:
    enum { IDD = 23059 };
    static constexpr int IDC_MFG = 1632;
    static constexpr int IDC_DEVICES = 1595;
    static constexpr UINT IDS_NOT_SUPPORTED = 62683;
    // The size of a device's picture.
    static constexpr int kPictureSize = 64;

    CNewDevWizSelDevPg();
    ~CNewDevWizSelDevPg() override;

    // The chosen device's type id; 0 while none is chosen.
    DWORD GetDevType() const { return m_pDevice != nullptr ? m_pDevice->dwType : 0; }
    // The chosen catalogue record, null while none is chosen.
    const NewDevWizDevice* GetDevRecord() const { return m_pDevice; }

    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnMfgSelChange();
    afx_msg void OnDeviceDblClk(NMHDR* pNotify, LRESULT* pResult);

    // Shows the devices of maker nMfg and remembers it; FALSE (and a line
    // in the diagnostic output) when there is no such maker.
    BOOL FillDeviceList(int nMfg);

    CComboBox m_mfgCombo;
    CListCtrl m_devList;
    std::unique_ptr<CImageList> m_pImageList;
    const NewDevWizDevice* m_pDevice = nullptr;

    DECLARE_MESSAGE_MAP()
};
