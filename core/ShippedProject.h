#pragma once
// The sample project shipped with the program, copied into the user's own
// Users folder on the first start: an installed program's data folder is
// not the user's to write, and a project is opened (and written) where it
// lies.

#include <string>

// Copies the shipped project "Users/<projectFile>" and the folders that
// belong to it (the folders named after the project's title, such as
// "<title>.Data") into the Users folder of the program folder, when the
// program folder does not yet hold the project file. Nothing already there
// is overwritten: files that exist keep their content. Without a shipped
// copy nothing is done. Returns false with the reason in error when a copy
// fails.
bool CopyShippedProject(const std::string& projectFile, std::string& error);
