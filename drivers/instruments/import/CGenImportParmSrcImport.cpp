// Importing one file into the generic import source: the dispatch by file
// format and the readers of delimited text, current-profiler and PD0 files.
// Every reader hands its records to CImportRecordStore.

#include "drivers/instruments/import/CGenImportParmSrc.h"

#include "drivers/instruments/import/CImportRecordStore.h"
#include "drivers/base/CImportDevContext.h"
#include "drivers/base/ParmSrcErrors.h"

#include "core/CAquadoppFile.h"
#include "core/CCSVFile.h"
#include "core/CDebugObj.h"
#include "core/ImportDefinition.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <memory>

namespace {

// The readers' view of the configuration: each column's slot (its value
// index) and filter, the date and time layouts.
void MakeImportFormat(const CGenImportConfig& config, CImportFormat& format)
{
    format.m_nFileFormat = config.m_nFileFormat;
    format.m_nDateFormat = config.m_nDateLayout;
    format.m_nTimeFormat = config.m_nTimeLayout;
    format.m_nHourFormat = config.m_nHourFormat;
    format.m_nCells = config.m_nCells;
    format.m_columns.DeleteAll();
    for (int i = 0; i < config.m_Columns.GetSize(); ++i)
        format.m_columns.Add(new CImportColumn(config.m_Columns.GetAt(i)->ToImportColumn()));
}

// What a reader gets besides the format: the value array and the two
// application settings of the generic import.
CImportRecordContext MakeRecordContext(CImportFormat& format, CImportDevContext& context)
{
    CImportRecordContext record;
    record.pFormat = &format;
    record.pValues = &context.m_Values;
    const CAppProfile& profile = GetAppProfile();
    record.bAcceptEmptyField = profile.m_bAcceptEmptyFieldImport;
    record.dTimezoneOffsetHr = profile.m_fImportTimezoneOffsetHr;
    return record;
}

// Reads every record of an opened reader's file into the store: the
// import's result, or 0 with error 19 when the file does not open.
template <class TReader>
int ImportFileRecords(CGenImportParmSrc& source, TReader& file, CImportDevContext& context, LPCTSTR openFailFormat,
                      BOOL bApplyParmObjects)
{
    source.SetLastError(PARMSRC_OK);
    if (!file.OpenFile(CBaseFile::OpenRead)) {
        CString text;
        text.Format(openFailFormat, static_cast<LPCTSTR>(context.m_strFilePath));
        GetDebugObj().DiagLine(text);
        source.SetLastError(PARMSRC_IMPORT_OPEN);
        return 0;
    }
    CImportFormat format;
    MakeImportFormat(source.GetConfig(), format);
    context.m_Values.Allocate(source.GetConfig().m_Columns.GetSize());
    CImportRecordContext record = MakeRecordContext(format, context);

    CImportRecordStore store(source, context, bApplyParmObjects);
    store.Begin();
    while (source.GetLastError() == PARMSRC_OK && file.ReadNextRecord(record)) {
        context.m_RecordTime = record.recordTime;
        store.StoreRecord();
    }
    const int nResult = store.Finish();
    file.Close();
    return nResult;
}

} // namespace

BOOL CGenImportParmSrc::CheckImport(CImportDevContext& context, BOOL bAnyFileType)
{
    if (GetParmDataCount() == 0) {
        GetDebugObj().DiagLine("importDevData(): numparm=0.");
        return FALSE;
    }
    if (!bAnyFileType && context.m_nFileType != CImportDevContext::kFileTypeCSV) {
        GetDebugObj().DiagLine("importDevData(): Unsupported file format.");
        return FALSE;
    }
    if (!GetConfig().IsConfigValid()) {
        GetDebugObj().DiagLine("importDevData(): Invalid import configuration.");
        return FALSE;
    }
    auto* pConfig = dynamic_cast<CGenImportConfig*>(context.m_pDevConfig);
    if (pConfig != nullptr && pConfig != m_pConfig.get())
        m_pConfig->Copy(*pConfig);
    return TRUE;
}

BOOL CGenImportParmSrc::importDevData(CImportDevContext* pContext)
{
    if (pContext == nullptr) {
        ReportError("importDevData", "NULL ImportDevContext arg.");
        return FALSE;
    }
    m_nLastError = PARMSRC_OK;
    const auto* pConfig = dynamic_cast<const CGenImportConfig*>(pContext->m_pDevConfig);
    if (pConfig == nullptr)
        pConfig = m_pConfig.get();
    int nResult = 0;
    if (pConfig->m_bODBCImport) {
        nResult = importODBCData(pContext);
    } else {
        if (!CheckImport(*pContext, FALSE))
            return FALSE;
        switch (GetConfig().m_nFileFormat) {
        case kFormatAquadopp:
            nResult = importAquadoppFile(pContext);
            break;
        case kFormatPD0:
            nResult = importPD0File(pContext);
            break;
        case LabChromeleon:
        case LabCMS5000:
        case LabAgilent:
            nResult = importLabFile(pContext, GetConfig().m_nFileFormat);
            break;
        default:
            nResult = importMappedFile(pContext);
            break;
        }
    }
    // A file whose every record was already stored adds nothing and still
    // imported successfully.
    if (nResult == 0 && m_nLastError == PARMSRC_OK)
        return TRUE;
    return nResult != 0;
}

int CGenImportParmSrc::importMappedFile(CImportDevContext* pContext)
{
    CCSVFile file(pContext->m_strFilePath);
    return ImportFileRecords(*this, file, *pContext, "Unable to open file %s", TRUE);
}

int CGenImportParmSrc::importAquadoppFile(CImportDevContext* pContext)
{
    // Profiler readings are stored as read, without the parameters' flags
    // and translations.
    CAquadoppFile file(pContext->m_strFilePath);
    return ImportFileRecords(*this, file, *pContext, "Unable to open file '%s'", FALSE);
}

int CGenImportParmSrc::importPD0File(CImportDevContext* pContext)
{
    // No reader of these files exists: the import must not pass for one
    // that found nothing new.
    CString text;
    text.Format("CGenImportParmSrc::importPD0File() - RDI PD0 files cannot be imported; '%s' was not read.",
                static_cast<LPCTSTR>(pContext->m_strFilePath));
    GetDebugObj().DiagLine(text);
    m_nLastError = PARMSRC_NO_RECORD;
    return 0;
}
