#pragma once
// CDialogBar: a dialog template shown as a child window of a bar or panel
// (a page of a docking bar). It keeps the bar style it was created with and
// its default size: the template's size in pixels. Enter and Escape do not
// end it; it lives until its parent goes.

#include "platform/ui/CDialog.h"

// Modes of CalcDynamicLayout, as a docking bar asks for a size.
constexpr DWORD LM_STRETCH = 0x01;  // the size fills the dock's length
constexpr DWORD LM_HORZ = 0x02;     // the length is a width, else a height
constexpr DWORD LM_MRUWIDTH = 0x04; // the most recently used floating width
constexpr DWORD LM_HORZDOCK = 0x08; // docked on a horizontal side
constexpr DWORD LM_VERTDOCK = 0x10; // docked on a vertical side
constexpr DWORD LM_LENGTHY = 0x20;  // the length is a height
constexpr DWORD LM_COMMIT = 0x40;   // the size is taken

class CDialogBar : public CDialog {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar();
    ~CDialogBar() override;

    using CDialog::Create;
    // The template nIDTemplate as a child of pParentWnd with control id
    // nID; FALSE when the template is missing or the window cannot be made.
    virtual BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);

    // The size the bar asks for: its default size unless overridden.
    virtual CSize CalcDynamicLayout(int nLength, DWORD dwMode);

    DWORD GetBarStyle() const { return m_dwBarStyle; }

    // The template's size in pixels, once the window exists.
    CSize m_sizeDefault;

protected:
    void OnOK() override {}
    void OnCancel() override {}

    DWORD m_dwBarStyle = 0;
};
