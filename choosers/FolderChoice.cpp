#include "choosers/FolderChoice.h"

#include "pairs/PathText.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

bool CreateFolderPath(const QString& path, bool isFolder)
{
    const QString target = isFolder ? path : FolderOf(path);
    if (target.isEmpty())
        return false;
    // mkpath walks from the root and makes each missing folder, without entering any.
    return QDir().mkpath(target);
}

std::optional<QString> CheckChosenFolder(const QString& typed, const QString& shownFolder, const AskYesNo& askCreate)
{
    QString text = typed.isEmpty() ? shownFolder : typed;
    // Two separators in a row name no folder we could write to.
    if (text.contains(QStringLiteral("//"))) {
        platform::ShowMessage(QCoreApplication::translate("SelectFolderDialog", "Invalid Folder"),
                              platform::MessageIcon::Error);
        return std::nullopt;
    }
    // The root keeps its separator; any other folder loses its one trailing "/".
    if (text.size() > 1 && text.endsWith(kPathSeparator))
        text.chop(1);
    if (QDir::isRelativePath(text))
        text = QDir(shownFolder).filePath(text);
    if (!QFileInfo::exists(text)) {
        const QString question =
            text + QStringLiteral("\n\n")
            + QCoreApplication::translate("SelectFolderDialog", "This path does not exist. Do you want to create it?");
        // A folder the user declined to create is no destination: the chooser stays open.
        if (!askCreate(question))
            return std::nullopt;
        CreateFolderPath(text, true);
        if (!QFileInfo::exists(text)) {
            platform::ShowMessage(
                QCoreApplication::translate("SelectFolderDialog", "Could not create folder:") + u'\n' + text,
                platform::MessageIcon::Exclamation);
            return std::nullopt;
        }
    }
    // A file can't hold the stereo files; it would pass for a destination with no room.
    if (const QFileInfo chosen(text); chosen.exists() && !chosen.isDir()) {
        platform::ShowMessage(
            QCoreApplication::translate("SelectFolderDialog", "The destination must be a folder, and this is a file:")
                + u'\n' + text,
            platform::MessageIcon::Exclamation);
        return std::nullopt;
    }
    return text.endsWith(kPathSeparator) ? text : text + kPathSeparator;
}
