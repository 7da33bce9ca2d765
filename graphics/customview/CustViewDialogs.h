#pragma once
// Registers the custom display pages' frame, view and dialogs with the
// shell.

void RegisterCustViewDialogs();
