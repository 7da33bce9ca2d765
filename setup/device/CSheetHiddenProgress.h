#pragma once
// The frame of a page's device write: the page's sheet is hidden, 300 ms
// pass with the messages pumped, and a progress box shows the caption, the
// action on line 2 and "Please wait." on line 1. At the end of the scope the
// box goes and the sheet shows again. When the box cannot be made the work
// goes on without it (Display() is then null).

#include "platform/afx/AfxTypes.h"

#include <memory>

class CMsgDlgProgressBox;
class CProgressDisplay;
class CWnd;

class CSheetHiddenProgress {
public:
    CSheetHiddenProgress(CWnd* pSheet, LPCTSTR caption, LPCTSTR action);
    ~CSheetHiddenProgress();
    CSheetHiddenProgress(const CSheetHiddenProgress&) = delete;
    CSheetHiddenProgress& operator=(const CSheetHiddenProgress&) = delete;

    CProgressDisplay* Display() const;

private:
    CWnd* m_pSheet;
    std::unique_ptr<CMsgDlgProgressBox> m_pBox;
};
