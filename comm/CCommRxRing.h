#pragma once
// The last 32 bytes a communication object has received, newest last, so
// that protocol layers can recognise prompts and replies ("OK", "CONNECT",
// the start of a Kermit packet) however the bytes were split across reads.

#include "platform/afx/AfxTypes.h"

class CCommRxRing {
public:
    static constexpr int Size = 32;

    // Stores the byte as the newest one; the oldest leaves the history.
    void Push(BYTE byte);

    // True when the newest bytes equal the text, its last character being
    // the newest byte. An empty text gives true; a text longer than the
    // history can never match and gives false.
    BOOL EndsWith(LPCTSTR text) const;

    // True when the four newest bytes start a Kermit packet number 0: SOH,
    // a length character (length + 32 in 11..63), a blank (packet number 0)
    // and the packet type.
    BOOL IsKermitInit() const;

    // The byte received nBack bytes before the newest (0 the newest).
    BYTE GetRecent(int nBack) const;

    void Clear();

private:
    BYTE m_bytes[Size] = {};
    int m_nIndex = 0; // where the next byte goes
};
