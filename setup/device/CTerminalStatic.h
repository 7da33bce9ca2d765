#pragma once
// The screen of a pass-through terminal: a static control with its own
// 24-row by 79-column character screen, a cursor and a queue of the keys
// typed but not yet sent. The device's text is written into the screen
// (WriteText) and painted in a fixed-pitch font; the keys typed while the
// control has the focus go into the queue (OnChar), which keeps one entry
// free and so holds at most 15 keys.

#include "widgets/CMyStatic.h"

#include <QFont>

#include <array>
#include <memory>

class QObject;

class CTerminalStatic : public CMyStatic {
    DECLARE_DYNAMIC(CTerminalStatic)
public:
    static constexpr int kRows = 24;
    static constexpr int kColumns = 79;
    static constexpr int kQueueSize = 16;

    CTerminalStatic();
    ~CTerminalStatic() override;

    // Binds the dialog's control, paints it and takes its keys.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // The control grows to hold the whole screen in the font.
    void SetTermFont(const QFont& font);
    const QFont& GetTermFont() const { return m_font; }

    void ClearScreen();
    void ScrollUp();
    void NewLine();
    // Backspace, carriage return and line feed move the cursor; every other
    // byte is stored at the cursor, which wraps after column 78.
    void WriteText(const char* text, int nCount);
    // Queues the key's low byte; a key that finds the queue full is dropped.
    void OnChar(UINT nChar);
    // The oldest queued key; 0 when the queue is empty.
    BYTE GetKey();
    // The 79 characters of row i (blank for a row outside the screen).
    CString GetRow(int i) const;
    int GetCursorRow() const { return m_nRow; }
    int GetCursorColumn() const { return m_nColumn; }
    // Fills the control with the background colour when it is opaque.
    void PaintBackground();
    // Repaints the screen without erasing the background first.
    void InvalidateScreen();

private:
    bool OnPaint(QWidget* widget);
    bool OnKeyPress(int key, const QString& text);

    int m_nRow = 0;
    int m_nColumn = 0;
    std::array<char, kRows * kColumns> m_screen{};
    int m_nQueueHead = 0;
    int m_nQueueTail = 0;
    std::array<BYTE, kQueueSize> m_queue{};
    int m_nCharWidth = 0;
    int m_nLineHeight = 0;
    int m_bMeasured = 0;
    QFont m_font;
    std::unique_ptr<QObject> m_painter;
    std::unique_ptr<QObject> m_keys;
};
