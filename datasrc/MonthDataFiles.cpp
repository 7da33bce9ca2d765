#include "datasrc/MonthDataFiles.h"

#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataFile.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CParmObj.h"

std::vector<CString> MonthDataFileNames(LPCTSTR projectPath, const CBaseDataSrc& src, const CParmObj& parm,
                                        CTime month)
{
    const CString folder = GetMonthlyDataFolder(projectPath, month);
    const WORD devID = static_cast<WORD>(src.GetDevUniqueID());
    std::vector<CString> candidates{
        CDataStorage::MakeDataFileName(folder, devID, static_cast<DWORD>(parm.GetUniqueID()), parm.GetDevParmNID())};
    if (CDataStorage::IsFixMaws())
        candidates.push_back(CDataStorage::MakeDataFileName(folder, devID, 0, parm.GetDevParmNID(), "qdt2"));
    return candidates;
}

std::vector<CString> ListMonthDataFiles(LPCTSTR projectPath, const CBaseDataSrc& src, const CParmObj& parm,
                                        CTime month)
{
    std::vector<CString> files;
    for (const CString& path : MonthDataFileNames(projectPath, src, parm, month))
        if (CDataFile::GetNumRec(path) > 0)
            files.push_back(path);
    if (files.empty())
        GetLogFile().Log("Report: no data found.\n");
    return files;
}
