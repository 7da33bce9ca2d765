#pragma once
// A project alarm as the main frame's dispatch sees it: its current and
// previous active states and its list of actions, which it owns.
//
// The alarm subsystem derives its alarm kinds (conditions, samples in a
// row) from this class; the evaluation sets the states and calls the
// frame.

#include "platform/afx/AfxTypes.h"
#include "shell/CAlarmAct.h"

#include <memory>
#include <vector>

class CAlarmObj {
public:
    CAlarmObj() = default;
    CAlarmObj(const CAlarmObj&) = delete;
    CAlarmObj& operator=(const CAlarmObj&) = delete;
    virtual ~CAlarmObj() = default;

    BOOL IsActive() const { return m_bActive; }
    void SetActive(BOOL bActive) { m_bActive = bActive; }
    // The state before the last evaluation; the callers keep it, the
    // frame only reads it.
    int WasActive() const { return m_nWasActive; }
    void SetWasActive(int nWasActive) { m_nWasActive = nWasActive; }

    int GetActionCount() const { return static_cast<int>(m_actions.size()); }
    // The action at an index, or null when the index is out of range.
    CAlarmAct* GetAction(int nIndex) const
    {
        if (nIndex < 0 || nIndex >= GetActionCount())
            return nullptr;
        return m_actions[static_cast<size_t>(nIndex)].get();
    }
    CAlarmAct& AddAction(std::unique_ptr<CAlarmAct> pAction)
    {
        m_actions.push_back(std::move(pAction));
        return *m_actions.back();
    }

private:
    BOOL m_bActive = FALSE;
    int m_nWasActive = 0;
    std::vector<std::unique_ptr<CAlarmAct>> m_actions;
};
