// The archive's byte layout, checked against streams computed by hand, and its
// behaviour on streams that are truncated or corrupt.

#include "ArchiveTestSupport.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CMemFile.h"
#include "platform/afx/CTime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

class CArcPoint : public CObject
{
    DECLARE_SERIAL(CArcPoint)
public:
    CArcPoint() = default;
    CArcPoint(int x, int y) : m_x(x), m_y(y) {}
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_x << m_y;
        else
            ar >> m_x >> m_y;
    }
    int m_x = 0;
    int m_y = 0;
};
IMPLEMENT_SERIAL(CArcPoint, CObject, 1)

// Owns its child, which is written as an object (class tag and all).
class CArcNode : public CObject
{
    DECLARE_SERIAL(CArcNode)
public:
    ~CArcNode() override { delete m_pChild; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_name;
            ar << m_pChild;
        } else {
            ar >> m_name;
            ar >> m_pChild;
        }
    }
    CString m_name;
    CObject* m_pChild = nullptr;
};
IMPLEMENT_SERIAL(CArcNode, CObject, 2)

// Schema 3, readable from older schemas; remembers what it was read with.
class CArcVersioned : public CObject
{
    DECLARE_SERIAL(CArcVersioned)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_value;
            return;
        }
        m_nLoadedSchema = ar.GetObjectSchema();
        m_nSchemaAskedAgain = ar.GetObjectSchema();
        if (m_nLoadedSchema >= 2)
            ar >> m_value;
    }
    int m_value = 7;
    UINT m_nLoadedSchema = 0;
    UINT m_nSchemaAskedAgain = 0;
};
IMPLEMENT_SERIAL(CArcVersioned, CObject, VERSIONABLE_SCHEMA | 3)

class CArcPointBase : public CArcPoint
{
    DECLARE_SERIAL(CArcPointBase)
};
IMPLEMENT_SERIAL(CArcPointBase, CArcPoint, 1)

Bytes PointTag(int x, int y)
{
    return Concat({Le32(static_cast<unsigned long>(x)), Le32(static_cast<unsigned long>(y))});
}

// ---------------------------------------------------------------------------
// Scalars, strings, counts, times

TEST(ArchiveLayout, ScalarsAreLittleEndianAtWindowsSizes)
{
    const Bytes bytes = StoreBytes([](CArchive& ar) {
        ar << BYTE(0x12) << WORD(0x3456) << LONG(-2) << DWORD(0x89ABCDEF) << short(-3) << 'A' << 1.5f << -2.0
           << LONGLONG(0x0102030405060708) << ULONGLONG(0xF0E0D0C0B0A09080ULL);
    });
    const Bytes expected = Concat({{0x12},
                                   {0x56, 0x34},
                                   {0xFE, 0xFF, 0xFF, 0xFF},
                                   {0xEF, 0xCD, 0xAB, 0x89},
                                   {0xFD, 0xFF},
                                   {0x41},
                                   {0x00, 0x00, 0xC0, 0x3F},
                                   {0, 0, 0, 0, 0, 0, 0x00, 0xC0},
                                   {8, 7, 6, 5, 4, 3, 2, 1},
                                   {0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0}});
    EXPECT_EQ(bytes, expected);

    LoadBytes(bytes, [](CArchive& ar) {
        BYTE by = 0;
        WORD w = 0;
        LONG l = 0;
        DWORD dw = 0;
        short s = 0;
        char c = 0;
        float f = 0;
        double d = 0;
        LONGLONG ll = 0;
        ULONGLONG ull = 0;
        ar >> by >> w >> l >> dw >> s >> c >> f >> d >> ll >> ull;
        EXPECT_EQ(by, 0x12);
        EXPECT_EQ(w, 0x3456);
        EXPECT_EQ(l, -2);
        EXPECT_EQ(dw, 0x89ABCDEFu);
        EXPECT_EQ(s, -3);
        EXPECT_EQ(c, 'A');
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(d, -2.0);
        EXPECT_EQ(ll, 0x0102030405060708LL);
        EXPECT_EQ(ull, 0xF0E0D0C0B0A09080ULL);
    });
}

TEST(ArchiveLayout, StringLengthPrefixAtEachBoundary)
{
    struct Case {
        size_t length;
        Bytes prefix;
    };
    const Case cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        // 0xFFFE marks a Unicode string, so this length takes the long form.
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, 'x');
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char>('a' + i % 26);
        const CString str(text);
        const Bytes bytes = StoreBytes([&](CArchive& ar) { ar << str; });
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix);
        EXPECT_EQ(std::memcmp(bytes.data() + c.prefix.size(), text.data(), c.length), 0);

        CString back("not read");
        LoadBytes(bytes, [&](CArchive& ar) { ar >> back; });
        EXPECT_EQ(back.GetStdString(), text);
    }
}

TEST(ArchiveLayout, StringsKeepEmbeddedNulAndHighBytes)
{
    const CString str("a\0b\xE9", 4);
    const Bytes bytes = StoreBytes([&](CArchive& ar) { ar << str << "lit"; });
    EXPECT_EQ(bytes, (Bytes{4, 'a', 0, 'b', 0xE9, 3, 'l', 'i', 't'}));
    LoadBytes(bytes, [&](CArchive& ar) {
        CString a, b;
        ar >> a >> b;
        EXPECT_EQ(a, str);
        EXPECT_EQ(a.GetLength(), 4);
        EXPECT_EQ(b, "lit");
    });
}

TEST(ArchiveLayout, UnicodeStringsFromOtherBuildsReadAsUtf8)
{
    struct Case {
        const char* what;
        Bytes stream;
        std::string expected;
    };
    const Case cases[] = {
        {"short", {0xFF, 0xFE, 0xFF, 0x02, 'h', 0x00, 0xE9, 0x00}, "h\xC3\xA9"},
        {"empty", {0xFF, 0xFE, 0xFF, 0x00}, ""},
        {"surrogate pair", {0xFF, 0xFE, 0xFF, 0x02, 0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"},
        {"lone surrogate", {0xFF, 0xFE, 0xFF, 0x01, 0x3D, 0xD8}, "\xEF\xBF\xBD"},
        {"word length", Concat({{0xFF, 0xFE, 0xFF, 0xFF}, Le16(300), Bytes(600, 0)}), std::string(300, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CString str;
        LoadBytes(c.stream, [&](CArchive& ar) { ar >> str; });
        EXPECT_EQ(str.GetStdString(), c.expected);
    }
}

TEST(ArchiveLayout, CountsUseWordOrEscapedDword)
{
    struct Case {
        DWORD count;
        Bytes bytes;
    };
    const Case cases[] = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x12345, {0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteCount(c.count); }), c.bytes);
        DWORD back = 0;
        LoadBytes(c.bytes, [&](CArchive& ar) { back = ar.ReadCount(); });
        EXPECT_EQ(back, c.count);
    }
}

TEST(ArchiveLayout, TimesAreThirtyTwoBitSeconds)
{
    struct Case {
        __time64_t seconds;
        Bytes bytes;
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0}},
        {0x12345678, {0x78, 0x56, 0x34, 0x12}},
        {-1, {0xFF, 0xFF, 0xFF, 0xFF}},          // the invalid time keeps its meaning
        {0xF0000000LL, {0x00, 0x00, 0x00, 0xF0}}, // after 2038 still loads
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar << CTime(c.seconds); }), c.bytes);
        CTime back;
        LoadBytes(c.bytes, [&](CArchive& ar) { ar >> back; });
        EXPECT_EQ(back.GetTime(), c.seconds);
    }

    const Bytes span = StoreBytes([](CArchive& ar) { ar << CTimeSpan(-5) << CTimeSpan(3600); });
    EXPECT_EQ(span, Concat({Le32(0xFFFFFFFB), Le32(3600)}));
    LoadBytes(span, [](CArchive& ar) {
        CTimeSpan a, b;
        ar >> a >> b;
        EXPECT_EQ(a.GetTotalSeconds(), -5);
        EXPECT_EQ(b.GetTotalSeconds(), 3600);
    });
}

TEST(ArchiveLayout, TimesThatDoNotFitAreRefusedNotTruncated)
{
    const __time64_t badTimes[] = {-2, 0xFFFFFFFFLL, 1LL << 40};
    for (__time64_t t : badTimes) {
        SCOPED_TRACE(t);
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        try {
            ar << CTime(t);
            ADD_FAILURE() << "no exception";
        } catch (CArchiveException* e) {
            EXPECT_EQ(e->m_cause, CArchiveException::genericException);
            e->Delete();
        }
        ar.Abort();
    }
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    try {
        ar << CTimeSpan(1LL << 31);
        ADD_FAILURE() << "no exception";
    } catch (CArchiveException* e) {
        e->Delete();
    }
    ar.Abort();
}

// ---------------------------------------------------------------------------
// Objects and classes

TEST(ArchiveObjects, NewClassThenClassReferenceThenObjectReference)
{
    CArcPoint a(1, 2);
    CArcPoint b(3, 4);
    const Bytes bytes = StoreBytes([&](CArchive& ar) {
        ar << static_cast<CObject*>(nullptr);
        ar << &a;  // class 1, object 2
        ar << &b;  // class reference, object 3
        ar << &a;  // object reference
        ar << &b;
    });
    const Bytes expected = Concat({Le16(0),
                                   NewClassTag(1, "CArcPoint"), PointTag(1, 2),
                                   Le16(0x8001), PointTag(3, 4),
                                   Le16(2),
                                   Le16(3)});
    EXPECT_EQ(bytes, expected);

    LoadBytes(bytes, [](CArchive& ar) {
        CObject* pNull = reinterpret_cast<CObject*>(1);
        CArcPoint* p1 = nullptr;
        CArcPoint* p2 = nullptr;
        CArcPoint* p3 = nullptr;
        CObject* p4 = nullptr;
        ar >> pNull >> p1 >> p2 >> p3 >> p4;
        std::unique_ptr<CArcPoint> own1(p1), own2(p2);
        EXPECT_EQ(pNull, nullptr);
        ASSERT_NE(p1, nullptr);
        ASSERT_NE(p2, nullptr);
        EXPECT_NE(p1, p2);
        EXPECT_EQ(p1->m_x, 1);
        EXPECT_EQ(p1->m_y, 2);
        EXPECT_EQ(p2->m_x, 3);
        EXPECT_EQ(p3, p1);
        EXPECT_EQ(p4, p2);
    });
}

TEST(ArchiveObjects, NestedObjectsShareOneIndexSequence)
{
    CArcNode outer;
    outer.m_name = "a";
    outer.m_pChild = new CArcPoint(3, 4);
    CArcPoint after(5, 6);
    const Bytes bytes = StoreBytes([&](CArchive& ar) {
        ar << &outer;  // class CArcNode 1, object 2, class CArcPoint 3, child 4
        ar << &after;  // class reference 3, object 5
        ar << outer.m_pChild;
    });
    const Bytes expected = Concat({NewClassTag(2, "CArcNode"), {0x01, 'a'},
                                   NewClassTag(1, "CArcPoint"), PointTag(3, 4),
                                   Le16(0x8003), PointTag(5, 6),
                                   Le16(4)});
    EXPECT_EQ(bytes, expected);

    LoadBytes(bytes, [](CArchive& ar) {
        CArcNode* pNode = nullptr;
        CArcPoint* pAfter = nullptr;
        CArcPoint* pChildAgain = nullptr;
        ar >> pNode >> pAfter >> pChildAgain;
        std::unique_ptr<CArcNode> ownNode(pNode);
        std::unique_ptr<CArcPoint> ownAfter(pAfter);
        ASSERT_NE(pNode, nullptr);
        EXPECT_EQ(pNode->m_name, "a");
        auto* pChild = DYNAMIC_DOWNCAST(CArcPoint, pNode->m_pChild);
        ASSERT_NE(pChild, nullptr);
        EXPECT_EQ(pChild->m_y, 4);
        EXPECT_EQ(pChildAgain, pChild);
        EXPECT_EQ(pAfter->m_x, 5);
    });
}

TEST(ArchiveObjects, IndexesFrom0x7FFFUseTheBigTag)
{
    // Points take indexes 2 to 0x7FFF after their class (1); the node class
    // then gets 0x8000 and the nodes 0x8001 and 0x8002.
    constexpr size_t kPoints = 0x7FFE;
    std::unique_ptr<CArcPoint[]> points(new CArcPoint[kPoints]);
    for (size_t i = 0; i < kPoints; ++i)
        points[i].m_x = static_cast<int>(i);
    CArcNode node1, node2;
    const Bytes bytes = StoreBytes([&](CArchive& ar) {
        for (size_t i = 0; i < kPoints; ++i)
            ar << &points[i];
        ar << &node1 << &node2;
        ar << &points[0] << &points[kPoints - 1] << &node2;
    });

    const Bytes tail = Concat({NewClassTag(2, "CArcNode"), {0x00}, Le16(0),
                               Le16(0x7FFF), Le32(0x80008000), {0x00}, Le16(0),
                               Le16(2),
                               Le16(0x7FFF), Le32(0x7FFF),
                               Le16(0x7FFF), Le32(0x8002)});
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(Bytes(bytes.end() - static_cast<long>(tail.size()), bytes.end()), tail);
    // The last point before the escape still has a plain class reference.
    const size_t lastPoint = bytes.size() - tail.size() - 10;
    EXPECT_EQ(Bytes(bytes.begin() + static_cast<long>(lastPoint), bytes.begin() + static_cast<long>(lastPoint) + 2),
              Le16(0x8001));

    LoadBytes(bytes, [&](CArchive& ar) {
        std::vector<std::unique_ptr<CArcPoint>> loaded;
        for (size_t i = 0; i < kPoints; ++i) {
            CArcPoint* p = nullptr;
            ar >> p;
            loaded.emplace_back(p);
        }
        CArcNode* n1 = nullptr;
        CArcNode* n2 = nullptr;
        ar >> n1 >> n2;
        std::unique_ptr<CArcNode> own1(n1), own2(n2);
        CArcPoint* first = nullptr;
        CArcPoint* last = nullptr;
        CArcNode* n2Again = nullptr;
        ar >> first >> last >> n2Again;
        EXPECT_EQ(first, loaded.front().get());
        EXPECT_EQ(last, loaded.back().get());
        EXPECT_EQ(last->m_x, static_cast<int>(kPoints - 1));
        EXPECT_EQ(n2Again, n2);
        EXPECT_NE(n1, n2);
    });
}

TEST(ArchiveObjects, SchemaMismatchRaisesUnlessVersionable)
{
    // CArcPoint is schema 1 and not versionable.
    const Bytes newer = Concat({NewClassTag(2, "CArcPoint"), PointTag(1, 2)});
    EXPECT_EQ(LoadCause(newer, [](CArchive& ar) { delete ar.ReadObject(nullptr); }), CArchiveException::badSchema);

    // CArcVersioned is schema 3 and versionable: schema 1 objects load and
    // see their stored schema, also through a later class reference.
    const Bytes older = Concat({NewClassTag(1, "CArcVersioned"), Le16(0x8001)});
    LoadBytes(older, [](CArchive& ar) {
        CArcVersioned* p1 = nullptr;
        CArcVersioned* p2 = nullptr;
        ar >> p1 >> p2;
        std::unique_ptr<CArcVersioned> own1(p1), own2(p2);
        EXPECT_EQ(p1->m_nLoadedSchema, 1u);
        EXPECT_EQ(p1->m_nSchemaAskedAgain, static_cast<UINT>(-1));
        EXPECT_EQ(p1->m_value, 7);
        EXPECT_EQ(p2->m_nLoadedSchema, 1u);
    });

    // Written now, the versionable flag is not part of the stored schema.
    CArcVersioned current;
    current.m_value = 9;
    const Bytes bytes = StoreBytes([&](CArchive& ar) { ar << &current; });
    EXPECT_EQ(bytes, Concat({NewClassTag(3, "CArcVersioned"), Le32(9)}));
    LoadBytes(bytes, [](CArchive& ar) {
        CArcVersioned* p = nullptr;
        ar >> p;
        std::unique_ptr<CArcVersioned> own(p);
        EXPECT_EQ(p->m_nLoadedSchema, 3u);
        EXPECT_EQ(p->m_value, 9);
    });
}

TEST(ArchiveObjects, SerializeClassWritesTheTagAndReportsTheStoredSchema)
{
    const Bytes bytes = StoreBytes([](CArchive& ar) {
        ar.SerializeClass(RUNTIME_CLASS(CArcVersioned));
        ar.SerializeClass(RUNTIME_CLASS(CArcVersioned));
    });
    EXPECT_EQ(bytes, Concat({NewClassTag(3, "CArcVersioned"), Le16(0x8001)}));

    LoadBytes(Concat({NewClassTag(2, "CArcVersioned")}), [](CArchive& ar) {
        ar.SerializeClass(RUNTIME_CLASS(CArcVersioned));
        EXPECT_EQ(ar.GetObjectSchema(), 2u);
    });
}

TEST(ArchiveObjects, MappedObjectsAreWrittenAsReferences)
{
    CArcPoint document(8, 9);
    const Bytes bytes = StoreBytes([&](CArchive& ar) {
        ar.MapObject(&document);
        ar << &document;
    });
    EXPECT_EQ(bytes, Le16(1));
    LoadBytes(bytes, [&](CArchive& ar) {
        ar.MapObject(&document);
        CArcPoint* p = nullptr;
        ar >> p;
        EXPECT_EQ(p, &document);
    });
}

TEST(ArchiveObjects, DerivedObjectsSatisfyABaseRequest)
{
    CArcPointBase derived;
    const Bytes bytes = StoreBytes([&](CArchive& ar) { ar << &derived; });
    LoadBytes(bytes, [](CArchive& ar) {
        CArcPoint* p = nullptr;
        ar >> p;
        std::unique_ptr<CArcPoint> own(p);
        EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CArcPointBase)));
    });
}

TEST(ArchiveObjects, ClassesThatCannotBeStoredAreRefused)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    try {
        ar << static_cast<CObject*>(&file);
        ADD_FAILURE() << "no exception";
    } catch (CNotSupportedException* e) {
        e->Delete();
    }
    ar.Abort();
}

// ---------------------------------------------------------------------------
// Corrupt and truncated streams

TEST(ArchiveCorruption, EveryTruncationRaisesEndOfFile)
{
    CArcNode node;
    node.m_name = CString(std::string(300, 'n'));
    node.m_pChild = new CArcPoint(1, 2);
    CArcVersioned versioned;
    const Bytes full = StoreBytes([&](CArchive& ar) {
        ar << &node << &node << &versioned;
        ar << CString("tail") << CTime(1000) << 2.5;
        ar.WriteCount(0x10000);
    });
    auto readAll = [](CArchive& ar) {
        CArcNode* n1 = nullptr;
        CArcNode* n2 = nullptr;
        CArcVersioned* v = nullptr;
        CString s;
        CTime t;
        double d = 0;
        try {
            ar >> n1 >> n2 >> v >> s >> t >> d;
            ar.ReadCount();
        } catch (...) {
            delete n1;
            delete v;
            throw;
        }
        delete n1;
        delete v;
    };
    ASSERT_EQ(LoadCause(full, readAll), kNoException);
    for (size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        const Bytes truncated(full.begin(), full.begin() + static_cast<long>(cut));
        EXPECT_EQ(LoadCause(truncated, readAll), CArchiveException::endOfFile);
    }
}

TEST(ArchiveCorruption, CorruptStreamsRaiseTheMatchingCause)
{
    auto readObject = [](CArchive& ar) { delete ar.ReadObject(nullptr); };
    auto readPoint = [](CArchive& ar) { delete ar.ReadObject(RUNTIME_CLASS(CArcPoint)); };
    auto readString = [](CArchive& ar) {
        CString s;
        ar >> s;
    };
    struct Case {
        const char* what;
        Bytes stream;
        std::function<void(CArchive&)> read;
        int cause;
    };
    const Case cases[] = {
        {"string length far beyond the data", Concat({{0xFF, 0xFF, 0xFF}, Le32(0xFFFFFFF0), Text("abc")}), readString,
         CArchiveException::endOfFile},
        {"64-bit string length", Concat({{0xFF, 0xFF, 0xFF}, Le32(0xFFFFFFFF), Le32(0xFFFFFFFF), Le32(0xFFFFFFFF)}),
         readString, CArchiveException::endOfFile},
        {"Unicode length beyond the data", Concat({{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF}, Le32(0x7FFFFFFF)}), readString,
         CArchiveException::endOfFile},
        {"unknown class", NewClassTag(1, "CNoSuchClass"), readObject, CArchiveException::badClass},
        {"class name too long", NewClassTag(1, std::string(200, 'C')), readObject, CArchiveException::badClass},
        {"class that cannot be stored", NewClassTag(0xFFFF, "CFile"), readObject, CArchiveException::badClass},
        {"object of another class", Concat({NewClassTag(2, "CArcNode"), {0}, Le16(0)}), readPoint,
         CArchiveException::badClass},
        {"reference to an undefined object", Le16(5), readObject, CArchiveException::badIndex},
        {"big reference to an undefined object", Concat({Le16(0x7FFF), Le32(0x12345)}), readObject,
         CArchiveException::badIndex},
        {"class reference to index 0", Le16(0x8000), readObject, CArchiveException::badIndex},
        {"class reference to an undefined class", Le16(0x8009), readObject, CArchiveException::badIndex},
        {"big class reference to an undefined class", Concat({Le16(0x7FFF), Le32(0xBFFFFFFF)}), readObject,
         CArchiveException::badIndex},
        {"object reference to a class",
         Concat({NewClassTag(1, "CArcPoint"), PointTag(1, 2), Le16(1)}),
         [](CArchive& ar) {
             delete ar.ReadObject(nullptr);
             delete ar.ReadObject(nullptr);
         },
         CArchiveException::badIndex},
        {"class reference to an object",
         Concat({NewClassTag(1, "CArcPoint"), PointTag(1, 2), Le16(0x8002)}),
         [](CArchive& ar) {
             delete ar.ReadObject(nullptr);
             delete ar.ReadObject(nullptr);
         },
         CArchiveException::badIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadCause(c.stream, c.read), c.cause);
    }
}

TEST(ArchiveCorruption, AnObjectWhoseLoadFailedIsFreedAndNotReachableLater)
{
    // The node (index 2) fails on its child's bad class reference; a later
    // reference to index 2 must not hand out the freed node.
    const Bytes stream = Concat({NewClassTag(2, "CArcNode"), Text("\x01x"), Le16(0x8009), Le16(2)});
    LoadBytes(stream, [](CArchive& ar) {
        try {
            delete ar.ReadObject(nullptr);
            ADD_FAILURE() << "no exception";
        } catch (CArchiveException* e) {
            EXPECT_EQ(e->m_cause, CArchiveException::badIndex);
            e->Delete();
        }
        EXPECT_EQ(ar.ReadObject(nullptr), nullptr);
    });
}

TEST(ArchiveCorruption, WrongDirectionIsRefused)
{
    EXPECT_EQ(LoadCause(Bytes{1, 2, 3, 4}, [](CArchive& ar) { ar << 5; }), CArchiveException::readOnly);
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    int n = 0;
    try {
        ar >> n;
        ADD_FAILURE() << "no exception";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
        e->Delete();
    }
    ar.Abort();
}

// ---------------------------------------------------------------------------
// Raw blocks, text lines, buffering against the file

TEST(ArchiveBuffering, LargeAndSmallWritesInterleaveWithATinyBuffer)
{
    std::string block(100000, '\0');
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(i * 7);
    const Bytes bytes = StoreBytes(
        [&](CArchive& ar) {
            ar << DWORD(1);
            ar.Write(block.data(), static_cast<UINT>(block.size()));
            ar << WORD(2);
            ar.Write(block.data(), 100);
            ar << BYTE(3);
        },
        128);
    ASSERT_EQ(bytes.size(), 4 + block.size() + 2 + 100 + 1);
    LoadBytes(
        bytes,
        [&](CArchive& ar) {
            DWORD a = 0;
            WORD b = 0;
            BYTE c = 0;
            std::string big(block.size(), '\0');
            std::string small(100, '\0');
            ar >> a;
            EXPECT_EQ(ar.Read(big.data(), static_cast<UINT>(big.size())), big.size());
            ar >> b;
            EXPECT_EQ(ar.Read(small.data(), 100), 100u);
            ar >> c;
            EXPECT_EQ(a, 1u);
            EXPECT_EQ(big, block);
            EXPECT_EQ(b, 2);
            EXPECT_EQ(small, block.substr(0, 100));
            EXPECT_EQ(c, 3);
            char extra[4];
            EXPECT_EQ(ar.Read(extra, sizeof extra), 0u);
        },
        128);
}

TEST(ArchiveBuffering, TextLinesAcceptBothLineEnds)
{
    const Bytes bytes = StoreBytes([](CArchive& ar) {
        ar.WriteString("one\r\ntwo\n");
        ar.WriteString("\r\nlast");
    });
    EXPECT_EQ(bytes, Text("one\r\ntwo\n\r\nlast"));
    LoadBytes(bytes, [](CArchive& ar) {
        CString line;
        std::vector<std::string> lines;
        while (ar.ReadString(line))
            lines.push_back(line.GetStdString());
        EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", "last"}));
    });
    LoadBytes(bytes, [](CArchive& ar) {
        char buffer[8];
        EXPECT_STREQ(ar.ReadString(buffer, 7), "one\n");
        EXPECT_STREQ(ar.ReadString(buffer, 2), "tw");
        EXPECT_STREQ(ar.ReadString(buffer, 7), "o\n");
    });
}

TEST(ArchiveBuffering, LoadingCloseLeavesTheFileAfterTheLastByteDelivered)
{
    CMemFile file;
    const BYTE content[] = {1, 0, 0, 0, 2, 0, 0, 0, 3};
    file.Write(content, sizeof content);
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        int n = 0;
        ar >> n;
        EXPECT_EQ(n, 1);
        ar.Close();
    }
    EXPECT_EQ(file.GetPosition(), 4u);
}

TEST(ArchiveBuffering, DestructorWritesWhatCloseWasNotCalledFor)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << DWORD(0x01020304);
    }
    EXPECT_EQ(file.GetLength(), 4u);
    CMemFile other;
    {
        CArchive ar(&other, CArchive::store | CArchive::bNoFlushOnDelete);
        ar << DWORD(0x01020304);
    }
    EXPECT_EQ(other.GetLength(), 0u);
}

TEST(ArchiveExceptions, MessagesNameTheCauseAndTheFile)
{
    char text[256];
    CArchiveException eof(CArchiveException::endOfFile, "/data/site.qpr");
    EXPECT_TRUE(eof.GetErrorMessage(text, sizeof text));
    EXPECT_NE(std::strstr(text, "end of file"), nullptr) << text;
    EXPECT_NE(std::strstr(text, "/data/site.qpr"), nullptr) << text;

    CArchiveException own(10, "Unknown file format: Bad magic number.");
    EXPECT_TRUE(own.GetErrorMessage(text, sizeof text));
    EXPECT_NE(std::strstr(text, "Bad magic number"), nullptr) << text;

    char tiny[5];
    EXPECT_TRUE(eof.GetErrorMessage(tiny, sizeof tiny));
    EXPECT_EQ(std::strlen(tiny), 4u);
}

} // namespace

// A reader that knows a record by heart passes over it only when the next
// bytes are exactly it; otherwise (other bytes, fewer left, the record
// straddling the read-ahead buffer) it delivers nothing and the stream
// reads on as if it had not looked.
TEST(ArchiveSkip, SkipsOnlyAnExactRecordAndOtherwiseLeavesTheStreamAsItWas)
{
    const Bytes record = {1, 2, 3, 4, 5, 6, 7};
    // The smallest read-ahead buffer is 128 bytes: a lead of 125 puts the
    // record across its end.
    auto led = [](std::initializer_list<BYTE> tail) {
        Bytes bytes(125, 8);
        bytes.insert(bytes.end(), tail);
        return bytes;
    };
    struct Case {
        const char* name;
        Bytes stream;
        int nBufSize;
        int nLead; // bytes read before looking
        bool bSkipped;
    } const cases[] = {
        {"exact", {1, 2, 3, 4, 5, 6, 7, 9}, 4096, 0, true},
        {"after a lead, across the buffer", led({1, 2, 3, 4, 5, 6, 7, 9}), 128, 125, true},
        {"one byte differs", {1, 2, 3, 4, 5, 6, 0, 9}, 4096, 0, false},
        {"stream ends inside it", {1, 2, 3, 4, 5}, 4096, 0, false},
        {"differs across the buffer", led({1, 2, 3, 4, 5, 6, 0, 9}), 128, 125, false},
        {"ends across the buffer", led({1, 2, 3}), 128, 125, false},
    };
    for (const Case& c : cases) {
        Bytes rest;
        bool bSkipped = false;
        LoadBytes(
            c.stream,
            [&](CArchive& ar) {
                for (int i = 0; i < c.nLead; ++i) {
                    BYTE lead = 0;
                    ar >> lead;
                }
                bSkipped = ar.SkipIfNext(record.data(), static_cast<UINT>(record.size())) != FALSE;
                BYTE byte = 0;
                while (ar.Read(&byte, 1) == 1)
                    rest.push_back(byte);
            },
            c.nBufSize);
        EXPECT_EQ(bSkipped, c.bSkipped) << c.name;
        const Bytes expected(c.stream.begin() + c.nLead + (c.bSkipped ? static_cast<long>(record.size()) : 0),
                             c.stream.end());
        EXPECT_EQ(rest, expected) << c.name;
    }
}
