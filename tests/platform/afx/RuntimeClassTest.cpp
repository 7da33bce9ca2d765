// Run-time class records: derivation tests, creation by name, downcasts.

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"
#include "platform/afx/CObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CRtAnimal : public CObject
{
    DECLARE_DYNAMIC(CRtAnimal)
};
IMPLEMENT_DYNAMIC(CRtAnimal, CObject)

class CRtDog : public CRtAnimal
{
    DECLARE_DYNCREATE(CRtDog)
};
IMPLEMENT_DYNCREATE(CRtDog, CRtAnimal)

class CRtPuppy : public CRtDog
{
    DECLARE_SERIAL(CRtPuppy)
};
IMPLEMENT_SERIAL(CRtPuppy, CRtDog, VERSIONABLE_SCHEMA | 4)

class CRtCat : public CRtAnimal
{
    DECLARE_SERIAL(CRtCat)
};
IMPLEMENT_SERIAL(CRtCat, CRtAnimal, 1)

TEST(RuntimeClass, RecordsDescribeTheClassAndItsBases)
{
    const CRuntimeClass* puppy = RUNTIME_CLASS(CRtPuppy);
    EXPECT_STREQ(puppy->m_lpszClassName, "CRtPuppy");
    EXPECT_EQ(puppy->m_nObjectSize, static_cast<int>(sizeof(CRtPuppy)));
    EXPECT_EQ(puppy->m_wSchema, VERSIONABLE_SCHEMA | 4);
    EXPECT_EQ(puppy->m_pBaseClass, RUNTIME_CLASS(CRtDog));
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);

    struct Case {
        const CRuntimeClass* derived;
        const CRuntimeClass* base;
        bool expected;
    };
    const Case cases[] = {
        {RUNTIME_CLASS(CRtPuppy), RUNTIME_CLASS(CRtPuppy), true},
        {RUNTIME_CLASS(CRtPuppy), RUNTIME_CLASS(CRtAnimal), true},
        {RUNTIME_CLASS(CRtPuppy), RUNTIME_CLASS(CObject), true},
        {RUNTIME_CLASS(CRtDog), RUNTIME_CLASS(CRtPuppy), false},
        {RUNTIME_CLASS(CRtCat), RUNTIME_CLASS(CRtDog), false},
        {RUNTIME_CLASS(CArchiveException), RUNTIME_CLASS(CException), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.derived->m_lpszClassName) + " from " + c.base->m_lpszClassName);
        EXPECT_EQ(c.derived->IsDerivedFrom(c.base) != FALSE, c.expected);
    }

    CRtPuppy puppyObject;
    const CObject& asObject = puppyObject;
    EXPECT_EQ(asObject.GetRuntimeClass(), RUNTIME_CLASS(CRtPuppy));
    EXPECT_TRUE(asObject.IsKindOf(RUNTIME_CLASS(CRtAnimal)));
    EXPECT_FALSE(asObject.IsKindOf(RUNTIME_CLASS(CRtCat)));
    EXPECT_TRUE(asObject.IsSerializable());
    EXPECT_FALSE(CRtDog().IsSerializable());
}

TEST(RuntimeClass, ClassesAreFoundAndCreatedByName)
{
    // Registered by static initialisers of this file and of the library.
    EXPECT_EQ(CRuntimeClass::FromName("CRtPuppy"), RUNTIME_CLASS(CRtPuppy));
    EXPECT_EQ(CRuntimeClass::FromName("CRtAnimal"), RUNTIME_CLASS(CRtAnimal));
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));
    EXPECT_EQ(CRuntimeClass::FromName("CFileException"), RUNTIME_CLASS(CFileException));
    EXPECT_EQ(CRuntimeClass::FromName("crtpuppy"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);

    std::unique_ptr<CObject> dog(CRuntimeClass::FromName("CRtDog")->CreateObject());
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->GetRuntimeClass(), RUNTIME_CLASS(CRtDog));
    EXPECT_EQ(RUNTIME_CLASS(CRtAnimal)->CreateObject(), nullptr);
}

TEST(RuntimeClass, DowncastsCheckTheClass)
{
    CRtPuppy puppy;
    CRtCat cat;
    CObject* pPuppy = &puppy;
    CObject* pCat = &cat;
    EXPECT_EQ(DYNAMIC_DOWNCAST(CRtDog, pPuppy), &puppy);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CRtDog, pCat), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CRtDog, static_cast<CObject*>(nullptr)), nullptr);
    EXPECT_EQ(STATIC_DOWNCAST(CRtAnimal, pCat), &cat);
}

TEST(RuntimeClass, ArchiveReadsRefuseARequestForAClassThatCannotBeStored)
{
    BYTE stream[] = {0x00, 0x00};
    CMemFile file(stream, sizeof stream);
    CArchive ar(&file, CArchive::load);
    try {
        ar.ReadObject(RUNTIME_CLASS(CRtDog));
        ADD_FAILURE() << "no exception";
    } catch (CNotSupportedException* e) {
        e->Delete();
    }
}

} // namespace
