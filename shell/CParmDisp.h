#pragma once
// One row of the all-devices live view: a parameter row (its label and its
// value window) or a device header row (a separator with the device's name,
// no value window). The row owns and deletes its windows; the rows array
// owns the rows.

#include "core/COwnedPtrArray.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CPtrArray.h"

#include <memory>

class CValWnd;
class CWnd;

class CParmDisp : public CObject {
    DECLARE_DYNAMIC(CParmDisp)
public:
    CParmDisp();
    ~CParmDisp() override;

    // Takes the label window (a label, or a separator for a header row).
    void SetLabelWnd(std::unique_ptr<CWnd> pLabel);
    void SetValueWnd(std::unique_ptr<CValWnd> pValue);
    // Takes an object that is deleted with the row.
    void SetExtra(std::unique_ptr<CObject> pExtra);

    CWnd* GetLabelWnd() const { return m_pLabel.get(); }
    CValWnd* GetValueWnd() const { return m_pValue.get(); }
    CObject* GetExtra() const { return m_pExtra.get(); }
    CStringArray& GetStrings() { return m_strings; }

    // A parameter row is complete when it has both windows.
    BOOL IsComplete() const { return m_pLabel != nullptr && m_pValue != nullptr ? TRUE : FALSE; }

private:
    // The value goes first: it was created after the label.
    std::unique_ptr<CWnd> m_pLabel;
    std::unique_ptr<CValWnd> m_pValue;
    CStringArray m_strings;
    std::unique_ptr<CObject> m_pExtra;
};

class CParmDispPtrArray : public COwnedPtrArray<CParmDisp> {
};
