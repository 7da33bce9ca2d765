#include "shell/StopSignalDocumentClose.h"

#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "platform/afx/CException.h"
#include "platform/afx/CString.h"
#include "platform/ui/CDocument.h"
#include "platform/win/WinUser.h"
#include "widgets/CustViewHooks.h"

#include <exception>

namespace {

void LogStopClose(const CString& text)
{
    GetLogFile().Log("Stop signal: " + text);
}

// The document saved to its own file; the reason it could not be, empty
// when it was.
CString SaveToOwnFile(CDocument& doc)
{
    try {
        return doc.DoFileSave() ? CString() : CString("the save failed");
    } catch (CException* e) {
        TCHAR message[256] = {};
        e->GetErrorMessage(message, sizeof message);
        e->Delete();
        return message[0] != '\0' ? CString(message) : CString("the save failed");
    } catch (const std::exception& e) {
        return e.what();
    }
}

} // namespace

BOOL CloseDocumentOnStopSignal(CDocument& doc)
{
    const CString path = doc.GetPathName();
    if (path.IsEmpty()) {
        LogStopClose("'" + doc.GetTitle() + "' has never been saved: its changes are not saved.");
        return TRUE;
    }
    const CString failure = SaveToOwnFile(doc);
    if (failure.IsEmpty())
        LogStopClose("'" + path + "' saved before closing.");
    else
        LogStopClose("'" + path + "' could not be saved (" + failure + "): its changes since the last save are lost.");
    return TRUE;
}

void SaveCustomViewOnStopSignal(CView& view)
{
    const auto saveUnasked = GetCustViewHooks().saveModifiedViewUnasked;
    if (saveUnasked == nullptr)
        return;
    CString pageName;
    const int nResult = saveUnasked(view, pageName);
    if (nResult == IDYES)
        LogStopClose("custom view '" + pageName + "' saved before closing.");
    else if (nResult == IDCANCEL)
        LogStopClose("custom view '" + pageName + "' could not be saved: its changes are lost.");
}
