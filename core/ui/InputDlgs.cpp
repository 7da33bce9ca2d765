#include "core/ui/InputDlgs.h"

#include "core/ui/CoreUiStrings.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CStdCtrls.h"
#include "platform/ui/DDX.h"
#include "platform/ui/QtBridge.h"

#include <QUrl>

#include <cstdlib>

namespace {

// Replaces a template text by the caller's, when the caller gave one.
void ShowCallerText(CWnd& dialog, int nID, const CString& text)
{
    if (!text.IsEmpty())
        dialog.SetDlgItemText(nID, text);
}

} // namespace

// ---------------------------------------------------------------------------

CEnterStringDlg::CEnterStringDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

void CEnterStringDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1829, m_strText);
}

// ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CInputStringDlg, CDialog)
    ON_BN_CLICKED(977, OnGuardedOK)
    ON_BN_CLICKED(1000, OnGuardedCancel)
END_MESSAGE_MAP()

CInputStringDlg::CInputStringDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

BOOL CInputStringDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(1863, m_strPrompt);
    SetDlgItemText(1864, m_strHeading);
    GotoDlgCtrl(GetDlgItem(2917));
    return FALSE;
}

void CInputStringDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 2917, m_strText);
}

void CInputStringDlg::OnGuardedOK()
{
    CDialog::OnOK();
}

void CInputStringDlg::OnGuardedCancel()
{
    CDialog::OnCancel();
}

// ---------------------------------------------------------------------------

CInputIntDlg::CInputIntDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

BOOL CInputIntDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    ShowCallerText(*this, 1863, m_strPrompt);
    return result;
}

void CInputIntDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1862, m_nValue);
    DDX_Check(pDX, 2546, m_bReplaceDO);
    DDX_Check(pDX, 2547, m_bReplaceDOPercent);
    DDX_Check(pDX, 2548, m_bReplaceTurbidity);
    DDX_Check(pDX, 2549, m_bReplaceChlorophyll);
}

// ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDoubleValInputDlg, CDialog)
    ON_BN_CLICKED(977, OnGuardedOK)
    ON_BN_CLICKED(1000, OnGuardedCancel)
    ON_BN_CLICKED(CDoubleValInputDlg::IDC_FACTORY_CAL, OnFactoryCal)
END_MESSAGE_MAP()

CDoubleValInputDlg::CDoubleValInputDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

BOOL CDoubleValInputDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    ShowCallerText(*this, 1863, m_strLabel);
    CString value;
    value.Format("%1.2f", m_dValue);
    SetDlgItemText(1862, value);
    if (CWnd* button = GetDlgItem(IDC_FACTORY_CAL))
        button->ShowWindow(m_bShowFactoryCal ? SW_SHOW : SW_HIDE);
    return TRUE;
}

void CDoubleValInputDlg::OnGuardedOK()
{
    CString text;
    GetDlgItemText(1862, text);
    if (text.IsEmpty()) {
        AfxMessageBox("Empty input.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Text that is not a number reads as 0, as the C library has it.
    m_dValue = std::atof(text);
    if (m_dValue < m_dMin || m_dValue > m_dMax) {
        CString message;
        message.Format("Invalid input.  The input must between %1.2f and %1.2f.", m_dMin, m_dMax);
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}

void CDoubleValInputDlg::OnGuardedCancel()
{
    EndDialog(IDCANCEL);
}

void CDoubleValInputDlg::OnFactoryCal()
{
    EndDialog(IDC_FACTORY_CAL);
}

// ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCalPointInputDlg, CDialog)
    ON_BN_CLICKED(977, OnGuardedOK)
    ON_BN_CLICKED(1000, OnGuardedCancel)
END_MESSAGE_MAP()

CCalPointInputDlg::CCalPointInputDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

void CCalPointInputDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, 1864, m_nCalPoints);
}

void CCalPointInputDlg::OnGuardedOK()
{
    CDialog::OnOK();
}

void CCalPointInputDlg::OnGuardedCancel()
{
    CDialog::OnCancel();
}

// ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTempChanelInputDlg, CDialog)
    ON_BN_CLICKED(977, OnGuardedOK)
END_MESSAGE_MAP()

CTempChanelInputDlg::CTempChanelInputDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

void CTempChanelInputDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, 2217, m_nChannel);
}

void CTempChanelInputDlg::OnGuardedOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_nChannel < 0 || m_nChannel > 3) {
        AfxMessageBox("Please select a temperature chanel.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}

// ---------------------------------------------------------------------------

CTempScale::CTempScale(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

void CTempScale::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 2225, m_dMaxTemp);
    DDX_Text(pDX, 1685, m_dMinTemp);
}

// ---------------------------------------------------------------------------

CEditLookupTableEntryDlg::CEditLookupTableEntryDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

BOOL CEditLookupTableEntryDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    SetDlgItemText(2623, m_strSourceParmName);
    SetDlgItemText(2626, m_strCalcParmName);
    return result;
}

void CEditLookupTableEntryDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 2624, m_nEntryNumber);
    DDX_Text(pDX, 2625, m_fSourceValue);
    DDX_Text(pDX, 2627, m_fCalcValue);
}

// ---------------------------------------------------------------------------

CGlobalIntvDlg::CGlobalIntvDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

void CGlobalIntvDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1012, m_lSampleIntervalSec);
    DDX_Text(pDX, 1142, m_lLogIntervalSec);
}

void CGlobalIntvDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_lLogIntervalSec < 0 || m_lSampleIntervalSec < 0) {
        AfxMessageBox("Interval must be positive.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (m_lLogIntervalSec != 0 && m_lSampleIntervalSec != 0 &&
        (m_lLogIntervalSec < m_lSampleIntervalSec || m_lLogIntervalSec % m_lSampleIntervalSec != 0)) {
        AfxMessageBox("Log interval must be multiple of sample interval.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}

// ---------------------------------------------------------------------------

CFTPLocationDlg::CFTPLocationDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

void CFTPLocationDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1007, m_strURL);
    DDX_Text(pDX, 1214, m_strLoginName);
    DDX_Text(pDX, 1727, m_strPassword);
}

BOOL CFTPLocationDlg::IsFtpLocation(const CString& strURL)
{
    // A text without a scheme is a server and path: read it as FTP. The
    // prefix is only for reading; the stored URL keeps no such prefix.
    QString text = AfxToQt(strURL);
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("ftp://"));
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && url.scheme().compare(QLatin1String("ftp"), Qt::CaseInsensitive) == 0 &&
                   !url.host().isEmpty()
               ? TRUE
               : FALSE;
}

void CFTPLocationDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_strURL.Trim();
    if (!IsFtpLocation(m_strURL)) {
        CString message;
        message.Format(IDS_INVALID_URL, m_strURL.GetString());
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}
