#pragma once
// Runs one device page of the new-device wizard inside the wizard itself:
// the sheet starts on the page with a device type chosen, and Next goes to
// the page that follows in that type's sequence.

#include "platform/ui/AfxMessageBox.h"
#include "setup/newdev/CNewDevWizSheet.h"
#include "setup/newdev/NewDevWizCatalog.h"
#include "tests/core/CoreTestShell.h"
#include "tests/setup/SheetTestSupport.h"
#include "tests/support/Screenshot.h"

#include <functional>

namespace newdevwiz_test {

using namespace sheet_test;

// Message boxes of the lower layers reach the user as the program's shell
// shows them, so the scripted user sees them too.
class CBoxShell : public CCoreTestShell {
public:
    int MessageBox(LPCTSTR text, UINT type) override { return AfxMessageBox(text, type); }
};

// The catalogue record of a type, or a record of its own for a type the
// catalogue does not offer.
inline const NewDevWizDevice* CatalogDevice(DWORD dwType)
{
    for (const NewDevWizMfg& mfg : NewDevWizCatalog()) {
        for (const NewDevWizDevice& device : mfg.devices) {
            if (device.dwType == dwType)
                return &device;
        }
    }
    return nullptr;
}

// Chooses a device on the selection page as its list would.
struct SelDevChooser : CNewDevWizSelDevPg {
    static void Choose(CNewDevWizSelDevPg& page, const NewDevWizDevice* pDevice)
    {
        page.*(&SelDevChooser::m_pDevice) = pDevice;
    }
};

class NewDevWizPageFixture : public OffscreenSheetFixture<CBoxShell> {
protected:
    // Runs the wizard on the page for the device type with the user's
    // actions, then cancels it; the actions get the sheet and the page.
    void RunPage(CNewDevWizSheet& sheet, CPropertyPage& page, DWORD dwType,
                 const std::function<void(CWnd& sheet, CWnd& page)>& act)
    {
        const NewDevWizDevice* pDevice = CatalogDevice(dwType);
        ASSERT_NE(pDevice, nullptr);
        SelDevChooser::Choose(sheet.m_selDevPg, pDevice);
        sheet.m_psh.nStartPage = static_cast<UINT>(sheet.GetPageIndex(&page));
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
};

} // namespace newdevwiz_test
