#pragma once
// The text of a terminal window, as received text changes it: backspaces
// erase, a carriage return that is not followed by a line feed starts its
// line over, and the oldest text goes once the window grows large, so a
// device that sends without end keeps the window's size bounded.
//
// Lines end in CR LF, as in an edit control.

#include <string>

class CTermScreen {
public:
    // A window of this many characters or more loses its oldest kTrimBy.
    static constexpr size_t kTrimAt = 16384;
    static constexpr size_t kTrimBy = 4096;

    void AppendText(const std::string& text);
    void Clear() { m_text.clear(); }
    const std::string& GetText() const { return m_text; }
    // Bumped by every change, so a window showing the text redraws only
    // when it changed.
    unsigned long GetChangeCount() const { return m_nChanges; }

private:
    void TrimOldest();
    // Backspaces inside the text remove the character before them; those
    // at its start are counted in nErase, to take from the window.
    static std::string ResolveBackspaces(const std::string& text, size_t& nErase);
    void RestartLastLineAfterCarriageReturn();

    std::string m_text;
    unsigned long m_nChanges = 0;
};
