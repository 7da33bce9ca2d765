#pragma once
// The file, colour and font dialogs. Each is a modal interaction: with a
// responder installed the responder chooses (through the Set... functions
// below) and answers IDOK or IDCANCEL; otherwise the Qt dialog is shown.

#include "platform/ui/CDialog.h"

#include <vector>

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_EFFECTS = 0x00000100;

class CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd);
};

struct OPENFILENAME {
    DWORD lStructSize = sizeof(OPENFILENAME);
    LPCTSTR lpstrTitle = nullptr;
    LPCTSTR lpstrInitialDir = nullptr;
    DWORD Flags = 0;
    DWORD nFilterIndex = 1;
};

// Before a choice is let go, the dialog refuses a read-only file when
// OFN_NOREADONLYRETURN is set, and a save dialog with OFN_OVERWRITEPROMPT
// asks before it names an existing file; either way the user chooses again.
// Both are message boxes, so that a responder answers them too.
class CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // lpszFilter is "Name (*.ext)|*.ext|All Files (*.*)|*.*||".
    CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr);

    OPENFILENAME m_ofn;

    INT_PTR DoModal() override;

    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;

    BOOL IsOpenDialog() const { return m_bOpenFileDialog; }
    CString GetDefExt() const { return m_strDefExt; }
    CString GetInitialFileName() const { return m_strFileName; }
    CString GetFilter() const { return m_strFilter; }

    // What the user chose; a responder calls it before answering IDOK.
    void SetChosenPaths(const std::vector<CString>& paths);

private:
    // One showing of the dialog (or the responder's answer).
    INT_PTR AskForPaths();
    BOOL AcceptChoice();

    BOOL m_bOpenFileDialog;
    CString m_strDefExt;
    CString m_strFileName;
    CString m_strFilter;
    std::vector<CString> m_chosen;
};

struct CHOOSECOLOR {
    DWORD lStructSize = sizeof(CHOOSECOLOR);
    COLORREF rgbResult = 0;
    DWORD Flags = 0;
};

class CColorDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    CHOOSECOLOR m_cc;

    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF clr) { m_cc.rgbResult = clr; }
};

// The font dialog works on a face name, a size in tenths of a point and the
// style flags.
class CFontDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFontDialog)
public:
    explicit CFontDialog(LPCTSTR lpszFaceName = "Arial", int nPointSizeTenths = 100, LONG lWeight = 400,
                         BOOL bItalic = FALSE, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;

    CString GetFaceName() const { return m_strFaceName; }
    int GetSize() const { return m_nSize; }
    LONG GetWeight() const { return m_lWeight; }
    BOOL IsBold() const { return m_lWeight >= 600 ? TRUE : FALSE; }
    BOOL IsItalic() const { return m_bItalic; }
    BOOL IsUnderline() const { return m_bUnderline; }
    BOOL IsStrikeOut() const { return m_bStrikeOut; }
    COLORREF GetColor() const { return m_color; }

    void SetChosenFont(LPCTSTR lpszFaceName, int nPointSizeTenths, LONG lWeight, BOOL bItalic, BOOL bUnderline,
                       BOOL bStrikeOut, COLORREF color);

private:
    CString m_strFaceName;
    int m_nSize;
    LONG m_lWeight;
    BOOL m_bItalic;
    BOOL m_bUnderline = FALSE;
    BOOL m_bStrikeOut = FALSE;
    COLORREF m_color = 0;
    DWORD m_dwFlags;
};

// Runs the responder when one is installed; otherwise checks that someone
// can answer. Returns -1 when the Qt dialog must be shown.
int AfxAskCommonDialogResponder(CCommonDialog& dialog, LPCTSTR lpszWhat);

// The Qt form of a file-dialog filter: "Name (*.ext);;All Files (*)".
CString AfxQtFileFilter(LPCTSTR lpszFilter);
