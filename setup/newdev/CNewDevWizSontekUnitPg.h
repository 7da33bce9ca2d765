#pragma once
// The page after the Summary page where the user decides, for the
// parameters the created device reported, which ones to keep and in which
// unit each is logged. The page works on its own copy of the creation
// context's parameter list, taken when it is first shown, and writes the
// copy back on Next or Finish.

#include "core/CMyArrays.h"
#include "setup/ParmUnitButtons.h"
#include "setup/newdev/CNewDevWizBasePg.h"
#include "widgets/CParmTreeCtrl.h"

class CNewDevWizSontekUnitPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizSontekUnitPg)
public:
    enum { IDD = 23098 };
    static constexpr int IDC_PARM_TREE = 1130;
    static constexpr int UnitButtonCount = kParmUnitButtonCount;
    static constexpr const int (&kUnitButtonIDs)[UnitButtonCount] = kParmUnitButtonIDs;

    CNewDevWizSontekUnitPg();

    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnWizardFinish() override;

    CParmTreeCtrl& GetParmTree() { return m_ParmTree; }
    // The page's copy: the NIDs with the units chosen so far, and the
    // selection flags as last written.
    const CMyDWordArray& GetNIDs() const { return m_NIDs; }
    const CMyWordArray& GetFlags() const { return m_Flags; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnClickParmTree(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    void FillTree(DWORD dwDevType);
    // Keeps the unit chosen for the parameter shown so far and shows the
    // units of the selected one.
    void OnTreeClick();
    void ShowUnitsOf(DWORD dwNID);
    // Takes the tree's checks and writes the copy back into the context;
    // FALSE when the copy no longer matches the context's list.
    BOOL StoreParms();

    CParmTreeCtrl m_ParmTree;
    // The unit radio group; -1 while none is chosen.
    int m_nUnit = -1;
    // The position of the parameter whose units the buttons show, or -1.
    int m_nShown = -1;
    CMyDWordArray m_NIDs;
    CMyWordArray m_Flags;
};
