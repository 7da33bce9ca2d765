#include "reports/sidebar/CReptSummary.h"

#include "core/ui/FileDialogs.h"
#include "platform/ui/DDX.h"
#include "reports/document/CMirelReportDoc.h"

IMPLEMENT_DYNAMIC(CReptSummary, CDialog)

BEGIN_MESSAGE_MAP(CReptSummary, CDialog)
    ON_BN_CLICKED(IDC_BROWSE_LOGO, OnBrowseLogo)
    ON_BN_CLICKED(IDC_SHOW_FIELD_NOTE, OnShowFieldNote)
END_MESSAGE_MAP()

CReptSummary::CReptSummary(CMirelReportDoc* pDoc, CWnd* pParent) : CDialog(IDD, pParent), m_pDoc(pDoc) {}

void CReptSummary::LoadFrom(const CMirelReportDoc& doc)
{
    const CSummaryProperty& summary = doc.GetSummary();
    m_strLogoFile = summary.GetText(CSummaryProperty::kLogoFile);
    m_strProject = summary.GetText(CSummaryProperty::kProject);
    m_strSite = summary.GetText(CSummaryProperty::kSite);
    m_strContent = summary.GetText(CSummaryProperty::kContent);
    m_strAuthor = summary.GetText(CSummaryProperty::kAuthor);
    m_strDeviceProfile = summary.GetText(CSummaryProperty::kDeviceProfile);
    m_strSiteDescription = summary.GetText(CSummaryProperty::kSiteDescription);
    m_strReportNotes = summary.GetText(CSummaryProperty::kReportNotes);
    m_bShowFieldNote = doc.GetReptProperty().GetShowFieldNote() ? 1 : 0;
}

void CReptSummary::StoreTo(CMirelReportDoc& doc) const
{
    CSummaryProperty& summary = doc.GetSummary();
    summary.SetText(CSummaryProperty::kLogoFile, m_strLogoFile);
    summary.SetText(CSummaryProperty::kProject, m_strProject);
    summary.SetText(CSummaryProperty::kSite, m_strSite);
    summary.SetText(CSummaryProperty::kContent, m_strContent);
    summary.SetText(CSummaryProperty::kAuthor, m_strAuthor);
    summary.SetText(CSummaryProperty::kDeviceProfile, m_strDeviceProfile);
    summary.SetText(CSummaryProperty::kSiteDescription, m_strSiteDescription);
    summary.SetText(CSummaryProperty::kReportNotes, m_strReportNotes);
    doc.GetReptProperty().SetShowFieldNote(m_bShowFieldNote != 0);
}

void CReptSummary::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOGO, m_strLogoFile);
    DDX_Text(pDX, IDC_PROJECT, m_strProject);
    DDX_Text(pDX, IDC_SITE, m_strSite);
    DDX_Text(pDX, IDC_CONTENT, m_strContent);
    DDX_Text(pDX, IDC_AUTHOR, m_strAuthor);
    DDX_Text(pDX, IDC_DEVICE_PROFILE, m_strDeviceProfile);
    DDX_Text(pDX, IDC_SITE_DESCRIPTION, m_strSiteDescription);
    DDX_Text(pDX, IDC_REPORT_NOTES, m_strReportNotes);
    DDX_Check(pDX, IDC_SHOW_FIELD_NOTE, m_bShowFieldNote);
}

// A cancelled file dialog returns no path; the logo chosen before stays.
void CReptSummary::OnBrowseLogo()
{
    UpdateData(TRUE);
    const CString path = PromptFileName(TRUE, 0, IDS_LOGO_FILTER, nullptr, nullptr, nullptr);
    if (!path.IsEmpty())
        m_strLogoFile = path;
    UpdateData(FALSE);
}

// The flag counts only when the dialog ends with OK.
void CReptSummary::OnShowFieldNote()
{
}
