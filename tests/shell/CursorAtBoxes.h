#pragma once
// A responder that answers message boxes as the scripted one does and notes
// whether the program's wait cursor showed over each.

#include "platform/ui/ScriptedResponder.h"

#include <QCursor>
#include <QGuiApplication>

#include <vector>

// Whether Qt shows the wait cursor over the program's windows now.
inline bool WaitCursorShown()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

class CCursorAtBoxes : public CScriptedResponder {
public:
    int OnMessageBox(const AfxMessageBoxRequest& request) override
    {
        waitCursorAtBox.push_back(WaitCursorShown());
        return CScriptedResponder::OnMessageBox(request);
    }
    std::vector<bool> waitCursorAtBox;
};
