#include "reports/document/ReportOutputDelivery.h"

#include "reports/document/CReportDocEmailSource.h"
#include "reports/document/ReportDelivery.h"
#include "reports/document/ReportEmail.h"

namespace {

// The report sender reads the document's mail settings through its source.
BOOL EmailReportFile(CMirelReportDoc& doc, LPCTSTR lpszOutputPath, BOOL bInteractive)
{
    return SendReportEmail(CReportDocEmailSource(doc), lpszOutputPath, bInteractive);
}

using ReportFileDelivery = BOOL (*)(CMirelReportDoc& doc, LPCTSTR lpszOutputPath, BOOL bInteractive);

ReportFileDelivery DeliveryTo(ReportDestination destination)
{
    switch (destination) {
    case ReportDestination::Mail: return &EmailReportFile;
    case ReportDestination::Ftp: return &SendReportByFTP;
    case ReportDestination::Folder: return &SendReportToFolder;
    case ReportDestination::Zarvo: return &SendReportToZarvo;
    }
    return nullptr;
}

} // namespace

BOOL DeliverReportOutput(CMirelReportDoc* pDoc, BOOL bAutomatic, ReportDestination destination,
                         const ReportOutputWriter& writeOutput)
{
    const ReportFileDelivery deliver = DeliveryTo(destination);
    if (pDoc == nullptr || deliver == nullptr)
        return FALSE;
    const std::vector<CString> files = writeOutput();
    if (files.empty())
        return FALSE;
    // A CAP output is a file per alert: every one of them goes, even after
    // one failed.
    BOOL bDelivered = TRUE;
    for (const CString& file : files) {
        if (!deliver(*pDoc, file, bAutomatic ? FALSE : TRUE))
            bDelivered = FALSE;
    }
    return bDelivered;
}
