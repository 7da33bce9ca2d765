#pragma once
// Runs the setup sheet of an import source by its kind, for the two
// callers: the project setup wizard's Logger page, which adds the source,
// and the site tree's Property command, which edits one. The sheet works on
// the working copy of the source's library entry beside the reference copy
// (the entry as it was) and on a copy of the import configuration: the
// caller's configuration takes the page's only after ID_WIZFINISH.
//
// Answers ID_WIZFINISH (12325) when the user accepted, another result when
// not, and kSheetUnavailable for a kind that has no sheet.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/ui/UiTypes.h"

class CGenImportConfig;
class CKiv_DevLibNode;
class CWnd;

// The import kinds, from the source's library NID.
enum ImportSourceKind : int {
    kImportFile = 0,
    kImportODBC = 1,
    kImportProfiler = 2,
    kImportNoSheet = 3,
    kImportWebData = 4,
};

struct ImportSheetArgs {
    int nKind = kImportFile;
    CKiv_DevLibNode* pWorking = nullptr;
    const CKiv_DevLibNode* pReference = nullptr;
    CGenImportConfig* pConfig = nullptr;
    CWnd* pParent = nullptr;
    // The wizard's look: the caption and pictures; without pictures the
    // sheet has none.
    UINT nIDCaption = 0;
    HBITMAP hbmWatermark = nullptr;
    HBITMAP hbmHeader = nullptr;
    // The web-data sheet's device UUID, as typed (blanks trimmed).
    CString strDeviceUUID;
};

constexpr INT_PTR kImportSheetUnavailable = -1;

// The import kind of a library NID, or -1 for a NID that is no import source.
int ImportKindOfNID(DWORD dwNID);

INT_PTR RunImportSetupSheet(ImportSheetArgs& args);
