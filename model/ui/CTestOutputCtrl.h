#pragma once
// The connection test's output window: a read-only text pane of lines, to
// which a line can be added or text appended to the last line, each in the
// text colour set at the time.

#include "model/PelkConnectionTest.h"
#include "platform/ui/CWnd.h"

#include <vector>

class QPlainTextEdit;

class CTestOutputCtrl : public CWnd, public CPelkTestOutput {
    DECLARE_DYNAMIC(CTestOutputCtrl)
public:
    // The Windows extended style of a thin sunken edge.
    static constexpr DWORD ExStaticEdge = 0x00020000;

    // WS_EX_CLIENTEDGE or ExStaticEdge in dwExStyle give it a sunken edge.
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwExStyle = 0);

    void AddLine(LPCTSTR text) override;
    void AppendToLine(LPCTSTR text) override;
    // 0x00BBGGRR, as the Windows colour values.
    void SetTextColor(DWORD rgb) override { m_color = rgb; }

    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    CString GetLine(int nIndex) const { return m_lines[static_cast<size_t>(nIndex)]; }
    // The colour the line was begun in.
    DWORD GetLineColor(int nIndex) const { return m_lineColors[static_cast<size_t>(nIndex)]; }

private:
    void Insert(const CString& text, bool bNewLine);
    QPlainTextEdit* Pane() const;

    std::vector<CString> m_lines;
    std::vector<DWORD> m_lineColors;
    DWORD m_color = 0;
};
