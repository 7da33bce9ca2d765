#pragma once
// The report view: shows a report's HTML page in the embedded browser,
// writes that page (CMirelHtmlPage) when the report asks, reloads it, and
// prints it to the default printer without asking.
//
// The view reads its report document through the page writer's interface
// (CReportDocPageSource).

#include "reports/document/CReportPageWriter.h"
#include "reports/output/ui/CFixHtmlView.h"

#include <vector>

class CMirelReportDoc;
class CReportPageSource;
class QPageLayout;

class CMirelHtmlView : public CFixHtmlView, public CReportPageWriter {
    DECLARE_DYNCREATE(CMirelHtmlView)
public:
    static constexpr UINT ID_REFRESH_REPORT = 32790;
    static constexpr UINT ID_DATA_FONT = 32804;
    // File > Export...: the report's CSV export to a file the user picks.
    static constexpr UINT ID_EXPORT = 32803;
    static constexpr UINT ID_FILE_PRINT = 57607;
    static constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
    static constexpr UINT ID_EXPORT_EXCEL = 37107;
    // The main tool bar's "Excel" button.
    static constexpr UINT ID_EXPORT_EXCEL_TOOL = 35999;
    static constexpr UINT ID_SIGMA_THETA = 37108;

    CMirelHtmlView() = default;

    // The view's report; null when the view has no report document.
    CMirelReportDoc* GetDocument() const;

    // Writes the report's page and reloads it. 1 when written, else 0 (the
    // previous page stays).
    int OutputToHTMLFile(CReportPageSource& source);
    // The document's page, at its HTML path.
    void OutputToHTMLFile(LPCTSTR lpszPath) override;
    // Shows the page file anew.
    void ReloadPage();

    // Prints the page to the printer of File > Print Setup (else the
    // default printer), with its page layout. FALSE, with the reason in message, when there is
    // no printer or the page could not be printed.
    BOOL PrintPage(CString& message);
    // The same layout written as a PDF file; waits for it. FALSE when the
    // file was not written.
    BOOL PrintPageToPdf(const CString& path);
    // The printed page's layout: that of File > Print Setup when the user
    // chose one, else Letter, portrait, the stored margins.
    static QPageLayout GetPrintLayout();

    // The report written as a PDF file at path (CPdfReportWriter); with
    // bAsk its messages are shown and the user is offered to view it, else
    // they go to the log. FALSE when the file was not written.
    BOOL OutputToPdf(const CString& path, CMirelReportDoc& doc, BOOL bAsk) override;

    // Writes the report's output file in its schedule's format to the
    // automatic output path: that path, or empty when nothing was written.
    // Failures of automatic output go to the log, others to a message box.
    CString OutputReport(BOOL bAutomatic);
    // The standard CSV export and the wave records; 1 written, 0 failed.
    // Unattended output (bInteractive FALSE) also advances the report's last
    // report time.
    int WriteCsvReport(LPCTSTR path, BOOL bInteractive);
    int WriteLumetraSudCsv(LPCTSTR path, BOOL bInteractive);
    // The archive of the report's project and data files (".qdb"), the
    // workbook, the NDBC or GLOS XML file and the CAP alerts; 1 written, 0
    // not. The XML writers move the report's last report time on.
    int WriteQdbArchive(LPCTSTR path, BOOL bInteractive);
    int WriteXlsReport(LPCTSTR path, BOOL bInteractive);
    int WriteNdbcXml(LPCTSTR path, int nFormat, BOOL bInteractive);
    int WriteCapXml(LPCTSTR path, int nFormat, BOOL bInteractive);
    // The files the last OutputReport wrote: the path it returned first,
    // then one for each further CAP alert. Delivery sends them all.
    const std::vector<CString>& GetOutputFiles() const { return m_OutputFiles; }

    // Output actions: each writes the output file (OutputReport with the
    // same flag) and delivers it, interactively unless bAutomatic. Nonzero
    // when delivered; 0 when no file was written or the delivery failed.
    int EmailReport(BOOL bAutomatic);
    int FtpReport(BOOL bAutomatic);
    int SendToFolder(BOOL bAutomatic);
    int SendToZarvo(BOOL bAutomatic);
    // The indices of the columns whose parameter measures a wind direction.
    int GetWindDirectionColumns(std::vector<int>& columns) const;

    // The files of the data month folders, for the data archive.
    static BOOL CollectDataFiles(std::vector<CString>& files, const std::vector<CString>& folders);

    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

protected:
    int WriteReportExport(LPCTSTR path, BOOL bInteractive, BOOL bWaveRecords);
    // The writer of an output format; 0 for a format without one.
    int WriteOutputFile(int nFormat, LPCTSTR path, BOOL bInteractive);
    // A scheduled command's output action, run unattended: a failure puts
    // the last report time back; a success saves a report that continues
    // from its last report time.
    int RunAutoOutput(int (CMirelHtmlView::*action)(BOOL bAutomatic));
    void SaveAfterAutoOutput(CMirelReportDoc& doc);
    // The report document's scheduled commands (the messages of CAutoCmd.h).
    afx_msg LRESULT OnAutoEmail(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAutoFtp(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAutoFolder(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAutoZarvo(WPARAM wParam, LPARAM lParam);

    afx_msg void OnDataFont();
    afx_msg void OnRefreshReport();
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintDirect();
    afx_msg void OnExport();
    afx_msg void OnExportExcel();
    afx_msg void OnSigmaTheta();
    // The File menu's Send To commands.
    afx_msg void OnSendMail();
    afx_msg void OnSendFtp();
    afx_msg void OnSendFolder();
    afx_msg void OnSendZarvo();
    DECLARE_MESSAGE_MAP()

private:
    std::vector<CString> m_OutputFiles;
};

// Makes the report view the view of the report template. Called by the
// program before the application starts: the embedded browser needs its
// settings in place before the application object exists.
void RegisterReportView();
