#pragma once

#include "choosers/FolderChoice.h"

#include <QFileDialog>

#include <optional>
#include <utility>

class QLineEdit;
class QPushButton;

// The destination chooser: Qt's own file dialog listing folders only, with a
// "Folder name" box that shows the folder being browsed and may be typed over. Select
// takes the box's folder through CheckChosenFolder, so a missing folder can be made.
class CSelectFolderDialog : public QFileDialog {
    Q_OBJECT

public:
    explicit CSelectFolderDialog(const QString& initialFolder, QWidget* parent = nullptr);

    // The accepted folder, ending with "/"; empty until one was accepted.
    QString GetSelectedPath() const { return m_strSelectedPath; }

    // Replaces the Yes/No box that offers to make a missing folder.
    void SetAskYesNo(AskYesNo ask) { m_askYesNo = std::move(ask); }

    // The main window's destination button: runs the chooser in the stored
    // "Destination" and remembers the folder accepted; nothing, and nothing written,
    // when the user cancels.
    static std::optional<QString> ChooseDestination(QWidget* parent);

protected:
    void accept() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnDirectoryEntered(const QString& folder);
    QString ShownFolder() const;
    bool AskInBox(const QString& question);

    QLineEdit* m_folderName;
    QPushButton* m_select;
    QString m_strSelectedPath;
    AskYesNo m_askYesNo;
};
