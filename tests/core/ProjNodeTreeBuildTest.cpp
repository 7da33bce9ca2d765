// Building the project node tree afresh from the document's groups or from
// a plain list, and emptying one node's subtree; the root record a built
// tree stores, byte by byte.

#include "core/CProjNode.h"
#include "core/CProjNodeDocument.h"
#include "platform/afx/CArchive.h"

#include "ArchiveBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Group {
    const char* name;
    const char* altName;
    std::vector<void*> members;
};

class FakeDocument : public CProjNodeDocument {
public:
    CString GetProjectName() const override { return projectName; }
    CString GetAliasName() const override { return aliasName; }
    int GetAliasNumber() const override { return aliasNumber; }
    int GetGroupCount() const override { return static_cast<int>(groups.size()); }
    CString GetGroupName(int n) const override { return groups[n].name; }
    CString GetGroupAltName(int n) const override { return groups[n].altName; }
    int GetGroupMemberCount(int n) const override { return static_cast<int>(groups[n].members.size()); }
    void* GetGroupMemberDataSrc(int n, int m) const override { return groups[n].members[m]; }

    CString projectName = "Lake";
    CString aliasName;
    int aliasNumber = 0;
    std::vector<Group> groups;
};

std::vector<std::string> ProjNodeTreeBuildChildNames(const CProjNode* p)
{
    std::vector<std::string> names;
    for (int i = 0; i < p->m_Children.GetSize(); ++i)
        names.emplace_back(p->m_Children.GetAt(i)->m_strName.GetString());
    return names;
}

int CountNodes(const CProjNode* p)
{
    int n = 1;
    for (int i = 0; i < p->m_Children.GetSize(); ++i)
        n += CountNodes(p->m_Children.GetAt(i));
    return n;
}

TEST(ProjNodeTreeBuild, FromDocumentGivesProjectGroupsAndMembers)
{
    int devA = 0;
    int devB = 0;
    int devC = 0;
    FakeDocument doc;
    doc.aliasName = "Lake alias";
    doc.aliasNumber = 42;
    doc.groups = {{"North", "Northern sites", {&devA, &devB}}, {"South", "", {}}, {"East", "E", {&devC}}};

    CProjNodeTree tree;
    tree.BuildFromDocument(doc);
    const CProjNode* root = tree.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->m_nKind, 3);
    EXPECT_EQ(root->m_nNumber, 42);
    EXPECT_STREQ(root->m_strName, "Lake alias");
    EXPECT_STREQ(root->m_strLabel, "Lake alias");
    EXPECT_EQ(root->m_pParent, nullptr);
    EXPECT_EQ(ProjNodeTreeBuildChildNames(root), (std::vector<std::string>{"North", "South", "East"}));

    const CProjNode* north = root->m_Children.GetAt(0);
    EXPECT_EQ(north->m_nKind, 2);
    EXPECT_STREQ(north->m_strLabel, "Northern sites");
    EXPECT_EQ(north->m_pParent, root);
    ASSERT_EQ(north->m_Children.GetSize(), 2);
    EXPECT_EQ(north->m_Children.GetAt(0)->m_pObject, &devA);
    EXPECT_EQ(north->m_Children.GetAt(1)->m_pObject, &devB);
    EXPECT_EQ(north->m_Children.GetAt(1)->m_nKind, 1);
    EXPECT_EQ(north->m_Children.GetAt(1)->m_pParent, north);
    EXPECT_EQ(root->m_Children.GetAt(1)->m_Children.GetSize(), 0);
    EXPECT_EQ(root->m_Children.GetAt(2)->m_Children.GetAt(0)->m_pObject, &devC);

    // A second build starts over; without an alias the project name is used.
    doc.aliasName = "";
    doc.groups.pop_back();
    tree.BuildFromDocument(doc);
    EXPECT_STREQ(tree.GetRoot()->m_strName, "Lake");
    EXPECT_STREQ(tree.GetRoot()->m_strLabel, "Lake");
    EXPECT_EQ(CountNodes(tree.GetRoot()), 1 + 2 + 2);
}

TEST(ProjNodeTreeBuild, FromArrayGivesAnEmptyRootAndOneChildPerElement)
{
    int a = 0;
    int b = 0;
    CPtrArray items;
    items.Add(&a);
    items.Add(nullptr);
    items.Add(&b);
    CProjNodeTree tree;
    tree.AddNode(new CProjNode, nullptr); // an old tree goes
    tree.BuildFromArray(items);
    const CProjNode* root = tree.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->m_nKind, 0);
    EXPECT_TRUE(root->m_strName.IsEmpty());
    EXPECT_EQ(root->m_pObject, nullptr);
    ASSERT_EQ(root->m_Children.GetSize(), 3);
    EXPECT_EQ(root->m_Children.GetAt(0)->m_pObject, &a);
    EXPECT_EQ(root->m_Children.GetAt(1)->m_pObject, nullptr);
    EXPECT_EQ(root->m_Children.GetAt(2)->m_pObject, &b);

    tree.BuildFromArray(CPtrArray());
    ASSERT_NE(tree.GetRoot(), nullptr);
    EXPECT_EQ(tree.GetRoot()->m_Children.GetSize(), 0);
}

TEST(ProjNodeTreeBuild, ClearNodeDropsTheSubtreeAndKeepsTheNode)
{
    int dev = 0;
    FakeDocument doc;
    doc.groups = {{"North", "", {&dev, &dev}}, {"South", "", {&dev}}};
    CProjNodeTree tree;
    tree.BuildFromDocument(doc);
    CProjNode* root = tree.GetRoot();
    CProjNode* north = root->m_Children.GetAt(0);

    CProjNodeTree::ClearNode(north);
    EXPECT_EQ(north->m_Children.GetSize(), 0);
    EXPECT_EQ(north->m_pParent, root);
    EXPECT_EQ(ProjNodeTreeBuildChildNames(root), (std::vector<std::string>{"North", "South"}));
    EXPECT_EQ(CountNodes(root), 4);

    CProjNodeTree::ClearNode(root);
    EXPECT_EQ(tree.GetRoot(), root);
    EXPECT_EQ(root->m_Children.GetSize(), 0);
    CProjNodeTree::ClearNode(nullptr);
    // Nodes added after a clear are owned as before.
    EXPECT_NE(tree.AddNode(new CProjNode, root), nullptr);
}

// The root of a built tree as the project file holds it: version 1, kind
// 3, the number, name and label, and -1 for both object references.
TEST(ProjNodeTreeBuild, BuiltRootRecordBytes)
{
    FakeDocument doc;
    doc.aliasName = "Bay";
    doc.aliasNumber = 0x01020304;
    CProjNodeTree tree;
    tree.BuildFromDocument(doc);
    CPtrArray first;
    const std::vector<BYTE> bytes =
        archivebytes::Store([&](CArchive& ar) { tree.GetRoot()->Serialize(ar, &first, &first); });
    const std::vector<BYTE> expected = {
        0x01, 0x00, 0x00, 0x00,                   // version
        0x03, 0x00, 0x00, 0x00,                   // kind: the project
        0x04, 0x03, 0x02, 0x01,                   // number
        0x03, 'B',  'a',  'y',                    // name
        0x03, 'B',  'a',  'y',                    // label
        0xFF, 0xFF, 0xFF, 0xFF,                   // object index: none
        0xFF, 0xFF, 0xFF, 0xFF,                   // second object index: none
    };
    EXPECT_EQ(bytes, expected);
}

TEST(ProjNodeTreeBuild, IndexLookupsAnswerNoneOutsideTheArray)
{
    int a = 0;
    int b = 0;
    CPtrArray items;
    items.Add(&a);
    items.Add(&b);
    EXPECT_EQ(IndexInArray(&items, &b), 1);
    EXPECT_EQ(IndexInArray(&items, &items), -1);
    EXPECT_EQ(IndexInArray(&items, nullptr), -1);
    EXPECT_EQ(IndexInArray(nullptr, &a), -1);
    EXPECT_EQ(ItemAtIndex(&items, 0), &a);
    for (int outside : {-1, 2, 0x7FFFFFFF})
        EXPECT_EQ(ItemAtIndex(&items, outside), nullptr) << outside;
    EXPECT_EQ(ItemAtIndex(nullptr, 0), nullptr);
}

} // namespace
