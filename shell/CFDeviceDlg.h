#pragma once
// "Select Device": the device catalogue as a tree of makers and their
// devices beside the pictures of the expanded maker's devices; OK answers
// the NID of the chosen device and whether auto-detection is skipped.

#include "platform/ui/CDialog.h"
#include "platform/ui/CTreeCtrl.h"
#include "widgets/CImageListBox.h"

#include <vector>

class CDevLibDB;
class CDevLibItem;

class CFDeviceDlg : public CDialog {
    DECLARE_DYNAMIC(CFDeviceDlg)
public:
    enum { IDD = 23063 };
    static constexpr int IDC_MAKER_TREE = 926;
    static constexpr int IDC_PICTURES = 963;
    static constexpr int IDC_UNUSED = 965;
    static constexpr int IDC_SKIP_AUTODETECT = 1482;

    static constexpr const char* kNoDeviceMessage = "No device has been selected.";

    explicit CFDeviceDlg(CWnd* pParent = nullptr);
    ~CFDeviceDlg() override;

    // A maker item's data is the complement of its maker index (negative);
    // a device item's is maker index * 65536 + device index.
    static DWORD_PTR MakerItemData(int nMaker);
    static DWORD_PTR DeviceItemData(int nMaker, int nDevice);

    const CSize& GetMinSize() const { return m_minSize; }

    int m_bSkipAutoDetect = 1;
    int m_nDeviceNID = -1; // -1: nothing chosen

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeItemExpanded(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnPictureSelChange();
    void OnPictureDblClk();

    DECLARE_MESSAGE_MAP()

private:
    struct ItemPlace {
        int nMaker = -1;
        int nDevice = -1; // -1: the maker's own item
    };
    static ItemPlace PlaceOf(DWORD_PTR dwData);

    void FillMakerTree(const CDevLibDB& catalogue);
    void RecordLayout();
    void ApplyResizeRules();
    void AttachPictureList();
    void ListMakerPictures(int nMaker);
    // The catalogue entry the selection names, or null.
    const CDevLibItem* ChosenDevice() const;

    CTreeCtrl m_tree;
    CImageListBox m_pictures;
    std::vector<HTREEITEM> m_makerItems;
    HTREEITEM m_hExpandedMaker = nullptr;
    int m_nListedMaker = -1;
    HTREEITEM m_hSelDevice = nullptr;
    BOOL m_bJustCollapsed = FALSE;
    BOOL m_bInitialized = FALSE;

    CSize m_minSize;
};
