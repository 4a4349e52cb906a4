#pragma once

#include "run/OverwriteChoice.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The question asked when a pair's output file exists: replace it or every one, keep it or
// every one, give another name, or stop the run. The dialog only reports the answer.
class COverwriteDlg : public QDialog {
    Q_OBJECT

public:
    explicit COverwriteDlg(QWidget* parent = nullptr);

    // Set before the dialog is shown.
    bool allowRename = false;
    QString messageText;

    // Nothing (Open) while the dialog is open; the answer once a button closed it.
    OverwriteChoice Choice() const { return m_choice; }

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Answer(OverwriteChoice choice);

    QLabel* m_message;
    QPushButton* m_rename;
    QPushButton* m_no;
    OverwriteChoice m_choice = OverwriteChoice::Open;
};
