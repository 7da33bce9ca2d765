#pragma once
// The source of an Inficon DOREVOR or CMS5000 gas chromatograph. The copy
// of the program beside the instrument hands out its newest result summary
// (a ".rql_sum" file) through its keyword port (CCommInficon) and names
// it; an interrogation fetches that file and files it, under that name, in
// the project's month folder of the date the name carries
// ("YYYYMMDD_NNN.rql_sum" at its end). Run local, the file is copied from
// "inficon/index.asc" in the program folder; as that copy has no remote
// name, it is never filed.
//
// Record: CLabResultParmSrc's.

#include "drivers/instruments/lab/CLabResultParmSrc.h"

class CCommInficon;

class CInficonParmSrc : public CLabResultParmSrc {
    DECLARE_SERIAL(CInficonParmSrc)
public:
    // The run-local result file, in the program folder.
    static constexpr LPCTSTR kRunLocalFile = "inficon/index.asc";

    CInficonParmSrc();

    CInficonConfig& GetInficonConfig() const { return static_cast<CInficonConfig&>(GetConfig()); }
    CCommInficon* GetLink() const;

    // The instrument is only read when the user or the schedule
    // interrogates it.
    BOOL rdDeviceParmLogData(CTime* /*pFrom*/, int /*nLogInterval*/, int /*nArg3*/,
                             const ScheduledReadArg* /*pArg*/) override
    {
        return FALSE;
    }
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;

    // The local midnight of the date code at the end of a remote file name
    // ("%04d%02d%02d_%03d.rql_sum" in its last 20 characters); FALSE when
    // the name does not end in one or the date is not a calendar date.
    static BOOL ParseDateCode(const CString& remoteName, CTime& day);

private:
    // Copies the fetched file into the month folder of its date code under
    // its remote name; FALSE, with the reason said, when it cannot.
    BOOL FileResult(const CString& tempPath, const CString& remoteName, LPCTSTR projectPath);
};
