#pragma once
// Adapts the document's generic tree walk to the project node tree when the
// tree is stored in or read from the project file: it lists a node's
// children (or the top of the tree), writes one node, reads one node and
// attaches it where it belongs, and ignores a node the file names again.
//
// Created for one store or load with the tree and the archive; the document
// then sets the two reference arrays against which nodes store their
// object references.

#include "platform/afx/AfxTypes.h"

#include <memory>
#include <vector>

class CArchive;
class CPtrArray;
class CProjNode;
class CProjNodeTree;

// One entry of a child list: a node and its mark, 0 for the root of the
// tree, 1 for a child of the node listed.
struct CProjNodeWalkEntry {
    CProjNode* pNode;
    int nMark;
};

class CProjNodeArchiveCtx {
public:
    enum Mark : int { MarkRoot = 0, MarkChild = 1 };

    CProjNodeArchiveCtx(CProjNodeTree* pTree, CArchive* pArchive);
    ~CProjNodeArchiveCtx();

    CProjNodeArchiveCtx(const CProjNodeArchiveCtx&) = delete;
    CProjNodeArchiveCtx& operator=(const CProjNodeArchiveCtx&) = delete;

    // The walk starts above the root.
    CProjNode* GetWalkTop() const { return nullptr; }

    // The children of pNode in order with mark 1; for none, the tree's root
    // with mark 0 (nothing for an empty tree).
    void ListChildren(CProjNode* pNode, std::vector<CProjNodeWalkEntry>& entries) const;

    void WriteNode(CProjNode* pNode);

    // Creates a node, reads it, and attaches it: mark 0 as the root (the
    // parent is ignored), mark 1 as the parent's last child. Returns the node,
    // or nullptr when the tree refused it (the node is then deleted). A node
    // with any other mark is read but not attached; it is returned and lives
    // until the context ends.
    CProjNode* ReadNode(CProjNode* pParent, int nMark);

    // A node the file names a second time is not linked again.
    void OnNodeSeenAgain(CProjNode* pParent, CProjNode* pNode, int nMark);

    CPtrArray* m_pFirstRefArray = nullptr;
    CPtrArray* m_pSecondRefArray = nullptr;
    CProjNodeTree* m_pTree = nullptr;
    CArchive* m_pArchive = nullptr;

private:
    std::vector<std::unique_ptr<CProjNode>> m_unattached;
};
