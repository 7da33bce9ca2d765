#pragma once
// Renaming a parameter's monthly data files when its device's unique id or
// its data NID changes.

#include "platform/afx/AfxTypes.h"

class CParmObj;

// Renames every monthly data file of parm that holds a record (named with
// the device id devID and the parameter's unique id, or with unique id 0)
// to the name with newDevID, the parameter's unique id and newNID. A file
// whose new name is taken keeps its name: the rename never replaces a file.
// Each failure is shown and the next file is tried; TRUE at the end.
BOOL RenameDataFilesForID(LPCTSTR projectPath, WORD devID, const CParmObj& parm, WORD newDevID, DWORD newNID);

// The same for a parameter whose unique id has just changed from
// fromParmID: its files are found under fromParmID (or 0) and renamed to its
// current unique id, so that renumbering leaves no file behind.
BOOL RenameDataFilesForID(LPCTSTR projectPath, WORD devID, int fromParmID, const CParmObj& parm, WORD newDevID,
                          DWORD newNID);
