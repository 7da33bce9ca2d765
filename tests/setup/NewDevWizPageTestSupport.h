#pragma once
// Runs one device page of the new-device wizard in a small wizard sheet
// that plays the wizard's part: it reports a device type and sends Next to
// a plain page standing for the Summary page.

#include "platform/ui/AfxMessageBox.h"
#include "setup/CNewDevWizPageHost.h"
#include "tests/core/CoreTestShell.h"
#include "tests/setup/SheetTestSupport.h"
#include "tests/support/Screenshot.h"

#include <functional>
#include <string>

namespace newdevwiz_test {

using namespace sheet_test;

class CTestWizSheet : public CPropertySheet, public CNewDevWizPageHost {
public:
    CTestWizSheet(DWORD dwDevType, UINT nNextID) : CPropertySheet("Wizard"), m_dwDevType(dwDevType), m_nNextID(nNextID)
    {
        SetWizardMode();
    }
    DWORD GetDevType() const override { return m_dwDevType; }
    LRESULT GetNextPage(UINT) override { return m_nNextID; }
    LRESULT GetPrevPage(UINT) override { return -1; }

private:
    DWORD m_dwDevType;
    UINT m_nNextID;
};

// Message boxes of the lower layers reach the user as the program's shell
// shows them, so the scripted user sees them too.
class CBoxShell : public CCoreTestShell {
public:
    int MessageBox(LPCTSTR text, UINT type) override { return AfxMessageBox(text, type); }
};

class NewDevWizPageFixture : public OffscreenSheetFixture<CBoxShell> {
protected:
    // Runs the page with the user's actions, then cancels the wizard; the
    // actions get the sheet and the page.
    void RunPage(CPropertyPage& page, DWORD dwDevType, const std::function<void(CWnd& sheet, CWnd& page)>& act)
    {
        // Any other page's template serves as the following page.
        const UINT nNextID = page.GetTemplateID() == kNextA ? kNextB : kNextA;
        CPropertyPage next(nNextID);
        CTestWizSheet sheet(dwDevType, nNextID);
        sheet.AddPage(&page);
        sheet.AddPage(&next);
        responder.ExpectWindow([&](CWnd& window) {
            act(window, Page(window));
            CUserInput::Press(window, IDCANCEL);
        });
        sheet.DoModal();
        ASSERT_EQ(responder.PendingWindowActions(), 0);
    }

    // Presses Next; true when the wizard left the page.
    static bool PressNext(CWnd& sheet, CWnd& page)
    {
        CUserInput::Press(sheet, ID_WIZNEXT);
        return &Page(sheet) != &page;
    }

    static constexpr UINT kNextA = 23095;
    static constexpr UINT kNextB = 23097;
};

} // namespace newdevwiz_test
