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

using CProjNodePtrArray = CTypedPtrArray<CPtrArray, CProjNode*>;

class CProjNode {
public:
    static constexpr int kVersion = 1;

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

// The special "after" of CProjNodeTree::Insert that puts a node first.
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

    // Attaches pNode. Without a parent it becomes the root, or is refused
    // when there is one. With a parent that is not in the tree it is refused.
    // Among the parent's children it goes last when pAfter is none, first
    // when pAfter is kInsertFirst, else right after pAfter (last when pAfter
    // is not a child). Returns pNode, or nullptr when refused; a refused node
    // stays with the caller.
    CProjNode* Insert(CProjNode* pNode, CProjNode* pParent, CProjNode* pAfter = nullptr);

    // pWanted when it lies in the subtree of pStart (itself included), found
    // depth first in child order; else nullptr.
    static CProjNode* FindNode(CProjNode* pStart, const CProjNode* pWanted);

private:
    static void DeleteSubtree(CProjNode* pNode);

    CProjNode* m_pRoot = nullptr;
};
