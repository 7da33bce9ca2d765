#include "setup/CKiv2_SetupParmSelPg.h"

#include "core/TextHelpers.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevParm.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "setup/CKiv2_SetupParmSelSht.h"
#include "setup/CSwitchedPowerFields.h"

#include <cmath>
#include <limits>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

IMPLEMENT_DYNAMIC(CKiv2_SetupParmSelPg, CKiv2_SetupBasePg)

BEGIN_MESSAGE_MAP(CKiv2_SetupParmSelPg, CKiv2_SetupBasePg)
    ON_LBN_SELCHANGE(CKiv2_SetupParmSelPg::IDC_AVAILABLE, OnSelChangeAvailable)
    ON_LBN_SELCHANGE(CKiv2_SetupParmSelPg::IDC_SELECTED, OnSelChangeSelected)
    ON_BN_CLICKED(CKiv2_SetupParmSelPg::IDC_ADD, OnAdd)
    ON_BN_CLICKED(CKiv2_SetupParmSelPg::IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(CKiv2_SetupParmSelPg::IDC_MOVE_UP, OnMoveUp)
    ON_BN_CLICKED(CKiv2_SetupParmSelPg::IDC_MOVE_DOWN, OnMoveDown)
    ON_BN_CLICKED(CKiv2_SetupParmSelPg::IDC_DETAIL, OnToggleDetail)
    ON_CONTROL_RANGE(BN_CLICKED, 980, 996, OnUnitRadio)
END_MESSAGE_MAP()

namespace {

// ParmList Type values of a library entry.
constexpr int kParmListFixed = 0;
constexpr int kParmListLibrary = -1;
constexpr int kParmListGroupsOfEntry = -2;

// The label up to its first line break, for messages.
CString FirstLine(const CString& label)
{
    const int nBreak = label.FindOneOf("\r\n");
    return nBreak >= 0 ? label.Left(nBreak) : label;
}

void RemoveFirstWord(CWordArray& words, WORD wValue)
{
    for (int i = 0; i < words.GetSize(); ++i) {
        if (words.GetAt(i) == wValue) {
            words.RemoveAt(i);
            return;
        }
    }
}

// The list position of a record, or -1.
int IndexOfParm(const CKiv_DevParmArray& parms, const CKiv_DevParm* pParm)
{
    for (int i = 0; i < parms.GetSize(); ++i) {
        if (parms.GetAt(i) == pParm)
            return i;
    }
    return -1;
}

} // namespace

CKiv2_SetupParmSelPg::CKiv2_SetupParmSelPg(UINT nIDTemplate, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle,
                                           const CRuntimeClass* pSheetClass, SelectedOption option)
    : CKiv2_SetupBasePg(nIDTemplate, 0, nIDHeaderTitle, nIDHeaderSubTitle), m_option(option),
      m_pSheetClass(pSheetClass)
{
}

CKiv2_SetupParmSelPg::~CKiv2_SetupParmSelPg() = default;

// ---- Sheet and controls

CKiv2_SetupParmSelSht* CKiv2_SetupParmSelPg::GetParmSelSheet() const
{
    CPropertySheet* pSheet = GetSheet();
    if (pSheet == nullptr || m_pSheetClass == nullptr || !pSheet->IsKindOf(m_pSheetClass))
        return nullptr;
    return static_cast<CKiv2_SetupParmSelSht*>(pSheet);
}

CKiv_DevLibNode* CKiv2_SetupParmSelPg::WorkLib() const
{
    CKiv2_SetupParmSelSht* pSheet = GetParmSelSheet();
    return pSheet != nullptr ? pSheet->GetWorkLibNode() : nullptr;
}

const CKiv_DevLibNode* CKiv2_SetupParmSelPg::RefLib() const
{
    CKiv2_SetupParmSelSht* pSheet = GetParmSelSheet();
    if (pSheet == nullptr || pSheet->GetWorkLibNode() == nullptr)
        return nullptr;
    return pSheet->GetRefLibNode();
}

CKiv_DevNode* CKiv2_SetupParmSelPg::LoggerNode() const
{
    CKiv2_SetupParmSelSht* pSheet = GetParmSelSheet();
    return pSheet != nullptr ? pSheet->GetLoggerNode() : nullptr;
}

int CKiv2_SetupParmSelPg::OptionFlag() const
{
    CKiv2_SetupParmSelSht* pSheet = GetParmSelSheet();
    return pSheet != nullptr ? pSheet->GetOptionFlag() : 0;
}

CListBox* CKiv2_SetupParmSelPg::AvailableList() const
{
    return static_cast<CListBox*>(GetDlgItem(IDC_AVAILABLE));
}

CListBox* CKiv2_SetupParmSelPg::SelectedList() const
{
    return static_cast<CListBox*>(GetDlgItem(IDC_SELECTED));
}

CKiv_DevParm* CKiv2_SetupParmSelPg::SelectedParm(int nIndex) const
{
    CListBox* pList = SelectedList();
    if (m_option != SelectedOption::kEntryRecords || pList == nullptr || nIndex < 0 || nIndex >= pList->GetCount())
        return nullptr;
    return static_cast<CKiv_DevParm*>(pList->GetItemDataPtr(nIndex));
}

int CKiv2_SetupParmSelPg::SelectedCount() const
{
    CListBox* pList = SelectedList();
    return pList != nullptr ? pList->GetCount() : 0;
}

void CKiv2_SetupParmSelPg::ShowItem(int nID, bool bShow)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

CComboBox* CKiv2_SetupParmSelPg::ComboItem(int nID) const
{
    return static_cast<CComboBox*>(GetDlgItem(nID));
}

void CKiv2_SetupParmSelPg::FillChoices(CComboBox& combo, std::span<const char* const> texts, int nFirstData)
{
    combo.ResetContent();
    for (size_t i = 0; i < texts.size(); ++i)
        combo.SetItemData(combo.AddString(texts[i]), static_cast<DWORD_PTR>(nFirstData + static_cast<int>(i)));
}

void CKiv2_SetupParmSelPg::EnableItem(int nID, bool bEnable)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

void CKiv2_SetupParmSelPg::SetSectionHeader(int nID, const char* toolTip)
{
    CWnd* pItem = GetDlgItem(nID);
    if (pItem == nullptr || pItem->m_hWnd == nullptr)
        return;
    pItem->m_hWnd->setAutoFillBackground(true);
    pItem->m_hWnd->setStyleSheet(QString("color: white; background-color: rgb(%1, %2, %3);")
                                     .arg(kSectionRGB[0])
                                     .arg(kSectionRGB[1])
                                     .arg(kSectionRGB[2]));
    const CItemToolTip tip[] = {{nID, toolTip}};
    SetItemToolTips(tip);
}

void CKiv2_SetupParmSelPg::SetSensorPageToolTips()
{
    static constexpr CItemToolTip kSensorPageToolTips[] = {
        {CSwitchedPowerFields::IDC_POWER_TYPE, "Exitation voltage"},
        {CSwitchedPowerFields::IDC_POWER_DURATION, "Duration (in second) to switch ON before a reading"},
        {IDC_DETAIL, "Show/hide more settings"},
        {IDC_AVAILABLE, "Available parameter list"},
        {IDC_ADD, "Add the hightlighted parameter from the 'Available' list to the 'Selected' list"},
        {IDC_REMOVE, "Remove the highlighted parameter from the 'Selected' list"},
        {IDC_SELECTED, "Parameter in the 'Selected' list will be logged"},
        {IDC_MOVE_UP, "Move a parameter in the 'Selected' list UP"},
        {IDC_MOVE_DOWN, "Move a parameter in the 'Selected' list DOWN"},
    };
    SetItemToolTips(kSensorPageToolTips);
}

void CKiv2_SetupParmSelPg::SetItemToolTips(std::span<const CItemToolTip> tips)
{
    ::SetItemToolTips(*this, tips);
}

void CKiv2_SetupParmSelPg::SetDetailText()
{
    if (CWnd* pToggle = GetDlgItem(IDC_DETAIL))
        pToggle->SetWindowText(m_bDetail ? "Hide Detail" : "Show Detail");
}

// ---- Start, Finish, Cancel

void CKiv2_SetupParmSelPg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_SetupBasePg::DoDataExchange(pDX);
    DDX_Radio(pDX, kUnitRadioIDs[0], m_nUnit);
}

BOOL CKiv2_SetupParmSelPg::OnInitDialog()
{
    CKiv2_SetupBasePg::OnInitDialog();
    CKiv_DevLibNode* pWork = WorkLib();
    if (pWork == nullptr)
        return TRUE;
    // Cancel gives the caller back the entry as it came.
    m_pOpeningCopy = std::make_unique<CKiv_DevLibNode>();
    m_pOpeningCopy->CopyFrom(*pWork);
    HideArgRows();
    InitPageControls();
    FillParmLists();
    UpdateData(FALSE);
    UpdateListButtons();
    return TRUE;
}

BOOL CKiv2_SetupParmSelPg::OnWizardFinish()
{
    if (WorkLib() == nullptr || !UpdateData(TRUE))
        return FALSE;
    if (!ValidatePageSettings())
        return FALSE;
    if (!StoreParmLists())
        return FALSE;
    // Typing that does not read keeps the page open rather than being
    // dropped on the way out.
    if (!StoreShownParm())
        return FALSE;
    SelChangeSelected();
    if (!CheckPageOnFinish())
        return FALSE;
    ReleaseCreatedParms();
    return CKiv2_SetupBasePg::OnWizardFinish();
}

void CKiv2_SetupParmSelPg::OnCancel()
{
    m_createdParms.clear();
    if (CKiv_DevLibNode* pWork = WorkLib(); pWork != nullptr && m_pOpeningCopy != nullptr)
        pWork->CopyFrom(*m_pOpeningCopy);
    CKiv2_SetupBasePg::OnCancel();
}

void CKiv2_SetupParmSelPg::ReleaseCreatedParms()
{
    for (std::unique_ptr<CKiv_DevParm>& pParm : m_createdParms)
        (void)pParm.release();
    m_createdParms.clear();
}

void CKiv2_SetupParmSelPg::ReleaseCreatedParm(CKiv_DevParm* pParm)
{
    for (std::unique_ptr<CKiv_DevParm>& pCreated : m_createdParms) {
        if (pCreated.get() == pParm)
            (void)pCreated.release();
    }
    std::erase_if(m_createdParms, [](const std::unique_ptr<CKiv_DevParm>& p) { return p == nullptr; });
}

bool CKiv2_SetupParmSelPg::IsCreated(const CKiv_DevParm* pParm) const
{
    return std::any_of(m_createdParms.begin(), m_createdParms.end(),
                       [pParm](const std::unique_ptr<CKiv_DevParm>& p) { return p.get() == pParm; });
}

void CKiv2_SetupParmSelPg::DeleteCreated(CKiv_DevParm* pParm)
{
    std::erase_if(m_createdParms, [pParm](const std::unique_ptr<CKiv_DevParm>& p) { return p.get() == pParm; });
}

// ---- Filling the lists

void CKiv2_SetupParmSelPg::FillParmLists()
{
    if (UsesNIDs()) {
        FillNIDLists();
        return;
    }
    CKiv_DevLibNode* pWork = WorkLib();
    const CKiv_DevLibNode* pRef = RefLib();
    if (pWork == nullptr || pRef == nullptr)
        return;
    pWork->m_AltParmList.CopyFrom(pRef->m_AltParmList);
    pWork->m_DefParmList.CopyFrom(pRef->m_DefParmList);
    AdjustNewParms();
    m_mode = pRef->m_nParmListType == kParmListLibrary ? ListMode::kLibrary : ListMode::kList;
    if (m_mode == ListMode::kLibrary)
        FillAvailableGroups();
    else
        FillAvailableRecords();
    FillSelectedRecords();
    if (CListBox* pSelected = SelectedList(); pSelected != nullptr && pSelected->GetCount() > 0) {
        pSelected->SetCurSel(0);
        SelChangeSelected();
        pSelected->SetFocus();
    }
    SelChangeAvailable();
}

void CKiv2_SetupParmSelPg::FillAvailableGroups()
{
    GetParmDB().GetGroupIDList(m_offeredGroups);
    if (CListBox* pAvail = AvailableList())
        AddGroupItems(*pAvail, m_offeredGroups);
}

void CKiv2_SetupParmSelPg::FillAvailableRecords()
{
    if (CListBox* pAvail = AvailableList())
        AddRecordItems(*pAvail, WorkLib()->m_AltParmList);
}

void CKiv2_SetupParmSelPg::FillSelectedRecords()
{
    if (CListBox* pSelected = SelectedList())
        AddRecordItems(*pSelected, WorkLib()->m_DefParmList);
}

void CKiv2_SetupParmSelPg::AddGroupItems(CListBox& list, const CWordArray& groups)
{
    for (int i = 0; i < groups.GetSize(); ++i) {
        const int nItem = list.AddString(GetParmDB().GetGroupName(groups.GetAt(i)));
        if (nItem < 0)
            return;
        list.SetItemData(nItem, groups.GetAt(i));
        list.SetCurSel(nItem);
    }
}

void CKiv2_SetupParmSelPg::AddRecordItems(CListBox& list, const CKiv_DevParmArray& parms)
{
    for (int i = 0; i < parms.GetSize(); ++i) {
        const int nItem = list.AddString(parms.GetAt(i)->GetParmName());
        if (nItem < 0)
            return;
        list.SetItemDataPtr(nItem, parms.GetAt(i));
    }
}

void CKiv2_SetupParmSelPg::InitialNIDs(CDWordArray& nids) const
{
    nids.RemoveAll();
    if (const CKiv_DevLibNode* pWork = WorkLib())
        pWork->GetParmNIDList(nids);
}

void CKiv2_SetupParmSelPg::FillNIDLists()
{
    CKiv_DevLibNode* pWork = WorkLib();
    const CKiv_DevLibNode* pRef = RefLib();
    CListBox* pAvail = AvailableList();
    CListBox* pSelected = SelectedList();
    if (pWork == nullptr || pRef == nullptr || pAvail == nullptr || pSelected == nullptr)
        return;
    InitialNIDs(m_selectedNIDs);
    m_offeredGroups.RemoveAll();
    if (pRef->m_nParmListType == kParmListGroupsOfEntry) {
        // The groups of the further parameters, then of the default ones.
        pRef->GetParmGroupIDs(m_offeredGroups);
    } else if (pRef->m_nParmListType != kParmListFixed) {
        GetParmDB().GetGroupIDList(m_offeredGroups);
    }
    for (int i = 0; i < m_selectedNIDs.GetSize(); ++i) {
        const WORD wGroup = GetNIDGroupIndex(m_selectedNIDs.GetAt(i));
        for (int j = m_offeredGroups.GetSize() - 1; wGroup != 0 && j >= 0; --j) {
            if (m_offeredGroups.GetAt(j) == wGroup)
                m_offeredGroups.RemoveAt(j);
        }
    }
    AddGroupItems(*pAvail, m_offeredGroups);
    for (int i = 0; i < m_selectedNIDs.GetSize(); ++i) {
        const int nItem = pSelected->AddString(GetParmDB().GetNIDLabel(m_selectedNIDs.GetAt(i)));
        if (nItem < 0)
            break;
        pSelected->SetItemData(nItem, m_selectedNIDs.GetAt(i));
        pSelected->SetCurSel(nItem);
    }
    pAvail->SetCurSel(pAvail->GetCount() > 0 ? 0 : -1);
    SelChangeAvailable();
    pAvail->SetFocus();
}

// ---- Unit radios, note line, buttons

void CKiv2_SetupParmSelPg::HideUnitRadios()
{
    HideParmUnitButtons(*this);
}

void CKiv2_SetupParmSelPg::ShowUnitRadios(WORD wGroup)
{
    ShowParmUnitButtons(*this, wGroup, GetParmDB().GetNIDUnitCount(MakeParmNID(wGroup, 0)));
    m_nUnit = 0;
    CheckRadioButton(kUnitRadioIDs[0], kUnitRadioIDs[UnitRadioCount - 1], kUnitRadioIDs[0]);
}

void CKiv2_SetupParmSelPg::ShowNote()
{
    CKiv_DevLibNode* pWork = WorkLib();
    const CString note = pWork != nullptr ? UnescapeCString(pWork->m_strNote) : CString();
    if (CWnd* pNote = GetDlgItem(IDC_NOTE))
        pNote->SetWindowText("Note: " + note);
    ShowItem(IDC_NOTE, !note.IsEmpty());
}

bool CKiv2_SetupParmSelPg::ListButtonsAllowed() const
{
    if (UsesNIDs())
        return true;
    const CKiv_DevLibNode* pRef = RefLib();
    return pRef != nullptr && pRef->m_nParmListType != kParmListFixed;
}

void CKiv2_SetupParmSelPg::UpdateListButtons()
{
    CListBox* pAvail = AvailableList();
    CListBox* pSelected = SelectedList();
    const bool bAllowed = ListButtonsAllowed() && pAvail != nullptr && pSelected != nullptr;
    const int nSel = bAllowed ? pSelected->GetCurSel() : -1;
    EnableItem(IDC_ADD, bAllowed && pAvail->GetCurSel() >= 0);
    EnableItem(IDC_REMOVE, nSel >= 0);
    EnableItem(IDC_MOVE_UP, nSel > 0);
    EnableItem(IDC_MOVE_DOWN, nSel >= 0 && nSel < pSelected->GetCount() - 1);
    UpdatePageButtons();
}

// ---- Handlers: each reads the fields first and writes them back last

bool CKiv2_SetupParmSelPg::BeginHandler()
{
    return WorkLib() != nullptr && UpdateData(TRUE);
}

void CKiv2_SetupParmSelPg::OnSelChangeAvailable()
{
    if (!BeginHandler())
        return;
    SelChangeAvailable();
    UpdateData(FALSE);
}

void CKiv2_SetupParmSelPg::OnSelChangeSelected()
{
    if (!BeginHandler())
        return;
    SelChangeSelected();
    UpdateData(FALSE);
}

void CKiv2_SetupParmSelPg::OnUnitRadio(UINT nID)
{
    if (!BeginHandler())
        return;
    const int* pEnd = std::end(kUnitRadioIDs);
    const int* pFound = std::find(std::begin(kUnitRadioIDs), pEnd, static_cast<int>(nID));
    if (pFound == pEnd)
        return;
    m_nUnit = static_cast<int>(pFound - std::begin(kUnitRadioIDs));
    CListBox* pAvail = AvailableList();
    if (m_option == SelectedOption::kEntryRecords && pAvail != nullptr && pAvail->GetCurSel() >= 0) {
        // The unit texts follow the chosen unit; the values typed stay.
        std::unique_ptr<CKiv_DevParm> pPreview = MakePreviewParm(pAvail->GetCurSel());
        if (pPreview != nullptr && StoreParmSettings(*pPreview))
            ShowParmSettings(*pPreview);
    }
    UpdateData(FALSE);
}

void CKiv2_SetupParmSelPg::OnAdd()
{
    if (!BeginHandler())
        return;
    if (UsesNIDs())
        AddNID();
    else
        AddRecord();
    UpdateData(FALSE);
}

void CKiv2_SetupParmSelPg::OnRemove()
{
    if (!BeginHandler())
        return;
    CListBox* pSelected = SelectedList();
    const int nSel = pSelected != nullptr ? pSelected->GetCurSel() : -1;
    if (nSel < 0)
        return;
    if (UsesNIDs())
        RemoveNID(nSel);
    else
        RemoveRecord(nSel);
    UpdateData(FALSE);
}

void CKiv2_SetupParmSelPg::OnMoveUp()
{
    if (BeginHandler())
        MoveSelected(-1);
}

void CKiv2_SetupParmSelPg::OnMoveDown()
{
    if (BeginHandler())
        MoveSelected(1);
}

void CKiv2_SetupParmSelPg::OnToggleDetail()
{
    if (!BeginHandler())
        return;
    m_bDetail = !m_bDetail;
    UpdateLayout();
    SetDetailText();
    UpdateData(FALSE);
}

// ---- The model's steps

const CKiv_DevParm* CKiv2_SetupParmSelPg::LibraryTemplate() const
{
    const CKiv_DevLibNode* pRef = RefLib();
    if (pRef == nullptr || pRef->m_AltParmList.GetSize() != 1)
        return nullptr;
    return pRef->m_AltParmList.GetAt(0);
}

std::unique_ptr<CKiv_DevParm> CKiv2_SetupParmSelPg::MakePreviewParm(int nAvailIndex) const
{
    CListBox* pAvail = AvailableList();
    if (pAvail == nullptr || nAvailIndex < 0 || nAvailIndex >= pAvail->GetCount())
        return nullptr;
    auto pParm = std::make_unique<CKiv_DevParm>();
    if (m_mode == ListMode::kLibrary) {
        const CKiv_DevParm* pTemplate = LibraryTemplate();
        if (pTemplate == nullptr)
            return nullptr;
        pParm->CopyFrom(*pTemplate);
        pParm->m_dwNID = MakeParmNID(static_cast<WORD>(pAvail->GetItemData(nAvailIndex)), std::max(m_nUnit, 0));
        return pParm;
    }
    const auto* pSource = static_cast<const CKiv_DevParm*>(pAvail->GetItemDataPtr(nAvailIndex));
    if (pSource == nullptr)
        return nullptr;
    pParm->CopyFrom(*pSource);
    return pParm;
}

void CKiv2_SetupParmSelPg::SelChangeAvailable()
{
    CListBox* pAvail = AvailableList();
    CListBox* pSelected = SelectedList();
    const int nAvail = pAvail != nullptr ? pAvail->GetCurSel() : -1;
    if (nAvail < 0 || pSelected == nullptr)
        return;
    if (UsesNIDs()) {
        ShowUnitRadios(static_cast<WORD>(pAvail->GetItemData(nAvail)));
        UpdateListButtons();
        return;
    }
    SelChangeSelected();
    pAvail->SetCurSel(nAvail);
    pSelected->SetCurSel(-1);
    m_nShownIndex = -1;
    // The radios first, so that the preview is of the unit they check.
    if (m_mode == ListMode::kLibrary)
        ShowUnitRadios(static_cast<WORD>(pAvail->GetItemData(nAvail)));
    std::unique_ptr<CKiv_DevParm> pPreview = MakePreviewParm(nAvail);
    if (pPreview == nullptr)
        return;
    ShowNote();
    ShowParmSettings(*pPreview);
    ShowParmChannel(*pPreview);
    UpdateLayout();
    UpdateListButtons();
}

void CKiv2_SetupParmSelPg::SelChangeSelected()
{
    CListBox* pSelected = SelectedList();
    const int nSel = pSelected != nullptr ? pSelected->GetCurSel() : -1;
    if (UsesNIDs()) {
        UpdateListButtons();
        return;
    }
    CKiv_DevParm* pParm = SelectedParm(nSel);
    if (pParm == nullptr)
        return;
    // A store that fails has shown its message; the selection moves on.
    if (CKiv_DevParm* pShown = SelectedParm(m_nShownIndex); pShown != nullptr && StoreShownParm())
        OnParmStored(*pShown);
    if (SettingsFollowSelection(nSel)) {
        ShowNote();
        ShowParmSettings(*pParm);
        ShowParmChannel(*pParm);
    }
    m_nShownIndex = nSel;
    if (CListBox* pAvail = AvailableList())
        pAvail->SetCurSel(-1);
    UpdateLayout();
    UpdateListButtons();
}

BOOL CKiv2_SetupParmSelPg::StoreShownParm()
{
    CKiv_DevParm* pShown = SelectedParm(m_nShownIndex);
    if (pShown == nullptr || !SettingsFollowSelection(m_nShownIndex))
        return TRUE;
    if (!StoreParmSettings(*pShown))
        return FALSE;
    StoreParmChannel(*pShown);
    return TRUE;
}

bool CKiv2_SetupParmSelPg::CheckParmLimit()
{
    const CKiv_DevLibNode* pWork = WorkLib();
    const int nMax = pWork != nullptr ? pWork->m_nMaxNumParmAllow : 0;
    if (nMax == 0 || SelectedCount() < nMax)
        return true;
    CString text;
    text.Format("Only %d parameters %s allowed.", nMax, nMax < 2 ? "is" : "are");
    AfxMessageBox(text, MB_OK);
    return false;
}

void CKiv2_SetupParmSelPg::SelectAvailableAfterRemoval(int nIndex)
{
    CListBox* pAvail = AvailableList();
    const int nCount = pAvail->GetCount();
    if (nCount == 0) {
        HideUnitRadios();
        return;
    }
    pAvail->SetCurSel(std::min(nIndex, nCount - 1));
    SelChangeAvailable();
}

int CKiv2_SetupParmSelPg::ItemToAdd()
{
    CListBox* pAvail = AvailableList();
    const int nAvail = pAvail != nullptr ? pAvail->GetCurSel() : -1;
    if (nAvail < 0 || SelectedList() == nullptr || !CheckParmLimit())
        return -1;
    return nAvail;
}

void CKiv2_SetupParmSelPg::OfferGroupAgain(CListBox& avail, WORD wGroup)
{
    if (wGroup == 0)
        return;
    const int nItem = avail.AddString(GetParmDB().GetGroupName(wGroup));
    if (nItem < 0)
        return;
    avail.SetItemData(nItem, wGroup);
    avail.SetCurSel(nItem);
    m_offeredGroups.Add(wGroup);
    SelChangeAvailable();
}

void CKiv2_SetupParmSelPg::AddRecord()
{
    const int nAvail = ItemToAdd();
    if (nAvail < 0)
        return;
    CListBox* pAvail = AvailableList();
    CListBox* pSelected = SelectedList();
    CKiv_DevParm* pParm = nullptr;
    CString text;
    if (m_mode == ListMode::kLibrary) {
        const CKiv_DevParm* pTemplate = LibraryTemplate();
        if (pTemplate == nullptr)
            return;
        const WORD wGroup = static_cast<WORD>(pAvail->GetItemData(nAvail));
        const int nUnit = std::max(m_nUnit, 0);
        auto pNew = std::make_unique<CKiv_DevParm>();
        pNew->CopyFrom(*pTemplate);
        // A field that does not read stops the Add before anything moved.
        if (!StoreParmSettings(*pNew))
            return;
        StoreParmChannel(*pNew);
        if (wGroup != 0) {
            pAvail->DeleteString(nAvail);
            SelectAvailableAfterRemoval(nAvail);
        }
        pNew->m_dwNID = MakeParmNID(wGroup, nUnit);
        text = CKiv_DevLibNode::GetParmLabel(pNew->m_dwNID);
        pParm = pNew.get();
        m_createdParms.push_back(std::move(pNew));
    } else {
        pParm = static_cast<CKiv_DevParm*>(pAvail->GetItemDataPtr(nAvail));
        if (pParm == nullptr)
            return;
        const WORD wGroup = GetNIDGroupIndex(pParm->m_dwNID);
        for (int i = 0; i < pSelected->GetCount(); ++i) {
            if (GetNIDGroupIndex(SelectedParm(i)->m_dwNID) == wGroup) {
                CString message;
                message.Format("'%s' already been selected.", GetParmDB().GetGroupName(wGroup).GetString());
                AfxMessageBox(message, MB_OK);
                return;
            }
        }
        if (!StoreParmSettings(*pParm))
            return;
        StoreParmChannel(*pParm);
        pAvail->GetText(nAvail, text);
    }
    const int nItem = pSelected->AddString(text);
    if (nItem < 0) {
        DeleteCreated(pParm);
        return;
    }
    pSelected->SetItemDataPtr(nItem, pParm);
    if (m_mode == ListMode::kLibrary)
        RemoveFirstWord(m_offeredGroups, GetNIDGroupIndex(pParm->m_dwNID));
    else if (pAvail->DeleteString(nAvail) < 0)
        return;
    UpdateListButtons();
    pSelected->SetFocus();
    pSelected->SetCurSel(nItem);
    SelChangeSelected();
    UpdateListButtons();
}

void CKiv2_SetupParmSelPg::AddNID()
{
    const int nAvail = ItemToAdd();
    if (nAvail < 0)
        return;
    CListBox* pAvail = AvailableList();
    const WORD wGroup = static_cast<WORD>(pAvail->GetItemData(nAvail));
    const DWORD dwNID = MakeParmNID(wGroup, std::max(m_nUnit, 0));
    if (!CheckNewNID(dwNID))
        return;
    if (wGroup != 0 && !KeepsAddedGroups()) {
        if (pAvail->DeleteString(nAvail) < 0)
            return;
        SelectAvailableAfterRemoval(nAvail);
        RemoveFirstWord(m_offeredGroups, wGroup);
    } else if (m_option == SelectedOption::kImportColumns) {
        // The group stays chosen; its radios start again at the first unit.
        SelChangeAvailable();
    }
    AppendNID(dwNID);
    pAvail->SetFocus();
    UpdateListButtons();
}

bool CKiv2_SetupParmSelPg::AppendNID(DWORD dwNID)
{
    CListBox* pSelected = SelectedList();
    const int nItem = pSelected != nullptr ? pSelected->AddString(GetParmDB().GetNIDLabel(dwNID)) : -1;
    if (nItem < 0)
        return false;
    pSelected->SetItemData(nItem, dwNID);
    pSelected->SetCurSel(nItem);
    m_selectedNIDs.Add(dwNID);
    OnNIDAppended(dwNID);
    return true;
}

void CKiv2_SetupParmSelPg::ClearNIDs()
{
    if (CListBox* pSelected = SelectedList())
        pSelected->ResetContent();
    m_selectedNIDs.RemoveAll();
}

void CKiv2_SetupParmSelPg::RemoveRecord(int nSel)
{
    CListBox* pAvail = AvailableList();
    CListBox* pSelected = SelectedList();
    CKiv_DevParm* pParm = SelectedParm(nSel);
    if (pParm == nullptr || pAvail == nullptr)
        return;
    if (m_mode == ListMode::kLibrary) {
        OfferGroupAgain(*pAvail, GetNIDGroupIndex(pParm->m_dwNID));
    } else {
        CString text;
        pSelected->GetText(nSel, text);
        const int nItem = pAvail->AddString(text);
        if (nItem < 0)
            return;
        pAvail->SetItemDataPtr(nItem, pParm);
    }
    pSelected->DeleteString(nSel);
    // A record of the working copy's own list is only taken off the list.
    if (IsCreated(pParm))
        DeleteCreated(pParm);
    const int nCount = pSelected->GetCount();
    pSelected->SetCurSel(nCount > 0 ? std::min(nSel, nCount - 1) : -1);
    m_nShownIndex = -1;
    SelChangeSelected();
    UpdateListButtons();
}

void CKiv2_SetupParmSelPg::RemoveNID(int nSel)
{
    CListBox* pAvail = AvailableList();
    CListBox* pSelected = SelectedList();
    const DWORD dwNID = static_cast<DWORD>(pSelected->GetItemData(nSel));
    if (pSelected->DeleteString(nSel) < 0)
        return;
    if (nSel < m_selectedNIDs.GetSize())
        m_selectedNIDs.RemoveAt(nSel);
    OnNIDRemoved(nSel);
    const int nCount = pSelected->GetCount();
    pSelected->SetCurSel(nCount > 0 ? std::min(nSel, nCount - 1) : -1);
    if (pAvail != nullptr) {
        if (!KeepsAddedGroups())
            OfferGroupAgain(*pAvail, GetNIDGroupIndex(dwNID));
        pAvail->SetFocus();
    }
    UpdateListButtons();
}

void CKiv2_SetupParmSelPg::MoveSelected(int nStep)
{
    CListBox* pSelected = SelectedList();
    const int nSel = pSelected != nullptr ? pSelected->GetCurSel() : -1;
    const int nTo = nSel + nStep;
    if (nSel < 0 || nTo < 0 || nTo >= pSelected->GetCount())
        return;
    CString text;
    pSelected->GetText(nSel, text);
    const DWORD_PTR data = pSelected->GetItemData(nSel);
    if (pSelected->DeleteString(nSel) < 0 || pSelected->InsertString(nTo, text) < 0)
        return;
    pSelected->SetItemData(nTo, data);
    if (UsesNIDs() && nSel < m_selectedNIDs.GetSize() &&
        nTo < m_selectedNIDs.GetSize()) {
        const DWORD dwNID = m_selectedNIDs.GetAt(nSel);
        m_selectedNIDs.RemoveAt(nSel);
        m_selectedNIDs.InsertAt(nTo, dwNID);
        OnNIDMoved(nSel, nTo);
    }
    pSelected->SetCurSel(nTo);
    UpdateData(FALSE);
    // The moved parameter is shown from its record: unsaved typing goes.
    m_nShownIndex = -1;
    SelChangeSelected();
    UpdateData(FALSE);
}

// ---- Storing the lists

BOOL CKiv2_SetupParmSelPg::StoreParmLists()
{
    if (SelectedCount() == 0 || (UsesNIDs() && m_selectedNIDs.GetSize() == 0)) {
        AfxMessageBox("Empty parameter list.", MB_OK);
        return FALSE;
    }
    return UsesNIDs() ? StoreNIDList() : StoreRecordLists();
}

BOOL CKiv2_SetupParmSelPg::StoreNIDList()
{
    if (SelectedCount() != m_selectedNIDs.GetSize()) {
        AfxMessageBox("Mismatch parameter selection list.", MB_OK);
        return FALSE;
    }
    WorkLib()->SetParmNIDList(m_selectedNIDs);
    return TRUE;
}

BOOL CKiv2_SetupParmSelPg::StoreRecordLists()
{
    CKiv_DevLibNode* pWork = WorkLib();
    CListBox* pSelected = SelectedList();
    CListBox* pAvail = AvailableList();
    // The lists are rebuilt from the two list boxes; a record the lists
    // held that neither holds again (one taken off the list in library
    // mode) belongs to nobody and is deleted.
    std::set<CKiv_DevParm*> previous;
    for (std::unique_ptr<CKiv_DevParm>& pOld : pWork->m_DefParmList.DetachAll())
        previous.insert(pOld.release());
    if (m_mode == ListMode::kList) {
        for (std::unique_ptr<CKiv_DevParm>& pOld : pWork->m_AltParmList.DetachAll())
            previous.insert(pOld.release());
    }
    for (int i = 0; i < pSelected->GetCount(); ++i) {
        CKiv_DevParm* pParm = SelectedParm(i);
        if (pParm->m_nConnType <= 0)
            pParm->m_nConnType = pWork->GetConnType();
        pWork->m_DefParmList.Add(pParm);
        // From here the working copy owns a record the page made, also
        // when a later check keeps the page open.
        ReleaseCreatedParm(pParm);
    }
    if (m_mode == ListMode::kList) {
        for (int i = 0; pAvail != nullptr && i < pAvail->GetCount(); ++i)
            pWork->m_AltParmList.Add(static_cast<CKiv_DevParm*>(pAvail->GetItemDataPtr(i)));
    }
    for (CKiv_DevParm* pOld : previous) {
        if (IndexOfParm(pWork->m_DefParmList, pOld) < 0 && IndexOfParm(pWork->m_AltParmList, pOld) < 0)
            delete pOld;
    }
    return TRUE;
}

// ---- Argument rows

void CKiv2_SetupParmSelPg::HideArgRows()
{
    for (int i = 0; i < ArgRowCount; ++i) {
        ShowItem(kArgLabelIDs[i], false);
        ShowItem(kArgEditIDs[i], false);
        m_bArgPresent[i] = false;
        m_bArgEditable[i] = false;
    }
}

void CKiv2_SetupParmSelPg::ShowArgRows(const CKiv_DevArgArray& args, const char* format)
{
    HideArgRows();
    const int nRows = std::min(args.GetSize(), ArgRowCount);
    for (int i = 0; i < nRows; ++i) {
        const CKiv_DevArg& arg = *args.GetAt(i);
        CString value;
        value.Format(format, arg.m_nPrec, static_cast<double>(arg.m_fValue));
        if (CWnd* pLabel = GetDlgItem(kArgLabelIDs[i]))
            pLabel->SetWindowText(UnescapeCString(arg.m_strLabel));
        if (CWnd* pEdit = GetDlgItem(kArgEditIDs[i]))
            pEdit->SetWindowText(value);
        const bool bEditable = arg.m_bEditable != 0;
        ShowItem(kArgLabelIDs[i], bEditable);
        ShowItem(kArgEditIDs[i], bEditable);
        EnableItem(kArgEditIDs[i], bEditable);
        m_bArgPresent[i] = true;
        m_bArgEditable[i] = bEditable;
    }
}

bool CKiv2_SetupParmSelPg::LayoutArgRows()
{
    bool bAnyShown = false;
    for (int i = 0; i < ArgRowCount; ++i) {
        const bool bShow = m_bArgPresent[i] && (m_bArgEditable[i] || m_bDetail);
        ShowItem(kArgLabelIDs[i], bShow);
        ShowItem(kArgEditIDs[i], bShow);
        EnableItem(kArgEditIDs[i], m_bArgEditable[i]);
        bAnyShown = bAnyShown || bShow;
    }
    return bAnyShown;
}

bool CKiv2_SetupParmSelPg::ReadFloat(const CString& text, float& value)
{
    CString trimmed(text);
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return false;
    char* pEnd = nullptr;
    const double parsed = std::strtod(trimmed.GetString(), &pEnd);
    if (pEnd == nullptr || *pEnd != '\0')
        return false;
    // The value is kept and sent to the logger as a 32-bit float: "inf",
    // "nan" and values past its range cannot be stored.
    if (!std::isfinite(parsed) || std::fabs(parsed) > std::numeric_limits<float>::max())
        return false;
    value = static_cast<float>(parsed);
    return true;
}

CString CKiv2_SetupParmSelPg::ArgOutOfRangeMessage(const CString& label, const CKiv_DevArg& arg) const
{
    CString text;
    text.Format("Argument '%s' out of range.  Value must be between %1.*f and %1.*f.", label.GetString(),
                arg.m_nPrec, static_cast<double>(arg.m_fMin), arg.m_nPrec, static_cast<double>(arg.m_fMax));
    return text;
}

BOOL CKiv2_SetupParmSelPg::StoreArgRows(CKiv_DevArgArray& args)
{
    const int nRows = std::min(args.GetSize(), ArgRowCount);
    for (int i = 0; i < nRows; ++i) {
        CKiv_DevArg& arg = *args.GetAt(i);
        CString text;
        GetDlgItemText(kArgEditIDs[i], text);
        float fValue = 0.0f;
        if (!ReadFloat(text, fValue)) {
            CString message;
            message.Format("Invalid argument '%s'.", text.GetString());
            AfxMessageBox(message, MB_OK);
            return FALSE;
        }
        if (arg.m_fMin != arg.m_fMax && (fValue < arg.m_fMin || fValue > arg.m_fMax)) {
            AfxMessageBox(ArgOutOfRangeMessage(FirstLine(UnescapeCString(arg.m_strLabel)), arg), MB_OK);
            return FALSE;
        }
        arg.m_fValue = fValue;
    }
    return TRUE;
}
