#pragma once
// Clicks a button of a modeless box once the box shows, as a user does
// while a page waits for a device with the box up: the page's wait pumps
// messages, so the timer runs.

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

// The button of that text (mnemonic marks ignored) in the box of that
// caption; pressed once.
class BoxButtonPresser {
public:
    BoxButtonPresser(const char* caption, const char* button) : m_caption(caption), m_button(button)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(50);
    }
    int Presses() const { return m_nPresses; }

private:
    void Poll()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top->windowTitle() != m_caption)
                continue;
            for (QPushButton* pButton : top->findChildren<QPushButton*>()) {
                if (pButton->isVisible() && QString(pButton->text()).remove(QChar('&')) == m_button) {
                    ++m_nPresses;
                    m_timer.stop();
                    pButton->click();
                    return;
                }
            }
        }
    }
    QString m_caption;
    QString m_button;
    QTimer m_timer;
    int m_nPresses = 0;
};
