#include "core/CProjNode.h"
#include "core/CProjNodeArchiveCtx.h"
#include "platform/afx/CArchive.h"

#include "ArchiveBytes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The document's walk as the project file stores it: per level, the entry
// count, then per entry the mark, the node's number and a first-meeting
// flag, followed for a first meeting by the node and its own child list.
void StoreLevel(CProjNodeArchiveCtx& ctx, CArchive& ar, CProjNode* pNode, std::map<CProjNode*, int>& numbers)
{
    std::vector<CProjNodeWalkEntry> entries;
    ctx.ListChildren(pNode, entries);
    ar << static_cast<int>(entries.size());
    for (const CProjNodeWalkEntry& entry : entries) {
        auto found = numbers.find(entry.pNode);
        bool first = found == numbers.end();
        int number = first ? static_cast<int>(numbers.size()) : found->second;
        if (first)
            numbers[entry.pNode] = number;
        ar << entry.nMark << number << static_cast<int>(first ? 1 : 0);
        if (first) {
            ctx.WriteNode(entry.pNode);
            StoreLevel(ctx, ar, entry.pNode, numbers);
        }
    }
}

void LoadLevel(CProjNodeArchiveCtx& ctx, CArchive& ar, CProjNode* pParent, std::map<int, CProjNode*>& nodes)
{
    int count = 0;
    ar >> count;
    for (int i = 0; i < count; ++i) {
        int mark = 0;
        int number = 0;
        int first = 0;
        ar >> mark >> number >> first;
        if (!first) {
            ctx.OnNodeSeenAgain(pParent, nodes[number], mark);
            continue;
        }
        CProjNode* pNode = ctx.ReadNode(pParent, mark);
        nodes[number] = pNode;
        LoadLevel(ctx, ar, pNode, nodes);
    }
}

std::vector<BYTE> StoreTree(CProjNodeTree& tree, CPtrArray* first, CPtrArray* second)
{
    return archivebytes::Store([&](CArchive& ar) {
        CProjNodeArchiveCtx ctx(&tree, &ar);
        ctx.m_pFirstRefArray = first;
        ctx.m_pSecondRefArray = second;
        std::map<CProjNode*, int> numbers;
        StoreLevel(ctx, ar, ctx.GetWalkTop(), numbers);
    });
}

void LoadTree(const std::vector<BYTE>& bytes, CProjNodeTree& tree, CPtrArray* first, CPtrArray* second)
{
    tree.Clear();
    archivebytes::Load(bytes, [&](CArchive& ar) {
        CProjNodeArchiveCtx ctx(&tree, &ar);
        ctx.m_pFirstRefArray = first;
        ctx.m_pSecondRefArray = second;
        std::map<int, CProjNode*> nodes;
        LoadLevel(ctx, ar, ctx.GetWalkTop(), nodes);
    });
}

CProjNode* MakeNode(int kind, const char* name)
{
    auto* p = new CProjNode;
    p->m_nKind = kind;
    p->m_strName = name;
    p->m_strLabel = CString(name) + "-label";
    return p;
}

std::vector<std::string> ChildNames(const CProjNode* p)
{
    std::vector<std::string> names;
    for (int i = 0; i < p->m_Children.GetSize(); ++i)
        names.emplace_back(p->m_Children.GetAt(i)->m_strName.GetString());
    return names;
}

TEST(ProjNodeTree, AddNodePlacesAndRefuses)
{
    CProjNodeTree tree;
    CProjNode* root = tree.AddNode(MakeNode(3, "root"), nullptr);
    ASSERT_NE(root, nullptr);
    CProjNode* second = MakeNode(3, "second root");
    EXPECT_EQ(tree.AddNode(second, nullptr), nullptr);
    delete second;

    CProjNode* a = tree.AddNode(MakeNode(2, "a"), root);
    CProjNode* b = tree.AddNode(MakeNode(2, "b"), root);
    tree.AddNode(MakeNode(2, "first"), root, kInsertFirst);
    tree.AddNode(MakeNode(2, "after-a"), root, a);
    tree.AddNode(MakeNode(2, "after-b"), root, b);
    CProjNode stranger;
    tree.AddNode(MakeNode(2, "after-stranger"), root, &stranger);
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"first", "a", "after-a", "b", "after-b", "after-stranger"}));
    EXPECT_EQ(a->m_pParent, root);
    EXPECT_EQ(root->m_pParent, nullptr);

    CProjNode* deep = tree.AddNode(MakeNode(1, "deep"), b);
    EXPECT_EQ(CProjNodeTree::FindNode(root, deep), deep);
    CProjNode* orphan = MakeNode(1, "orphan");
    EXPECT_EQ(tree.AddNode(orphan, &stranger), nullptr); // parent not in the tree
    delete orphan;

    tree.Clear();
    EXPECT_EQ(tree.GetRoot(), nullptr);
}

TEST(ProjNodeArchive, EmptyTreeWritesAnEmptyTopList)
{
    CProjNodeTree tree;
    std::vector<BYTE> bytes = StoreTree(tree, nullptr, nullptr);
    std::vector<BYTE> expected;
    archivebytes::PutInt(expected, 0);
    EXPECT_EQ(bytes, expected);
    CProjNodeTree back;
    LoadTree(bytes, back, nullptr, nullptr);
    EXPECT_EQ(back.GetRoot(), nullptr);
}

TEST(ProjNodeArchive, TreeReadsBackWithItsOrderAndReferences)
{
    int devA = 0;
    int devB = 0;
    int view = 0;
    int notInArray = 0;
    CPtrArray sources;
    sources.Add(&devA);
    sources.Add(&devB);
    CPtrArray views;
    views.Add(&view);

    CProjNodeTree tree;
    CProjNode* root = tree.AddNode(MakeNode(3, "Lake"), nullptr);
    root->m_nNumber = 17;
    root->m_pSecondObject = &view;
    CProjNode* g1 = tree.AddNode(MakeNode(2, "g1"), root);
    tree.AddNode(MakeNode(2, "g2"), root);
    tree.AddNode(MakeNode(2, "g3"), root);
    tree.AddNode(MakeNode(1, "m1"), g1)->m_pObject = &devB;
    tree.AddNode(MakeNode(1, "m2"), g1)->m_pObject = &notInArray;

    std::vector<BYTE> bytes = StoreTree(tree, &sources, &views);
    CProjNodeTree back;
    back.AddNode(MakeNode(9, "stale"), nullptr); // emptied before the load
    LoadTree(bytes, back, &sources, &views);

    CProjNode* r = back.GetRoot();
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->m_strName, "Lake");
    EXPECT_STREQ(r->m_strLabel, "Lake-label");
    EXPECT_EQ(r->m_nKind, 3);
    EXPECT_EQ(r->m_nNumber, 17);
    EXPECT_EQ(r->m_pSecondObject, &view);
    EXPECT_EQ(r->m_pObject, nullptr);
    EXPECT_EQ(ChildNames(r), (std::vector<std::string>{"g1", "g2", "g3"}));
    CProjNode* bg1 = r->m_Children.GetAt(0);
    EXPECT_EQ(bg1->m_pParent, r);
    EXPECT_EQ(ChildNames(bg1), (std::vector<std::string>{"m1", "m2"}));
    EXPECT_EQ(bg1->m_Children.GetAt(0)->m_pObject, &devB);
    EXPECT_EQ(bg1->m_Children.GetAt(1)->m_pObject, nullptr); // stored as -1
}

TEST(ProjNodeArchive, NodeRecordLayout)
{
    int obj = 0;
    CPtrArray first;
    first.Add(nullptr);
    first.Add(&obj);
    CProjNode node;
    node.m_nKind = 2;
    node.m_nNumber = 5;
    node.m_strName = "ab";
    node.m_pObject = &obj;
    std::vector<BYTE> bytes =
        archivebytes::Store([&](CArchive& ar) { node.Serialize(ar, &first, nullptr); });
    std::vector<BYTE> expected;
    archivebytes::PutInt(expected, 1);
    archivebytes::PutInt(expected, 2);
    archivebytes::PutInt(expected, 5);
    expected.insert(expected.end(), {2, 'a', 'b', 0});
    archivebytes::PutInt(expected, 1);
    archivebytes::PutInt(expected, static_cast<std::uint32_t>(-1));
    EXPECT_EQ(bytes, expected);

    // An index outside the array reads back as no object.
    std::vector<BYTE> outside(expected.begin(), expected.end() - 8);
    archivebytes::PutInt(outside, 7);
    archivebytes::PutInt(outside, 0);
    CProjNode read;
    archivebytes::Load(outside, [&](CArchive& ar) { read.Serialize(ar, &first, nullptr); });
    EXPECT_EQ(read.m_pObject, nullptr);
    EXPECT_EQ(read.m_pSecondObject, nullptr);
}

TEST(ProjNodeArchive, SecondRootIsRefusedAndTheLoadGoesOn)
{
    // Two top entries with mark 0, the second with a child; then a node the
    // file names again.
    std::vector<BYTE> node = archivebytes::Store([](CArchive& ar) {
        CProjNode n;
        n.m_strName = "n";
        n.Serialize(ar, nullptr, nullptr);
    });
    std::vector<BYTE> bytes;
    auto put = [&bytes](std::initializer_list<int> values) {
        for (int v : values)
            archivebytes::PutInt(bytes, static_cast<std::uint32_t>(v));
    };
    put({3});              // three top entries
    put({0, 0, 1});        // the root
    bytes.insert(bytes.end(), node.begin(), node.end());
    put({1});              // one child
    put({1, 1, 1});
    bytes.insert(bytes.end(), node.begin(), node.end());
    put({0});
    put({0, 2, 1});        // a second root: refused
    bytes.insert(bytes.end(), node.begin(), node.end());
    put({1});
    put({1, 3, 1});        // its child has no parent in the tree
    bytes.insert(bytes.end(), node.begin(), node.end());
    put({0});
    put({0, 1, 0});        // the child named again

    CProjNodeTree tree;
    LoadTree(bytes, tree, nullptr, nullptr);
    ASSERT_NE(tree.GetRoot(), nullptr);
    EXPECT_EQ(tree.GetRoot()->m_Children.GetSize(), 1);
    EXPECT_EQ(tree.GetRoot()->m_Children.GetAt(0)->m_Children.GetSize(), 0);
}

TEST(ProjNodeArchive, TruncatedStreamRaisesAndLeaksNothing)
{
    CProjNodeTree tree;
    CProjNode* root = tree.AddNode(MakeNode(3, "root"), nullptr);
    tree.AddNode(MakeNode(2, "child"), root);
    std::vector<BYTE> bytes = StoreTree(tree, nullptr, nullptr);
    bytes.resize(bytes.size() - 6);
    CProjNodeTree back;
    bool thrown = false;
    try {
        LoadTree(bytes, back, nullptr, nullptr);
    } catch (CArchiveException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    ASSERT_NE(back.GetRoot(), nullptr); // what was read stays in the tree
}

} // namespace
