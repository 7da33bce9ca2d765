#pragma once
// The serial port settings dialog: port, baud rate, data bits, stop bits,
// parity and handshake of one link.
//
// The caller copies the settings it wants edited into m_PortInfo, runs the
// dialog and, after IDOK, copies m_PortInfo back. Only "&OK" (977) and
// "&Cancel" (1000) close it; Enter, Escape and the close box do nothing.
// A list that opened without selection (its setting was not one of the
// list's values) keeps that setting as it was when OK is pressed.

#include "comm/CCommPortInfo.h"
#include "platform/ui/CDialog.h"

class CComboBox;

class CCommSetupDlg : public CDialog {
    DECLARE_DYNAMIC(CCommSetupDlg)
public:
    enum { IDD = 23068 };

    explicit CCommSetupDlg(CWnd* pParentWnd = nullptr);

    // Empties the combo box and adds each text of a list that ends with a
    // null entry, in order.
    static void FillComboFromList(CComboBox& combo, const LPCTSTR* ppszList);
    // "COM1" to "COM80".
    static void FillPortCombo(CComboBox& combo);

    // The settings being edited.
    CCommPortInfo m_PortInfo;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnOkButton();
    afx_msg void OnCancelButton();

    DECLARE_MESSAGE_MAP()

private:
    CComboBox& Combo(int nID);
};
