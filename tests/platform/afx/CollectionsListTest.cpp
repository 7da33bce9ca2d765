#include "platform/afx/CPtrList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

std::vector<CString> Forward(const CStringList& list)
{
    std::vector<CString> out;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        out.push_back(list.GetNext(pos));
    return out;
}

std::vector<CString> Backward(const CStringList& list)
{
    std::vector<CString> out;
    for (POSITION pos = list.GetTailPosition(); pos != nullptr;)
        out.push_back(list.GetPrev(pos));
    return out;
}

std::vector<int> Ints(const CList<int, int>& list)
{
    std::vector<int> out;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        out.push_back(list.GetNext(pos));
    return out;
}

struct CollectionsListTracked : CObject {
    static inline int live = 0;
    explicit CollectionsListTracked(int v) : value(v) { ++live; }
    ~CollectionsListTracked() override { --live; }
    int value;
};

} // namespace

TEST(CollectionsList, InsertionsLinkBothWays)
{
    CStringList list;
    const POSITION b = list.AddTail("b");
    list.AddHead("a");
    const POSITION d = list.AddTail("d");
    list.InsertBefore(d, "c");
    list.InsertAfter(d, "e");
    list.InsertAfter(b, "b2");
    list.InsertBefore(nullptr, "head");   // NULL: at the head
    list.InsertAfter(nullptr, "tail");    // NULL: at the tail

    const std::vector<CString> expected = {"head", "a", "b", "b2", "c", "d", "e", "tail"};
    EXPECT_EQ(Forward(list), expected);
    EXPECT_EQ(Backward(list), std::vector<CString>(expected.rbegin(), expected.rend()));
    EXPECT_EQ(list.GetCount(), 8);
    EXPECT_EQ(list.GetHead(), "head");
    EXPECT_EQ(list.GetTail(), "tail");
    EXPECT_EQ(list.GetAt(b), "b");

    list.SetAt(b, "B");
    EXPECT_EQ(list.RemoveHead(), "head");
    EXPECT_EQ(list.RemoveTail(), "tail");
    EXPECT_EQ(Forward(list), (std::vector<CString>{"a", "B", "b2", "c", "d", "e"}));
}

TEST(CollectionsList, RemovingTheElementAlreadyPassedKeepsTheWalkValid)
{
    CList<int, int> list;
    for (int i = 0; i < 10; ++i)
        list.AddTail(i);

    std::vector<int> visited;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const POSITION current = pos;
        const int value = list.GetNext(pos);
        visited.push_back(value);
        if (value % 2 == 0)
            list.RemoveAt(current);
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Ints(list), (std::vector<int>{1, 3, 5, 7, 9}));

    // The same walk backwards, removing the head and tail on the way.
    for (POSITION pos = list.GetTailPosition(); pos != nullptr;) {
        const POSITION current = pos;
        const int value = list.GetPrev(pos);
        if (value == 9 || value == 1)
            list.RemoveAt(current);
    }
    EXPECT_EQ(Ints(list), (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(list.GetHead(), 3);
    EXPECT_EQ(list.GetTail(), 7);
}

TEST(CollectionsList, FindAndFindIndex)
{
    CList<int, int> list;
    for (int v : {4, 7, 4, 9})
        list.AddTail(v);

    const POSITION first = list.Find(4);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, list.GetHeadPosition());
    const POSITION second = list.Find(4, first);
    EXPECT_EQ(second, list.FindIndex(2));
    EXPECT_EQ(list.Find(4, second), nullptr);
    EXPECT_EQ(list.Find(5), nullptr);

    EXPECT_EQ(list.GetAt(list.FindIndex(3)), 9);
    EXPECT_EQ(list.FindIndex(4), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);

    CStringList strings;
    strings.AddTail("alpha");
    strings.AddTail("beta");
    EXPECT_EQ(strings.Find("beta"), strings.GetTailPosition());
}

TEST(CollectionsList, AddingAListToItselfCopiesItOnce)
{
    CList<int, int> list;
    list.AddTail(1);
    list.AddTail(2);
    list.AddTail(&list);
    EXPECT_EQ(Ints(list), (std::vector<int>{1, 2, 1, 2}));
    list.AddHead(&list);
    EXPECT_EQ(Ints(list), (std::vector<int>{1, 2, 1, 2, 1, 2, 1, 2}));

    CList<int, int> other;
    other.AddTail(8);
    other.AddTail(9);
    list.RemoveAll();
    list.AddTail(5);
    list.AddHead(&other);
    EXPECT_EQ(Ints(list), (std::vector<int>{8, 9, 5}));
    EXPECT_TRUE(list.GetCount() == 3 && other.GetCount() == 2);
}

TEST(CollectionsList, MisuseThrows)
{
    CStringList list;
    POSITION none = nullptr;
    EXPECT_THROW(list.RemoveHead(), std::out_of_range);
    EXPECT_THROW(list.RemoveTail(), std::out_of_range);
    EXPECT_THROW((void)list.GetHead(), std::out_of_range);
    EXPECT_THROW((void)list.GetTail(), std::out_of_range);
    EXPECT_THROW((void)list.GetNext(none), std::out_of_range);
    EXPECT_THROW((void)list.GetPrev(none), std::out_of_range);
    EXPECT_THROW((void)list.GetAt(nullptr), std::out_of_range);
    EXPECT_THROW(list.SetAt(nullptr, "x"), std::out_of_range);
    EXPECT_THROW(list.RemoveAt(nullptr), std::out_of_range);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(CollectionsList, TypedPointerListHandsOutItsTypeAndNeverDeletes)
{
    CollectionsListTracked::live = 0;
    CollectionsListTracked a(1);
    CollectionsListTracked b(2);
    {
        CTypedPtrList<CObList, CollectionsListTracked*> list;
        list.AddTail(&a);
        list.AddHead(&b);
        POSITION pos = list.GetHeadPosition();
        CollectionsListTracked* first = list.GetNext(pos);
        EXPECT_EQ(first, &b);
        list.GetAt(pos) = &b;                    // assignment through the typed slot
        EXPECT_EQ(list.GetTail()->value, 2);
        EXPECT_EQ(list.RemoveHead(), &b);

        CTypedPtrList<CPtrList, CollectionsListTracked*> ptrs;
        ptrs.AddTail(&a);
        ptrs.GetHead()->value = 11;
        EXPECT_EQ(a.value, 11);
    }
    EXPECT_EQ(CollectionsListTracked::live, 2);

    CPtrList plain;
    CObList obs;
    CStringList strings;
    EXPECT_FALSE(plain.IsSerializable());
    EXPECT_TRUE(obs.IsSerializable());
    EXPECT_TRUE(strings.IsSerializable());
    EXPECT_STREQ(strings.GetRuntimeClass()->m_lpszClassName, "CStringList");
    EXPECT_EQ(obs.GetRuntimeClass()->m_pBaseClass, RUNTIME_CLASS(CObject));
}
