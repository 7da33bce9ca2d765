#pragma once
// What the shell asks of the custom display pages, whose windows and
// dialogs live above it: the main program registers the answers at
// start-up. An unset hook means the part is not in the program.

#include "platform/afx/AfxTypes.h"

class CQuorixDoc;

struct CCustViewHooks {
    // The custom table and field names dialog; TRUE when it closed.
    BOOL (*runCustomTableNames)(CQuorixDoc& doc) = nullptr;
    // The custom view manager: the button that ended it, with the chosen
    // record's index.
    int (*runCustViewManager)(CQuorixDoc& doc, int& nSelected) = nullptr;
};

void SetCustViewHooks(const CCustViewHooks& hooks);
const CCustViewHooks& GetCustViewHooks();
