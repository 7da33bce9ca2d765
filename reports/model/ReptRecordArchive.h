#pragma once
// Archive steps that several report settings records share.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/StateChangeCount.h"

class CArchive;

namespace reptrecord {

// A stored count of list entries. A negative count cannot come from a
// writer: the record is damaged, and the load raises CArchiveException
// rather than reading an unbounded list.
int ReadCount(CArchive& ar, const char* pszRecord);

// Reads past n stored ints or strings, which a record holds beyond the
// entries it keeps. A count that runs past the stream's end raises
// CArchiveException at the end.
void SkipInts(CArchive& ar, long long nCount);
void SkipStrings(CArchive& ar, long long nCount);

// An edit of a stored field: the documents learn that something they store
// may have changed.
template <class T>
void Change(T& field, const T& value)
{
    AfxNoteStateChange();
    field = value;
}

} // namespace reptrecord
