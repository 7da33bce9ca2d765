#include "setup/newdev/CNewDevWizSelDevPg.h"

#include "core/CDebugObj.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/ResourceStore.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"
#include "setup/newdev/CNewDevWizSheet.h"

#include <QSize>
#include <QTreeWidget>

#include <vector>

IMPLEMENT_DYNAMIC(CNewDevWizSelDevPg, CNewDevWizBasePg)

BEGIN_MESSAGE_MAP(CNewDevWizSelDevPg, CNewDevWizBasePg)
    ON_CBN_SELCHANGE(CNewDevWizSelDevPg::IDC_MFG, OnMfgSelChange)
    ON_NOTIFY(NM_DBLCLK, CNewDevWizSelDevPg::IDC_DEVICES, OnDeviceDblClk)
END_MESSAGE_MAP()

CNewDevWizSelDevPg::CNewDevWizSelDevPg() : CNewDevWizBasePg(IDD) {}

CNewDevWizSelDevPg::~CNewDevWizSelDevPg() = default;

BOOL CNewDevWizSelDevPg::OnInitDialog()
{
    CNewDevWizBasePg::OnInitDialog();
    m_mfgCombo.SubclassDlgItem(IDC_MFG, this);
    m_devList.SubclassDlgItem(IDC_DEVICES, this);
    if (auto* pView = qobject_cast<QTreeWidget*>(m_devList.m_hWnd))
        pView->setIconSize(QSize(kPictureSize, kPictureSize));
    for (const NewDevWizMfg& mfg : NewDevWizCatalog())
        m_mfgCombo.AddString(AfxLoadString(mfg.nNameID));
    m_mfgCombo.SetCurSel(0);
    // A remembered maker beyond the list (an older or edited persist.ini)
    // starts from the first one.
    int nMfg = HasSettingsServices() ? GetPersistProfile().m_nMfg : 0;
    if (nMfg < 0 || nMfg >= m_mfgCombo.GetCount())
        nMfg = 0;
    m_mfgCombo.SetCurSel(nMfg);
    FillDeviceList(nMfg);
    return TRUE;
}

BOOL CNewDevWizSelDevPg::FillDeviceList(int nMfg)
{
    const auto makers = NewDevWizCatalog();
    if (nMfg < 0 || nMfg >= static_cast<int>(makers.size())) {
        GetDebugObj().DiagLine("Mfg Idx out of bound.");
        return FALSE;
    }
    const NewDevWizMfg& mfg = makers[static_cast<size_t>(nMfg)];
    auto pImages = std::make_unique<CImageList>();
    if (!pImages->Create(kPictureSize, kPictureSize, ILC_COLOR | ILC_MASK, static_cast<int>(mfg.devices.size()), 4)) {
        GetDebugObj().DiagLine("Fail alloc image list.");
        return FALSE;
    }
    int nImage = 0;
    std::vector<int> images;
    for (const NewDevWizDevice& device : mfg.devices) {
        // A device without its picture still gets its place in the list.
        const CString path = AfxFindBitmapFile(device.nBitmapID);
        const int nAdded = path.IsEmpty() ? -1 : pImages->AddFile(path, RGB(0, 0, 0));
        images.push_back(nAdded >= 0 ? nImage++ : -1);
    }
    m_devList.SetImageList(pImages.get(), LVSIL_NORMAL);
    m_pImageList = std::move(pImages);
    m_devList.DeleteAllItems();
    for (size_t i = 0; i < mfg.devices.size(); ++i) {
        const int nItem = m_devList.InsertItem(static_cast<int>(i), AfxLoadString(mfg.devices[i].nNameID), images[i]);
        m_devList.SetItemData(nItem, reinterpret_cast<DWORD_PTR>(&mfg.devices[i]));
    }
    if (HasSettingsServices())
        GetPersistProfile().m_nMfg = nMfg;
    return TRUE;
}

void CNewDevWizSelDevPg::OnMfgSelChange()
{
    FillDeviceList(m_mfgCombo.GetCurSel());
}

BOOL CNewDevWizSelDevPg::OnSetActive()
{
    if (GetWizSheet() == nullptr)
        return FALSE;
    SetWizardButtons(PSWIZB_NEXT);
    return CNewDevWizBasePg::OnSetActive();
}

void CNewDevWizSelDevPg::OnDeviceDblClk(NMHDR*, LRESULT* pResult)
{
    if (CNewDevWizSheet* pSheet = GetWizSheet())
        pSheet->PressButton(PSBTN_NEXT);
    if (pResult != nullptr)
        *pResult = 0;
}

LRESULT CNewDevWizSelDevPg::OnWizardNext()
{
    CNewDevWizSheet* pSheet = GetWizSheet();
    if (pSheet == nullptr)
        return -1;
    POSITION pos = m_devList.GetFirstSelectedItemPosition();
    if (pos == nullptr) {
        AfxMessageBox("Please select a device.", MB_OK);
        return -1;
    }
    const int nItem = m_devList.GetNextSelectedItem(pos);
    m_pDevice = reinterpret_cast<const NewDevWizDevice*>(m_devList.GetItemData(nItem));
    if (HasSettingsServices())
        GetPersistProfile().m_nDev = nItem;
    const LRESULT nNext = pSheet->GetNextPage(IDD);
    if (nNext == -1)
        AfxMessageBox(IDS_NOT_SUPPORTED, MB_OK);
    return nNext;
}
