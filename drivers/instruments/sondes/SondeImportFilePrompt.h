#pragma once
// The file dialog the sonde's user import asks for its PC6000 file with.
// The dialogs live above the drivers, so the application registers the
// program's open dialog of export files; until then no dialog is shown and
// the answer is an empty path, which the import takes as the user's cancel.

#include "platform/afx/CString.h"

using SondeImportFilePrompt = CString (*)();

// Registers the dialog; nullptr restores the default.
void SetSondeImportFilePrompt(SondeImportFilePrompt prompt);
// The chosen path, or an empty text when the user cancelled.
CString PromptSondeImportFile();
