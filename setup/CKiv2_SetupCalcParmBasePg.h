#pragma once
// What the two calculated-parameter pages share: the sheet's context (the
// working library node, the data source whose parameters are offered and
// how many of them), the title and note, the unit radio group of the
// result, the combos of source parameters, and the steps of Finish that
// are the same on both (the context checks, the result's unit, the
// questions, the new parameter NID list).
//
// The result NID list holds one NID: the working node's first default
// parameter, whose unit the radio group chooses.

#include "platform/afx/CString.h"
#include "platform/afx/CPtrArray.h"
#include "setup/CKiv2_SetupBasePg.h"
#include "settings/ui/ItemToolTips.h"

#include <initializer_list>
#include <span>

class CBaseDataSrc;
class CComboBox;
class CKiv2_SetupParmSelSht;
class CKiv_DevLibNode;
class CParmObj;

class CKiv2_SetupCalcParmBasePg : public CKiv2_SetupBasePg {
    DECLARE_DYNAMIC(CKiv2_SetupCalcParmBasePg)
public:
    static constexpr int IDC_DEVICE_GROUP = 2504;
    static constexpr int IDC_UNIT_CAPTION = 2617;
    static constexpr int IDC_FIRST_UNIT = 980;
    static constexpr int IDC_NOTE = 2437;

    int m_nUnitChoice = -1;
    CString m_strUnitCaption;
    CDWordArray m_dwNIDList;

protected:
    CKiv2_SetupCalcParmBasePg(UINT nIDTemplate, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle);

    void DoDataExchange(CDataExchange* pDX) override;

    // ---- The sheet's context
    CKiv2_SetupParmSelSht* GetCalcSheet() const;
    CKiv_DevLibNode* WorkLib() const;
    CBaseDataSrc* DataSrc() const;
    // The number of the data source's parameters offered in the combos.
    int OfferedParmCount() const;

    // ---- Opening
    // The group box: the model, "-" and the sub-model when there is one;
    // "Sensor" without a node. The note: "Note: " and the entry's note,
    // hidden when the note is empty.
    void ShowTitleAndNote();
    // The result NID list from the node's first default parameter, the
    // unit choice from its unit, the radio buttons and the caption.
    void InitUnits();
    // Labels the radio buttons with the units of the group; the caption
    // becomes the group's name and " Unit".
    void ShowUnits(int nGroup);
    // Empties the combo and lists the offered parameters by their display
    // text, each with its index as item data.
    void FillParmCombo(int nID);
    // Selects the entry whose item data is nIndex, else entry nDefault
    // (none when the list is shorter).
    void SelectParm(int nID, int nIndex, int nDefault);

    // ---- The selections
    // The data source's parameter the combo selects, with its index;
    // null when there is no selection or it names no parameter.
    CParmObj* SelectedParm(int nID, int* pIndex = nullptr) const;
    // The parameter library's group name of a parameter's NID.
    static CString GroupName(const CParmObj& parm);
    static int ParmGroup(const CParmObj& parm);
    static int ParmUnit(const CParmObj& parm);

    // ---- Finish
    // The working node, the data source and the result NID list must be
    // there; then the result NID takes the chosen unit.
    BOOL CheckContextAndUnit();
    // Rebuilds the node's parameter NID list from the result NID list.
    void StoreResultNIDs();
    // A yes/no question; TRUE for "Yes".
    static BOOL Ask(const CString& question);
    // A question asked only when its condition holds.
    struct CQuestion {
        bool bAsk;
        CString text;
    };
    // Asks the questions whose condition holds, in order; FALSE at the
    // first "No".
    static BOOL AskEach(std::initializer_list<CQuestion> questions);
    // The question's text with the names in place of its "%s".
    template <class... TNames>
    static CString Question(const char* format, const TNames&... names)
    {
        CString text;
        text.Format(format, static_cast<const char*>(names.GetString())...);
        return text;
    }
    // Shows a refusal and answers FALSE.
    static BOOL Refuse(const CString& text);

    // ---- Controls
    void ShowItem(int nID, bool bShow);
    CComboBox* ComboItem(int nID) const;
    void SetPageToolTips(std::span<const CItemToolTip> tips);
};
