#pragma once
// The new-device wizard as the project document runs it: registered with
// the shell's setup hooks at start-up, after the other setup sheets.

#include "platform/afx/AfxTypes.h"

class CQuorixDoc;

// The wizard over the project: the description page proposes the next free
// device id; on Finish the device goes to the document. ID_WIZFINISH when
// a device was added, else IDCANCEL.
INT_PTR RunNewDevWizard(CQuorixDoc& doc);

// Adds the wizard to the registered setup hooks.
void RegisterNewDevWizard();
