#pragma once
// Property sheets and their pages, in tabbed and wizard form.
//
// Pages are added in order and keep it; a page's window is created the
// first time it becomes active, so a page the user never opened is neither
// loaded nor applied. Leaving a page asks its OnKillActive (the default
// saves and checks its fields); entering one calls OnSetActive (the default
// reloads the fields after the first time). OK and Apply give every page
// that was opened its OnApply (the default calls OnOK); Cancel asks the
// active page's OnQueryCancel and then gives every opened page its OnReset
// (the default calls OnCancel).
//
// A wizard shows Back, Next, Finish and Cancel. Back and Next ask the page
// (OnWizardBack, OnWizardNext): 0 moves to the neighbouring page, -1 stays,
// any other value is the template id of the page to go to. Finish asks
// OnWizardFinish and ends the sheet with ID_WIZFINISH.

#include "platform/ui/CDialog.h"

#include <vector>

class CTabCtrl;
class QLabel;
class QPushButton;

struct PROPSHEETHEADER {
    DWORD dwSize = sizeof(PROPSHEETHEADER);
    DWORD dwFlags = 0;
    LPCTSTR pszCaption = nullptr;
    UINT nStartPage = 0;
    HBITMAP hbmWatermark = nullptr;
    HPALETTE hplWatermark = nullptr;
    HBITMAP hbmHeader = nullptr;
};

struct PROPSHEETPAGE {
    DWORD dwSize = sizeof(PROPSHEETPAGE);
    DWORD dwFlags = 0;
    LPCTSTR pszTitle = nullptr;
    LPCTSTR pszHeaderTitle = nullptr;
    LPCTSTR pszHeaderSubTitle = nullptr;
};

// Messages a page or the program sends its sheet.
constexpr UINT PSM_SETCURSEL = WM_USER + 101;
constexpr UINT PSM_CHANGED = WM_USER + 104;
constexpr UINT PSM_CANCELTOCLOSE = WM_USER + 107;
constexpr UINT PSM_UNCHANGED = WM_USER + 109;
constexpr UINT PSM_SETTITLE = WM_USER + 111;
constexpr UINT PSM_SETWIZBUTTONS = WM_USER + 112;
constexpr UINT PSM_PRESSBUTTON = WM_USER + 113;
constexpr UINT PSM_SETFINISHTEXT = WM_USER + 115;

constexpr UINT AFX_IDC_TAB_CONTROL = 0x3020;

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    void Construct(UINT nIDTemplate, UINT nIDCaption = 0);

    PROPSHEETPAGE m_psp;
    CString m_strHeaderTitle;
    CString m_strHeaderSubTitle;

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    virtual BOOL OnWizardFinish();
    // A page's OK and Cancel are those of its sheet: they close nothing.
    void OnOK() override;
    void OnCancel() override;

    // Marks the page changed (the sheet enables Apply) or unchanged.
    void SetModified(BOOL bChanged = TRUE);
    BOOL IsModified() const { return m_bModified; }
    void CancelToClose();

    // The tab caption: the title given in m_psp, the caption string, or
    // the template's caption.
    CString GetTabCaption() const;
    CPropertySheet* GetSheet() const { return m_pSheet; }

protected:
    friend class CPropertySheet;
    BOOL CreatePageWindow(CPropertySheet* pSheet);

    UINT m_nIDCaption = 0;
    BOOL m_bModified = FALSE;
    BOOL m_bFirstSetActive = TRUE;
    CPropertySheet* m_pSheet = nullptr;

    DECLARE_MESSAGE_MAP()
};

// The wizard page with a header title and subtitle.
class CPropertyPageEx : public CPropertyPage {
    DECLARE_DYNAMIC(CPropertyPageEx)
public:
    CPropertyPageEx() = default;
    explicit CPropertyPageEx(UINT nIDTemplate, UINT nIDCaption = 0, UINT nIDHeaderTitle = 0,
                             UINT nIDHeaderSubTitle = 0);
};

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;
    void Construct(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    void Construct(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    PROPSHEETHEADER m_psh;

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);
    CString GetTitle() const { return m_strCaption; }
    CTabCtrl* GetTabControl() const;

    // IDOK or IDCANCEL; ID_WIZFINISH or IDCANCEL for a wizard; -1 when a
    // page's template is missing.
    virtual INT_PTR DoModal();
    virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0);
    void EndDialog(int nEndID);
    // TRUE once EndDialog has ended the modal run under way.
    BOOL HasEnded() const { return m_bEnded ? TRUE : FALSE; }

    void SetWizardMode();
    BOOL IsWizard() const;
    void SetWizardButtons(DWORD dwFlags);
    // Shows the Finish button with this text in place of Back and Next.
    void SetFinishText(LPCTSTR lpszText);
    BOOL PressButton(int nButton);

    // Runs when the sheet's window exists; the base activates the start
    // page, so an override calls it first.
    virtual BOOL OnInitDialog();

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnQtEvent(QEvent* event) override;

    // Called by pages.
    void OnPageModified();

protected:
    afx_msg void OnOK();
    afx_msg void OnCancel();
    afx_msg void OnApplyNow();
    afx_msg void OnWizBack();
    afx_msg void OnWizNext();
    afx_msg void OnWizFinish();

    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateSheetWindow(CWnd* pOwner);
    BOOL ActivatePage(int nPage, BOOL bAskCurrent);
    BOOL ApplyPages();
    void ResetPages();
    void MoveWizard(LRESULT target, int step);
    void UpdateApplyButton();
    void UpdateHeader();
    QPushButton* Button(int nID) const;

    std::vector<CPropertyPage*> m_pages;
    CString m_strCaption;
    CWnd* m_pParentWnd = nullptr;
    int m_nActive = -1;
    int m_nModalResult = -1;
    bool m_bInModal = false;
    bool m_bEnded = false;
    bool m_bFinishTextMode = false;
    QEventLoop* m_pModalLoop = nullptr;
    QWidget* m_pPageArea = nullptr;
    QLabel* m_pHeaderTitle = nullptr;
    QLabel* m_pHeaderSubTitle = nullptr;
    QWidget* m_pHeader = nullptr;
};

class CPropertySheetEx : public CPropertySheet {
    DECLARE_DYNAMIC(CPropertySheetEx)
public:
    CPropertySheetEx() = default;
    explicit CPropertySheetEx(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0,
                              HBITMAP hbmWatermark = nullptr, HPALETTE hpalWatermark = nullptr,
                              HBITMAP hbmHeader = nullptr);
    explicit CPropertySheetEx(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0,
                              HBITMAP hbmWatermark = nullptr, HPALETTE hpalWatermark = nullptr,
                              HBITMAP hbmHeader = nullptr);
};
