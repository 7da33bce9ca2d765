#include "platform/afx/CObject.h"

#include "platform/afx/CArchive.h"

#include <cstring>
#include <vector>

namespace {

// Filled by static initialisers of other translation units, so it must exist
// on first use rather than at an unknown point of start-up.
std::vector<CRuntimeClass*>& ClassRegistry()
{
    static std::vector<CRuntimeClass*> classes;
    return classes;
}

// Longest class name an archive may carry; longer ones mark a corrupt stream.
constexpr WORD kMaxClassNameLength = 63;

} // namespace

CRuntimeClass CObject::classCObject = {
    "CObject", static_cast<int>(sizeof(CObject)), AFX_SCHEMA_NOT_SERIALIZABLE, nullptr, nullptr};

static const AFX_CLASSINIT _afxInit_CObject(&CObject::classCObject);

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass)
{
    ASSERT(CRuntimeClass::FromName(pNewClass->m_lpszClassName) == nullptr);
    ClassRegistry().push_back(pNewClass);
}

CObject* CRuntimeClass::CreateObject() const
{
    if (m_pfnCreateObject == nullptr) {
        TRACE("CRuntimeClass::CreateObject: class %s is not dynamically creatable\n", m_lpszClassName);
        return nullptr;
    }
    return m_pfnCreateObject();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    for (const CRuntimeClass* pClass = this; pClass != nullptr; pClass = pClass->m_pBaseClass) {
        if (pClass == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (lpszClassName == nullptr)
        return nullptr;
    for (CRuntimeClass* pClass : ClassRegistry()) {
        if (std::strcmp(pClass->m_lpszClassName, lpszClassName) == 0)
            return pClass;
    }
    return nullptr;
}

void CRuntimeClass::Store(CArchive& ar) const
{
    const size_t nLen = std::strlen(m_lpszClassName);
    ASSERT(nLen <= kMaxClassNameLength);
    ar << static_cast<WORD>(m_wSchema) << static_cast<WORD>(nLen);
    ar.Write(m_lpszClassName, static_cast<UINT>(nLen));
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    WORD wSchema = 0;
    WORD nLen = 0;
    ar >> wSchema >> nLen;
    if (nLen > kMaxClassNameLength)
        return nullptr;
    char szClassName[kMaxClassNameLength + 1] = {};
    if (ar.Read(szClassName, nLen) != nLen)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    if (pwSchemaNum != nullptr)
        *pwSchemaNum = wSchema;

    CRuntimeClass* pClass = FromName(szClassName);
    if (pClass == nullptr) {
        TRACE("CRuntimeClass::Load: class %s is not registered\n", szClassName);
        return nullptr;
    }
    if (!pClass->IsSerializable())
        return nullptr;
    return pClass;
}

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->IsSerializable();
}

void CObject::Serialize(CArchive&)
{
    // CObject itself has no persistent state.
}

CObject* AfxReadObject(CArchive& ar, const CRuntimeClass* pClassRefRequested)
{
    return ar.ReadObject(pClassRefRequested);
}

CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject)
{
    if (pObject != nullptr && pObject->IsKindOf(pClass))
        return pObject;
    return nullptr;
}

#ifndef NDEBUG
CObject* AfxStaticDownCast(CRuntimeClass* pClass, CObject* pObject)
{
    ASSERT(pObject == nullptr || pObject->IsKindOf(pClass));
    return pObject;
}
#endif
