#include "shell/CFDeviceDlg.h"

#include "model/CDevLibDB.h"
#include "model/DevLibServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <QGridLayout>
#include <QWidget>

IMPLEMENT_DYNAMIC(CFDeviceDlg, CDialog)

BEGIN_MESSAGE_MAP(CFDeviceDlg, CDialog)
    ON_NOTIFY(TVN_SELCHANGED, CFDeviceDlg::IDC_MAKER_TREE, OnTreeSelChanged)
    ON_NOTIFY(TVN_ITEMEXPANDED, CFDeviceDlg::IDC_MAKER_TREE, OnTreeItemExpanded)
    ON_NOTIFY(NM_DBLCLK, CFDeviceDlg::IDC_MAKER_TREE, OnTreeDblClk)
    ON_LBN_SELCHANGE(CFDeviceDlg::IDC_PICTURES, OnPictureSelChange)
    ON_LBN_DBLCLK(CFDeviceDlg::IDC_PICTURES, OnPictureDblClk)
END_MESSAGE_MAP()

namespace {

constexpr int kDevicesPerMaker = 65536;

CRect ChildRect(const CWnd& parent, int nID)
{
    CRect rect;
    if (CWnd* pChild = parent.GetDlgItem(nID)) {
        pChild->GetWindowRect(&rect);
        parent.ScreenToClient(&rect);
    }
    return rect;
}

CThumbnailDim ThumbnailDimOf(const CAppProfile& profile)
{
    CThumbnailDim dim;
    dim.nWidth = profile.m_wThumbnailDim[0];
    dim.nHeight = profile.m_wThumbnailDim[1];
    dim.nMarginX = profile.m_wThumbnailDim[2];
    dim.nMarginY = profile.m_wThumbnailDim[3];
    return dim;
}

} // namespace

CFDeviceDlg::CFDeviceDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CFDeviceDlg::~CFDeviceDlg() = default;

DWORD_PTR CFDeviceDlg::MakerItemData(int nMaker)
{
    return static_cast<DWORD_PTR>(static_cast<LONG_PTR>(~nMaker));
}

DWORD_PTR CFDeviceDlg::DeviceItemData(int nMaker, int nDevice)
{
    return static_cast<DWORD_PTR>(nMaker * kDevicesPerMaker + nDevice);
}

CFDeviceDlg::ItemPlace CFDeviceDlg::PlaceOf(DWORD_PTR dwData)
{
    const auto nData = static_cast<int>(static_cast<LONG_PTR>(dwData));
    if (nData < 0)
        return {~nData, -1};
    return {nData / kDevicesPerMaker, nData % kDevicesPerMaker};
}

void CFDeviceDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MAKER_TREE, m_tree);
    DDX_Check(pDX, IDC_SKIP_AUTODETECT, m_bSkipAutoDetect);
}

BOOL CFDeviceDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    FillMakerTree(GetDevLibServices().GetDevLibDB());
    RecordLayout();
    AttachPictureList();
    m_bInitialized = TRUE;
    CenterWindow();
    return TRUE;
}

void CFDeviceDlg::FillMakerTree(const CDevLibDB& catalogue)
{
    m_makerItems.clear();
    for (int i = 0; i < catalogue.GetGroupCount(); ++i) {
        const CDevLibGroup* pGroup = catalogue.GetGroup(i);
        HTREEITEM hMaker = m_tree.InsertItem(pGroup->m_strMfgName);
        m_tree.SetItemData(hMaker, MakerItemData(i));
        m_makerItems.push_back(hMaker);
        for (int j = 0; j < pGroup->m_Devices.GetSize(); ++j) {
            HTREEITEM hDevice = m_tree.InsertItem(pGroup->m_Devices.GetAt(j)->m_strName, hMaker);
            m_tree.SetItemData(hDevice, DeviceItemData(i, j));
        }
    }
}

// The smallest size keeps the tree whole beside the buttons. The dialog's
// layout keeps the margins of the template while it is resized: the tree
// and the list take the growth, the buttons stay in their corner.
void CFDeviceDlg::RecordLayout()
{
    const CRect tree = ChildRect(*this, IDC_MAKER_TREE);
    const CRect list = ChildRect(*this, IDC_PICTURES);
    const CRect ok = ChildRect(*this, IDOK);
    const CRect cancel = ChildRect(*this, IDCANCEL);
    m_minSize = CSize(tree.Width() + (list.left - tree.right) + (cancel.right - ok.left), tree.Height() / 3);
    m_hWnd->setMinimumSize(m_minSize.cx, m_minSize.cy);
    ApplyResizeRules();
}

// Rows of the template: labels, the tree and list (rows 1 to 4), the
// unused static, the check box and buttons; columns: the tree, then the
// list over OK and Cancel.
void CFDeviceDlg::ApplyResizeRules()
{
    auto* grid = qobject_cast<QGridLayout*>(m_hWnd->layout());
    if (grid == nullptr)
        return;
    for (int row = 0; row < grid->rowCount(); ++row)
        grid->setRowStretch(row, row >= 1 && row <= 4 ? 1 : 0);
    for (int col = 0; col < grid->columnCount(); ++col)
        grid->setColumnStretch(col, col == 1 ? 1 : 0);
    // OK keeps its size beside Cancel while the column under the list grows.
    if (CWnd* pOK = GetDlgItem(IDOK))
        grid->setAlignment(pOK->m_hWnd, Qt::AlignRight);
}

void CFDeviceDlg::AttachPictureList()
{
    const CAppProfile& profile = GetAppProfile();
    m_pictures.AttachToDialog(IDC_PICTURES, this, ThumbnailDimOf(profile), profile.m_nReptViewBkgndResource != 0);
}

void CFDeviceDlg::ListMakerPictures(int nMaker)
{
    m_pictures.DeleteAllPictures();
    m_nListedMaker = nMaker;
    const CDevLibGroup* pGroup = GetDevLibServices().GetDevLibDB().GetGroup(nMaker);
    if (pGroup == nullptr)
        return;
    const BOOL bBitmaps = GetAppProfile().m_nReptViewBkgndResource != 0;
    for (int j = 0; j < pGroup->m_Devices.GetSize(); ++j) {
        const CDevLibItem& device = *pGroup->m_Devices.GetAt(j);
        CString path;
        if (bBitmaps) {
            path = pGroup->GetImagePath(device);
        } else {
            int nPosition = pGroup->GetFirstDocPosition(device);
            path = pGroup->GetNextDocPath(device, nPosition);
        }
        m_pictures.AddPicture(path);
    }
}

void CFDeviceDlg::OnTreeSelChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    HTREEITEM hItem = m_tree.GetSelectedItem();
    if (hItem == nullptr)
        return;
    const ItemPlace place = PlaceOf(m_tree.GetItemData(hItem));
    if (place.nDevice >= 0) {
        m_hSelDevice = hItem;
        m_pictures.SetCurSel(place.nDevice);
        return;
    }
    if (m_hExpandedMaker != nullptr && m_hExpandedMaker != hItem && !m_bJustCollapsed)
        m_tree.Expand(m_hExpandedMaker, TVE_COLLAPSE);
    m_bJustCollapsed = FALSE;
    m_hSelDevice = nullptr;
    if (place.nMaker != m_nListedMaker)
        ListMakerPictures(place.nMaker);
    m_pictures.SetCurSel(-1);
}

void CFDeviceDlg::OnTreeItemExpanded(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* pTree = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    HTREEITEM hItem = pTree->itemNew.hItem;
    if (PlaceOf(m_tree.GetItemData(hItem)).nDevice >= 0)
        return;
    if (pTree->action != TVE_EXPAND) {
        if (hItem == m_hExpandedMaker)
            m_hExpandedMaker = nullptr;
        return;
    }
    if (m_hExpandedMaker != nullptr && m_hExpandedMaker != hItem) {
        m_tree.Expand(m_hExpandedMaker, TVE_COLLAPSE);
        m_bJustCollapsed = TRUE;
    }
    m_hExpandedMaker = hItem;
    m_tree.SelectItem(hItem);
}

void CFDeviceDlg::OnTreeDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    HTREEITEM hItem = m_tree.GetSelectedItem();
    if (hItem != nullptr && PlaceOf(m_tree.GetItemData(hItem)).nDevice >= 0)
        OnOK();
}

void CFDeviceDlg::OnPictureSelChange()
{
    const int nPicture = m_pictures.GetCurSel();
    if (m_hExpandedMaker == nullptr || nPicture < 0)
        return;
    HTREEITEM hDevice = m_tree.GetChildItem(m_hExpandedMaker);
    for (int j = 0; hDevice != nullptr && j < nPicture; ++j)
        hDevice = m_tree.GetNextSiblingItem(hDevice);
    if (hDevice != nullptr)
        m_tree.SelectItem(hDevice);
}

void CFDeviceDlg::OnPictureDblClk()
{
    OnOK();
}

const CDevLibItem* CFDeviceDlg::ChosenDevice() const
{
    HTREEITEM hItem = m_tree.GetSelectedItem();
    if (hItem == nullptr)
        return nullptr;
    ItemPlace place = PlaceOf(m_tree.GetItemData(hItem));
    if (place.nDevice < 0) {
        // A maker: the device whose picture is selected.
        place.nDevice = m_pictures.GetCurSel();
        if (place.nDevice < 0 || place.nMaker != m_nListedMaker)
            return nullptr;
    }
    const CDevLibGroup* pGroup = GetDevLibServices().GetDevLibDB().GetGroup(place.nMaker);
    if (pGroup == nullptr || place.nDevice >= pGroup->m_Devices.GetSize())
        return nullptr;
    return pGroup->m_Devices.GetAt(place.nDevice);
}

void CFDeviceDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const CDevLibItem* pDevice = ChosenDevice();
    if (pDevice == nullptr) {
        m_nDeviceNID = -1;
        AfxMessageBox(kNoDeviceMessage);
        return;
    }
    m_nDeviceNID = static_cast<int>(pDevice->m_dwNID);
    EndDialog(IDOK);
}
