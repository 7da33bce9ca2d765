#include "core/CProjNodeArchiveCtx.h"

#include "core/CProjNode.h"
#include "platform/afx/CArchive.h"

CProjNodeArchiveCtx::CProjNodeArchiveCtx(CProjNodeTree* pTree, CArchive* pArchive)
    : m_pTree(pTree), m_pArchive(pArchive)
{
}

CProjNodeArchiveCtx::~CProjNodeArchiveCtx() = default;

void CProjNodeArchiveCtx::ListChildren(CProjNode* pNode, std::vector<CProjNodeWalkEntry>& entries) const
{
    entries.clear();
    if (pNode == nullptr) {
        if (m_pTree != nullptr && m_pTree->GetRoot() != nullptr)
            entries.push_back({m_pTree->GetRoot(), MarkRoot});
        return;
    }
    for (int i = 0; i < pNode->m_Children.GetSize(); ++i)
        entries.push_back({pNode->m_Children.GetAt(i), MarkChild});
}

void CProjNodeArchiveCtx::WriteNode(CProjNode* pNode)
{
    pNode->Serialize(*m_pArchive, m_pFirstRefArray, m_pSecondRefArray);
}

CProjNode* CProjNodeArchiveCtx::ReadNode(CProjNode* pParent, int nMark)
{
    // A node that fails to read raises the archive's error and is freed.
    auto pNode = std::make_unique<CProjNode>();
    pNode->Serialize(*m_pArchive, m_pFirstRefArray, m_pSecondRefArray);
    CProjNode* pAttached = nullptr;
    switch (nMark) {
    case MarkRoot:
        pAttached = m_pTree->AddNode(pNode.get(), nullptr);
        break;
    case MarkChild:
        // A child whose parent was refused comes without a parent; the tree
        // takes it only as the first root.
        pAttached = m_pTree->AddNode(pNode.get(), pParent);
        break;
    default:
        m_unattached.push_back(std::move(pNode));
        return m_unattached.back().get();
    }
    if (pAttached == nullptr)
        return nullptr; // refused: freed here
    return pNode.release();
}

void CProjNodeArchiveCtx::OnNodeSeenAgain(CProjNode* pParent, CProjNode* pNode, int nMark)
{
    (void)pParent;
    (void)pNode;
    (void)nMark;
}
