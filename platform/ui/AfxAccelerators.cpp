#include "platform/ui/AfxAccelerators.h"

#include "platform/ui/CWnd.h"

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace {

// Sends the command when the character reaches the watched widget, either
// typed to it or passed up by a child that did not use it.
class CharCommandFilter : public QObject {
public:
    CharCommandFilter(QWidget* pWidget, char ch, UINT nCommand)
        : QObject(pWidget), m_pWidget(pWidget), m_ch(ch), m_nCommand(nCommand)
    {
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pWatched != m_pWidget.data() || pEvent->type() != QEvent::KeyPress)
            return false;
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (pKey->text() != QString(QChar::fromLatin1(m_ch)))
            return false;
        ::SendMessage(m_pWidget.data(), WM_COMMAND, m_nCommand, 0);
        return true;
    }

private:
    QPointer<QWidget> m_pWidget;
    char m_ch;
    UINT m_nCommand;
};

} // namespace

BOOL AfxInstallAccelerators(CWnd* pWnd, const AccelEntry* pEntries, int nCount)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return FALSE;
    QWidget* pWidget = pWnd->GetSafeHwnd();
    BOOL bAll = TRUE;
    for (int i = 0; i < nCount; ++i) {
        const QKeySequence keys = QKeySequence::fromString(QString::fromLatin1(pEntries[i].keys),
                                                           QKeySequence::PortableText);
        if (keys.isEmpty()) {
            bAll = FALSE;
            continue;
        }
        auto* pShortcut = new QShortcut(keys, pWidget);
        // A page's keys work only while the focus is on that page.
        pShortcut->setContext(Qt::WidgetWithChildrenShortcut);
        const UINT nCommand = pEntries[i].nCommand;
        QObject::connect(pShortcut, &QShortcut::activated, pWidget,
                         [pWidget, nCommand] { ::SendMessage(pWidget, WM_COMMAND, nCommand, 0); });
    }
    return bAll;
}

BOOL AfxBindCharCommand(CWnd* pWnd, char ch, UINT nCommand)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return FALSE;
    QWidget* pWidget = pWnd->GetSafeHwnd();
    pWidget->installEventFilter(new CharCommandFilter(pWidget, ch, nCommand));
    return TRUE;
}
