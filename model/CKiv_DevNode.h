#pragma once
// The project's device tree below its sites: a device node is a logger, an
// instrument or an import source reached directly (a primary device), with
// the sensors attached to it as child nodes. A node keeps its own copy of
// its library entry and its connection chain, and parameter addresses that
// tie the parameters shown in the tree to the parameter objects of a data
// source. Sensors on a logger have no data source of their own: their
// addresses point into the logger's, and the logger node renumbers its own
// and its sensors' addresses when parameters come and go.
//
// Archive forms (arrays: version 1, count, each element in order):
// - parameter address, version 1: enabled, data-source index, parameter
//   index;
// - node, version 2: enabled, NID, data-source index, category, name,
//   description, sensor unique id (version 2 on; else -1), children,
//   parameter addresses, library copy, connection chain.

#include "comm/CCommOption.h"
#include "core/COwnedPtrArray.h"
#include "model/CKiv_DevLibNode.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

class CProjTreeDoc;

class CKiv_ParmAddr : public CObject {
    DECLARE_SERIAL(CKiv_ParmAddr)
public:
    static constexpr int RecordVersion = 1;

    CKiv_ParmAddr() = default;
    CKiv_ParmAddr(int nDataSrcIdx, int nParmIdx) : m_nDataSrcIdx(nDataSrcIdx), m_nParmIdx(nParmIdx) {}

    BOOL IsEnabled() const { return m_bEnabled; }
    void SetEnabled(BOOL bEnabled) { m_bEnabled = bEnabled; }

    void Serialize(CArchive& ar) override;

    int m_bEnabled = 1;
    int m_nDataSrcIdx = -1;
    int m_nParmIdx = -1;
};

class CKiv_ParmAddrArray : public CSerialPtrArray<CKiv_ParmAddr> {};

class CKiv_DevNode;

class CKiv_DevNodeArray : public CSerialPtrArray<CKiv_DevNode> {};

class CKiv_DevNode : public CObject {
    DECLARE_SERIAL(CKiv_DevNode)
public:
    static constexpr int RecordVersion = 2;
    // A logger's analog inputs.
    static constexpr int NumAnalogInputs = 16;

    CKiv_DevNode() = default;
    CKiv_DevNode(DWORD dwNID, int nCategory) : m_dwNID(dwNID), m_nCategory(nCategory) {}
    ~CKiv_DevNode() override = default;

    CKiv_DevNode(const CKiv_DevNode&) = delete;
    CKiv_DevNode& operator=(const CKiv_DevNode&) = delete;

    void Serialize(CArchive& ar) override;

    // Naming.
    CString GetDisplayName() const;
    CString GetNameWithID(CProjTreeDoc* pDoc) const;
    WORD GetDeviceID(CProjTreeDoc* pDoc) const;

    // Fields.
    DWORD GetDevNID() const { return m_dwNID; }
    int GetCategory() const { return m_nCategory; }
    CKiv_DevLibNode& GetLibNode() { return m_LibNode; }
    const CKiv_DevLibNode& GetLibNode() const { return m_LibNode; }
    CCommOption& GetCommOption() { return m_CommOption; }
    const CString& GetName() const { return m_strName; }
    void SetName(LPCTSTR name) { m_strName = name; }
    const CString& GetDesc() const { return m_strDesc; }
    void SetDesc(LPCTSTR desc) { m_strDesc = desc; }
    int GetDataSrcIdx() const { return m_nDataSrcIdx; }
    void SetDataSrcIdx(int nIndex) { m_nDataSrcIdx = nIndex; }
    CKiv_DevNode* GetParent() const { return m_pParent; }
    void SetParent(CKiv_DevNode* pParent) { m_pParent = pParent; }
    BOOL IsEnabled() const { return m_bEnabled; }
    void SetEnabledFlag(BOOL bEnabled) { m_bEnabled = bEnabled; }
    int GetChildCount() const { return m_Children.GetSize(); }
    CKiv_DevNode* GetChild(int nIndex) const;
    int GetParmAddrCount() const { return m_ParmAddrs.GetSize(); }
    CKiv_ParmAddr* GetParmAddr(int nIndex) const;

    // Children.
    int AddChild(CKiv_DevNode* pChild);
    BOOL InsertChild(int nIndex, CKiv_DevNode* pChild);
    BOOL MoveChild(int nFrom, int nTo);
    // Takes the child out (the caller owns it) and renumbers what stays.
    CKiv_DevNode* RemoveChild(int nIndex);
    // Takes the child out (the caller owns it) without renumbering: its
    // parameters stay in the data source, as when the child moves to
    // another parent.
    CKiv_DevNode* DetachChild(int nIndex);

    // Parameter addresses. The removers hand the address to the caller.
    CKiv_ParmAddr* AddParmAddr(int nDataSrcIdx, int nParmIdx);
    CKiv_ParmAddr* InsertParmAddr(int nPosition, int nDataSrcIdx, int nParmIdx);
    CKiv_ParmAddr* RemoveParmAddr(int nPosition);
    CKiv_ParmAddr* RemoveChildParmAddr(CKiv_DevNode* pChild, int nPosition);
    void InsertChildParmAddr(CKiv_DevNode* pChild, int nPosition, int nDataSrcIdx, int nParmIdx);

    // Enables or disables the node, its data source, its parameters and its
    // children's. 0, changing nothing, when a primary device's data source
    // is missing.
    BOOL SetEnabled(BOOL bEnabled, CProjTreeDoc* pDoc);

    // Marks the analog inputs (flags[0] to flags[nCount - 1]) that the
    // sensors of this primary device leave free (1) or use (0); the inputs
    // of pExcluded (the entry being edited) count as free.
    BOOL GetFreeAnalogInputs(BOOL* pFlags, int nCount, const CKiv_DevLibNode* pExcluded) const;

    DWORD m_dwNID = 0;
    int m_bEnabled = 1;
    CString m_strName;
    CString m_strDesc;
    int m_nCategory = 0;
    int m_nDataSrcIdx = -1;
    int m_nSensorUID = -1;
    CKiv_DevNodeArray m_Children;
    CKiv_ParmAddrArray m_ParmAddrs;
    CKiv_DevLibNode m_LibNode;
    CCommOption m_CommOption;
    CKiv_DevNode* m_pParent = nullptr; // not owned, not stored

private:
    // Applies f to every address of this node and of its children.
    template <class F>
    void ForEachTreeAddr(F&& f);
    void LowerIndexesAbove(int nDataSrcIdx, int nRemovedIdx);
    CKiv_ParmAddr* TakeParmAddr(CKiv_DevNode& owner, int nPosition);
};

// The array move of the project tree: the element at nFrom goes to nTo and
// those between move one place towards nFrom. FALSE, changing nothing, when
// either index is out of range or both are equal.
BOOL MovePtrArrayElement(CPtrArray& array, int nFrom, int nTo);
