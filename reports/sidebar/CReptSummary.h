#pragma once
// "Report Summary": the texts of a report's summary section, its logo file
// and whether field notes are shown. The dialog only exchanges its values;
// LoadFrom and StoreTo copy them from and to the report document.

#include "platform/ui/CDialog.h"

class CMirelReportDoc;

class CReptSummary : public CDialog {
    DECLARE_DYNAMIC(CReptSummary)
public:
    enum { IDD = 37130 };
    enum {
        IDC_LOGO = 37131,
        IDC_BROWSE_LOGO = 37132,
        IDC_PROJECT = 37133,
        IDC_SITE = 37134,
        IDC_CONTENT = 37135,
        IDC_AUTHOR = 37136,
        IDC_DEVICE_PROFILE = 37137,
        IDC_SITE_DESCRIPTION = 37138,
        IDC_REPORT_NOTES = 37139,
        IDC_SHOW_FIELD_NOTE = 37140,
    };
    // The file dialog's filter of "Browse...".
    static constexpr UINT IDS_LOGO_FILTER = 37141;

    explicit CReptSummary(CMirelReportDoc* pDoc, CWnd* pParent = nullptr);

    // The eight texts and the show-field-note flag of the document.
    void LoadFrom(const CMirelReportDoc& doc);
    void StoreTo(CMirelReportDoc& doc) const;

    CMirelReportDoc* m_pDoc = nullptr;
    CString m_strLogoFile;
    CString m_strProject;
    CString m_strSite;
    CString m_strContent;
    CString m_strAuthor;
    CString m_strDeviceProfile;
    CString m_strSiteDescription;
    CString m_strReportNotes;
    int m_bShowFieldNote = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnBrowseLogo();
    afx_msg void OnShowFieldNote();

    DECLARE_MESSAGE_MAP()
};
