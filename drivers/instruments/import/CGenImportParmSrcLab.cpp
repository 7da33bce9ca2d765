// The laboratory result files of the generic import: a Chromeleon
// quantitation report, a Dorevor (CMS5000) run summary or an Agilent CSV
// report becomes one record. The compounds the report is matched to come
// from a laboratory server configuration in the Users folder, one register
// per import column.

#include "drivers/instruments/import/CGenImportParmSrc.h"

#include "drivers/instruments/import/CImportRecordStore.h"
#include "drivers/instruments/import/LabImportRecord.h"
#include "drivers/instruments/lab/CLabResultReader.h"
#include "drivers/base/CImportDevContext.h"
#include "drivers/base/ParmSrcErrors.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"

namespace {

constexpr const char* kLabCompoundFile = "Labnetix_GCMS2_cfg.xml";

struct CLabKindProfile {
    int nLabKind;
    CLabResultReader::Report report;
    LabRecordRule rule;
    const char* failMessage;
};

constexpr CLabKindProfile kLabKinds[] = {
    {CGenImportParmSrc::LabChromeleon, CLabResultReader::Report::ChromeleonTSV, LabRecordRule::CopyPresent,
     "Fail to process Chromeleon file '%s'."},
    {CGenImportParmSrc::LabCMS5000, CLabResultReader::Report::RQLSum, LabRecordRule::CopyAll,
     "Fail to process CMS5000 RQLSum file '%s'."},
    {CGenImportParmSrc::LabAgilent, CLabResultReader::Report::AgilentCSV, LabRecordRule::CopyAll,
     "Fail to process Agilent CSV file '%s'."},
};

const CLabKindProfile* FindLabKind(int nLabKind)
{
    for (const CLabKindProfile& profile : kLabKinds) {
        if (profile.nLabKind == nLabKind)
            return &profile;
    }
    return nullptr;
}

void DiagFormatted(const char* format, LPCTSTR text)
{
    CString line;
    line.Format(format, text);
    GetDebugObj().DiagLine(line);
}

}  // namespace

int CGenImportParmSrc::importLabFile(CImportDevContext* pContext, int nLabKind)
{
    m_nLastError = PARMSRC_OK;
    const CLabKindProfile* pKind = FindLabKind(nLabKind);
    if (pContext == nullptr || pKind == nullptr) {
        m_nLastError = PARMSRC_IMPORT_OPEN;
        return 0;
    }
    // Each refusal below also sets the import-file error: a result of 0
    // with no error counts as an import that found nothing new.
    CLabResultReader reader(pKind->report);
    const CString compoundPath = MakeProgramPath(kLabCompoundFile, PATH_USERS);
    if (!reader.LoadXMLConfig(compoundPath)) {
        DiagFormatted("Fail loading compound file '%s'", compoundPath);
        m_nLastError = PARMSRC_IMPORT_OPEN;
        return 0;
    }
    if (reader.GetRegArray().GetSize() != GetConfig().m_Columns.GetSize()) {
        DiagFormatted("Mismatched import parameter list and number of compound in file '%s'", compoundPath);
        m_nLastError = PARMSRC_IMPORT_OPEN;
        return 0;
    }
    if (!reader.ReadReport(pContext->m_strFilePath)) {
        DiagFormatted(pKind->failMessage, pContext->m_strFilePath);
        m_nLastError = PARMSRC_IMPORT_OPEN;
        return 0;
    }
    pContext->m_RecordTime = MakeLabRecord(reader.GetRegArray(), pKind->rule, pContext->m_Values);

    CImportRecordStore store(*this, *pContext, FALSE);
    store.Begin();
    store.StoreRecord();
    return store.Finish();
}
