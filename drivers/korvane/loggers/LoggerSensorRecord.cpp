#include "drivers/korvane/loggers/LoggerSensorRecord.h"

#include "drivers/base/ParmSrcRecord.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CKorvaneParmSrc.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

void SerializeLoggerSensorRecord(CKorvaneParmSrc& source, CArchive& ar, int nVersion, int nFirstVersionWithConfig)
{
    CKorvaneConfig* pConfig = source.GetKorvaneConfig();
    if (pConfig == nullptr)
        AfxThrowArchiveException(CArchiveException::genericException,
                                 "Logger sensor source: no configuration to read or write the record");
    source.CKorvaneParmSrc::Serialize(ar);
    const int nStoredVersion = SerializeRecordVersion(ar, nVersion);
    if (ar.IsStoring() || nStoredVersion >= nFirstVersionWithConfig)
        pConfig->Serialize(ar);
    if (!ar.IsStoring())
        source.createLogQueues(source.GetParmDataCount(), kParmLogQueueCapacity);
}
