#pragma once
// A derived parameter's program: its token list and a cursor, the index of
// the next token to run. The cursor is the only state that changes while
// the program runs.

#include "drivers/base/calculator/CRPNToken.h"

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

class CArchive;

class CRPNExpression : public CObject {
    DECLARE_SERIAL(CRPNExpression)
public:
    static constexpr int kRecordVersion = 1;

    CRPNExpression() = default;

    // Sets the cursor to the first token.
    void Reset() { m_nCursor = 0; }
    // The token at the cursor, which then moves on; null at the end of the
    // program or while the cursor is negative.
    CRPNToken* GetNextToken();
    // Token i, or null outside the program.
    CRPNToken* GetToken(int i) const;
    int GetTokenCount() const { return m_tokens.GetSize(); }

    // Deletes every token.
    void ClearTokens() { m_tokens.DeleteAll(); }
    // Appends a copy of the token.
    void AddToken(const CRPNToken& token);
    // Replaces the tokens with copies of the source's; the cursor restarts.
    void Copy(const CRPNExpression& src);

    // Version 1, then the token list. A program that cannot be read raises
    // CArchiveException and leaves the expression as it was.
    void Serialize(CArchive& ar) override;

private:
    CRPNTokenPtrArray m_tokens;
    int m_nCursor = 0;
};
