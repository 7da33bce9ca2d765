#pragma once
// The root of the serialisable object model: every class that an archive can
// store or create by name derives from CObject and describes itself with a
// CRuntimeClass record (name, size, schema, factory, base class).
//
// Class records are plain aggregates with constant initialisers, so they are
// valid before any dynamic initialisation runs; only the by-name registry
// (CRuntimeClass::FromName) is filled at start-up, into a function-local
// list that exists on first use whatever the order of static initialisers.
//
// Static libraries: a class registers itself when the object file that holds
// its IMPLEMENT_ macro is linked. The linker drops an object file that no other
// code references, and then an archive naming that class fails to load with
// CArchiveException::badClass. A program that only ever creates a class from an
// archive must therefore reference it somewhere, for example with
// AFX_FORCE_LINK_CLASS(CMyClass) in the file that registers its document kinds.

#include "platform/afx/AfxTypes.h"

class CArchive;
class CObject;

// The schema of a class that cannot be stored (DYNAMIC and DYNCREATE classes).
constexpr UINT AFX_SCHEMA_NOT_SERIALIZABLE = 0xFFFF;

// OR-ed into an IMPLEMENT_SERIAL schema: objects stored with an older schema
// still load, and Serialize asks CArchive::GetObjectSchema which one it reads.
// Without the flag a schema mismatch raises CArchiveException::badSchema.
#define VERSIONABLE_SCHEMA (0x80000000u)

struct CRuntimeClass
{
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                      // low 16 bits stored; may carry VERSIONABLE_SCHEMA
    CObject* (*m_pfnCreateObject)();     // null for classes that cannot be created by name
    CRuntimeClass* m_pBaseClass;         // null only for CObject

    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
    BOOL IsSerializable() const { return (m_wSchema & ~VERSIONABLE_SCHEMA) != AFX_SCHEMA_NOT_SERIALIZABLE; }

    // The class registered under exactly this name (case-sensitive, as the
    // names stored in archives are), or null.
    static CRuntimeClass* FromName(LPCSTR lpszClassName);

    // The archive form of a class description: schema WORD, name length WORD,
    // name bytes. Load returns the registered class and its stored schema, or
    // null when the name is unknown, too long or not serialisable; a stream
    // that ends inside the description raises CArchiveException::endOfFile.
    void Store(CArchive& ar) const;
    static CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);
};

// Adds a class to the by-name registry; the IMPLEMENT_ macros create one per class.
struct AFX_CLASSINIT
{
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
};

class CObject
{
public:
    static CRuntimeClass classCObject;

    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    BOOL IsSerializable() const;

    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const {}

    // Objects are not copyable as such: a class that wants copies writes its
    // own copy constructor or assignment, which then starts from a fresh base.
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

protected:
    CObject() = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// Makes the linker keep the object file that implements a class, so that the
// class is registered for loading by name (see the note at the top).
#define AFX_FORCE_LINK_CLASS(class_name) \
    [[gnu::used]] static const CRuntimeClass* const _afxForceLink_##class_name = RUNTIME_CLASS(class_name)

#define DECLARE_DYNAMIC(class_name) \
public: \
    static CRuntimeClass class##class_name; \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name) \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) \
    DECLARE_DYNCREATE(class_name) \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew) \
    CRuntimeClass class_name::class##class_name = { \
        #class_name, static_cast<int>(sizeof(class class_name)), (wSchema), (pfnNew), \
        RUNTIME_CLASS(base_class_name) }; \
    static const AFX_CLASSINIT _afxInit_##class_name(&class_name::class##class_name); \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, AFX_SCHEMA_NOT_SERIALIZABLE, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* class_name::CreateObject() { return new class_name; } \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, AFX_SCHEMA_NOT_SERIALIZABLE, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema) \
    CObject* class_name::CreateObject() { return new class_name; } \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject) \
    [[maybe_unused]] CArchive& operator>>(CArchive& ar, class_name*& pOb) \
    { \
        pOb = static_cast<class_name*>(AfxReadObject(ar, RUNTIME_CLASS(class_name))); \
        return ar; \
    }

// CArchive::ReadObject, reachable from IMPLEMENT_SERIAL without CArchive.h.
CObject* AfxReadObject(CArchive& ar, const CRuntimeClass* pClassRefRequested);

// The object when it is of the class (or derived from it), else null.
CObject* AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject);
#define DYNAMIC_DOWNCAST(class_name, object) \
    (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object))))

// A cast that the caller knows to be right; debug builds check it.
#ifdef NDEBUG
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))
#else
CObject* AfxStaticDownCast(CRuntimeClass* pClass, CObject* pObject);
#define STATIC_DOWNCAST(class_name, object) \
    (static_cast<class_name*>(AfxStaticDownCast(RUNTIME_CLASS(class_name), (object))))
#endif

#define ASSERT_KINDOF(class_name, object) ASSERT((object)->IsKindOf(RUNTIME_CLASS(class_name)))
