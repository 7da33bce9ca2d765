#include "programming/sensor/CSensorGenPg.h"

#include "comm/CCommOrra.h"
#include "comm/CProgressDisplay.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "programming/logger/CModbusScaleDlg.h"
#include "programming/logger/PelkPageHelpers.h"
#include "programming/sensor/CSensorProgConnPg.h"
#include "programming/sensor/CSensorProgSht.h"
#include "widgets/CMsgDlgProgressBox.h"

#include <QKeyEvent>

IMPLEMENT_DYNAMIC(CSensorGenPg, CPelkBasePg)

CSensorGenPg::CSensorGenPg(UINT nIDTemplate, UINT nIDCaption) : CPelkBasePg(nIDTemplate, nIDCaption)
{
}

CSensorProgConnPg* CSensorGenPg::ConnPage()
{
    CSensorProgSht* pSheet = OwnSheet();
    return pSheet != nullptr ? &pSheet->GetSensorConnPage() : nullptr;
}

BOOL CSensorGenPg::IsConnected()
{
    CSensorProgConnPg* pConn = ConnPage();
    return pConn != nullptr ? pConn->IsConnected() : FALSE;
}

CPelkParmSrc* CSensorGenPg::GetParmSrc()
{
    CSensorProgConnPg* pConn = ConnPage();
    return pConn != nullptr ? pConn->GetParmSrc() : nullptr;
}

int CSensorGenPg::GetLoggerAddr()
{
    CSensorProgConnPg* pConn = ConnPage();
    return pConn != nullptr ? pConn->GetLoggerAddr() : -1;
}

void CSensorGenPg::SetLoggerAddr(int nAddr)
{
    if (CSensorProgConnPg* pConn = ConnPage())
        pConn->SetLoggerAddr(nAddr);
}

int CSensorGenPg::GetSensorAddr()
{
    CSensorProgConnPg* pConn = ConnPage();
    return pConn != nullptr ? pConn->GetSensorAddr() : -1;
}

void CSensorGenPg::SetSensorAddr(int nAddr)
{
    if (CSensorProgConnPg* pConn = ConnPage())
        pConn->SetSensorAddr(nAddr);
}

void CSensorGenPg::SyncSensorAddr(int nAddr)
{
    if (nAddr != GetSensorAddr())
        SetSensorAddr(nAddr);
}

void CSensorGenPg::RunReadFrame(LPCTSTR caption, LPCTSTR text, const std::function<void(CProgressDisplay*)>& read)
{
    CPelkReadFrame frame(*this, caption, text, FALSE);
    read(frame.GetBox());
}

BOOL CSensorGenPg::ReadChecks(CProgressDisplay* pBox)
{
    if (pBox != nullptr)
        pBox->ResetCancel();
    if (!IsConnected() || GetParmSrc() == nullptr) {
        AfxMessageBox("Not connected.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return dynamic_cast<CKorvaneConfig*>(GetParmSrc()->GetDevConfig()) != nullptr;
}

void CSensorGenPg::RunDisabled(const std::function<void()>& step)
{
    CWnd* pSheet = SheetWindow();
    if (pSheet != nullptr)
        pSheet->EnableWindow(FALSE);
    step();
    if (pSheet != nullptr && pSheet->GetSafeHwnd() != nullptr)
        pSheet->EnableWindow(TRUE);
}

BOOL CSensorGenPg::OnQtEvent(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::AltModifier;
        if (key->key() == Qt::Key_B && (key->modifiers() & chord) == chord && IsConnected() &&
            GetCommOrra() != nullptr)
            SetModbusScale();
    }
    // The key goes on to the page's own handling in every case.
    return CPelkBasePg::OnQtEvent(event);
}

void CSensorGenPg::SetModbusScale()
{
    CModbusScaleDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    BOOL bSet = FALSE;
    {
        CPelkReadFrame frame(*this, "Pelk Setup", "Setting Modbus scale...", FALSE);
        CCommOrra* pComm = GetCommOrra();
        if (SendsModbusScale() && pComm != nullptr && GetParmSrc() != nullptr)
            bSet = pComm->SetModbusScale(dlg.m_bEnabled, dlg.m_fLowValue, dlg.m_fHighValue,
                                         static_cast<WORD>(dlg.m_nLowReg), static_cast<WORD>(dlg.m_nHighReg),
                                         static_cast<int>(GetParmSrc()->GetDevAddr()));
    }
    if (bSet)
        pelkpages::Info("Successfully set Modbus scale.");
    else
        pelkpages::Fail("Fail to set Modbus scale.");
}
