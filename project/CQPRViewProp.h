#pragma once
// A list of displayed parameters with a display name: the project keeps one
// per chart view, and every custom-view record holds one for the parameters
// of its page. The list only refers to the parameters; they belong to their
// data sources, which must outlive the list.
//
// Each parameter carries a view mark (CParmObj's view flags): adding it to
// any list sets bit 0, removing it from one clears the whole word. The
// destructor removes every entry, so destroying a list clears the marks of
// its parameters.
//
// The list has no record of its own: the project document writes its name,
// count and parameter references in the view-property block, and the
// custom-view record writes the list it holds.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"

class CParmObj;
class CTimeStampData;
class CView;

class CQPRViewProp : public CObject {
public:
    CQPRViewProp() = default;
    ~CQPRViewProp() override;

    CQPRViewProp(const CQPRViewProp&) = delete;
    CQPRViewProp& operator=(const CQPRViewProp&) = delete;

    int GetParmCount() const { return m_Parms.GetSize(); }
    CParmObj* GetParm(int nIndex) const { return static_cast<CParmObj*>(m_Parms.GetAt(nIndex)); }

    // Marks the parameter and appends it; returns its index (-1 for null,
    // which is not added).
    int AddParm(CParmObj* pParm);
    // Clears the view mark of the parameter at the index and removes the
    // entry; an index outside the list does nothing.
    void RemoveParmAt(int nIndex);
    // Removes the last entry that holds the parameter; nothing when absent.
    void RemoveParm(const CParmObj* pParm);
    // Index of the last entry holding the parameter, -1 when absent.
    int FindParm(const CParmObj* pParm) const;
    // Removes every entry, last first, clearing their marks.
    void RemoveAllParms();

    // The name, the list of pointers (view marks unchanged) and the view.
    void CopyFrom(const CQPRViewProp& other);

    // The latest sample and the decimals of the parameter at the index.
    // FALSE, with the outputs untouched, when the index is outside the list
    // or the parameter is not bound to its live values.
    BOOL GetLastRecAt(int nIndex, CTimeStampData& sample, int& nPrecision) const;
    // The consecutive failed interrogations of the parameter's data source
    // while it is enabled; -1 when it is disabled, the parameter has no data
    // source or the index is outside the list.
    int GetFailCountAt(int nIndex) const;

    const CString& GetName() const { return m_strName; }
    void SetName(const CString& strName) { m_strName = strName; }

    // The chart view showing the list while it is open; not stored.
    CView* GetView() const { return m_pView; }
    void SetView(CView* pView) { m_pView = pView; }

private:
    bool IsIndex(int nIndex) const { return nIndex >= 0 && nIndex < m_Parms.GetSize(); }

    CPtrArray m_Parms;  // CParmObj*, not owned
    CView* m_pView = nullptr;
    CString m_strName;
};
