#pragma once
// A popup bar of buttons, each standing for one value (a colour, a line
// style, ...): Pick shows it as a modal popup below a rectangle and returns
// TRUE when the user chose a button, whose data then is the selected data.
// Clicking outside the bar or pressing Escape closes it with no choice.
//
// The buttons lie in columns of nRows buttons each, every one of the given
// size within its margins. The bar draws each button's frame and then calls
// DrawButton, which subclasses override to draw what the button stands
// for. A button's data and tooltip come from the two tables, which callers
// fill before Pick. The default and custom buttons of the bar are shown
// only when their texts are not blank.

#include "platform/afx/CGeometry.h"
#include "platform/afx/CString.h"
#include "platform/ui/CWnd.h"

#include <vector>

class CDC;
class QEventLoop;

class COXPopupBarCtrl : public CWnd {
    DECLARE_DYNAMIC(COXPopupBarCtrl)
public:
    // Ids of the bar's buttons: button i has kFirstButtonId + i.
    static constexpr int kFirstButtonId = 100;
    static constexpr int kDefaultButtonId = 98;
    static constexpr int kCustomButtonId = 99;

    COXPopupBarCtrl(UINT nButtons, UINT nRows, DWORD dwDefault, CSize sizeButton, LPCTSTR lpszDefaultText,
                    LPCTSTR lpszCustomText);
    ~COXPopupBarCtrl() override;

    // Shows the bar below pParentRect (screen pixels, moved by sizeOffset)
    // until the user chooses a button or closes it.
    virtual BOOL Pick(CRect* pParentRect = nullptr, CSize sizeOffset = CSize(0, 0));

    void SetSelectedData(DWORD dwData) { m_dwSelected = dwData; }
    DWORD GetSelectedData() const { return m_dwSelected; }

    void SetButtonMargins(const CRect& margins) { m_rectMargins = margins; }
    const CRect& GetButtonMargins() const { return m_rectMargins; }
    // Kept for the callers that read it back; the bar's look and behaviour
    // do not depend on it.
    void SetPopupBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
    DWORD GetPopupBarStyle() const { return m_dwStyle; }

    UINT GetNumButtons() const { return m_nButtons; }
    UINT GetNumRows() const { return m_nRows; }
    CSize GetButtonSize() const { return m_sizeButton; }
    DWORD GetDefaultData() const { return m_dwDefault; }
    const CString& GetDefaultText() const { return m_strDefaultText; }
    const CString& GetCustomText() const { return m_strCustomText; }

    // Paints button nIndex into dc at rect (the button's own pixels): the
    // frame, then DrawButton. Public so that a bar's look can be checked.
    void PaintButton(CDC& dc, UINT nIndex, const CRect& rect);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnQtEvent(QEvent* event) override;

    // The data of each button and its tooltip, by button index.
    std::vector<DWORD> m_arrData;
    std::vector<CString> m_arrToolTipText;

protected:
    // Draws what button nIndex stands for; the base draws the frame, as
    // PaintButton does before it calls this.
    virtual void DrawButton(CDC& dc, UINT nIndex, const CRect& rect);

private:
    BOOL CreateBar(const CRect* pParentRect, CSize sizeOffset);
    void AddButton(int nID, const CString& text, int row, int col, int span);
    void End(BOOL bChosen);

    UINT m_nButtons;
    UINT m_nRows;
    DWORD m_dwDefault;
    CSize m_sizeButton;
    CString m_strDefaultText;
    CString m_strCustomText;
    CRect m_rectMargins{1, 1, 1, 1};
    DWORD m_dwStyle = 0;
    DWORD m_dwSelected = 0;
    bool m_bEnded = false;
    BOOL m_bChosen = FALSE;
    QEventLoop* m_pLoop = nullptr;
};
