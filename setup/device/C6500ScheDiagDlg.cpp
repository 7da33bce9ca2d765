#include "setup/device/C6500ScheDiagDlg.h"

#include "core/CTimeStampData.h"
#include "datasrc/CModbusDataSrc.h"
#include "datasrc/CParmObj.h"
#include "platform/afx/CTime.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "project/CProjectServices.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "setup/device/CSetupDeviceDlg.h"

#include <QWidget>

IMPLEMENT_DYNAMIC(C6500ScheDiagDlg, CDialog)

BEGIN_MESSAGE_MAP(C6500ScheDiagDlg, CDialog)
    ON_BN_CLICKED(C6500ScheDiagDlg::IDC_RUN_SLOW, OnRunSlow)
    ON_BN_CLICKED(C6500ScheDiagDlg::IDC_CLOSE, OnClose)
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

constexpr int kScheDiagLogInterval = 10;
// The sample time's format when the settings hold none.
constexpr const char* kScheDiagTimeFormat = "%m/%d/%Y %#I:%M:%S %p";

// A control's rectangle in the dialog's client coordinates, no taller than
// its text: the template's grid may stretch the control's cell.
CRect ScheDiagItemRect(CWnd& dlg, int nID)
{
    CRect rect;
    if (CWnd* pItem = dlg.GetDlgItem(nID)) {
        pItem->GetWindowRect(&rect);
        dlg.ScreenToClient(&rect);
        const int nText = pItem->m_hWnd->sizeHint().height();
        if (nText > 0 && rect.Height() > nText) {
            rect.top += (rect.Height() - nText) / 2;
            rect.bottom = rect.top + nText;
        }
    }
    return rect;
}

} // namespace

C6500ScheDiagDlg::C6500ScheDiagDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

C6500ScheDiagDlg::~C6500ScheDiagDlg() = default;

void C6500ScheDiagDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_RUN_SLOW, m_bRunSlow);
}

BOOL C6500ScheDiagDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pDataSrc = SetupDataSrc();
    if (m_pDataSrc)
        BuildRows();
    if (SetTimer(kTimerID, kTimerMs) != kTimerID)
        AfxMessageBox(kNoTimer);
    m_bBusy = 0;
    CenterWindow();
    UpdateData(FALSE);
    return TRUE;
}

BOOL C6500ScheDiagDlg::DestroyWindow()
{
    KillTimer(kTimerID);
    return CDialog::DestroyWindow();
}

std::unique_ptr<CBaseDataSrc> C6500ScheDiagDlg::SetupDataSrc()
{
    CSetupDeviceDlg dlg(nullptr, this);
    dlg.m_PortInfo.SetDefaultsDiag(0);
    dlg.m_nIntervalSec = static_cast<int>(GetAppProfile().m_lDefLogIntervalSec);
    if (m_pfnPrepareDeviceDlg != nullptr)
        m_pfnPrepareDeviceDlg(dlg);
    for (;;) {
        if (dlg.DoModal() != IDOK)
            return nullptr;
        if (dlg.m_NIDs.GetSize() > kMaxParms)
            AfxMessageBox(kTooMany);
        else if (dlg.m_NIDs.GetSize() == 0)
            AfxMessageBox(kNoParms);
        else
            break;
    }
    std::unique_ptr<CBaseDataSrc> pSrc;
    if (GetProjectServices().IsSimulationMode())
        pSrc = std::make_unique<CSimModbusDataSrc>();
    else
        pSrc = std::make_unique<CModbusDataSrc>();
    pSrc->createParmSrc();
    pSrc->SetDeviceID(static_cast<WORD>(dlg.m_nAddress));
    pSrc->SetPortInfo(dlg.m_PortInfo);
    if (!pSrc->InitializeIODevice()) {
        AfxMessageBox(kInitFailed);
        return nullptr;
    }
    pSrc->SetName(dlg.m_strName);
    m_nSlowIntervalSec = dlg.m_nIntervalSec;
    const int nInterval = GetSampleInterval();
    pSrc->setSampleInterval(nInterval);
    if (m_nDataSpanSec < 5 * nInterval)
        m_nDataSpanSec = 5 * nInterval;
    const int nRingSize = m_nDataSpanSec / nInterval;
    if (!pSrc->SetDeviceParmNIDList(dlg.m_NIDs, nRingSize)) {
        AfxMessageBox(kListFailed);
        return nullptr;
    }
    if (!pSrc->WrDeviceParmList()) {
        AfxMessageBox(kVerifyFailed);
        return nullptr;
    }
    return pSrc;
}

void C6500ScheDiagDlg::BuildRows()
{
    const CRect label = ScheDiagItemRect(*this, IDC_TIME_LABEL);
    const CRect value = ScheDiagItemRect(*this, IDC_TIME);
    const int h = label.Height();
    const int h2 = value.Height();
    for (int i = 0; i < m_pDataSrc->GetParmObjCount(); ++i) {
        Row row{m_pDataSrc->GetParmObj(i), std::make_unique<CStatic>(), std::make_unique<CStatic>()};
        CRect labelRect = label;
        labelRect.MoveToY(label.top + (i + 1) * (h + kRowGap));
        if (!row.pLabel->Create(row.pParm->GetNameUnit(), WS_CHILD | WS_VISIBLE | SS_RIGHT | SS_NOPREFIX, labelRect,
                                this, static_cast<UINT>(-1))) {
            AfxMessageBox("Out of resource.  Unable to create label.");
            break;
        }
        CRect valueRect = value;
        valueRect.MoveToY(value.top + (i + 1) * (h2 + kRowGap));
        if (!row.pValue->Create("", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_NOPREFIX, valueRect, this,
                                static_cast<UINT>(-1))) {
            AfxMessageBox("Out of resource.  Unable to create val.");
            break;
        }
        // Windows made after the dialog is up show only when told to, and
        // stand above the template's laid-out controls.
        for (CStatic* pStatic : {row.pLabel.get(), row.pValue.get()}) {
            pStatic->ShowWindow(SW_SHOW);
            pStatic->m_hWnd->raise();
        }
        m_Rows.push_back(std::move(row));
    }
    CRect window;
    GetWindowRect(&window);
    CRect client;
    GetClientRect(&client);
    const int nBottom = label.top + (static_cast<int>(m_Rows.size()) + 2) * (h + kRowGap);
    const int nFrame = window.Height() - client.Height();
    // The shown dialog takes its laid-out size again unless held to it.
    m_hWnd->setMinimumHeight(nBottom);
    MoveWindow(window.left, window.top, window.Width(), nBottom + nFrame);
}

BOOL C6500ScheDiagDlg::Acquire()
{
    if (!m_pDataSrc)
        return FALSE;
    CTime now = CTime::GetCurrentTime();
    const BOOL bResult = m_pDataSrc->acquireLogData(&now, kScheDiagLogInterval, FALSE, 0, nullptr);
    if (m_pDataSrc->GetStatus() != CBaseDataSrc::kStatusNotDue) {
        CProjectServices& services = GetProjectServices();
        services.SetCommQualityPane(m_pDataSrc->getCommSuccessRate());
        const int nGood = m_pDataSrc->GetSuccessCount();
        services.SetSamplePane(static_cast<DWORD>(nGood), static_cast<DWORD>(nGood + m_pDataSrc->GetFailCount()));
    }
    return bResult ? TRUE : FALSE;
}

void C6500ScheDiagDlg::Display()
{
    for (size_t i = 0; i < m_Rows.size(); ++i) {
        Row& row = m_Rows[i];
        const CTimeStampData sample = row.pParm->GetLatestSample();
        row.pParm->SetStatus(0);
        if (i == 0) {
            const CString& format = GetAppProfile().m_strDateTimeFmtLong;
            SetDlgItemText(IDC_TIME, sample.GetTime().Format(format.IsEmpty() ? kScheDiagTimeFormat : format.GetString()));
        }
        CString text;
        text.Format(" %1.*f", row.pParm->GetPrecision(), sample.GetValue());
        row.pValue->SetWindowText(text);
    }
}

void C6500ScheDiagDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (m_bClosing)
        return;
    if (nIDEvent == kTimerID && !m_bBusy) {
        m_bBusy = 1;
        if (Acquire())
            Display();
        if (m_bIntervalChanged) {
            m_bIntervalChanged = 0;
            if (m_pDataSrc)
                m_pDataSrc->setSampleInterval(GetSampleInterval());
        }
        m_bBusy = 0;
    }
    CDialog::OnTimer(nIDEvent);
}

void C6500ScheDiagDlg::OnRunSlow()
{
    UpdateData(TRUE);
    m_bIntervalChanged = 1;
}

void C6500ScheDiagDlg::OnClose()
{
    m_bClosing = 1;
    if (!m_bBusy)
        EndDialog(IDOK);
}
