#pragma once
// "Field Note": the time, kind and text of a field note. Choosing a kind
// puts its name into the note text. On OK the texts keep only letters,
// digits, "_" and white space; every other character becomes a blank, so a
// note stored in the program's files can hold no separator or markup.
// Guarded (977 is the default button, 1000 cancels).

#include "core/FieldNoteRec.h"
#include "platform/ui/CCommonCtrls.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CStdCtrls.h"

class CFieldNoteDlg : public CDialog {
public:
    enum { IDD = 671 };
    static constexpr int kMaxTextChars = 255;

    explicit CFieldNoteDlg(CWnd* pParentWnd = nullptr);

    FieldNoteRec m_note;

    // Every character that is not an ASCII letter or digit, "_" or white
    // space replaced by a blank.
    static CString CleanNoteText(const CString& text);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnTypeChange();
    afx_msg void OnGuardedOK();
    afx_msg void OnGuardedCancel();
    DECLARE_MESSAGE_MAP()

private:
    // The item the combo shows, or -1 when its text names no item.
    int ChosenTypeItem();

    CComboBox m_typeCombo;
    CDateTimeCtrl m_timeCtrl;
    CEdit m_noteEdit;
    CEdit m_detailEdit;
};
