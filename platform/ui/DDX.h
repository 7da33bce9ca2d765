#pragma once
// Dialog data exchange and validation.
//
// DoDataExchange calls DDX_ functions that move a member to its control
// (loading) or from it (saving, m_bSaveAndValidate), and DDV_ functions
// that check a saved value. A value that fails shows the standard prompt
// in a message box, puts the focus back on its control and ends the
// exchange: UpdateData then returns FALSE and the dialog stays open.

#include "platform/afx/CString.h"
#include "platform/ui/UiTypes.h"

class CTime;
class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control with the id; it becomes the one a failure returns to.
    // An id the dialog does not have is a fault of the program and throws
    // std::logic_error naming it.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Returns the focus to the last prepared control (selecting an edit's
    // text) and ends the exchange with a CUserException.
    [[noreturn]] void Fail();

    int m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;
};

// The standard prompts of the exchange.
constexpr UINT AFX_IDP_PARSE_INT = 0xF110;
constexpr UINT AFX_IDP_PARSE_REAL = 0xF111;
constexpr UINT AFX_IDP_PARSE_INT_RANGE = 0xF112;
constexpr UINT AFX_IDP_PARSE_REAL_RANGE = 0xF113;
constexpr UINT AFX_IDP_PARSE_STRING_SIZE = 0xF114;
constexpr UINT AFX_IDP_PARSE_RADIO_BUTTON = 0xF115;
constexpr UINT AFX_IDP_PARSE_BYTE = 0xF116;
constexpr UINT AFX_IDP_PARSE_UINT = 0xF117;
constexpr UINT AFX_IDP_PARSE_DATETIME = 0xF118;
// The text of a standard prompt ("%1" and "%2" stand for the limits).
LPCTSTR AfxDataExchangePrompt(UINT nIDPrompt);

// The readers of the number fields, for forms that check a typed text
// themselves: the whole text (blanks around it allowed) as a finite real
// number, or as decimal digits with an optional sign within the limits;
// false for anything else ("12abc", "", "nan", "1e400", "0x10").
bool AfxParseReal(const CString& text, double& value);
// The same for a number kept as a 32-bit float: one past its range is none.
bool AfxParseFloat(const CString& text, float& value);
bool AfxParseInteger(const CString& text, long long minVal, long long maxVal, long long& value);

// Text of any control, as a number or as the text itself.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);

// Buttons: 0, 1 or 2 for a check box; the index of the checked button of
// the group that starts at nIDC (-1 for none) for radio buttons.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);

// Combo and list boxes: the selected index (-1 for none), or the text. A
// loaded text selects the first item that starts with it (the Exact forms:
// that equals it, ignoring case); a combo box with an edit field shows a
// text that matches no item as typed.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value);

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value);
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value);

// Binds a control class member to its control the first time.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// Checks of saved values; nothing happens while loading except that
// DDV_MaxChars limits the edit field's length.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal);
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
// A real member kept as a double that the device stores as a 32-bit float:
// a value past the float's range is refused with the standard prompt.
void DDV_Float32(CDataExchange* pDX, double value);
