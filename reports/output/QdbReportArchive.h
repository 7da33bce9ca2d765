#pragma once
// The QDB output of a report (format 1, ".qdb"): the report's project file
// and the monthly data files behind the report's period, packed into the
// project archive that the restore reads (datasrc/QDBArchive.h).

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

// The report property's time-limit types.
enum : int {
    kQdbPeriodAll = 0,
    kQdbPeriodDay = 1,
    kQdbPeriodMonth = 2,
    kQdbPeriodYear = 3,
    kQdbPeriodCustom = 4,
};

// The month folders ("<data folder>/YYYY/MM") the period needs: all of
// them for type 0, all of the start's year for type 3, and otherwise every
// month from the start's to the end's. Folders that exist only, in name
// order.
std::vector<CString> CollectQdbMonthFolders(LPCTSTR projectPath, int nPeriodType, LONG start, LONG end);

// The files of the month folders in name order. FALSE, with refusedFolder
// set, when a folder is not inside a project data folder (no ".DATA/" after
// its first character, compared without case).
BOOL CollectQdbDataFiles(const std::vector<CString>& monthFolders, std::vector<CString>& files,
                         CString& refusedFolder);

// Writes the archive of the report's period [start, end] (seconds since
// 1970; start 0: the report has no data). 1 written, 0 not; every failure
// is said, in a message box when interactive, else in the log. The work
// file "~qdb.unz" is removed afterwards.
int WriteQdbArchive(LPCTSTR outputPath, LPCTSTR projectPath, int nPeriodType, LONG start, LONG end,
                    BOOL bInteractive);
