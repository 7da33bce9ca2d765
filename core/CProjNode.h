#pragma once
// The project node tree of the project document: the project at the root,
// its interrogation groups below it, each group's member devices below the
// group. Nodes refer to the objects they stand for by pointer, and store
// those references as indexes into two of the document's pointer arrays.
//
// The tree owns every node; a node does not delete its children itself.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"

#include <cstdint>

class CArchive;
class CProjNode;
class CProjNodeDocument;

using CProjNodePtrArray = CTypedPtrArray<CPtrArray, CProjNode*>;

class CProjNode {
public:
    static constexpr int kVersion = 1;
    // The kinds of node.
    static constexpr int kKindMember = 1;  // a member device, standing for its data source
    static constexpr int kKindGroup = 2;   // an interrogation group
    static constexpr int kKindProject = 3; // the project, at the root

    CProjNode() = default;
    virtual ~CProjNode() = default;

    CProjNode(const CProjNode&) = delete;
    CProjNode& operator=(const CProjNode&) = delete;

    // Writes or reads the node's record: version, kind, number, name, label,
    // the index of m_pObject in pFirstRefs and of m_pSecondObject in
    // pSecondRefs (-1 for none or not there). An index read back that lies
    // outside its array gives no object.
    void Serialize(CArchive& ar, const CPtrArray* pFirstRefs, const CPtrArray* pSecondRefs);

    CProjNode* m_pParent = nullptr;
    CProjNodePtrArray m_Children;
    int m_nKind = 0;
    int m_nNumber = 0;
    CString m_strName;
    CString m_strLabel;
    void* m_pSecondObject = nullptr; // an element of the second reference array
    void* m_pObject = nullptr;       // an element of the first reference array
};

// The position of pItem in pArray; -1 when either is missing or the item is
// not there.
int IndexInArray(const CPtrArray* pArray, const void* pItem);
// The element at nIndex; null when the array is missing or the index lies
// outside it.
void* ItemAtIndex(const CPtrArray* pArray, int nIndex);

// The special "after" of CProjNodeTree::AddNode that puts a node first.
inline CProjNode* const kInsertFirst = reinterpret_cast<CProjNode*>(static_cast<std::uintptr_t>(1));

class CProjNodeTree {
public:
    CProjNodeTree() = default;
    ~CProjNodeTree() { Clear(); }

    CProjNodeTree(const CProjNodeTree&) = delete;
    CProjNodeTree& operator=(const CProjNodeTree&) = delete;

    CProjNode* GetRoot() const { return m_pRoot; }

    // Deletes every node, children before their parent, and empties the tree.
    void Clear();
    // Deletes every descendant of pNode and empties its child list; pNode
    // itself stays where it is.
    static void ClearNode(CProjNode* pNode);

    // Attaches pNode. Without a parent it becomes the root, or is refused
    // when there is one. With a parent that is not in the tree it is refused.
    // Among the parent's children it goes last when pAfter is none, first
    // when pAfter is kInsertFirst, else right after pAfter (last when pAfter
    // is not a child). Returns pNode, or nullptr when refused; a refused node
    // stays with the caller.
    CProjNode* AddNode(CProjNode* pNode, CProjNode* pParent, CProjNode* pAfter = nullptr);

    // A fresh tree of the document: the project at the root (kind 3, the
    // alias name, or the project name when there is none, as name and
    // label, the alias number), one node of kind 2 per interrogation group
    // (its name, its alternate name as label) and below each group one node
    // of kind 1 per member, standing for the member's data source.
    void BuildFromDocument(const CProjNodeDocument& document);
    // A fresh tree of an empty root with one child per element of the array,
    // standing for that element, in array order.
    void BuildFromArray(const CPtrArray& items);

    // pWanted when it lies in the subtree of pStart (itself included), found
    // depth first in child order; else nullptr.
    static CProjNode* FindNode(CProjNode* pStart, const CProjNode* pWanted);

private:
    static void DeleteSubtree(CProjNode* pNode);
    // Adds a new node under pParent (as the root when it is null).
    CProjNode* AddNewNode(CProjNode* pParent, int nKind, const CString& strName, const CString& strLabel,
                          void* pObject);

    CProjNode* m_pRoot = nullptr;
};
