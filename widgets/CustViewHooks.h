#pragma once
// What the shell asks of the custom display pages, whose windows and
// dialogs live above it: the main program registers the answers at
// start-up. An unset hook means the part is not in the program.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CDocTemplate;
class CQuorixDoc;
class CRuntimeClass;
class CView;

struct CCustViewHooks {
    // The custom table and field names dialog; TRUE when it closed.
    BOOL (*runCustomTableNames)(CQuorixDoc& doc) = nullptr;
    // The custom view manager: the button that ended it, with the chosen
    // record's index.
    int (*runCustViewManager)(CQuorixDoc& doc, int& nSelected) = nullptr;
    // The "Setup Parameter" sheet over the project's parameters.
    void (*runParmTextSheet)(CQuorixDoc& doc) = nullptr;
    // The page's frame and view classes, which make the custom-view
    // template; without them no page opens.
    CRuntimeClass* pFrameClass = nullptr;
    CRuntimeClass* pViewClass = nullptr;
    // The page view's edit-mode flag, and its save question before the
    // project closes (IDYES, IDNO or IDCANCEL).
    BOOL (*isViewEditing)(CView& view) = nullptr;
    int (*saveModifiedView)(CView& view) = nullptr;
    // The same close with nobody to answer the question: a modified page is
    // saved to its file (IDYES, or IDCANCEL when that fails); IDNO when the
    // page was not modified. pageName gets the page's name.
    int (*saveModifiedViewUnasked)(CView& view, CString& pageName) = nullptr;
};

void SetCustViewHooks(const CCustViewHooks& hooks);
const CCustViewHooks& GetCustViewHooks();

// The application's custom-view template (made on the hooks' classes);
// null while there is none. The caller keeps ownership.
void SetCustViewTemplate(CDocTemplate* pTemplate);
CDocTemplate* GetCustViewTemplate();
