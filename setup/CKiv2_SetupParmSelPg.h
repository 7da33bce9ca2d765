#pragma once
// The page base of the sensor setup pages that choose a sensor's
// parameters: an Available and a Selected list with Add, Remove, Move Up
// and Move Down, sixteen unit radio buttons for the groups of the parameter
// library, a Show/Hide Detail toggle, the note line and five argument rows.
// The model lives here once; a page says what it shows of a parameter.
//
// How a page uses it:
// - Construct with the dialog, the header texts, the run-time class of the
//   page's own sheet (a CKiv2_SetupParmSelSht; with another parent every
//   handler does nothing) and what the Selected list holds:
//   - kEntryRecords: the CKiv_DevParm records of the working copy's
//     DefParmList and AltParmList; list mode, or library mode (ParmList
//     Type -1) where every group of the parameter library is on offer and
//     a new record is a copy of the single template of AltParmList;
//   - kParmNIDs: the page offers groups with their units and keeps the
//     chosen NIDs; Finish rebuilds DefParmList from them.
//   - kImportColumns: as kParmNIDs, and the page keeps a column record
//     beside each NID through OnNIDAppended, OnNIDRemoved and OnNIDMoved;
//     KeepsAddedGroups lets a page leave an added group on offer.
// - Call OnInitDialog of this base first; it fills the lists. Override
//   InitPageControls for the set-up that must come before the lists.
// - Per-parameter settings (records only): ShowParmSettings,
//   StoreParmSettings (FALSE after its message when a field does not read;
//   the fields before it are stored), and the channel pair ShowParmChannel
//   and StoreParmChannel, which follow them everywhere except on a unit
//   radio click. UpdateLayout shows what the detail flag and the kind ask.
// - Page-wide steps of Finish: ValidatePageSettings before the lists are
//   stored, CheckPageOnFinish after; a failing check puts the focus where
//   it wants and the page stays. AdjustNewParms runs on the fresh copies of
//   the lists at start.
// - ListButtonsAllowed, SettingsFollowSelection and OnParmStored let a page
//   fix its list or tie its parameters together.
// - The switched-power controls of the pages live in CSwitchedPowerFields.

#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"
#include "setup/CKiv2_SetupBasePg.h"
#include "settings/ui/ItemToolTips.h"
#include "setup/ParmUnitButtons.h"

#include <memory>
#include <span>
#include <vector>

class CKiv_DevArg;
class CKiv_DevArgArray;
class CKiv_DevLibNode;
class CKiv_DevNode;
class CKiv_DevParm;
class CKiv_DevParmArray;
class CKiv2_SetupParmSelSht;
class CComboBox;
class CListBox;

class CKiv2_SetupParmSelPg : public CKiv2_SetupBasePg {
    DECLARE_DYNAMIC(CKiv2_SetupParmSelPg)
public:
    // The whole typed text (blanks around it allowed) as a number a 32-bit
    // float holds; false for anything else.
    static bool ReadFloat(const CString& text, float& value);

    static constexpr int IDC_AVAILABLE = 979;
    static constexpr int IDC_SELECTED = 981;
    static constexpr int IDC_ADD = 997;
    static constexpr int IDC_REMOVE = 998;
    static constexpr int IDC_MOVE_UP = 1555;
    static constexpr int IDC_MOVE_DOWN = 1556;
    static constexpr int IDC_DETAIL = 1557;
    static constexpr int IDC_AVAILABLE_LABEL = 2507;
    static constexpr int IDC_SELECTED_LABEL = 2508;
    static constexpr int IDC_NOTE = 2437;
    static constexpr int UnitRadioCount = kParmUnitButtonCount;
    static constexpr const int (&kUnitRadioIDs)[UnitRadioCount] = kParmUnitButtonIDs;
    static constexpr int ArgRowCount = 5;
    static constexpr int kArgLabelIDs[ArgRowCount] = {2438, 2439, 2440, 2441, 2442};
    static constexpr int kArgEditIDs[ArgRowCount] = {2443, 2444, 2445, 2446, 2230};
    // Section headers: white text on this colour.
    static constexpr unsigned kSectionRGB[3] = {130, 170, 232};

    enum class SelectedOption { kEntryRecords, kParmNIDs, kImportColumns };
    enum class ListMode { kList, kLibrary };

    // A control and its tool tip.
    using CItemToolTip = ::CItemToolTip;

    ~CKiv2_SetupParmSelPg() override;

    // The model's state, for the page and for tests.
    ListMode GetListMode() const { return m_mode; }
    int GetShownIndex() const { return m_nShownIndex; }
    const CDWordArray& GetSelectedNIDs() const { return m_selectedNIDs; }
    BOOL IsDetailShown() const { return m_bDetail; }

    BOOL OnWizardFinish() override;
    void OnCancel() override;

protected:
    CKiv2_SetupParmSelPg(UINT nIDTemplate, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle,
                         const CRuntimeClass* pSheetClass, SelectedOption option);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // ---- What the pages add
    // Set-up of the page's own controls, before the lists are filled.
    virtual void InitPageControls() {}
    virtual void AdjustNewParms() {}
    virtual void ShowParmSettings(CKiv_DevParm& parm) { (void)parm; }
    virtual BOOL StoreParmSettings(CKiv_DevParm& parm)
    {
        (void)parm;
        return TRUE;
    }
    virtual void ShowParmChannel(const CKiv_DevParm& parm) { (void)parm; }
    virtual void StoreParmChannel(CKiv_DevParm& parm) { (void)parm; }
    virtual void UpdateLayout() {}
    // Page-wide settings, read before the lists are stored on Finish.
    virtual BOOL ValidatePageSettings() { return TRUE; }
    // The page's own write-back and checks once the lists are stored.
    virtual BOOL CheckPageOnFinish() { return TRUE; }
    // The page's own buttons, after the list buttons were set.
    virtual void UpdatePageButtons() {}
    // Whether Add, Remove, Move Up and Move Down may be enabled at all.
    virtual bool ListButtonsAllowed() const;
    // Whether the fields show and store the parameter at this index.
    virtual bool SettingsFollowSelection(int nIndex) const
    {
        (void)nIndex;
        return true;
    }
    // After the shown parameter was stored as the selection moves.
    virtual void OnParmStored(CKiv_DevParm& parm) { (void)parm; }
    // The refusal of an argument outside Min..Max; the label is cut at its
    // first line break.
    virtual CString ArgOutOfRangeMessage(const CString& label, const CKiv_DevArg& arg) const;
    // A NID the page refuses to add (NID option), after its message.
    virtual BOOL CheckNewNID(DWORD dwNID)
    {
        (void)dwNID;
        return TRUE;
    }

    // The NID options: whether an added group stays in the Available list
    // (and a removed one is not offered again), and what follows each
    // change of the Selected NIDs.
    virtual bool KeepsAddedGroups() const { return false; }
    // The NIDs the Selected list starts with: the working copy's default
    // parameters.
    virtual void InitialNIDs(CDWordArray& nids) const;
    virtual void OnNIDAppended(DWORD dwNID) { (void)dwNID; }
    virtual void OnNIDRemoved(int nIndex) { (void)nIndex; }
    virtual void OnNIDMoved(int nFrom, int nTo)
    {
        (void)nFrom;
        (void)nTo;
    }
    bool UsesNIDs() const { return m_option != SelectedOption::kEntryRecords; }
    // Appends a Selected line (selected) and its NID; false when the list
    // took no line.
    bool AppendNID(DWORD dwNID);
    // Empties the Selected list and its NIDs (the hooks are not called).
    void ClearNIDs();

    // ---- The model's operations (the handlers without reading and
    // writing the fields)
    void FillParmLists();
    void SelChangeAvailable();
    void SelChangeSelected();
    // Stores the fields into the parameter they show; FALSE after the
    // message of a field that does not read.
    BOOL StoreShownParm();
    // FALSE after "Only %d parameters %s allowed." when the list is full.
    bool CheckParmLimit();
    BOOL StoreParmLists();
    virtual void UpdateListButtons();
    virtual void ShowUnitRadios(WORD wGroup);
    void HideUnitRadios();
    void ShowNote();
    // Forgets the records the page made: from now on the working copy owns them.
    void ReleaseCreatedParms();

    afx_msg void OnSelChangeAvailable();
    afx_msg void OnSelChangeSelected();
    afx_msg void OnUnitRadio(UINT nID);
    afx_msg void OnAdd();
    afx_msg void OnRemove();
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    afx_msg void OnToggleDetail();
    DECLARE_MESSAGE_MAP()

    // ---- Helpers of the pages
    CKiv2_SetupParmSelSht* GetParmSelSheet() const;
    // The sheet's working copy, null when the page has no usable sheet.
    CKiv_DevLibNode* WorkLib() const;
    const CKiv_DevLibNode* RefLib() const;
    CKiv_DevNode* LoggerNode() const;
    int OptionFlag() const;
    CListBox* AvailableList() const;
    CListBox* SelectedList() const;
    // The record of a Selected item (records option), or null.
    CKiv_DevParm* SelectedParm(int nIndex) const;
    int SelectedCount() const;

    void ShowItem(int nID, bool bShow);
    CComboBox* ComboItem(int nID) const;
    // Refills a list with the texts, the item data counting up from nFirstData.
    static void FillChoices(CComboBox& combo, std::span<const char* const> texts, int nFirstData);
    void EnableItem(int nID, bool bEnable);
    void SetSectionHeader(int nID, const char* toolTip);
    void SetItemToolTips(std::span<const CItemToolTip> tips);
    // The tool tips of the controls every sensor page has: the detail
    // toggle, the two lists and their buttons, and the switched power.
    void SetSensorPageToolTips();
    void SetDetailText();


    // Argument rows: shown from a parameter's ArgList with a printf format
    // taking the precision and the value; read back with Min..Max checks.
    void ShowArgRows(const CKiv_DevArgArray& args, const char* format);
    void HideArgRows();
    BOOL StoreArgRows(CKiv_DevArgArray& args);
    // Shows the present rows that are editable or, with details, all of
    // them; TRUE when any row is shown.
    bool LayoutArgRows();

    SelectedOption m_option;
    ListMode m_mode = ListMode::kList;
    int m_nUnit = -1;
    int m_nShownIndex = -1;
    BOOL m_bDetail = FALSE;
    bool m_bArgPresent[ArgRowCount] = {};
    bool m_bArgEditable[ArgRowCount] = {};
    CString m_strArgText[ArgRowCount];
    // Library mode: the groups on offer.
    CWordArray m_offeredGroups;
    // NID option: the Selected list's NIDs, in order.
    CDWordArray m_selectedNIDs;

private:
    // Reads the fields for a handler; false when there is no sheet or a
    // field does not read.
    bool BeginHandler();
    // A record built for a preview of the Available item; null in library
    // mode without exactly one template.
    std::unique_ptr<CKiv_DevParm> MakePreviewParm(int nAvailIndex) const;
    const CKiv_DevParm* LibraryTemplate() const;
    void FillAvailableRecords();
    void FillAvailableGroups();
    void FillSelectedRecords();
    void FillNIDLists();
    // Items of the groups, the last one selected; of the records' names.
    static void AddGroupItems(CListBox& list, const CWordArray& groups);
    static void AddRecordItems(CListBox& list, const CKiv_DevParmArray& parms);
    // The chosen Available item when Add may go on, -1 otherwise (after
    // the message when the Selected list is full).
    int ItemToAdd();
    // Puts a group taken off the Available list back on offer; not group 0,
    // which never leaves it.
    void OfferGroupAgain(CListBox& avail, WORD wGroup);
    void AddNID();
    void AddRecord();
    void RemoveNID(int nSel);
    void RemoveRecord(int nSel);
    void MoveSelected(int nStep);
    BOOL StoreNIDList();
    BOOL StoreRecordLists();
    bool IsCreated(const CKiv_DevParm* pParm) const;
    void ReleaseCreatedParm(CKiv_DevParm* pParm);
    void DeleteCreated(CKiv_DevParm* pParm);
    void SelectAvailableAfterRemoval(int nIndex);

    const CRuntimeClass* m_pSheetClass;
    // The working copy as the page found it, given back on Cancel.
    std::unique_ptr<CKiv_DevLibNode> m_pOpeningCopy;
    std::vector<std::unique_ptr<CKiv_DevParm>> m_createdParms;
};
