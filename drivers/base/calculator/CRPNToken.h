#pragma once
// One token of a derived parameter's program (reverse Polish notation) and
// the owning token list. A token is a 32-bit type and 8 value bytes read
// according to the type: a signed 32-bit integer in the first four bytes
// for int tokens and for every token whose argument is a number (an index,
// a count, a function number), an unsigned 32-bit value there for DWORD
// tokens (typically a parameter NID), a double for float tokens.
//
// String tokens exist only on a running machine's stack. Their text is the
// machine's one string buffer (CRPNMachine::GetStringText); the value bytes
// carry nothing, so a string token that reaches arithmetic or comes from a
// damaged file can never point anywhere.

#include "core/COwnedPtrArray.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

#include <array>

class CArchive;

// Token types, numbered as stored in project files.
enum RPNTokenType : DWORD {
    FTT_NONE = 0,
    FTT_OP_ADD = 1,
    FTT_OP_SUB = 2,
    FTT_OP_MUL = 3,
    FTT_OP_DIV = 4,
    FTT_OP_NEG = 5,
    FTT_CONST_INT = 6,
    FTT_CONST_FLOAT = 7,
    FTT_CONST_DWORD = 8,
    FTT_VAR_USER = 9,
    FTT_FN_PARMVAL = 10,
    FTT_FN_UNITCONV = 11,
    FTT_FN_PARMTIMET = 12,
    FTT_FN_PARMDAY = 13,
    FTT_FN_PARMMONTH = 14,
    FTT_FN_PARMYEAR = 15,
    FTT_FN_PREV_PARMVAL = 16,
    FTT_FN_PREV_PARMTIMET = 17,
    FTT_FN_PREV_PARMDAY = 18,
    FTT_FN_PREV_PARMMONTH = 19,
    FTT_FN_PREV_PARMYEAR = 20,
    FTT_FN_SET_PREV_PARMVAL = 21,
    FTT_FN_MIDNIGHT_PARMVAL = 22,
    FTT_FN_MIDNIGHT_PARMTIMET = 23,
    FTT_FN_MIDNIGHT_PARMDAY = 24,
    FTT_FN_MIDNIGHT_PARMMONTH = 25,
    FTT_FN_MIDNIGHT_PARMYEAR = 26,
    FTT_FN_SET_MIDNIGHT_PARMVAL = 27,
    FTT_OP_EQ = 28,
    FTT_OP_NEQ = 29,
    FTT_OP_GT = 30,
    FTT_OP_GTEQ = 31,
    FTT_OP_LT = 32,
    FTT_OP_LTEQ = 33,
    FTT_LOGIC_NOT = 34,
    FTT_LOGIC_OR = 35,
    FTT_LOGIC_AND = 36,
    FTT_BIT_NOT = 37,
    FTT_BIT_OR = 38,
    FTT_BIT_AND = 39,
    FTT_OP_DUP = 40,
    FTT_OP_DROP = 41,
    FTT_OP_SWAP = 42,
    FTT_COND_POP = 43,
    FTT_IF_GOTO_END = 44,
    FTT_FN_AVGPARMVAL = 45,
    FTT_FN_PREV_AVGPARMVAL = 46,
    FTT_FN_MIDNIGHT_AVGPARMVAL = 47,
    FTT_FN_SET_MIDNIGHT_AVGPARMVAL = 48,
    FTT_VAR_FILE = 49,
    FTT_OP_OVER = 50,
    FTT_OP_ATAN2 = 51,
    FTT_OP_RAD2DEG_EARTH = 52,
    FTT_OP_SQUARE = 53,
    FTT_OP_SQRT = 54,
    FTT_OP_POWER = 55,
    FTT_OP_ABS = 56,
    FTT_CONST_STR = 57,
    FTT_VAR_STR = 58,
    FTT_FN_USER = 59,
};

// The named types are 0 to 59. Project files may also hold type 60, which
// has no name ("Unknown") and does nothing when run; any higher type is
// refused when a program is read.
constexpr DWORD kRPNNamedTypeCount = 60;
constexpr DWORD kRPNMaxStoredType = 60;

class CRPNToken : public CObject {
    DECLARE_SERIAL(CRPNToken)
public:
    static constexpr int kValueSize = 8;
    static constexpr int kRecordVersion = 2;

    // Type FTT_NONE, all value bytes zero.
    CRPNToken() = default;
    // A token of the type with all value bytes zero.
    explicit CRPNToken(DWORD type) : m_type(type) {}
    // Tokens are values: a copy has the same type and value bytes.
    CRPNToken(const CRPNToken& other) : CObject() { CopyFrom(other); }
    CRPNToken& operator=(const CRPNToken& other)
    {
        CopyFrom(other);
        return *this;
    }

    static CRPNToken MakeInt(int value);
    static CRPNToken MakeFloat(double value);
    static CRPNToken MakeDWord(DWORD value);
    // A token whose argument (index, count, function number) is a number.
    static CRPNToken MakeWithArg(DWORD type, int arg);

    // Copies type and value.
    void CopyFrom(const CRPNToken& other);

    DWORD GetType() const { return m_type; }
    void SetType(DWORD type) { m_type = type; }
    BOOL IsInt() const { return m_type == FTT_CONST_INT; }
    BOOL IsFloat() const { return m_type == FTT_CONST_FLOAT; }
    BOOL IsDWord() const { return m_type == FTT_CONST_DWORD; }
    BOOL IsString() const { return m_type == FTT_CONST_STR; }

    // The value as each type reads it. The integer setters change the first
    // four bytes only; the double setter all eight.
    int GetInt() const;
    DWORD GetDWord() const;
    double GetFloat() const;
    void SetInt(int value);
    void SetDWord(DWORD value);
    void SetFloat(double value);

    // The type and value replaced by a fresh int, float or DWORD.
    void AssignInt(int value);
    void AssignFloat(double value);
    void AssignDWord(DWORD value);

    const std::array<BYTE, kValueSize>& GetValueBytes() const { return m_value; }

    // The type's name ("FTT_OP_ADD"), or "Unknown" outside the named types.
    LPCTSTR GetTypeName() const { return GetTypeName(m_type); }
    static LPCTSTR GetTypeName(DWORD type);

    // Version 2: version, type, the value byte count (8) and the value
    // bytes. Version 1 tokens held exactly 4 bytes: an integer for types 6,
    // 8 and 49 and a 32-bit float for the others. A token that cannot be
    // read (a count other than 4 in version 1 or above 8 in later versions,
    // a type above kRPNMaxStoredType, an unknown version) raises
    // CArchiveException and leaves the token unchanged.
    void Serialize(CArchive& ar) override;

private:
    void Load(CArchive& ar);

    DWORD m_type = FTT_NONE;
    std::array<BYTE, kValueSize> m_value{};
};

// Owns its tokens and deletes them, last first, when emptied or destroyed.
class CRPNTokenPtrArray : public COwnedPtrArray<CRPNToken> {
public:
    static constexpr int kRecordVersion = 1;

    // Version 1, the token count, then each token's record. Loading reads
    // the whole list before it replaces the old one: a list that cannot be
    // read raises CArchiveException and leaves the array as it was.
    void Serialize(CArchive& ar) override;
};
