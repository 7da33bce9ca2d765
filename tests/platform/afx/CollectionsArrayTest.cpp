#include "platform/afx/CPtrArray.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

std::vector<DWORD> Values(const CDWordArray& a)
{
    std::vector<DWORD> out;
    for (int i = 0; i < a.GetSize(); ++i)
        out.push_back(a[i]);
    return out;
}

std::vector<CString> Strings(const CStringArray& a)
{
    std::vector<CString> out;
    for (int i = 0; i < a.GetSize(); ++i)
        out.push_back(a[i]);
    return out;
}

// Counts live instances, so a test can see that arrays never delete their
// elements.
struct Tracked : CObject {
    static inline int live = 0;
    explicit Tracked(int v) : value(v) { ++live; }
    ~Tracked() override { --live; }
    int value;
};

} // namespace

TEST(CollectionsArray, EditingKeepsElementsInPlace)
{
    CDWordArray a;
    EXPECT_EQ(a.Add(10), 0);
    EXPECT_EQ(a.Add(20), 1);
    EXPECT_EQ(a.Add(30), 2);
    a.InsertAt(1, 15);                 // 10 15 20 30
    a.InsertAt(0, 5, 2);               // 5 5 10 15 20 30
    a.RemoveAt(1, 2);                  // 5 15 20 30
    a.SetAt(3, 31);                    // 5 15 20 31
    a.ElementAt(0) = 6;                // 6 15 20 31
    a[1] = 16;                         // 6 16 20 31
    EXPECT_EQ(Values(a), (std::vector<DWORD>{6, 16, 20, 31}));
    EXPECT_EQ(a.GetUpperBound(), 3);
    EXPECT_EQ(a.GetCount(), 4);

    // Growing past the end pads with zeros.
    a.SetAtGrow(6, 99);
    EXPECT_EQ(Values(a), (std::vector<DWORD>{6, 16, 20, 31, 0, 0, 99}));
    a.InsertAt(9, 7);
    EXPECT_EQ(Values(a), (std::vector<DWORD>{6, 16, 20, 31, 0, 0, 99, 0, 0, 7}));

    // Shrinking then growing again gives zeros, not the old values.
    a.SetSize(2);
    a.SetSize(4, 32);
    EXPECT_EQ(Values(a), (std::vector<DWORD>{6, 16, 0, 0}));
    EXPECT_EQ(a.GetData()[1], 16u);

    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetUpperBound(), -1);
    EXPECT_EQ(a.GetData(), nullptr);
}

TEST(CollectionsArray, AppendCopyAndInsertArrayIncludingItself)
{
    CDWordArray a;
    CDWordArray b;
    a.Add(1);
    a.Add(2);
    b.Add(7);
    b.Add(8);

    EXPECT_EQ(a.Append(b), 2);
    EXPECT_EQ(Values(a), (std::vector<DWORD>{1, 2, 7, 8}));
    EXPECT_EQ(a.Append(a), 4);
    EXPECT_EQ(Values(a), (std::vector<DWORD>{1, 2, 7, 8, 1, 2, 7, 8}));

    a.Copy(b);
    EXPECT_EQ(Values(a), (std::vector<DWORD>{7, 8}));
    a.Copy(a);
    EXPECT_EQ(Values(a), (std::vector<DWORD>{7, 8}));

    a.InsertAt(1, &a);
    EXPECT_EQ(Values(a), (std::vector<DWORD>{7, 7, 8, 8}));
    a.InsertAt(6, &b);
    EXPECT_EQ(Values(a), (std::vector<DWORD>{7, 7, 8, 8, 0, 0, 7, 8}));
}

TEST(CollectionsArray, AddingAnElementOfTheArrayItselfSurvivesGrowth)
{
    CStringArray a;
    a.Add("first element long enough to live on the heap");
    for (int i = 0; i < 100; ++i)
        a.Add(a[0]);
    a.SetAtGrow(500, a[0]);
    a.InsertAt(0, a[500], 3);
    EXPECT_EQ(a.GetSize(), 504);
    for (int i : {0, 1, 2, 3, 50, 103, 503})
        EXPECT_EQ(a[i], "first element long enough to live on the heap") << i;
    EXPECT_TRUE(a[200].IsEmpty());
}

TEST(CollectionsArray, MisuseThrowsAndLeavesTheArrayAlone)
{
    const std::vector<std::pair<const char*, std::function<void(CDWordArray&)>>> cases = {
        {"GetAt(-1)", [](CDWordArray& a) { (void)a.GetAt(-1); }},
        {"GetAt(size)", [](CDWordArray& a) { (void)a.GetAt(3); }},
        {"operator[](size)", [](CDWordArray& a) { a[3] = 1; }},
        {"ElementAt(size)", [](CDWordArray& a) { a.ElementAt(3) = 1; }},
        {"SetAt(size)", [](CDWordArray& a) { a.SetAt(3, 1); }},
        {"RemoveAt(size)", [](CDWordArray& a) { a.RemoveAt(3); }},
        {"RemoveAt past the end", [](CDWordArray& a) { a.RemoveAt(1, 3); }},
        {"RemoveAt(-1)", [](CDWordArray& a) { a.RemoveAt(-1); }},
        {"SetSize(-1)", [](CDWordArray& a) { a.SetSize(-1); }},
        {"SetAtGrow(-1)", [](CDWordArray& a) { a.SetAtGrow(-1, 1); }},
        {"InsertAt(-1)", [](CDWordArray& a) { a.InsertAt(-1, 1); }},
        {"InsertAt(null array)", [](CDWordArray& a) { a.InsertAt(0, static_cast<CDWordArray*>(nullptr)); }},
    };
    for (const auto& [name, misuse] : cases) {
        CDWordArray a;
        a.Add(1);
        a.Add(2);
        a.Add(3);
        EXPECT_THROW(misuse(a), std::out_of_range) << name;
        EXPECT_EQ(Values(a), (std::vector<DWORD>{1, 2, 3})) << name;
    }
    const CDWordArray empty;
    EXPECT_THROW((void)empty[0], std::out_of_range);
}

TEST(CollectionsArray, TypedPointerArrayHandsOutItsTypeAndNeverDeletes)
{
    Tracked::live = 0;
    Tracked first(1);
    Tracked second(2);
    Tracked third(3);
    {
        CTypedPtrArray<CObArray, Tracked*> a;
        a.Add(&first);
        a.Add(&second);
        a[1] = &third;                          // assignment through the typed slot
        a.ElementAt(0)->value = 10;
        a.InsertAt(0, &second);
        Tracked* p = a.GetAt(2);
        EXPECT_EQ(p, &third);
        EXPECT_EQ(a[1]->value, 10);
        EXPECT_EQ(a.GetSize(), 3);

        CTypedPtrArray<CObArray, Tracked*> copy;
        copy.Copy(a);
        copy.Append(a);
        EXPECT_EQ(copy.GetSize(), 6);
        EXPECT_EQ(copy[5], &third);

        a.RemoveAt(0);
        a.RemoveAll();
    }
    EXPECT_EQ(Tracked::live, 3);

    CTypedPtrArray<CPtrArray, int*> ints;
    int x = 4;
    ints.SetAtGrow(2, &x);
    EXPECT_EQ(ints[0], nullptr);
    EXPECT_EQ(*ints[2], 4);
}

TEST(CollectionsArray, RunTimeClassesAreTheClassLibrarys)
{
    struct Case {
        CObject* object;
        const char* name;
        bool serializable;
    };
    CPtrArray ptrs;
    CObArray obs;
    CStringArray strings;
    CDWordArray dwords;
    CWordArray words;
    CByteArray bytes;
    CUIntArray uints;
    const Case cases[] = {
        {&ptrs, "CPtrArray", false},     {&obs, "CObArray", true},     {&strings, "CStringArray", true},
        {&dwords, "CDWordArray", true},  {&words, "CWordArray", true}, {&bytes, "CByteArray", true},
        {&uints, "CUIntArray", false},
    };
    for (const Case& c : cases) {
        CRuntimeClass* pClass = c.object->GetRuntimeClass();
        EXPECT_STREQ(pClass->m_lpszClassName, c.name);
        EXPECT_EQ(pClass->m_pBaseClass, RUNTIME_CLASS(CObject)) << c.name;
        EXPECT_EQ(bool(c.object->IsSerializable()), c.serializable) << c.name;
        if (c.serializable) {
            EXPECT_EQ(pClass->m_wSchema, 0u) << c.name;
            CObject* created = CRuntimeClass::FromName(c.name)->CreateObject();
            ASSERT_NE(created, nullptr) << c.name;
            EXPECT_EQ(created->GetRuntimeClass(), pClass);
            delete created;
        }
    }
}

TEST(CollectionsArray, StringArrayKeepsEmbeddedNulsAndOrder)
{
    CStringArray a;
    a.Add(CString("a\0b", 3));
    a.Add("c");
    a.InsertAt(1, CString("mid"));
    EXPECT_EQ(Strings(a), (std::vector<CString>{CString("a\0b", 3), "mid", "c"}));
    EXPECT_EQ(a[0].GetLength(), 3);
}
