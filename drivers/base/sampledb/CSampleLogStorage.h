#pragma once
// What a parameter source needs of the data storage to log samples: open the
// per-parameter data files for logging, append one sample to a parameter's
// file, close them all, and tell the time of a parameter's newest stored
// sample. The data storage, above this library, implements it;
// tests plug in their own.

#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

class CBaseDataSrc;

class CSampleLogStorage {
public:
    // The only mode callers pass to OpenForLogging.
    static constexpr int kLogMode = 1;

    virtual ~CSampleLogStorage() = default;

    // Opens every parameter's file of the month of the time for appending.
    virtual BOOL OpenForLogging(LPCTSTR projectPath, CBaseDataSrc* pDataSrc, CTime time, int nMode) = 0;
    // Appends one sample to the file of the parameter index.
    virtual BOOL AppendRec(LPCTSTR projectPath, CBaseDataSrc* pDataSrc, CTimeStampData& rec, int nParmIndex) = 0;
    // Closes every open data file.
    virtual BOOL CloseAll() = 0;
    // The time of the newest sample stored for the parameter index, once
    // the storage is open for logging; kUnknownLastTime when the storage
    // cannot tell (a storage that keeps no record of it answers so).
    virtual LONG GetLastTime(int nParmIndex) const;
    // The newest of those times over all parameters, at least
    // kUnknownLastTime; a storage that keeps no record of them answers
    // kUnknownLastTime.
    virtual LONG GetMaxLastTime() const;
    // Makes the folder of parameter nParmIndex's raw wave bursts for the
    // month of the time, when it is missing, and names it in folder. FALSE
    // when it could not be made: folder then names the one that was tried,
    // or is empty (a storage that keeps no raw wave data).
    virtual BOOL MakeParmRawWaveFolder(LPCTSTR projectPath, CBaseDataSrc* pDataSrc, CTime time, int nParmIndex,
                                       CString& folder);

    // The project whose data files the storage last opened; empty for a
    // storage that keeps none.
    virtual CString GetLogProjectPath() const { return CString(); }

    static constexpr LONG kUnknownLastTime = 1;
};
