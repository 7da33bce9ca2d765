#pragma once
// The lines of a project's note file ("fieldnote.xml"): a header of two
// lines when the file is made, then one Note element of seven lines per
// note. The file has no declaration and no enclosing element; readers wrap
// it in one of their own.
//
// Texts stand in CDATA sections as typed. A "]]>" inside a text would end
// its section early, so the section is closed after its "]]" and a new one
// opened for the ">": the reader joins the two into the text as typed.

#include "core/FieldNoteRec.h"

#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <vector>

// "<![CDATA[text]]>", split where the text holds "]]>".
CString FieldNoteCData(const CString& text);

// "<qpr>" with the project's path and "<DateCreated>" with the time.
std::vector<CString> FieldNoteHeaderLines(const CString& projectPath, CTime created);

// "<Note>", time, type, description, detail, flag word, "</Note>".
std::vector<CString> FieldNoteElementLines(const FieldNoteRec& note);
