#include "platform/afx/CMapPtrTo.h"
#include "platform/afx/CMapStringTo.h"
#include "platform/afx/CMapWordTo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

std::vector<WORD> Keys(const CMapWordToPtr& map)
{
    std::vector<WORD> out;
    WORD key = 0;
    void* value = nullptr;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        map.GetNextAssoc(pos, key, value);
        out.push_back(key);
    }
    return out;
}

std::vector<CString> Keys(const CMapStringToString& map)
{
    std::vector<CString> out;
    CString key;
    CString value;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        map.GetNextAssoc(pos, key, value);
        out.push_back(key);
    }
    return out;
}

void* AsPtr(std::uintptr_t v)
{
    return reinterpret_cast<void*>(v);
}

} // namespace

// The class library's table: 17 buckets, key >> 4 for numbers and
// hash * 33 + character for strings, newest first within a bucket. Stored
// maps come out in this order, so it is checked by hand here.
TEST(CollectionsMap, EnumerationFollowsTheClassLibrarysTable)
{
    CMapWordToPtr words;
    // 0x10 -> bucket 1; 0x01, 0x02 and 0x110 (17 % 17) -> bucket 0.
    for (WORD key : {0x10, 0x01, 0x02, 0x110})
        words.SetAt(key, AsPtr(key));
    EXPECT_EQ(Keys(words), (std::vector<WORD>{0x110, 0x02, 0x01, 0x10}));
    EXPECT_EQ(words.GetHashTableSize(), 17u);

    CMapStringToString strings;
    // "A" 65 % 17 = 14, "B" 15, "C" 16, "D" 68 % 17 = 0,
    // "AB" = (65 * 33 + 66) % 17 = 2211 % 17 = 1.
    for (const char* key : {"A", "B", "C", "D", "AB"})
        strings[key] = key;
    EXPECT_EQ(Keys(strings), (std::vector<CString>{"D", "AB", "A", "B", "C"}));

    // A table sized anew keeps every association.
    strings.InitHashTable(1);
    EXPECT_EQ(strings.GetHashTableSize(), 1u);
    std::vector<CString> keys = Keys(strings);
    EXPECT_EQ(keys.size(), 5u);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<CString>{"A", "AB", "B", "C", "D"}));
    CString value;
    EXPECT_TRUE(strings.Lookup("AB", value));
    EXPECT_EQ(value, "AB");
}

TEST(CollectionsMap, LookupSetAtAndRemoveKey)
{
    CMapStringToString map;
    CString value = "untouched";
    EXPECT_FALSE(map.Lookup("missing", value));
    EXPECT_EQ(value, "untouched");
    EXPECT_FALSE(map.RemoveKey("missing"));

    map.SetAt("k", "1");
    map.SetAt("k", "2");            // replaces
    EXPECT_EQ(map.GetCount(), 1);
    EXPECT_TRUE(map.Lookup(CString("k"), value));
    EXPECT_EQ(value, "2");

    CString& slot = map["new"];    // operator[] adds an empty value
    EXPECT_TRUE(slot.IsEmpty());
    slot = "3";
    EXPECT_TRUE(map.Lookup("new", value));
    EXPECT_EQ(value, "3");
    EXPECT_EQ(map.GetCount(), 2);

    EXPECT_TRUE(map.RemoveKey("k"));
    EXPECT_FALSE(map.Lookup("k", value));
    EXPECT_EQ(map.GetCount(), 1);
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetStartPosition(), nullptr);

    // Keys compare on every byte, and a key of the same hash is another key.
    map.SetAt(CString("a\0x", 3), "nul");
    EXPECT_FALSE(map.Lookup("a", value));
    EXPECT_TRUE(map.Lookup(CString("a\0x", 3), value));
}

TEST(CollectionsMap, RemovingTheReportedKeyKeepsTheEnumerationValid)
{
    CMapWordToPtr map;
    for (WORD key = 0; key < 100; ++key)
        map.SetAt(key, AsPtr(key + 1000u));

    std::vector<WORD> visited;
    WORD key = 0;
    void* value = nullptr;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        map.GetNextAssoc(pos, key, value);
        EXPECT_EQ(value, AsPtr(key + 1000u));
        visited.push_back(key);
        if (key % 3 != 0)
            map.RemoveKey(key);
    }
    EXPECT_EQ(visited.size(), 100u);
    std::sort(visited.begin(), visited.end());
    EXPECT_EQ(std::unique(visited.begin(), visited.end()), visited.end());
    EXPECT_EQ(map.GetCount(), 34);
    std::vector<WORD> left = Keys(map);
    EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](WORD k) { return k % 3 == 0; }));

    POSITION end = nullptr;
    EXPECT_THROW(map.GetNextAssoc(end, key, value), std::out_of_range);
}

TEST(CollectionsMap, PointerMapsAndTypedMaps)
{
    int a = 0;
    int b = 0;
    CMapPtrToWord ptrToWord;
    ptrToWord.SetAt(&a, 7);
    ptrToWord[&b] = 9;
    WORD w = 0;
    EXPECT_TRUE(ptrToWord.Lookup(&b, w));
    EXPECT_EQ(w, 9);

    CTypedPtrMap<CMapPtrToPtr, int*, int*> typed;
    typed.SetAt(&a, &b);
    typed[&b] = &a;
    int* found = nullptr;
    EXPECT_TRUE(typed.Lookup(&a, found));
    EXPECT_EQ(found, &b);
    EXPECT_EQ(typed.GetCount(), 2);
    int* key = nullptr;
    int* value = nullptr;
    POSITION pos = typed.GetStartPosition();
    typed.GetNextAssoc(pos, key, value);
    EXPECT_TRUE((key == &a && value == &b) || (key == &b && value == &a));
    EXPECT_TRUE(typed.RemoveKey(&a));
    EXPECT_FALSE(typed.Lookup(&a, found));

    CTypedPtrMap<CMapStringToPtr, CString, int*> byName;
    byName.SetAt("one", &a);
    CString name;
    int* p = nullptr;
    pos = byName.GetStartPosition();
    byName.GetNextAssoc(pos, name, p);
    EXPECT_EQ(name, "one");
    EXPECT_EQ(p, &a);
    EXPECT_EQ(pos, nullptr);

    struct Case {
        CObject* object;
        const char* name;
        bool serializable;
    };
    CMapPtrToPtr ptrToPtr;
    CMapWordToPtr wordToPtr;
    CMapWordToOb wordToOb(10);
    CMapStringToPtr stringToPtr;
    CMapStringToOb stringToOb;
    CMapStringToString stringToString;
    const Case cases[] = {
        {&ptrToPtr, "CMapPtrToPtr", false},         {&ptrToWord, "CMapPtrToWord", false},
        {&wordToPtr, "CMapWordToPtr", false},       {&wordToOb, "CMapWordToOb", true},
        {&stringToPtr, "CMapStringToPtr", false},   {&stringToOb, "CMapStringToOb", true},
        {&stringToString, "CMapStringToString", true},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.object->GetRuntimeClass()->m_lpszClassName, c.name);
        EXPECT_EQ(bool(c.object->IsSerializable()), c.serializable) << c.name;
        EXPECT_EQ(c.object->GetRuntimeClass()->m_pBaseClass, RUNTIME_CLASS(CObject)) << c.name;
    }
}
