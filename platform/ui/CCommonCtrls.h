#pragma once
// The common controls: up-down (spin), progress bar, slider, tab control,
// date-time picker and animation.

#include "platform/ui/CWnd.h"

class CTime;

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The up arrow moves towards nUpper, which may be the smaller bound.
    void SetRange(short nLower, short nUpper);
    void SetRange32(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    void GetRange32(int& nLower, int& nUpper) const { GetRange(nLower, nUpper); }
    // The position, read from the buddy's text when the buddy shows it.
    int GetPos() const;
    int SetPos(int nPos);
    int GetPos32(BOOL* lpbError = nullptr) const;
    int SetPos32(int nPos) { return SetPos(nPos); }
    CWnd* SetBuddy(CWnd* pWndBuddy);
    CWnd* GetBuddy() const;
    int SetBase(int nBase);
    UINT GetBase() const;
};

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetRange(short nLower, short nUpper);
    void SetRange32(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    // SetPos and OffsetPos keep the position within the range; StepIt
    // starts over from the lower bound once it passes the upper one. Each
    // returns the previous position.
    int SetPos(int nPos);
    int GetPos() const;
    int OffsetPos(int nPos);
    int SetStep(int nStep);
    int StepIt();
};

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    void SetRangeMin(int nMin, BOOL bRedraw = FALSE);
    void SetRangeMax(int nMax, BOOL bRedraw = FALSE);
    void GetRange(int& nMin, int& nMax) const;
    int GetRangeMin() const;
    int GetRangeMax() const;
    int GetPos() const;
    void SetPos(int nPos);
    void SetTicFreq(int nFreq);
    int SetPageSize(int nSize);
    int GetPageSize() const;
    int SetLineSize(int nSize);
    int GetLineSize() const;
};

class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    LONG InsertItem(int nItem, LPCTSTR lpszItem);
    LONG InsertItem(int nItem, const TCITEM* pTabCtrlItem);
    LONG InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    // Choosing a tab from the program does not notify the parent.
    int GetCurSel() const;
    int SetCurSel(int nItem);
    BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const;
    BOOL SetItem(int nItem, const TCITEM* pTabCtrlItem);
    // The page area below the tabs, in the control's client coordinates
    // (bLarger FALSE), or the control around a page area (bLarger TRUE).
    void AdjustRect(BOOL bLarger, LPRECT lpRect) const;
};

constexpr DWORD GDT_ERROR = static_cast<DWORD>(-1);
constexpr DWORD GDT_VALID = 0;
constexpr DWORD GDT_NONE = 1;

class CDateTimeCtrl : public CWnd {
    DECLARE_DYNAMIC(CDateTimeCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Local time, to the second. A picker made with DTS_SHOWNONE has a none
    // state: SetTime(nullptr) enters it (FALSE for other pickers), GetTime
    // then answers GDT_NONE, and setting or editing a time leaves it.
    BOOL SetTime(const CTime* pTimeNew);
    DWORD GetTime(CTime& timeDest) const;
    // A Windows picker format: d dd ddd dddd M MM MMM MMMM y yy yyyy h hh H
    // HH m mm s ss t tt and quoted text; null or empty restores the
    // picker's own format for its style.
    BOOL SetFormat(LPCTSTR pstrFormat);
    BOOL SetRange(const CTime* pMinRange, const CTime* pMaxRange);
};

class CAnimateCtrl : public CWnd {
    DECLARE_DYNAMIC(CAnimateCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Opens an animation file in a format Qt's image readers play (GIF and
    // the like, whatever its name); FALSE when it cannot be read, leaving
    // the control empty.
    BOOL Open(LPCTSTR lpszFileName);
    BOOL Close();
    BOOL Play(UINT nFrom = 0, UINT nTo = static_cast<UINT>(-1), UINT nRep = static_cast<UINT>(-1));
    BOOL Stop();
    BOOL IsOpen() const;
};
