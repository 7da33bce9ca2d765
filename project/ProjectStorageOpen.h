#pragma once
// Opening a data source's storage in its project: the files of the month of
// a time, made when missing. A failure is said in the diagnostic output.

#include "datasrc/CDataStorage.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

class CBaseDataSrc;

BOOL OpenProjectStorage(CDataStorage& storage, const CString& projectPath, CBaseDataSrc& dataSrc, CTime now,
                        CDataStorage::OpenedTails* pTails = nullptr);
