#include "setup/CKiv2_ProjSetup_BasePg.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "model/CKiv_DevLib.h"
#include "model/DevLibServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "platform/ui/ResourceStore.h"
#include "project/CQuorixDoc.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"
#include "setup/CKiv2_ProjSetupSht.h"
#include "setup/DevLibDocumentPath.h"
#include "setup/DevLibPicture.h"


#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CKiv2_ProjSetup_BasePg, CPropertyPageEx)

BEGIN_MESSAGE_MAP(CKiv2_ProjSetup_BasePg, CPropertyPageEx)
    ON_CBN_SELCHANGE(CKiv2_ProjSetup_BasePg::IDC_MFG, OnMfgSelChange)
    ON_NOTIFY(NM_CLICK, CKiv2_ProjSetup_BasePg::IDC_DEVICES, OnDeviceChosen)
    ON_NOTIFY(LVN_ITEMCHANGED, CKiv2_ProjSetup_BasePg::IDC_DEVICES, OnDeviceChosen)
    ON_BN_CLICKED(CKiv2_ProjSetup_BasePg::IDC_DELETE, OnDelete)
    ON_BN_CLICKED(CKiv2_ProjSetup_BasePg::IDC_UP, OnUp)
    ON_BN_CLICKED(CKiv2_ProjSetup_BasePg::IDC_DOWN, OnDown)
    ON_BN_CLICKED(CKiv2_ProjSetup_BasePg::IDC_DOCUMENT, OnDocumentButton)
    ON_COMMAND(CKiv2_ProjSetup_BasePg::ID_MANUAL, OnManual)
    ON_COMMAND(CKiv2_ProjSetup_BasePg::ID_SPEC_SHEET, OnSpecSheet)
    ON_MESSAGE(WM_SITETREE_SELCHANGED, OnTreeSelChanged)
END_MESSAGE_MAP()

namespace {

// The makers the Logger page offers, and how it names two of them.
constexpr WORD kLoggerPageMfgs[] = {0x10, 0x1D, 0x2D};
constexpr int kDevTypeLogger = 11;

struct DocKind {
    int nKind;
    CString CKiv_DevLibNode::*local;
    CString CKiv_DevLibNode::*web;
    const char* word;
};

constexpr DocKind kDocKinds[] = {
    {CKiv2_ProjSetup_BasePg::kDocManual, &CKiv_DevLibNode::m_strLocalManual, &CKiv_DevLibNode::m_strWebManual,
     "manual"},
    {CKiv2_ProjSetup_BasePg::kDocSpecSheet, &CKiv_DevLibNode::m_strLocalSpecSheet,
     &CKiv_DevLibNode::m_strWebSpecSheet, "spec sheet"},
    {CKiv2_ProjSetup_BasePg::kDocAppNote, &CKiv_DevLibNode::m_strLocalAppNote, &CKiv_DevLibNode::m_strWebAppNote,
     "application note"},
};

bool OfferedMfg(int nPageKind, const CKiv_MfgNode& mfg)
{
    if (!mfg.m_bHasDevices)
        return false;
    if (nPageKind == CKiv2_ProjSetup_BasePg::kKindLogger)
        return std::find(std::begin(kLoggerPageMfgs), std::end(kLoggerPageMfgs), mfg.m_wMfgID) !=
               std::end(kLoggerPageMfgs);
    if (nPageKind == CKiv2_ProjSetup_BasePg::kKindNotLogger)
        return mfg.m_strName != "Quorix Computer";
    return true;
}

// The Logger page lists the maker first and calls generic entries imports.
CString MfgShownName(int nPageKind, const CKiv_MfgNode& mfg)
{
    if (nPageKind != CKiv2_ProjSetup_BasePg::kKindLogger)
        return mfg.m_strName;
    if (mfg.m_strName == "Generic")
        return "Import";
    if (mfg.m_strName == "Korvane")
        return " Korvane";
    return mfg.m_strName;
}

bool OfferedDevice(int nPageKind, const CKiv_DevLibNode& entry)
{
    if (!entry.m_bVisible)
        return false;
    if (nPageKind == CKiv2_ProjSetup_BasePg::kKindNotLogger)
        return entry.GetType() != kDevTypeLogger;
    if (nPageKind == CKiv2_ProjSetup_BasePg::kKindLogger)
        return entry.GetType() == kDevTypeLogger;
    return true;
}

CString DeviceText(const CKiv_DevLibNode& entry)
{
    if (entry.m_strSubModel.IsEmpty())
        return entry.m_strModel;
    return entry.m_strModel + "-" + entry.m_strSubModel;
}

} // namespace

CKiv2_ProjSetup_BasePg::CKiv2_ProjSetup_BasePg(const PageLook& look)
    : CPropertyPageEx(look.nIDTemplate, 0, look.nIDHeaderTitle, look.nIDHeaderSubTitle), m_look(look)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
}

CKiv2_ProjSetup_BasePg::~CKiv2_ProjSetup_BasePg()
{
    m_docMenu.DestroyMenu();
    m_thumbnail.DeleteObject();
}

CKiv2_ProjSetupSht* CKiv2_ProjSetup_BasePg::GetProjSheet() const
{
    return CKiv2_ProjSetupSht::FromPage(this);
}

CQuorixDoc* CKiv2_ProjSetup_BasePg::GetDocument() const
{
    CKiv2_ProjSetupSht* pSheet = GetProjSheet();
    return pSheet != nullptr ? pSheet->GetDocument() : nullptr;
}

void CKiv2_ProjSetup_BasePg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPageEx::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Text(pDX, IDC_DESC, m_strDesc);
}

BOOL CKiv2_ProjSetup_BasePg::OnInitDialog()
{
    CPropertyPageEx::OnInitDialog();
    ShowStepPicture();
    if (m_devList.m_hWnd == nullptr && GetDlgItem(IDC_DEVICES) != nullptr)
        m_devList.SubclassDlgItem(IDC_DEVICES, this);
    if (m_mfgCombo.m_hWnd == nullptr && GetDlgItem(IDC_MFG) != nullptr)
        m_mfgCombo.SubclassDlgItem(IDC_MFG, this);
    if (m_devList.m_hWnd != nullptr) {
        m_imageList.Create(16, 16, ILC_COLOR | ILC_MASK, 2, 2);
        m_devList.SetImageList(&m_imageList, LVSIL_SMALL);
        CRect rect;
        m_devList.GetClientRect(&rect);
        m_devList.InsertColumn(0, "Dev", LVCFMT_LEFT, static_cast<int>(rect.Width() * 8.5 / 10));
    }
    FillMfgCombo();
    if (m_siteTree.m_hWnd == nullptr && m_siteTree.SubclassDlgItem(IDC_PROJECT_MAP, this)) {
        m_siteTree.m_pNotifyWnd = this;
        m_siteTree.m_bContextMenu = FALSE;
        m_siteTree.InitImageList();
    }
    UpdateData(FALSE);
    if (m_look.nPageKind != kKindSite && m_mfgCombo.m_hWnd != nullptr) {
        const int nRemembered = GetPersistProfile().m_nMfg;
        m_mfgCombo.SetCurSel(nRemembered >= 0 && nRemembered < m_mfgCombo.GetCount() ? nRemembered : 0);
        OnMfgSelChange();
    }
    m_docMenu.CreatePopupMenu();
    m_docMenu.AppendMenu(MF_STRING, ID_MANUAL, "&Manual");
    m_docMenu.AppendMenu(MF_STRING, ID_SPEC_SHEET, "&Spec Sheet");
    return TRUE;
}

BOOL CKiv2_ProjSetup_BasePg::OnSetActive()
{
    RebuildTree();
    if (m_siteTree.m_hWnd != nullptr && m_siteTree.GetCount() == 0) {
        EnableItem(IDC_DELETE, false);
        EnableItem(IDC_UP, false);
        EnableItem(IDC_DOWN, false);
    }
    return CPropertyPageEx::OnSetActive();
}

// ---- The Project Map

void CKiv2_ProjSetup_BasePg::ClearNameField()
{
    m_strName.Empty();
    if (GetSafeHwnd() != nullptr)
        SetDlgItemText(IDC_NAME, m_strName);
}

BOOL CKiv2_ProjSetup_BasePg::RebuildTree()
{
    CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr || m_siteTree.m_hWnd == nullptr)
        return FALSE;
    HTREEITEM hSelected = m_siteTree.GetSelectedItem();
    const int nSelected = hSelected != nullptr ? static_cast<int>(m_siteTree.GetItemData(hSelected)) : -1;
    m_siteTree.BuildTree(pDoc, &pDoc->m_SiteArray, 0);
    if (nSelected >= 0)
        m_siteTree.SelectTreeItem(nSelected);
    m_siteTree.ExpandLevels(m_look.nExpandDepth);
    m_siteTree.SetFocus();
    return TRUE;
}

BOOL CKiv2_ProjSetup_BasePg::SelectFirstPrimaryDevice()
{
    if (m_siteTree.m_hWnd == nullptr)
        return FALSE;
    const CKiv2_SiteTreeAddr* pSelected = m_siteTree.GetSelItemAddr();
    if (pSelected != nullptr && pSelected->IsDeviceItemAddr())
        return TRUE;
    for (HTREEITEM hSite = m_siteTree.GetRootItem(); hSite != nullptr; hSite = m_siteTree.GetNextSiblingItem(hSite)) {
        for (HTREEITEM hItem = m_siteTree.GetChildItem(hSite); hItem != nullptr;
             hItem = m_siteTree.GetNextSiblingItem(hItem)) {
            const CKiv2_SiteTreeAddr* pAddr = m_siteTree.GetAddrOfItem(hItem);
            if (pAddr != nullptr && pAddr->IsDeviceItemAddr()) {
                m_siteTree.SelectTreeItem(static_cast<int>(m_siteTree.GetItemData(hItem)));
                return TRUE;
            }
        }
    }
    return FALSE;
}

LRESULT CKiv2_ProjSetup_BasePg::OnTreeSelChanged(WPARAM wParam, LPARAM lParam)
{
    const auto* pNotify = reinterpret_cast<const CKiv2_SiteTreeNotify*>(lParam);
    const int nItem = static_cast<int>(wParam);
    const bool bMovable =
        pNotify != nullptr && (pNotify->m_addr.IsSiteItemAddr() || pNotify->m_addr.IsDeviceItemAddr());
    EnableItem(IDC_DOWN, bMovable && nItem < static_cast<int>(m_siteTree.GetCount()) - 1);
    EnableItem(IDC_UP, bMovable && nItem > 0);
    EnableItem(IDC_DELETE, true);
    return 0;
}

// ---- The catalogue

BOOL CKiv2_ProjSetup_BasePg::FillMfgCombo()
{
    if (m_look.nPageKind == kKindSite || m_mfgCombo.m_hWnd == nullptr)
        return TRUE;
    m_mfgCombo.ResetContent();
    CKiv_DevLib* pLib = GetAppDevLib();
    if (pLib == nullptr)
        return FALSE;
    for (WORD wMfgID : pLib->m_MfgMap.GetSortedKeys()) {
        const CKiv_MfgNode* pMfg = pLib->m_MfgMap.Find(wMfgID);
        if (pMfg == nullptr || !OfferedMfg(m_look.nPageKind, *pMfg))
            continue;
        const int nItem = m_mfgCombo.AddString(MfgShownName(m_look.nPageKind, *pMfg));
        if (nItem < 0)
            return FALSE;
        m_mfgCombo.SetItemData(nItem, wMfgID);
    }
    m_mfgCombo.SetCurSel(0);
    return TRUE;
}

BOOL CKiv2_ProjSetup_BasePg::FillDeviceList(WORD wMfgID)
{
    m_devList.DeleteAllItems();
    CKiv_DevLib* pLib = GetAppDevLib();
    const CKiv_MapWordToDevLibNode* pDevices = pLib != nullptr ? pLib->m_DevMap.Find(wMfgID) : nullptr;
    if (pDevices == nullptr)
        return FALSE;
    std::vector<std::pair<CString, CKiv_DevLibNode*>> items;
    for (WORD wDevID : pDevices->GetSortedKeys()) {
        CKiv_DevLibNode* pEntry = pDevices->Find(wDevID);
        if (pEntry != nullptr && OfferedDevice(m_look.nPageKind, *pEntry))
            items.emplace_back(DeviceText(*pEntry), pEntry);
    }
    // The list keeps its items in ascending order of their text.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.first.CompareNoCase(b.first) < 0; });
    for (const auto& [text, pEntry] : items) {
        const int nItem = m_devList.InsertItem(m_devList.GetItemCount(), text);
        m_devList.SetItemData(nItem, reinterpret_cast<DWORD_PTR>(pEntry));
    }
    return TRUE;
}

void CKiv2_ProjSetup_BasePg::OnMfgSelChange()
{
    if (m_mfgCombo.m_hWnd == nullptr || m_devList.m_hWnd == nullptr)
        return;
    UpdateData(TRUE);
    const int nSel = m_mfgCombo.GetCurSel();
    if (nSel < 0)
        return;
    if (FillDeviceList(static_cast<WORD>(m_mfgCombo.GetItemData(nSel))))
        GetPersistProfile().m_nMfg = nSel;
    if (m_devList.GetItemCount() > 0) {
        m_devList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_devList.EnsureVisible(0, FALSE);
    }
    UpdateData(FALSE);
    ShowThumbnail();
}

void CKiv2_ProjSetup_BasePg::OnDeviceChosen(NMHDR*, LRESULT* pResult)
{
    ShowThumbnail();
    if (pResult != nullptr)
        *pResult = 0;
}

CKiv_DevLibNode* CKiv2_ProjSetup_BasePg::GetSelectedLibNode() const
{
    if (m_devList.m_hWnd == nullptr)
        return nullptr;
    const int nItem = m_devList.GetNextItem(-1, LVNI_SELECTED);
    return nItem >= 0 ? reinterpret_cast<CKiv_DevLibNode*>(m_devList.GetItemData(nItem)) : nullptr;
}

void CKiv2_ProjSetup_BasePg::SetPicture(int nID, const CBitmap& bitmap)
{
    ShowStaticPicture(*this, nID, bitmap);
}

void CKiv2_ProjSetup_BasePg::ShowStepPicture()
{
    CBitmap picture;
    const CString path = AfxFindBitmapFile(m_look.nIDStepPicture);
    if (!path.IsEmpty())
        picture.LoadFromFile(path);
    SetPicture(IDC_STEP_PICTURE, picture);
}

void CKiv2_ProjSetup_BasePg::ShowThumbnail()
{
    m_thumbnail.DeleteObject();
    if (const CKiv_DevLibNode* pEntry = GetSelectedLibNode())
        LoadDevLibPicture(pEntry->m_strThumbImg, m_thumbnail);
    SetPicture(IDC_IMAGE, m_thumbnail);
}

// ---- Device documents

void CKiv2_ProjSetup_BasePg::OnDocumentButton()
{
    CWnd* pButton = GetDlgItem(IDC_DOCUMENT);
    if (pButton == nullptr)
        return;
    CRect rect;
    pButton->GetWindowRect(&rect);
    // The page sits in a modal sheet, out of the frame's command routing:
    // the chosen command comes back here and is run directly.
    const UINT nCommand = static_cast<UINT>(
        m_docMenu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, rect.left, rect.bottom, nullptr));
    if (nCommand == ID_MANUAL)
        OnManual();
    else if (nCommand == ID_SPEC_SHEET)
        OnSpecSheet();
}

void CKiv2_ProjSetup_BasePg::OnManual()
{
    OpenDeviceDocument(kDocManual);
}

void CKiv2_ProjSetup_BasePg::OnSpecSheet()
{
    OpenDeviceDocument(kDocSpecSheet);
}

void CKiv2_ProjSetup_BasePg::OpenDeviceDocument(int nDocKind)
{
    const CKiv_DevLibNode* pEntry = GetSelectedLibNode();
    if (pEntry == nullptr) {
        AfxMessageBox("Please select a device.", MB_OK);
        return;
    }
    const DocKind* pKind = nullptr;
    for (const DocKind& kind : kDocKinds)
        if (kind.nKind == nDocKind)
            pKind = &kind;
    if (pKind == nullptr) {
        AfxMessageBox("Invalid doc type.", MB_OK);
        return;
    }
    const CString& local = pEntry->*(pKind->local);
    const CString& web = pEntry->*(pKind->web);
    CString text;
    if (local.IsEmpty() && web.IsEmpty()) {
        text.Format("No %s available for '%s' device.", pKind->word, pEntry->m_strModel.GetString());
        AfxMessageBox(text, MB_OK);
        return;
    }
    if (!local.IsEmpty()) {
        const CString path = DevLibFilePath(local);
        if (path.IsEmpty()) {
            text.Format("The document file '%s' is not inside the DEVLIB folder; it was not opened.",
                        local.GetString());
            AfxMessageBox(text, MB_OK);
            return;
        }
        if (FileExists(path)) {
            OpenDevLibDocument(path);
            return;
        }
        if (web.IsEmpty()) {
            text.Format("File '%s' does not exist.", path.GetString());
            AfxMessageBox(text, MB_OK);
            return;
        }
    }
    OpenDevLibWebDocument(web);
}

// ---- Helpers of the derived pages

void CKiv2_ProjSetup_BasePg::ReportInconsistency(const CString& text, const char* file, int nLine)
{
    GetDebugObj().DiagSourceMsg(text, file, nLine);
    AfxMessageBox(text, MB_OK);
}

void CKiv2_ProjSetup_BasePg::ShowItem(int nID, bool bShow)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CKiv2_ProjSetup_BasePg::EnableItem(int nID, bool bEnable)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

void CKiv2_ProjSetup_BasePg::SetItemToolTip(int nID, const char* text)
{
    const CItemToolTip tip[] = {{nID, text}};
    SetItemToolTips(tip);
}

void CKiv2_ProjSetup_BasePg::SetItemToolTips(std::span<const CItemToolTip> tips)
{
    ::SetItemToolTips(*this, tips);
}
