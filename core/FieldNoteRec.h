#pragma once
// A field note: what a technician wrote down about a site at a moment
// (a test, a calibration, a fault), with its kind.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

struct FieldNoteRec {
    static constexpr int kNumTypes = 12;

    // A new note: now, of the first kind, with no text.
    FieldNoteRec();

    // The kind's name by index; empty outside 0..11.
    static CString GetTypeName(int nType);

    int GetType() const { return m_nType; }
    // An index outside 0..11 is ignored. With bReplaceText the note text
    // becomes the kind's name.
    void SetType(int nType, BOOL bReplaceText = FALSE);

    int m_nType = 0;
    CTime m_time;
    CString m_strNote;
    CString m_strDetail;
    int m_nReserved = 0;
};
