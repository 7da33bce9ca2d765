#pragma once
// The program's resources as data files: dialog templates, the string
// table, menus and tool bars. A resource folder holds
//   dialogs/*.json   dialog templates (see DialogTemplate.h)
//   strings/*.json   {"strings": [[id, "text"], ...]}
//   menus/*.json     {"id": n, "items": [...]} (see CMenu.h)
//   toolbars/*.json  {"id": n, "buttons": [id, 0 for a separator, ...]}
//   bitmaps/<id>.png image strips of tool bars and image lists (or .svg)
//   icons/*.json     {"icons": [{"command": id, "theme": "name"} or
//                     {"command": id, "file": "name.svg"}, ...]}: the
//                     picture of a command whose bar has no image strip,
//                     a freedesktop icon-theme name or a picture file of
//                     the same folder
// Several folders may be loaded (the program's own and a test's); an id
// defined twice is an error. Loading installs the string table as the
// resolver behind CString::LoadString.

#include "platform/afx/CString.h"
#include "platform/ui/DialogTemplate.h"

#include <vector>

struct CMenuItemTemplate {
    UINT nID = 0;           // 0 for a separator or a popup
    CString text;
    bool separator = false;
    std::vector<CMenuItemTemplate> items; // a popup's items
};

struct CMenuTemplate {
    UINT nID = 0;
    std::vector<CMenuItemTemplate> items;
};

struct CToolBarTemplate {
    UINT nID = 0;
    std::vector<UINT> buttons; // ID_SEPARATOR (0) between groups
};

// Loads every resource file of a folder (a file path or a Qt resource path
// such as ":/resources"). FALSE, with every problem listed in errors, when
// a file cannot be read or holds a bad or duplicate resource; the valid
// resources are kept either way. Loading the same folder again does nothing.
// Dialog files are only read for their dialogs' ids here (see
// AfxFindDialogTemplate); one whose ids cannot be read is parsed at once.
BOOL AfxLoadResourceFolder(LPCTSTR lpszFolder, CString* pErrors = nullptr);

// Forgets every loaded resource and removes the string resolver.
void AfxClearResources();

// A dialog file's templates are parsed when one of them is first found:
// a file that then fails to parse gives none, and each of its dialogs
// keeps the file's error ("<file>: <what is wrong>").
const CDialogTemplate* AfxFindDialogTemplate(UINT nID);
// Why dialog nID could not be read from its file, or an empty string.
CString AfxDialogTemplateError(UINT nID);
const CMenuTemplate* AfxFindMenuTemplate(UINT nID);
const CToolBarTemplate* AfxFindToolBarTemplate(UINT nID);
// The image file of bitmap resource nID ("bitmaps/<id>.png", ".bmp" or
// ".svg" in a loaded folder), or an empty string.
CString AfxFindBitmapFile(UINT nID);
// The image file of a bitmap resource known by name ("bitmaps/<name>.png"
// or ".bmp"), or an empty string. Names are plain file names: one with a
// path separator or a parent reference names no resource.
CString AfxFindNamedBitmapFile(LPCTSTR lpszName);
// The picture of a command, as icons/*.json names it: an icon-theme name,
// or the full path of a picture file. Both empty when none is named.
struct CCommandPictureName {
    CString themeName;
    CString file;
};
CCommandPictureName AfxFindCommandPictureName(UINT nID);
// The string-table text of an id, or nullptr.
const CString* AfxFindResourceString(UINT nID);
