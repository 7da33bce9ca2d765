#include "drivers/base/calculator/CRPNToken.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <cstring>

IMPLEMENT_SERIAL(CRPNToken, CObject, 1)

namespace {

// Index = token type.
constexpr LPCTSTR kTypeNames[kRPNNamedTypeCount] = {
    "FTT_NONE",
    "FTT_OP_ADD",
    "FTT_OP_SUB",
    "FTT_OP_MUL",
    "FTT_OP_DIV",
    "FTT_OP_NEG",
    "FTT_CONST_INT",
    "FTT_CONST_FLOAT",
    "FTT_CONST_DWORD",
    "FTT_VAR_USER",
    "FTT_FN_PARMVAL",
    "FTT_FN_UNITCONV",
    "FTT_FN_PARMTIMET",
    "FTT_FN_PARMDAY",
    "FTT_FN_PARMMONTH",
    "FTT_FN_PARMYEAR",
    "FTT_FN_PREV_PARMVAL",
    "FTT_FN_PREV_PARMTIMET",
    "FTT_FN_PREV_PARMDAY",
    "FTT_FN_PREV_PARMMONTH",
    "FTT_FN_PREV_PARMYEAR",
    "FTT_FN_SET_PREV_PARMVAL",
    "FTT_FN_MIDNIGHT_PARMVAL",
    "FTT_FN_MIDNIGHT_PARMTIMET",
    "FTT_FN_MIDNIGHT_PARMDAY",
    "FTT_FN_MIDNIGHT_PARMMONTH",
    "FTT_FN_MIDNIGHT_PARMYEAR",
    "FTT_FN_SET_MIDNIGHT_PARMVAL",
    "FTT_OP_EQ",
    "FTT_OP_NEQ",
    "FTT_OP_GT",
    "FTT_OP_GTEQ",
    "FTT_OP_LT",
    "FTT_OP_LTEQ",
    "FTT_LOGIC_NOT",
    "FTT_LOGIC_OR",
    "FTT_LOGIC_AND",
    "FTT_BIT_NOT",
    "FTT_BIT_OR",
    "FTT_BIT_AND",
    "FTT_OP_DUP",
    "FTT_OP_DROP",
    "FTT_OP_SWAP",
    "FTT_COND_POP",
    "FTT_IF_GOTO_END",
    "FTT_FN_AVGPARMVAL",
    "FTT_FN_PREV_AVGPARMVAL",
    "FTT_FN_MIDNIGHT_AVGPARMVAL",
    "FTT_FN_SET_MIDNIGHT_AVGPARMVAL",
    "FTT_VAR_FILE",
    "FTT_OP_OVER",
    "FTT_OP_ATAN2",
    "FTT_OP_RAD2DEG_EARTH",
    "FTT_OP_SQUARE",
    "FTT_OP_SQRT",
    "FTT_OP_POWER",
    "FTT_OP_ABS",
    "FTT_CONST_STR",
    "FTT_VAR_STR",
    "FTT_FN_USER",
};

constexpr LPCTSTR kUnknownTypeName = "Unknown";

// Version 1 tokens held 4 value bytes.
constexpr int kVersion1ValueSize = 4;

[[noreturn]] void ThrowBadToken(int cause, LPCTSTR text)
{
    AfxThrowArchiveException(cause, text);
}

// Version 1 stored an integer for these types and a 32-bit float for the
// others.
bool Version1HoldsInteger(DWORD type)
{
    return type == FTT_CONST_INT || type == FTT_CONST_DWORD || type == FTT_VAR_FILE;
}

} // namespace

CRPNToken CRPNToken::MakeInt(int value)
{
    CRPNToken token;
    token.AssignInt(value);
    return token;
}

CRPNToken CRPNToken::MakeFloat(double value)
{
    CRPNToken token;
    token.AssignFloat(value);
    return token;
}

CRPNToken CRPNToken::MakeDWord(DWORD value)
{
    CRPNToken token;
    token.AssignDWord(value);
    return token;
}

CRPNToken CRPNToken::MakeWithArg(DWORD type, int arg)
{
    CRPNToken token(type);
    token.SetInt(arg);
    return token;
}

void CRPNToken::CopyFrom(const CRPNToken& other)
{
    m_type = other.m_type;
    m_value = other.m_value;
}

int CRPNToken::GetInt() const
{
    int value = 0;
    std::memcpy(&value, m_value.data(), sizeof value);
    return value;
}

DWORD CRPNToken::GetDWord() const
{
    DWORD value = 0;
    std::memcpy(&value, m_value.data(), sizeof value);
    return value;
}

double CRPNToken::GetFloat() const
{
    double value = 0.0;
    std::memcpy(&value, m_value.data(), sizeof value);
    return value;
}

void CRPNToken::SetInt(int value)
{
    std::memcpy(m_value.data(), &value, sizeof value);
}

void CRPNToken::SetDWord(DWORD value)
{
    std::memcpy(m_value.data(), &value, sizeof value);
}

void CRPNToken::SetFloat(double value)
{
    std::memcpy(m_value.data(), &value, sizeof value);
}

void CRPNToken::AssignInt(int value)
{
    m_type = FTT_CONST_INT;
    m_value.fill(0);
    SetInt(value);
}

void CRPNToken::AssignFloat(double value)
{
    m_type = FTT_CONST_FLOAT;
    SetFloat(value);
}

void CRPNToken::AssignDWord(DWORD value)
{
    m_type = FTT_CONST_DWORD;
    m_value.fill(0);
    SetDWord(value);
}

LPCTSTR CRPNToken::GetTypeName(DWORD type)
{
    return type < kRPNNamedTypeCount ? kTypeNames[type] : kUnknownTypeName;
}

void CRPNToken::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        Load(ar);
        return;
    }
    ar << kRecordVersion << m_type << kValueSize;
    for (BYTE b : m_value)
        ar << b;
}

void CRPNToken::Load(CArchive& ar)
{
    int nVersion = 0;
    DWORD type = FTT_NONE;
    int nByteCount = 0;
    ar >> nVersion >> type >> nByteCount;
    if (nVersion < 1)
        ThrowBadToken(CArchiveException::badSchema, "CRPNToken: unknown version of the program token's record");
    if (type > kRPNMaxStoredType)
        ThrowBadToken(CArchiveException::genericException, "CRPNToken: unknown token type in a program");

    std::array<BYTE, kValueSize> value{};
    if (nVersion == 1) {
        // The one layout the first version had; anything else means the
        // record is not what it claims to be.
        if (nByteCount != kVersion1ValueSize)
            ThrowBadToken(CArchiveException::endOfFile, "CRPNToken: version 1 token without 4 value bytes");
        BYTE bytes[kVersion1ValueSize];
        for (BYTE& b : bytes)
            ar >> b;
        CRPNToken widened(type);
        if (Version1HoldsInteger(type)) {
            int n = 0;
            std::memcpy(&n, bytes, sizeof n);
            widened.SetInt(n);
        } else {
            float f = 0.0F;
            std::memcpy(&f, bytes, sizeof f);
            widened.SetFloat(static_cast<double>(f));
        }
        value = widened.m_value;
    } else {
        if (nByteCount < 0 || nByteCount > kValueSize)
            ThrowBadToken(CArchiveException::genericException, "CRPNToken: token value longer than 8 bytes");
        for (int i = 0; i < nByteCount; ++i)
            ar >> value[static_cast<std::size_t>(i)];
    }
    m_type = type;
    m_value = value;
}

void CRPNTokenPtrArray::Serialize(CArchive& ar)
{
    SerializeAllOrNothing(ar, kRecordVersion, "CRPNTokenPtrArray", "token");
}
