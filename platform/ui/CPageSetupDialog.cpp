#include "platform/ui/CPageSetupDialog.h"

#include "platform/ui/QtBridge.h"

#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

IMPLEMENT_DYNAMIC(CPageSetupDialog, CCommonDialog)

namespace {

AfxPrintSetup& CurrentSetup()
{
    static AfxPrintSetup setup;
    return setup;
}

} // namespace

CPageSetupDialog::CPageSetupDialog(CWnd* pParentWnd) : CCommonDialog(pParentWnd), m_setup(CurrentSetup())
{
    if (!m_setup.bChosen) {
        const QPrinter printer(QPrinter::HighResolution);
        m_setup.layout = printer.pageLayout();
    }
}

INT_PTR CPageSetupDialog::DoModal()
{
    const int answer = AfxAskCommonDialogResponder(*this, "Page setup dialog");
    if (answer >= 0) {
        if (answer == IDOK)
            m_setup.bChosen = true;
        return answer;
    }
    const QPrinterInfo info = m_setup.printerName.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                            : QPrinterInfo::printerInfo(m_setup.printerName);
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageLayout(m_setup.layout);
    QPageSetupDialog dialog(&printer, afxui::OwnerWidget(m_pParentWnd));
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    m_setup.layout = printer.pageLayout();
    m_setup.printerName = printer.printerName();
    m_setup.bChosen = true;
    return IDOK;
}

const AfxPrintSetup& AfxGetPrintSetup()
{
    return CurrentSetup();
}

void AfxSetPrintSetup(const AfxPrintSetup& setup)
{
    CurrentSetup() = setup;
}

BOOL AfxApplyPrintSetup(QPrinter& printer)
{
    const AfxPrintSetup& setup = CurrentSetup();
    if (!setup.bChosen)
        return FALSE;
    printer.setPageLayout(setup.layout);
    return TRUE;
}

QString AfxSetupPrinterName()
{
    const AfxPrintSetup& setup = CurrentSetup();
    if (setup.bChosen && !setup.printerName.isEmpty())
        return setup.printerName;
    return QPrinterInfo::defaultPrinter().printerName();
}
