#pragma once

#include <QString>

#include <functional>
#include <optional>

// Makes the folder path (when isFolder is false, the folder of the file path) with
// every missing folder above it. True when all of them exist afterwards. The
// working directory is never changed; a relative path is taken from it.
bool CreateFolderPath(const QString& path, bool isFolder);

// Asks a Yes/No question with the question icon; true for Yes.
using AskYesNo = std::function<bool(const QString& question)>;

// The destination chooser's check of the folder the user accepts. typed is the text
// of the "Folder name" box, shownFolder the folder the dialog shows, which stands in
// for an empty box and anchors a relative name. Returns the destination, ending with
// one "/", or nothing when the dialog is to stay open (the reason has been shown).
// A missing folder is offered for creation; declining accepts it as it is. A file is
// refused with a message.
std::optional<QString> CheckChosenFolder(const QString& typed, const QString& shownFolder, const AskYesNo& askCreate);
