#pragma once
// The screen of the Pluvio rain gauge's pass-through terminal: an edit
// control with its own 5-row by 17-column character screen drawn in a
// fixed-pitch font, and a ring of the bytes typed or pressed on the keypad
// but not yet sent (16 slots, one kept free: at most 15 bytes wait). Esc
// is sent as "C" (the gauge's cancel key), the arrow keys as their VT100
// sequences. CTerminalEditLink connects it to the gauge's link and turns
// the gauge's output, with its cursor-position and clear sequences, into
// screen changes.

#include "widgets/CMyStatic.h"

#include <QFont>

#include <array>
#include <memory>
#include <string>

class CCommBase;
class QObject;

class CTerminalEdit : public CMyEdit {
    DECLARE_DYNAMIC(CTerminalEdit)
public:
    static constexpr int kRows = 5;
    static constexpr int kColumns = 17;
    static constexpr int kRingSize = 16;
    static constexpr int kOrigin = 6;

    CTerminalEdit();
    ~CTerminalEdit() override;

    // Binds the dialog's edit, paints it and takes its keys.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // The control grows to hold the whole screen in the font.
    void SetTermFont(const QFont& font);

    void PutChar(BYTE byte);
    // Clamped to the screen.
    void MoveCursor(int nRow, int nColumn);
    // Blanks from the cursor cell to the end of the screen.
    void ClearToEnd();
    void ClearScreen();
    void NewLine();
    void AdvanceCursor();

    // FALSE when the ring is full.
    BOOL QueueKey(BYTE byte);
    // Stops at the first byte the ring refuses.
    BOOL QueueKeys(const char* bytes);
    // The oldest queued byte; 0 when none waits.
    BYTE GetKey();
    // The typed character as the gauge takes it.
    void OnChar(UINT nChar);
    // The arrow keys' sequences; other keys queue nothing.
    void OnKeyUp(int nQtKey);

    CString GetRow(int i) const;
    int GetCursorRow() const { return m_nRow; }
    int GetCursorColumn() const { return m_nColumn; }
    void PaintBackground();
    void InvalidateScreen();

private:
    bool OnPaint(QWidget* widget);

    std::array<char, kRows * kColumns> m_screen{};
    int m_nRow = 0;
    int m_nColumn = 0;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    int m_bMeasured = 0;
    std::array<BYTE, kRingSize> m_ring{};
    int m_nRead = 0;
    int m_nWrite = 0;
    QFont m_font;
    std::unique_ptr<QObject> m_painter;
    std::unique_ptr<QObject> m_keys;
};

class CTerminalEditLink {
public:
    static constexpr DWORD kByteTimeoutMs = 250;
    // A gauge that never pauses still lets each timer tick end.
    static constexpr int kMaxBytesPerPass = 4096;

    void Reset();
    // 1 when the comm object is open; else the link is cleared and 0
    // returned.
    int Attach(CCommBase* pComm, CTerminalEdit* pScreen);
    void Detach();
    BOOL IsActive() const { return m_bActive; }
    void SetActive(BOOL bActive) { m_bActive = bActive ? 1 : 0; }
    CCommBase* GetComm() const { return m_pComm; }

    void SendKeys();
    // Reads until the gauge is silent for a byte time-out; TRUE when the
    // screen changed.
    BOOL ReceiveAndParse();
    void Service();
    void ClearDisplay();
    // One byte of the gauge's output through the escape parser; TRUE when
    // the screen changed.
    BOOL ParseByte(BYTE byte);

private:
    // The final character ends a sequence where it arrives.
    enum class EState { Normal, Escape, First, Second };
    void EndSequence(BYTE final);
    // A third digit abandons the sequence (FALSE).
    BOOL AddDigit(BYTE byte);

    CCommBase* m_pComm = nullptr;
    CTerminalEdit* m_pScreen = nullptr;
    int m_bActive = 0;
    EState m_state = EState::Normal;
    int m_nFirst = 0;
    int m_nSecond = 0;
    std::string m_digits;
};
