#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

// Answers the modal dialogs a test provokes, one action per dialog in the order they
// open, from a timer that runs inside their event loops: no person and no sleeps.
class ModalAnswerer : public QObject {
public:
    using Action = std::function<void(QWidget* dialog)>;

    ModalAnswerer()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::Look);
        m_timer.start();
    }

    void Then(Action action) { m_actions.push_back(std::move(action)); }
    int Answered() const { return m_answered; }
    bool Done() const { return m_actions.empty(); }

private:
    void Look()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        // Each dialog gets one action; the main window is modal too, and never answered.
        if (!dialog || dialog == m_lastAnswered || !dialog->isVisible() || !dialog->parentWidget() || m_actions.empty())
            return;
        m_lastAnswered = dialog;
        Action action = std::move(m_actions.front());
        m_actions.pop_front();
        ++m_answered;
        // Run after this timer's own call returns: Qt does not re-enter a timer, and the
        // action may open the next dialog, which must be answered too.
        QTimer::singleShot(0, dialog, [dialog, action = std::move(action)] { action(dialog); });
    }

    QTimer m_timer;
    std::deque<Action> m_actions;
    QPointer<QWidget> m_lastAnswered;
    int m_answered = 0;
};
