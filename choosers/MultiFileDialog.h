#pragma once

#include <QFileDialog>
#include <QStringList>

#include <optional>

class QComboBox;
class QLabel;

// The source chooser: Qt's own file dialog picking any number of WAV files, with a
// row of recently used source folders under the file-type row.
class CMultiFileDialog : public QFileDialog {
    Q_OBJECT

public:
    explicit CMultiFileDialog(QWidget* parent = nullptr);

    // The text of the accept button.
    void SetOkLabel(const QString& text);

    // The main window's source button: runs the chooser in the folder of the sources listed
    // last (listFolder, from a drop too), else in the stored "SourceFolder". The chosen full
    // paths in the dialog's order, with the folder of the last one remembered; nothing, and
    // nothing written, when the user cancels.
    static std::optional<QStringList> ChooseSourceFiles(QWidget* parent, const QString& listFolder = {});

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnRecentFolderActivated(int index);

    QLabel* m_recentLabel;
    QComboBox* m_recentFolders;
};
