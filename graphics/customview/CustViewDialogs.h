#pragma once
// Registers the custom display pages' dialogs with the shell.

void RegisterCustViewDialogs();
