#include "platform/ui/AfxMessageBox.h"

#include "platform/afx/CString.h"
#include "platform/ui/AfxWaitCursor.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/QtBridge.h"

#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace {

// The buttons of each MB_ type, in the order the box shows them; the
// MB_DEFBUTTONn flags count in this order.
std::vector<int> ButtonsOf(UINT nType)
{
    switch (nType & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

QMessageBox::StandardButton QtButton(int id)
{
    switch (id) {
    case IDCANCEL:
        return QMessageBox::Cancel;
    case IDABORT:
        return QMessageBox::Abort;
    case IDRETRY:
        return QMessageBox::Retry;
    case IDIGNORE:
        return QMessageBox::Ignore;
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

QMessageBox::Icon QtIcon(UINT nType)
{
    switch (nType & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// A box in the middle of its owner window. Qt leaves the placing of a new
// window to the window manager, and without one (a virtual display) the box
// opens at the top left of the screen. The box knows its size only once it
// is shown.
class CCentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        afxui::CentreWindowOn(this, parentWidget());
    }
};

} // namespace

int AfxShowQtMessageBox(const AfxMessageBoxRequest& request)
{
    CCentredMessageBox box(QtIcon(request.nType), AfxToQt(request.caption), AfxToQt(request.text),
                           QMessageBox::NoButton, afxui::OwnerWidget(request.pOwner));
    const std::vector<int> ids = ButtonsOf(request.nType);
    std::vector<QPushButton*> buttons;
    for (int id : ids)
        buttons.push_back(box.addButton(QtButton(id)));
    const int defaultId = AfxDefaultMessageBoxAnswer(request.nType);
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == defaultId)
            box.setDefaultButton(buttons[i]);
        if (ids[i] == IDCANCEL || ids.size() == 1)
            box.setEscapeButton(buttons[i]);
    }
    if (request.nType & (MB_SYSTEMMODAL | MB_TOPMOST))
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    for (size_t i = 0; i < ids.size(); ++i) {
        if (box.clickedButton() == buttons[i])
            return ids[i];
    }
    return ids.size() == 1 ? ids.front() : IDCANCEL;
}

int AfxDefaultMessageBoxAnswer(UINT nType)
{
    const std::vector<int> ids = ButtonsOf(nType);
    size_t index = (nType & MB_DEFMASK) >> 8;
    return index < ids.size() ? ids[index] : ids.front();
}

int AfxShowMessageBox(CWnd* pOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    AfxMessageBoxRequest request;
    request.pOwner = pOwner;
    request.text = lpszText;
    request.caption = lpszCaption;
    request.nType = nType;
    CWaitCursorLift lift;
    if (CModalResponder* responder = AfxGetModalResponder())
        return responder->OnMessageBox(request);
    AfxCheckInteractive(request.text);
    return AfxShowQtMessageBox(request);
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT)
{
    return AfxShowMessageBox(nullptr, lpszText, AfxGetAppName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT)
{
    CString text;
    if (!text.LoadString(nIDPrompt)) {
        TRACE("AfxMessageBox: string %u is not in the string table\n", nIDPrompt);
        text.Format("(missing string %u)", nIDPrompt);
    }
    return AfxShowMessageBox(nullptr, text, AfxGetAppName(), nType);
}
