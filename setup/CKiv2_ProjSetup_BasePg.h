#pragma once
// The frame every step page of the project setup wizard shares: the
// "Project Map" (the project's sites, primary devices and sensors, rebuilt
// whenever the project changes), a device catalogue (maker combo, device
// list, thumbnail, a "Documen&t" button for the device's manual and data sheet),
// name and description edits for what the page adds, and Delete, Up and
// Down, which change the project at once. Derived pages add their own Add
// and hide what they do not use.

#include "platform/afx/CString.h"
#include "setup/CMyBitmap.h"
#include "setup/DevLibPicture.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CImageList.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CPropertySheet.h"
#include "settings/ui/ItemToolTips.h"
#include "widgets/CKiv2_SiteTreeCtrl.h"

#include <span>

class CKiv_DevLibNode;
class CKiv2_ProjSetupSht;
class CQuorixDoc;

class CKiv2_ProjSetup_BasePg : public CPropertyPageEx {
    DECLARE_DYNAMIC(CKiv2_ProjSetup_BasePg)
public:
    // A control and its tooltip, for the tables of the step pages.
    using CItemToolTip = ::CItemToolTip;

    static constexpr int IDC_NAME_LABEL = 2510;
    static constexpr int IDC_NAME = 1004;
    static constexpr int IDC_DESC_LABEL = 2511;
    static constexpr int IDC_DESC = 2502;
    static constexpr int IDC_MFG = 1632;
    static constexpr int IDC_DEVICES = 1595;
    static constexpr int IDC_DOCUMENT = 2498;
    static constexpr int IDC_IMAGE = 2501;
    static constexpr int IDC_GROUP = 2499;
    static constexpr int IDC_STEP_PICTURE = 2544;
    static constexpr int IDC_PROJECT_MAP = 2496;
    static constexpr int IDC_ADD = 1046;
    static constexpr int IDC_DELETE = 2500;
    static constexpr int IDC_UP = 1555;
    static constexpr int IDC_DOWN = 1556;
    static constexpr UINT ID_MANUAL = 2425;
    static constexpr UINT ID_SPEC_SHEET = 2426;
    // Shown when a device has no thumbnail of its own.
    static constexpr UINT IDB_NO_THUMBNAIL = IDB_NO_DEVICE_PICTURE;

    // Page kinds: which catalogue entries the page offers.
    static constexpr int kKindAll = 0;
    static constexpr int kKindSite = 1;
    static constexpr int kKindNotLogger = 2;
    static constexpr int kKindLogger = 3;

    // Document kinds of OpenDeviceDocument.
    static constexpr int kDocManual = 1;
    static constexpr int kDocSpecSheet = 2;
    static constexpr int kDocAppNote = 3;

    // How one step looks: its dialog, header texts, step picture, kind
    // and how deep the Project Map opens after a rebuild.
    struct PageLook {
        UINT nIDTemplate;
        UINT nIDHeaderTitle;
        UINT nIDHeaderSubTitle;
        UINT nIDStepPicture;
        int nPageKind;
        int nExpandDepth;
    };

    explicit CKiv2_ProjSetup_BasePg(const PageLook& look);
    ~CKiv2_ProjSetup_BasePg() override;

    // The project the wizard edits, or null outside the wizard.
    CQuorixDoc* GetDocument() const;
    CKiv2_ProjSetupSht* GetProjSheet() const;
    CKiv2_SiteTreeCtrl& GetSiteTree() { return m_siteTree; }

    // Rebuilds the Project Map from the project, keeping the selected item;
    // 0 (nothing done) without a document or a tree window.
    BOOL RebuildTree();
    // Empties the name field once it has named an added device, so that the
    // next device is not given the same name unasked; the description, like
    // the Site page's, stays for the next one.
    void ClearNameField();
    // Selects the first primary device when the selection is not one; 0
    // when the map holds none.
    BOOL SelectFirstPrimaryDevice();
    // The catalogue entry of the selected device-list item, or null.
    CKiv_DevLibNode* GetSelectedLibNode() const;
    // Opens the selected device's manual, data sheet or application note.
    void OpenDeviceDocument(int nDocKind);

    // The project edits of Delete, Up and Down; 1 done, 0 refused after
    // the message.
    int RemoveSite(int nSite);
    int RemovePrimaryDevice(int nSite, int nDev);
    int RemoveSensor(int nSite, int nDev, int nSensor);
    int MoveItem(const CKiv2_SiteTreeAddr& addr, bool bUp);

    BOOL OnSetActive() override;

    CString m_strName;
    CString m_strDesc;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // Shows the message and writes it to the diagnostic output with the
    // place of the report.
    static void ReportInconsistency(const CString& text, const char* file, int nLine);
    void ShowItem(int nID, bool bShow);
    void EnableItem(int nID, bool bEnable);
    void SetItemToolTip(int nID, const char* text);
    // The tooltips of a page appear only when the user wants them.
    void SetItemToolTips(std::span<const CItemToolTip> tips);

    afx_msg void OnMfgSelChange();
    afx_msg void OnDeviceChosen(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnDelete();
    afx_msg void OnUp();
    afx_msg void OnDown();
    afx_msg void OnDocumentButton();
    afx_msg void OnManual();
    afx_msg void OnSpecSheet();
    afx_msg LRESULT OnTreeSelChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    PageLook m_look;
    CListCtrl m_devList;
    CComboBox m_mfgCombo;
    CKiv2_SiteTreeCtrl m_siteTree;

private:
    BOOL FillMfgCombo();
    BOOL FillDeviceList(WORD wMfgID);
    void ShowThumbnail();
    void ShowStepPicture();
    void SetPicture(int nID, const CBitmap& bitmap);
    void MoveSelected(bool bUp);
    int MoveSite(int nSite, bool bUp);
    int MoveDevice(int nSite, int nDev, bool bUp);
    void RetireDevice(CQuorixDoc& doc, const CKiv_DevNode& node, int nDev, const CKiv2_SiteObj& site);

    CMyBitmap m_thumbnail;
    CImageList m_imageList;
    CMenu m_docMenu;
};
