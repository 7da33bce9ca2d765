#pragma once
// The keys a terminal has to send: a circular queue of 16 slots that holds
// at most 15 characters, so that a full queue and an empty one differ. Keys
// typed while the queue is full are dropped, as a terminal whose device
// stopped reading would drop them.

class CTermKeyQueue {
public:
    static constexpr int Slots = 16;

    // 0, and nothing stored, when 15 characters are waiting.
    int PushKey(char ch);
    // Each character in turn; 0 at the first that does not fit.
    int PushString(const char* text);
    // The oldest character, or 0 when none waits.
    char PopKey();
    bool IsEmpty() const { return m_nWrite == m_nRead; }

private:
    int m_nWrite = 0;
    int m_nRead = 0;
    char m_keys[Slots] = {};
};
