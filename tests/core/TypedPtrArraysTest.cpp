#include "core/CMyArrays.h"
#include "core/COwnedPtrArray.h"
#include "platform/afx/CException.h"

#include "ArchiveBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// An element with its own versioned record, a copy operation, and a count
// of the live objects, so that leaks and double deletes show.
class CTestElem {
public:
    static inline int s_nLive = 0;
    static inline int s_nFailAfter = -1; // loading fails at this element

    CTestElem() { ++s_nLive; }
    explicit CTestElem(int v) : m_nValue(v) { ++s_nLive; }
    virtual ~CTestElem() { --s_nLive; }

    void Serialize(CArchive& ar)
    {
        if (ar.IsStoring()) {
            ar << 7 << m_nValue;
            return;
        }
        if (s_nFailAfter == 0)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        --s_nFailAfter;
        int version = 0;
        ar >> version >> m_nValue;
    }
    void Copy(const CTestElem& other) { m_nValue = other.m_nValue; }

    int m_nValue = 0;
};

using CTestPtrArray = CSerialPtrArray<CTestElem>;

std::vector<BYTE> StoreArray(CTestPtrArray& array)
{
    return archivebytes::Store([&](CArchive& ar) { array.Serialize(ar); });
}

class OwnedArrays : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTestElem::s_nLive = 0;
        CTestElem::s_nFailAfter = -1;
    }
    void TearDown() override { EXPECT_EQ(CTestElem::s_nLive, 0) << "leaked or double-deleted elements"; }
};

TEST_F(OwnedArrays, ArchiveLayoutAndRoundTrip)
{
    CTestPtrArray array;
    array.Add(new CTestElem(5));
    array.Add(new CTestElem(-2));
    std::vector<BYTE> bytes = StoreArray(array);

    std::vector<BYTE> expected;
    archivebytes::PutInt(expected, 1); // version
    archivebytes::PutInt(expected, 2); // count
    archivebytes::PutInt(expected, 7);
    archivebytes::PutInt(expected, 5);
    archivebytes::PutInt(expected, 7);
    archivebytes::PutInt(expected, static_cast<std::uint32_t>(-2));
    EXPECT_EQ(bytes, expected);

    CTestPtrArray loaded;
    loaded.Add(new CTestElem(99)); // replaced by the load
    archivebytes::Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetSize(), 2);
    EXPECT_EQ(loaded[0]->m_nValue, 5);
    EXPECT_EQ(loaded[1]->m_nValue, -2);
    EXPECT_EQ(CTestElem::s_nLive, 4);
}

TEST_F(OwnedArrays, LoadingAnEmptyArrayDeletesWhatWasHeld)
{
    CTestPtrArray empty;
    std::vector<BYTE> bytes = StoreArray(empty);
    CTestPtrArray array;
    array.Add(new CTestElem(1));
    array.Add(new CTestElem(2));
    archivebytes::Load(bytes, [&](CArchive& ar) { array.Serialize(ar); });
    EXPECT_EQ(array.GetSize(), 0);
    EXPECT_EQ(CTestElem::s_nLive, 0);
}

TEST_F(OwnedArrays, FailingElementKeepsTheOnesBeforeIt)
{
    CTestPtrArray source;
    for (int i = 0; i < 3; ++i)
        source.Add(new CTestElem(i));
    std::vector<BYTE> bytes = StoreArray(source);

    CTestElem::s_nFailAfter = 2;
    CTestPtrArray loaded;
    bool thrown = false;
    try {
        archivebytes::Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    } catch (CArchiveException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    ASSERT_EQ(loaded.GetSize(), 2);
    EXPECT_EQ(loaded[1]->m_nValue, 1);
    EXPECT_EQ(CTestElem::s_nLive, 5); // the failing element was freed
}

TEST_F(OwnedArrays, CopyMakesNewElements)
{
    CTestPtrArray source;
    source.Add(new CTestElem(4));
    source.Add(new CTestElem(8));
    CTestPtrArray target;
    target.Add(new CTestElem(1));
    target.Copy(source);
    ASSERT_EQ(target.GetSize(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(target[i], source[i]);
        EXPECT_EQ(target[i]->m_nValue, source[i]->m_nValue);
    }
    EXPECT_EQ(CTestElem::s_nLive, 4);
}

TEST_F(OwnedArrays, DeleteAllSkipsEmptySlots)
{
    COwnedPtrArray<CTestElem> array;
    array.Add(new CTestElem(1));
    array.Add(nullptr);
    array.Add(new CTestElem(2));
    array.DeleteAll();
    EXPECT_EQ(array.GetSize(), 0);
    EXPECT_EQ(CTestElem::s_nLive, 0);
}

// Removing from an owning array says what becomes of the element: the
// class library's removals, which drop the pointer and leak the element,
// are not there to call.
template <class Array>
concept RemovesWithoutDeleting = requires(Array& array) {
    array.RemoveAt(0);
    array.RemoveAll();
};
static_assert(!RemovesWithoutDeleting<COwnedPtrArray<CTestElem>>);
static_assert(!RemovesWithoutDeleting<CTestPtrArray>);
static_assert(RemovesWithoutDeleting<CPtrArray>);

TEST_F(OwnedArrays, RemovalDeletesOrHandsOverTheElement)
{
    COwnedPtrArray<CTestElem> array;
    for (int v : {1, 2, 3, 4})
        array.Add(new CTestElem(v));

    array.DeleteAt(1);
    ASSERT_EQ(array.GetSize(), 3);
    EXPECT_EQ(CTestElem::s_nLive, 3);
    EXPECT_EQ(array.GetAt(1)->m_nValue, 3);

    std::unique_ptr<CTestElem> pTaken(array.DetachAt(0));
    ASSERT_EQ(array.GetSize(), 2);
    EXPECT_EQ(pTaken->m_nValue, 1);
    EXPECT_EQ(array.GetAt(0)->m_nValue, 3);
    pTaken.reset();
    EXPECT_EQ(CTestElem::s_nLive, 2);

    std::vector<std::unique_ptr<CTestElem>> all = array.DetachAll();
    EXPECT_EQ(array.GetSize(), 0);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->m_nValue, 3);
    EXPECT_EQ(all[1]->m_nValue, 4);
    EXPECT_EQ(CTestElem::s_nLive, 2);
    all.clear();
    EXPECT_EQ(CTestElem::s_nLive, 0);
}

TEST_F(OwnedArrays, RemovalOutsideTheArrayKeepsEveryElement)
{
    COwnedPtrArray<CTestElem> array;
    array.Add(new CTestElem(1));
    EXPECT_THROW(array.DeleteAt(1), std::out_of_range);
    EXPECT_THROW((void)array.DetachAt(-1), std::out_of_range);
    EXPECT_EQ(array.GetSize(), 1);
    EXPECT_EQ(CTestElem::s_nLive, 1);
}

// A two-level id group record with an item count.
struct CTestGroup {
    int nItems;
    int GetItemCount() const { return nItems; }
};

TEST(LookupIdGroup, BothIndexesInRange)
{
    CTestGroup a{2};
    CTestGroup b{0};
    CTypedPtrArray<CPtrArray, CTestGroup*> groups;
    groups.Add(&a);
    groups.Add(&b);
    EXPECT_EQ(LookupIdGroup(groups, 0x00000001u), &a);
    EXPECT_EQ(LookupIdGroup(groups, 0x00000002u), nullptr); // item index == item count
    EXPECT_EQ(LookupIdGroup(groups, 0x00010000u), nullptr); // empty group
    EXPECT_EQ(LookupIdGroup(groups, 0x00020000u), nullptr); // group index == size
}

TEST(PlainArrays, DWordArrayOperations)
{
    CMyDWordArray a;
    a.Fill(3, 7);
    ASSERT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a[2], 7u);
    CMyDWordArray b;
    b.Copy(a);
    EXPECT_TRUE(a == b);
    b[1] = 5;
    EXPECT_TRUE(a != b);
    b.SetSize(2);
    EXPECT_FALSE(a == b);

    CMyDWordArray values;
    for (DWORD v : {4u, 9u, 4u})
        values.Add(v);
    EXPECT_EQ(FindDWordIndex(values, 4), 0);
    EXPECT_EQ(FindDWordIndex(values, 9), 1);
    EXPECT_EQ(FindDWordIndex(values, 3), -1);

    // The class library's DWORD array form: a 16-bit count, then the values.
    std::vector<BYTE> bytes = archivebytes::Store([&](CArchive& ar) { values.Serialize(ar); });
    std::vector<BYTE> expected;
    archivebytes::PutWord(expected, 3);
    for (DWORD v : {4u, 9u, 4u})
        archivebytes::PutInt(expected, v);
    EXPECT_EQ(bytes, expected);
    CMyDWordArray back;
    archivebytes::Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_TRUE(back == values);
}

TEST(PlainArrays, StringAndWordCopies)
{
    CMyStringArray s;
    s.Add("a");
    s.Add("b");
    CMyStringArray t;
    t.Add("old");
    t.Copy(s);
    ASSERT_EQ(t.GetSize(), 2);
    EXPECT_STREQ(t[1], "b");
    t.RemoveAllStrings();
    EXPECT_EQ(t.GetSize(), 0);

    CMyWordArray w;
    w.Add(1);
    w.Add(2);
    CMyWordArray x;
    x.Copy(w);
    ASSERT_EQ(x.GetSize(), 2);
    EXPECT_EQ(x[1], 2);
}

} // namespace
