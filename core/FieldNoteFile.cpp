#include "core/FieldNoteFile.h"

CString FieldNoteCData(const CString& text)
{
    CString escaped = text;
    escaped.Replace("]]>", "]]]]><![CDATA[>");
    return "<![CDATA[" + escaped + "]]>";
}

std::vector<CString> FieldNoteHeaderLines(const CString& projectPath, CTime created)
{
    return {
        "<qpr>" + FieldNoteCData(projectPath) + "</qpr>",
        "<DateCreated>" + created.Format("%Y%m%d%H%M%S") + "</DateCreated>",
    };
}

std::vector<CString> FieldNoteElementLines(const FieldNoteRec& note)
{
    CString type;
    type.Format("<Type>%d</Type>", note.m_nType);
    // The flag word in eight decimal digits after "0x", as readers of the
    // file expect it.
    CString flag;
    flag.Format("0x%08d", note.m_nReserved);
    return {
        "<Note>",
        "<Time>" + FieldNoteCData(note.m_time.Format("%m/%d/%Y %H:%M:%S")) + "</Time>",
        type,
        "<Desc>" + FieldNoteCData(note.m_strNote) + "</Desc>",
        "<Detail>" + FieldNoteCData(note.m_strDetail) + "</Detail>",
        "<Flag>" + FieldNoteCData(flag) + "</Flag>",
        "</Note>",
    };
}
