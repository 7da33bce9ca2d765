#pragma once
// Driving the new-device wizard as a user: the sheet's pages and buttons,
// the catalogue positions of devices, and a screenshot of the sheet.

#include "platform/ui/CListCtrl.h"
#include "platform/ui/CPropertySheet.h"
#include "platform/ui/ScriptedResponder.h"
#include "setup/newdev/CNewDevWizSheet.h"
#include "tests/support/Screenshot.h"

#include <QMouseEvent>
#include <QTreeWidget>

#include <string>

namespace newdevwiz_test {

// The wizard's buttons as commands of the sheet.
constexpr int kBack = 0x3023;
constexpr int kNext = 0x3024;
constexpr int kFinish = 0x3025;

inline CNewDevWizSheet& Sheet(CWnd& window)
{
    return dynamic_cast<CNewDevWizSheet&>(window);
}

inline CNewDevWizBasePg& ActivePage(CWnd& window)
{
    return dynamic_cast<CNewDevWizBasePg&>(*Sheet(window).GetActivePage());
}

inline UINT ActivePageID(CWnd& window)
{
    return ActivePage(window).GetTemplateID();
}

inline void Press(CWnd& window, int nButton)
{
    CUserInput::Press(window, nButton);
}

// The catalogue position (maker, device) of a type.
inline bool FindCatalogue(DWORD dwType, int& nMfg, int& nDev)
{
    nMfg = 0;
    for (const NewDevWizMfg& mfg : NewDevWizCatalog()) {
        nDev = 0;
        for (const NewDevWizDevice& device : mfg.devices) {
            if (device.dwType == dwType)
                return true;
            ++nDev;
        }
        ++nMfg;
    }
    return false;
}

// Chooses the maker and clicks the device on the selection page.
inline void ChooseDevice(CWnd& window, DWORD dwType)
{
    int nMfg = 0;
    int nDev = 0;
    ASSERT_TRUE(FindCatalogue(dwType, nMfg, nDev)) << std::hex << dwType;
    CWnd& page = ActivePage(window);
    CUserInput::Choose(page, CNewDevWizSelDevPg::IDC_MFG, nMfg);
    CUserInput::Choose(page, CNewDevWizSelDevPg::IDC_DEVICES, nDev);
}

// Double-clicks device nItem of the selection page's list, as the mouse
// does: the press selects, the second click activates.
inline void DoubleClickDevice(CWnd& window, int nItem)
{
    CWnd& page = ActivePage(window);
    CUserInput::Choose(page, CNewDevWizSelDevPg::IDC_DEVICES, nItem);
    auto* pView = qobject_cast<QTreeWidget*>(page.GetDlgItem(CNewDevWizSelDevPg::IDC_DEVICES)->m_hWnd);
    ASSERT_NE(pView, nullptr);
    const QPointF at = pView->visualItemRect(pView->topLevelItem(nItem)).center();
    QMouseEvent click(QEvent::MouseButtonDblClick, at, pView->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pView->viewport(), &click);
}

inline void Screenshot(CWnd& window, const char* name)
{
    quorix_test::SaveScreenshot(window.m_hWnd, QString("newdevwiz-%1.png").arg(name));
}

} // namespace newdevwiz_test
