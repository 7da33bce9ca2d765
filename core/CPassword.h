#pragma once
// A password held in scrambled text form, so that configuration files and
// settings never store it in plain. The scramble is reversible: it keeps a
// password out of casual sight, it does not protect it against a reader who
// has this program.
//
// The 16-byte scramble key is a setting (SetScrambleKey), whose default is
// the table every build has used; stored passwords depend on it, so a store
// that changes the key must rescramble what it holds.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <array>

class CPassword : public CObject {
public:
    using ScrambleKey = std::array<BYTE, 16>;

    CPassword() = default;

    // Stores the scrambled form of a plain text. The stored form holds only
    // printable characters and never a double quote.
    void SetPassword(const CString& plain);
    // The plain text.
    CString GetPassword() const;
    CString GetPasswordAscii() const { return GetPassword(); }

    // The stored form, as configuration files and settings hold it.
    const CString& GetScrambled() const { return m_strScrambled; }
    void SetScrambled(const CString& scrambled) { m_strScrambled = scrambled; }

    static const ScrambleKey& GetDefaultScrambleKey();
    static const ScrambleKey& GetScrambleKey();
    static void SetScrambleKey(const ScrambleKey& key);

private:
    CString m_strScrambled;
};
