// Sensor Interface > "YSI &6500 Modbus" and "&Modbus ASCII": each builds a
// Modbus ASCII link of its own, runs its register test dialog on it and
// deletes the link afterwards.

#include "shell/CMainFrame.h"

#include "comm/CCommPortInfo.h"
#include "protocols/CCommModbus.h"
#include "protocols/ui/CCommTestDlg.h"
#include "protocols/ui/CModbusTestDlg.h"
#include "widgets/DevicePageHooks.h"

#include <memory>

namespace {

// The register dialog's link is built at this speed; the dialog takes the
// diagnostic defaults when it opens and may change them through its port
// settings.
constexpr int kModbusAsciiBaud = 38400;

} // namespace

void CMainFrame::OnYsi6500Modbus()
{
    auto pLink = std::make_unique<CCommModbus>();
    CCommPortInfo portInfo;
    portInfo.SetDefaultsDiag(0);
    pLink->CopyPortInfo(portInfo);
    // A port that does not open ends the command without a word: the
    // dialog would have nothing to talk to.
    if (!pLink->Open())
        return;
    CCommTestDlg dlg(pLink.get(), this);
    dlg.DoModal();
    pLink->Close();
}

void CMainFrame::OnModbusAscii()
{
    auto pLink = std::make_unique<CCommModbus>();
    CCommPortInfo portInfo;
    portInfo.SetDefaultsDiag(0);
    portInfo.SetBaudRate(kModbusAsciiBaud);
    pLink->CopyPortInfo(portInfo);
    // The dialog opens the link on its first request.
    CModbusTestDlg dlg(pLink.get(), this);
    dlg.DoModal();
    pLink->Close();
}

// The module's register dialog, as the program registered it, on a link of
// its own at the module's speed; the dialog opens it on its first request.
void CMainFrame::OnISCO2150Modbus()
{
    const auto run = GetDevicePageHooks().runISCO2150Setup;
    if (run == nullptr) {
        SayUnavailableDialog("The ISCO 2150 setup dialog");
        return;
    }
    auto pLink = std::make_unique<CCommModbus>();
    CCommPortInfo portInfo;
    portInfo.SetDefaultsDiag(0);
    portInfo.SetBaudRate(kModbusAsciiBaud);
    pLink->CopyPortInfo(portInfo);
    run(this, pLink.get());
    pLink->Close();
}
