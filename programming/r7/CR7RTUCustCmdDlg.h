#pragma once
// "Define Custom AT Command": shows one stored custom AT command list (the
// commands and the answers expected of them) and lets the user add, edit,
// remove and reorder its entries. Stored texts are shown with their
// control characters as backslash escapes, so every entry fits one line.

#include "platform/ui/CDialog.h"

#include <vector>

class CStringArray;

class CR7RTUCustCmdDlg : public CDialog {
    DECLARE_DYNAMIC(CR7RTUCustCmdDlg)
public:
    static constexpr UINT IDD = 883;
    static constexpr int IDC_OK = 977;
    static constexpr int IDC_CANCEL = 1000;
    static constexpr int IDC_ADD = 1046;
    static constexpr int IDC_EDIT = 1258;
    static constexpr int IDC_UP = 1555;
    static constexpr int IDC_DOWN = 1556;
    static constexpr int IDC_REMOVE = 2500;
    static constexpr int IDC_LIST = 2595;

    explicit CR7RTUCustCmdDlg(CWnd* pParent = nullptr);

    void LoadCmds(const CStringArray& stored) { Load(m_cmds, stored); }
    void LoadResps(const CStringArray& stored) { Load(m_resps, stored); }
    void StoreCmds(CStringArray& stored) const { Store(m_cmds, stored); }
    void StoreResps(CStringArray& stored) const { Store(m_resps, stored); }

    static CString Escape(const CString& text);
    static CString Unescape(const CString& text);

    const std::vector<CString>& GetCmds() const { return m_cmds; }
    const std::vector<CString>& GetResps() const { return m_resps; }

protected:
    BOOL OnInitDialog() override;
    // Enter and Esc do not end the dialog; OK and Cancel do.
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnAdd();
    afx_msg void OnEdit();
    afx_msg void OnRemove();
    afx_msg void OnUp();
    afx_msg void OnDown();
    afx_msg void OnOkButton();
    afx_msg void OnCancelButton();
    afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListDblClick(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    static void Load(std::vector<CString>& shown, const CStringArray& stored);
    static void Store(const std::vector<CString>& shown, CStringArray& stored);
    void FillList();
    void UpdateButtons();
    int Selected() const;
    void Select(int nRow);
    void Swap(int nRow, int nOther);

    std::vector<CString> m_cmds;
    std::vector<CString> m_resps;
};
