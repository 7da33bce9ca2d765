#pragma once
// "Level to Flow Property": the measuring weir of a level channel and its
// constants. The opener hands in a copy of its settings and takes the copy
// back only when the dialog closes with OK. Only the constants the chosen
// device uses are shown; a hidden constant keeps its value in the data.

#include "drivers/korvane/loggers/CLevel2FlowObj.h"
#include "platform/afx/CString.h"
#include "platform/ui/CDialog.h"

class CLevel2FlowPropDlg : public CDialog {
    DECLARE_DYNAMIC(CLevel2FlowPropDlg)
public:
    enum { IDD = 23103 };
    static constexpr int IDC_DEVICE = 1944;
    static constexpr int IDC_LABEL1 = 1946;
    static constexpr int IDC_LABEL2 = 1947;
    static constexpr int IDC_LABEL3 = 1948;
    static constexpr int IDC_CONST1 = 1949;
    static constexpr int IDC_CONST2 = 1950;
    static constexpr int IDC_CONST3 = 1951;
    static constexpr int IDC_NOTE = 1954;

    explicit CLevel2FlowPropDlg(CWnd* pParentWnd = nullptr);

    CLevel2FlowObj m_Level2Flow;
    CString m_strLabel1;
    CString m_strLabel2;
    CString m_strLabel3;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // Shows the labels and edits of the constants the device uses and its
    // equation in the note.
    void UpdateLabels();

    afx_msg void OnSelChangeDevice();
    DECLARE_MESSAGE_MAP()
};
