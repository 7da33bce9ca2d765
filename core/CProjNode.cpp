#include "core/CProjNode.h"

#include "core/CProjNodeDocument.h"
#include "platform/afx/CArchive.h"

#include <memory>

int IndexInArray(const CPtrArray* pArray, const void* pItem)
{
    if (pArray == nullptr || pItem == nullptr)
        return -1;
    for (int i = 0; i < pArray->GetSize(); ++i) {
        if (pArray->GetAt(i) == pItem)
            return i;
    }
    return -1;
}

void* ItemAtIndex(const CPtrArray* pArray, int nIndex)
{
    if (pArray == nullptr || nIndex < 0 || nIndex >= pArray->GetSize())
        return nullptr;
    return pArray->GetAt(nIndex);
}

void CProjNode::Serialize(CArchive& ar, const CPtrArray* pFirstRefs, const CPtrArray* pSecondRefs)
{
    if (ar.IsStoring()) {
        ar << kVersion << m_nKind << m_nNumber;
        ar << m_strName << m_strLabel;
        ar << IndexInArray(pFirstRefs, m_pObject) << IndexInArray(pSecondRefs, m_pSecondObject);
        return;
    }
    int nVersion = 0;
    int nFirst = -1;
    int nSecond = -1;
    ar >> nVersion >> m_nKind >> m_nNumber;
    ar >> m_strName >> m_strLabel;
    ar >> nFirst >> nSecond;
    m_pObject = ItemAtIndex(pFirstRefs, nFirst);
    m_pSecondObject = ItemAtIndex(pSecondRefs, nSecond);
}

void CProjNodeTree::DeleteSubtree(CProjNode* pNode)
{
    if (pNode == nullptr)
        return;
    for (int i = pNode->m_Children.GetSize() - 1; i >= 0; --i)
        DeleteSubtree(pNode->m_Children.GetAt(i));
    pNode->m_Children.RemoveAll();
    delete pNode;
}

void CProjNodeTree::Clear()
{
    DeleteSubtree(m_pRoot);
    m_pRoot = nullptr;
}

void CProjNodeTree::ClearNode(CProjNode* pNode)
{
    if (pNode == nullptr)
        return;
    for (int i = pNode->m_Children.GetSize() - 1; i >= 0; --i)
        DeleteSubtree(pNode->m_Children.GetAt(i));
    pNode->m_Children.RemoveAll();
}

CProjNode* CProjNodeTree::FindNode(CProjNode* pStart, const CProjNode* pWanted)
{
    if (pStart == nullptr || pWanted == nullptr)
        return nullptr;
    if (pStart == pWanted)
        return pStart;
    for (int i = 0; i < pStart->m_Children.GetSize(); ++i) {
        if (CProjNode* pFound = FindNode(pStart->m_Children.GetAt(i), pWanted))
            return pFound;
    }
    return nullptr;
}

CProjNode* CProjNodeTree::AddNode(CProjNode* pNode, CProjNode* pParent, CProjNode* pAfter)
{
    if (pNode == nullptr)
        return nullptr;
    if (pParent == nullptr) {
        if (m_pRoot != nullptr)
            return nullptr;
        m_pRoot = pNode;
        pNode->m_pParent = nullptr;
        return pNode;
    }
    if (FindNode(m_pRoot, pParent) == nullptr)
        return nullptr;
    CProjNodePtrArray& children = pParent->m_Children;
    if (pAfter == nullptr || children.GetSize() == 0) {
        children.Add(pNode);
    } else if (pAfter == kInsertFirst) {
        children.InsertAt(0, pNode);
    } else {
        int nAt = children.GetSize();
        for (int i = 0; i < children.GetSize(); ++i) {
            if (children.GetAt(i) == pAfter) {
                nAt = i + 1;
                break;
            }
        }
        children.InsertAt(nAt, pNode);
    }
    pNode->m_pParent = pParent;
    return pNode;
}

CProjNode* CProjNodeTree::AddNewNode(CProjNode* pParent, int nKind, const CString& strName, const CString& strLabel,
                                     void* pObject)
{
    auto pNode = std::make_unique<CProjNode>();
    pNode->m_nKind = nKind;
    pNode->m_strName = strName;
    pNode->m_strLabel = strLabel;
    pNode->m_pObject = pObject;
    if (AddNode(pNode.get(), pParent) == nullptr)
        return nullptr;
    return pNode.release();
}

void CProjNodeTree::BuildFromDocument(const CProjNodeDocument& document)
{
    Clear();
    CString strProject = document.GetAliasName();
    if (strProject.IsEmpty())
        strProject = document.GetProjectName();
    CProjNode* pRoot = AddNewNode(nullptr, CProjNode::kKindProject, strProject, strProject, nullptr);
    pRoot->m_nNumber = document.GetAliasNumber();
    for (int nGroup = 0; nGroup < document.GetGroupCount(); ++nGroup) {
        CProjNode* pGroup = AddNewNode(pRoot, CProjNode::kKindGroup, document.GetGroupName(nGroup),
                                       document.GetGroupAltName(nGroup), nullptr);
        for (int nMember = 0; nMember < document.GetGroupMemberCount(nGroup); ++nMember)
            AddNewNode(pGroup, CProjNode::kKindMember, CString(), CString(),
                       document.GetGroupMemberDataSrc(nGroup, nMember));
    }
}

void CProjNodeTree::BuildFromArray(const CPtrArray& items)
{
    Clear();
    CProjNode* pRoot = AddNewNode(nullptr, 0, CString(), CString(), nullptr);
    for (int i = 0; i < items.GetSize(); ++i)
        AddNewNode(pRoot, 0, CString(), CString(), items.GetAt(i));
}
