#pragma once
// The desktop's printer and page setup (File > Print Setup), and the setup
// it leaves for the program's print commands: the printer, the paper, the
// orientation and the margins chosen last. A modal interaction like the
// other common dialogs: a responder chooses through SetChosen... and
// answers IDOK or IDCANCEL; otherwise the Qt page setup dialog is shown.

#include "platform/ui/CommonDialogs.h"

#include <QPageLayout>
#include <QString>

class QPrinter;

// What the print commands use; empty until the user chose a setup.
struct AfxPrintSetup {
    bool bChosen = false;
    QString printerName; // empty: the default printer
    QPageLayout layout;
};

class CPageSetupDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CPageSetupDialog)
public:
    // Starts from the setup in force.
    explicit CPageSetupDialog(CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;

    const AfxPrintSetup& GetSetup() const { return m_setup; }
    void SetChosenLayout(const QPageLayout& layout) { m_setup.layout = layout; }
    void SetChosenPrinter(const QString& name) { m_setup.printerName = name; }

private:
    AfxPrintSetup m_setup;
};

// The setup the print commands use, and its replacement (after OK).
const AfxPrintSetup& AfxGetPrintSetup();
void AfxSetPrintSetup(const AfxPrintSetup& setup);
// Gives the printer the chosen page layout; FALSE (printer unchanged) when
// no setup was chosen.
BOOL AfxApplyPrintSetup(QPrinter& printer);
// The printer the setup names, or the default printer; the name is empty
// when there is none.
QString AfxSetupPrinterName();
