#pragma once
// Dialog templates: what a dialog shows, as data. A template has an id, a
// caption, window styles and its controls; a control has an id, a kind, a
// label, style flags and a cell of the dialog's grid (row, column and
// spans). Controls of a group box sit in the group box's own grid. The
// layer builds Qt widgets with Qt layouts from a template; there are no
// pixel positions.
//
// Templates are JSON files under the resource folder's "dialogs" folder:
//
//   { "id": 255, "caption": "Progress", "style": ["popup", "caption"],
//     "size": [186, 66],
//     "controls": [
//       { "id": 1006, "kind": "progress", "row": 1, "col": 0, "colspan": 3 },
//       { "id": 2, "kind": "button", "text": "Cancel", "style": ["default"],
//         "row": 2, "col": 1 } ] }
//
// "size" is the template's size in dialog units, used as the smallest size
// of the window. Kinds: static, edit, button, check, radio, group, combo,
// list, listview, tree, spin, progress, slider, tab, datetime, animate,
// custom. Style names are those of the kind's Win32 styles in lower case
// without prefix ("readonly", "dropdownlist", "sort", "hidden", "group",
// "default", ...); an unknown name is an error, so a typo cannot pass
// silently. "items" lists the initial strings of a combo or list box;
// "align" places a control in its cell (left, right, center, top, bottom).

#include "platform/afx/CString.h"
#include "platform/ui/UiTypes.h"

#include <vector>

class QByteArray;

enum class AfxControlKind {
    None = 0,
    Window,   // a plain window: frames, views, custom child windows
    Dialog,   // dialogs, property pages, form views
    Static,
    Edit,
    Button,
    CheckBox,
    RadioButton,
    GroupBox,
    ComboBox,
    ListBox,
    ListCtrl,
    TreeCtrl,
    Spin,
    Progress,
    Slider,
    Tab,
    DateTime,
    Animate,
    Custom    // a placeholder that the program subclasses with its own control
};

struct CDialogControlTemplate {
    int nID = IDC_STATIC;
    AfxControlKind kind = AfxControlKind::Static;
    CString text;
    DWORD style = 0;    // WS_ and control style bits, WS_VISIBLE unless "hidden"
    int row = 0;
    int col = 0;
    int rowSpan = 1;
    int colSpan = 1;
    CString align;
    std::vector<CString> items;
    std::vector<CDialogControlTemplate> children; // inside a group box
};

struct CDialogTemplate {
    UINT nID = 0;
    CString caption;
    DWORD style = 0;
    int width = 0;   // dialog units; 0 lets the layout decide
    int height = 0;
    std::vector<CDialogControlTemplate> controls;
    CString sourceFile;
};

// Parses the templates of one file: a template object or an array of them.
// FALSE with a message naming the problem when the text is not valid.
BOOL AfxParseDialogTemplates(const CString& json, std::vector<CDialogTemplate>& result, CString& error);

// The ids of the dialogs a template file defines, in file order, read
// without parsing the templates. FALSE when the text is not plainly a
// template or an array of templates each with a numeric "id": such a file
// is for AfxParseDialogTemplates to judge.
BOOL ScanDialogTemplateIds(const QByteArray& json, std::vector<UINT>& ids);
