#pragma once
// The user at a power-up box: a timer looks for the box between the events
// the page's waits dispatch, records its texts and clicks one of its
// buttons once.

#include "tests/support/Screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace progsheettest {

// Clicks a button of the power-up box with this caption once it shows and
// the test's condition holds, as the user who gives up waiting for the
// logger: a timer looks for it between the events the page's waits
// dispatch.
class CPowerUpBoxClicker {
public:
    CPowerUpBoxClicker(const QString& caption, const QString& button, std::function<bool()> ready)
        : m_caption(caption), m_button(button), m_ready(std::move(ready))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ClickWhenShown(); });
        m_timer.start(50);
    }
    bool Clicked() const { return m_bClicked; }
    // The texts the box showed.
    const QStringList& Texts() const { return m_texts; }

private:
    void ClickWhenShown()
    {
        if (!m_ready())
            return;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || window->windowTitle() != m_caption)
                continue;
            for (QLabel* label : window->findChildren<QLabel*>())
                m_texts << label->text();
            const QString name = m_caption.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
            quorix_test::SaveScreenshot(window, ("pelk-powerup-" + name.toStdString() + ".png").c_str());
            for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
                if (button->text().remove(QLatin1Char('&')) == m_button) {
                    m_timer.stop();
                    m_bClicked = true;
                    button->click();
                    return;
                }
            }
        }
    }

    QString m_caption;
    QString m_button;
    std::function<bool()> m_ready;
    QTimer m_timer;
    QStringList m_texts;
    bool m_bClicked = false;
};

} // namespace progsheettest
