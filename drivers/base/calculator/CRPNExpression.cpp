#include "drivers/base/calculator/CRPNExpression.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <memory>

IMPLEMENT_SERIAL(CRPNExpression, CObject, 1)

CRPNToken* CRPNExpression::GetNextToken()
{
    CRPNToken* pToken = GetToken(m_nCursor);
    if (pToken != nullptr)
        ++m_nCursor;
    return pToken;
}

CRPNToken* CRPNExpression::GetToken(int i) const
{
    if (i < 0 || i >= m_tokens.GetSize())
        return nullptr;
    return m_tokens.GetAt(i);
}

void CRPNExpression::AddToken(const CRPNToken& token)
{
    auto pCopy = std::make_unique<CRPNToken>();
    pCopy->CopyFrom(token);
    m_tokens.Add(pCopy.release());
}

void CRPNExpression::Copy(const CRPNExpression& src)
{
    if (&src == this)
        return;
    m_tokens.DeleteAll();
    for (int i = 0; i < src.GetTokenCount(); ++i)
        AddToken(*src.GetToken(i));
    m_nCursor = 0;
}

void CRPNExpression::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion;
        m_tokens.Serialize(ar);
        return;
    }
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion != kRecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "CRPNExpression: unknown version of the program");
    // The token list replaces its tokens only once all of them are read.
    m_tokens.Serialize(ar);
    m_nCursor = 0;
}
