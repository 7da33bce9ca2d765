#pragma once
// The monthly data files of one parameter that a report reads, found by
// month folder (project data folder, "YYYY/MM/"), and the opening of one of
// them. A month contributes the parameter's file when its folder exists and
// the file holds at least one record; with the fixmaws switch the file's
// variant of the same month follows it under the same conditions, and only
// when the month's own file is listed. Lists are in time order.
//
// Each list function clears the list first and returns TRUE when at least
// one file was listed.

#include "core/CMyArrays.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

class CDataFile;
class CParmObj;

// Every year folder of the project's data folder (names beginning with a
// year after 1969), months 1 to 12.
BOOL ListAllDataFiles(CMyStringArray& list, const CParmObj& parm, LPCTSTR projectPath);
// The same from time's month on.
BOOL ListDataFilesFrom(CTime time, CMyStringArray& list, const CParmObj& parm, LPCTSTR projectPath);
// The months from from's to to's, without listing the data folder.
BOOL ListDataFilesBetween(CMyStringArray& list, CTime from, CTime to, const CParmObj& parm, LPCTSTR projectPath);

// Appends the files of months m1 to m2 of year; the number appended.
int AddMonthDataFiles(CMyStringArray& list, const CParmObj& parm, LPCTSTR projectPath, int year, int m1, int m2);

// Opens path into file for reading and reads both headers, leaving the file
// at its first record. 0, with the file closed and the cause in the log
// file, when the file cannot be opened or its file header or parameter
// header cannot be read or its file header fails its check: a file whose
// headers are not what they should be cannot be trusted to hold records
// where they should be. Non-zero when the file is open.
int OpenDataFile(CDataFile& file, LPCTSTR path);

// Deletes every element of an array of owned pointers, last to first, and
// empties it.
template <class TArray>
void DeleteAllObjects(TArray& array)
{
    for (int i = static_cast<int>(array.GetSize()) - 1; i >= 0; --i)
        delete array.GetAt(i);
    array.RemoveAll();
}
