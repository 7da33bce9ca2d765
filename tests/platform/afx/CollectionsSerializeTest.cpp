#include "platform/afx/CArchive.h"
#include "platform/afx/CMapPtrTo.h"
#include "platform/afx/CMapStringTo.h"
#include "platform/afx/CMapWordTo.h"
#include "platform/afx/CMemFile.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CPtrList.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using CollectionsSerializeBytes = std::vector<BYTE>;

// "03 00 'ab' FF": hex bytes, with text in single quotes.
CollectionsSerializeBytes Hex(const std::string& text)
{
    CollectionsSerializeBytes out;
    for (std::size_t i = 0; i < text.size();) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        } else if (text[i] == '\'') {
            const std::size_t end = text.find('\'', i + 1);
            out.insert(out.end(), text.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                       text.begin() + static_cast<std::ptrdiff_t>(end));
            i = end + 1;
        } else {
            out.push_back(static_cast<BYTE>(std::stoul(text.substr(i, 2), nullptr, 16)));
            i += 2;
        }
    }
    return out;
}

CollectionsSerializeBytes Store(CObject& ob)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ob.Serialize(ar);
    ar.Close();
    CollectionsSerializeBytes bytes(static_cast<std::size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

void Load(CObject& ob, const CollectionsSerializeBytes& bytes)
{
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    ob.Serialize(ar);
}

// The cause of the CArchiveException that loading raises, or -1 for none.
int LoadFailure(CObject& ob, const CollectionsSerializeBytes& bytes)
{
    try {
        Load(ob, bytes);
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

} // namespace

// An element object for the object collections. Every instance is tracked,
// because collections never delete their elements and the tests free the
// ones that loading creates.
class CCollectionItem : public CObject {
    DECLARE_SERIAL(CCollectionItem)
public:
    CCollectionItem() { live.insert(this); }
    explicit CCollectionItem(DWORD v) : CCollectionItem() { value = v; }
    ~CCollectionItem() override { live.erase(this); }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
    static void DeleteAll()
    {
        while (!live.empty())
            delete *live.begin();
    }

    DWORD value = 0;
    static inline std::set<CCollectionItem*> live;
};
IMPLEMENT_SERIAL(CCollectionItem, CObject, 1)

namespace {

struct Point32 {
    LONG x;
    LONG y;
};

// An element with members of its own archives through its own
// SerializeElements, as the class library lets a program do.
struct Reading {
    CString name;
    DWORD count = 0;
};

// Counts how many elements an array builds.
struct Probe {
    static inline long long constructed = 0;
    Probe() { ++constructed; }
    BYTE value = 0;
};

} // namespace

template <>
void SerializeElements<Probe>(CArchive& ar, Probe* pElements, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        if (ar.IsStoring())
            ar << pElements[i].value;
        else
            ar >> pElements[i].value;
    }
}

template <>
void SerializeElements<Reading>(CArchive& ar, Reading* pElements, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        if (ar.IsStoring())
            ar << pElements[i].name << pElements[i].count;
        else
            ar >> pElements[i].name >> pElements[i].count;
    }
}

namespace {

// The class record as WriteObject writes it the first time: new-class tag,
// schema 1, name length and name.
const std::string kItemClass = "FF FF 01 00 0F 00 'CCollectionItem'";

struct RoundTrip {
    const char* name;
    std::function<std::unique_ptr<CObject>()> make;   // an empty collection
    std::function<void(CObject&)> fill;
    std::string bytes;
};

template <class T>
std::unique_ptr<CObject> Make()
{
    return std::make_unique<T>();
}

class CollectionsSerialize : public ::testing::Test {
protected:
    void TearDown() override { CCollectionItem::DeleteAll(); }
};

} // namespace

TEST_F(CollectionsSerialize, StoresTheClassLibrarysBytesAndLoadsThemBack)
{
    const std::vector<RoundTrip> cases = {
        {"CDWordArray", Make<CDWordArray>,
         [](CObject& o) {
             auto& a = static_cast<CDWordArray&>(o);
             a.Add(1);
             a.Add(0x12345678);
             a.Add(0xFFFFFFFF);
         },
         "03 00  01 00 00 00  78 56 34 12  FF FF FF FF"},
        {"CWordArray", Make<CWordArray>,
         [](CObject& o) {
             auto& a = static_cast<CWordArray&>(o);
             a.Add(1);
             a.Add(0xABCD);
         },
         "02 00  01 00  CD AB"},
        {"CByteArray", Make<CByteArray>,
         [](CObject& o) {
             auto& a = static_cast<CByteArray&>(o);
             a.Add(1);
             a.Add(2);
             a.Add(0xFF);
         },
         "03 00  01 02 FF"},
        {"empty CDWordArray", Make<CDWordArray>, [](CObject&) {}, "00 00"},
        {"CStringArray", Make<CStringArray>,
         [](CObject& o) {
             auto& a = static_cast<CStringArray&>(o);
             a.Add("ab");
             a.Add("");
         },
         "02 00  02 'ab'  00"},
        {"CStringList", Make<CStringList>,
         [](CObject& o) {
             auto& l = static_cast<CStringList&>(o);
             l.AddTail("yz");
             l.AddHead("x");
         },
         "02 00  01 'x'  02 'yz'"},
        {"CMapStringToString", Make<CMapStringToString>,
         [](CObject& o) {
             auto& m = static_cast<CMapStringToString&>(o);
             m.SetAt("A", "1");
             m.SetAt("D", "2");
         },
         // "D" enumerates first (bucket 0), then "A" (bucket 14).
         "02 00  01 'D' 01 '2'  01 'A' 01 '1'"},
        {"CObArray", Make<CObArray>,
         [](CObject& o) {
             auto& a = static_cast<CObArray&>(o);
             auto* first = new CCollectionItem(5);
             a.Add(first);
             a.Add(new CCollectionItem(6));
             a.Add(first);
             a.Add(nullptr);
         },
         // class (index 1) and object 2; class reference 0x8001 and object
         // 3; object 2 again; null.
         "04 00 " + kItemClass + " 05 00 00 00  01 80 06 00 00 00  02 00  00 00"},
        {"CObList", Make<CObList>,
         [](CObject& o) {
             auto& l = static_cast<CObList&>(o);
             l.AddTail(new CCollectionItem(6));
             l.AddTail(static_cast<CObject*>(nullptr));
         },
         "02 00 " + kItemClass + " 06 00 00 00  00 00"},
        {"CMapWordToOb", Make<CMapWordToOb>,
         [](CObject& o) { static_cast<CMapWordToOb&>(o).SetAt(0x0102, new CCollectionItem(5)); },
         "01 00  02 01 " + kItemClass + " 05 00 00 00"},
        {"CMapStringToOb", Make<CMapStringToOb>,
         [](CObject& o) { static_cast<CMapStringToOb&>(o).SetAt("k", new CCollectionItem(7)); },
         "01 00  01 'k' " + kItemClass + " 07 00 00 00"},
        {"CArray of a plain struct", Make<CArray<Point32, const Point32&>>,
         [](CObject& o) { static_cast<CArray<Point32, const Point32&>&>(o).Add({1, -2}); },
         "01 00  01 00 00 00  FE FF FF FF"},
        {"CArray with its own SerializeElements", Make<CArray<Reading, const Reading&>>,
         [](CObject& o) { static_cast<CArray<Reading, const Reading&>&>(o).Add({"t", 3}); },
         "01 00  01 't' 03 00 00 00"},
        {"CArray of CString", Make<CArray<CString, const CString&>>,
         [](CObject& o) { static_cast<CArray<CString, const CString&>&>(o).Add("hi"); },
         "01 00  02 'hi'"},
        {"CList of int", Make<CList<int, int>>,
         [](CObject& o) {
             auto& l = static_cast<CList<int, int>&>(o);
             l.AddTail(-1);
             l.AddTail(2);
         },
         "02 00  FF FF FF FF  02 00 00 00"},
        {"CMap of WORD to DWORD", Make<CMap<WORD, WORD, DWORD, DWORD>>,
         [](CObject& o) { static_cast<CMap<WORD, WORD, DWORD, DWORD>&>(o).SetAt(7, 9); },
         "01 00  07 00  09 00 00 00"},
    };
    for (const RoundTrip& c : cases) {
        std::unique_ptr<CObject> original = c.make();
        c.fill(*original);
        const CollectionsSerializeBytes stored = Store(*original);
        EXPECT_EQ(stored, Hex(c.bytes)) << c.name;

        std::unique_ptr<CObject> loaded = c.make();
        Load(*loaded, stored);
        EXPECT_EQ(Store(*loaded), stored) << c.name << ": loading lost or changed something";
    }
}

TEST_F(CollectionsSerialize, LoadedObjectsKeepIdentityAndValues)
{
    CObArray original;
    auto* item = new CCollectionItem(42);
    original.Add(item);
    original.Add(item);
    original.Add(nullptr);

    CObArray loaded;
    Load(loaded, Store(original));
    ASSERT_EQ(loaded.GetSize(), 3);
    auto* first = dynamic_cast<CCollectionItem*>(loaded[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, item);
    EXPECT_EQ(first->value, 42u);
    EXPECT_EQ(loaded[1], loaded[0]);
    EXPECT_EQ(loaded[2], nullptr);
    EXPECT_EQ(CCollectionItem::live.size(), 2u);   // the original and one loaded copy
}

TEST_F(CollectionsSerialize, LargeCountsUseTheEscapedForm)
{
    struct Case {
        int size;
        std::string header;
    };
    const Case cases[] = {
        {0xFFFE, "FE FF"},
        {0xFFFF, "FF FF  FF FF 00 00"},
        {0x10000, "FF FF  00 00 01 00"},
    };
    for (const Case& c : cases) {
        CByteArray a;
        a.SetSize(c.size);
        a[c.size - 1] = 0x5A;
        const CollectionsSerializeBytes stored = Store(a);
        const CollectionsSerializeBytes header = Hex(c.header);
        ASSERT_EQ(stored.size(), header.size() + static_cast<std::size_t>(c.size)) << c.size;
        EXPECT_TRUE(std::equal(header.begin(), header.end(), stored.begin())) << c.size;
        EXPECT_EQ(stored.back(), 0x5A);

        CByteArray loaded;
        Load(loaded, stored);
        EXPECT_EQ(loaded.GetSize(), c.size);
        EXPECT_EQ(loaded[c.size - 1], 0x5A);
    }
}

// A stored count larger than what follows must end in an archive exception,
// without first allocating room for the count.
TEST_F(CollectionsSerialize, CorruptCountRaisesArchiveException)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CObject>()> make;
        std::string bytes;
        int cause;
    };
    const std::vector<Case> cases = {
        {"CDWordArray, 0x7FFFFFFF", Make<CDWordArray>, "FF FF FF FF FF 7F  01 00 00 00 02 00 00 00",
         CArchiveException::endOfFile},
        {"CDWordArray, 0xFFFFFFFF", Make<CDWordArray>, "FF FF FF FF FF FF  01 00 00 00",
         CArchiveException::badIndex},
        {"CByteArray", Make<CByteArray>, "FF FF 00 00 00 40  01 02 03", CArchiveException::endOfFile},
        {"CStringArray", Make<CStringArray>, "FF FF 00 00 00 10  01 'a'", CArchiveException::endOfFile},
        {"CObArray", Make<CObArray>, "FF FF FF FF FF 7F " + kItemClass + " 01 00 00 00  00 00",
         CArchiveException::endOfFile},
        {"CObList", Make<CObList>, "FF FF FF FF FF FF  00 00", CArchiveException::endOfFile},
        {"CStringList", Make<CStringList>, "FF FF FF FF FF FF  01 'a'", CArchiveException::endOfFile},
        {"CMapStringToString", Make<CMapStringToString>, "FF FF FF FF FF FF  01 'a' 01 'b'",
         CArchiveException::endOfFile},
        {"CMapWordToOb", Make<CMapWordToOb>, "FF FF FF FF FF FF  01 00 00 00", CArchiveException::endOfFile},
        {"CArray of a plain struct", Make<CArray<Point32, const Point32&>>, "FF FF FF FF FF 7F  01 00 00 00",
         CArchiveException::endOfFile},
        {"count cut short", Make<CWordArray>, "FF FF 01", CArchiveException::endOfFile},
        {"elements cut short", Make<CWordArray>, "03 00  01 00 02 00", CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CObject> collection = c.make();
        EXPECT_EQ(LoadFailure(*collection, Hex(c.bytes)), c.cause) << c.name;
    }
}

TEST_F(CollectionsSerialize, CorruptCountBuildsNoMoreThanABoundedChunkAhead)
{
    CArray<Probe, const Probe&> probes;
    Probe::constructed = 0;
    EXPECT_EQ(LoadFailure(probes, Hex("FF FF FF FF FF 7F  01 02 03")), CArchiveException::endOfFile);
    EXPECT_LE(Probe::constructed, 1 << 17);
}

TEST_F(CollectionsSerialize, LoadingReplacesArraysAndAppendsToListsAndMaps)
{
    CDWordArray array;
    for (DWORD v : {9u, 9u, 9u})
        array.Add(v);
    Load(array, Hex("01 00  05 00 00 00"));
    ASSERT_EQ(array.GetSize(), 1);
    EXPECT_EQ(array[0], 5u);

    CStringList list;
    list.AddTail("old");
    Load(list, Hex("01 00  03 'new'"));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetHead(), "old");
    EXPECT_EQ(list.GetTail(), "new");

    CMapStringToString map;
    map.SetAt("k", "old");
    map.SetAt("x", "kept");
    Load(map, Hex("01 00  01 'k' 03 'new'"));
    CString value;
    EXPECT_TRUE(map.Lookup("k", value));
    EXPECT_EQ(value, "new");
    EXPECT_EQ(map.GetCount(), 2);
}

TEST_F(CollectionsSerialize, PointerCollectionsHaveNoArchiveFormOfTheirOwn)
{
    int x = 0;
    CPtrArray ptrArray;
    ptrArray.Add(&x);
    CUIntArray uintArray;
    uintArray.Add(1);
    CPtrList ptrList;
    ptrList.AddTail(&x);
    CMapPtrToPtr ptrToPtr;
    ptrToPtr.SetAt(&x, &x);
    CMapPtrToWord ptrToWord;
    ptrToWord.SetAt(&x, 1);
    CMapWordToPtr wordToPtr;
    wordToPtr.SetAt(1, &x);
    CMapStringToPtr stringToPtr;
    stringToPtr.SetAt("x", &x);
    for (CObject* collection : std::initializer_list<CObject*>{&ptrArray, &uintArray, &ptrList, &ptrToPtr,
                                                              &ptrToWord, &wordToPtr, &stringToPtr}) {
        EXPECT_TRUE(Store(*collection).empty()) << collection->GetRuntimeClass()->m_lpszClassName;
    }

    // A template collection of pointers cannot be archived as bytes.
    CArray<CString*, CString*> pointers;
    pointers.Add(nullptr);
    try {
        Store(pointers);
        ADD_FAILURE() << "pointers were archived";
    } catch (CNotSupportedException* e) {
        e->Delete();
    }
}
