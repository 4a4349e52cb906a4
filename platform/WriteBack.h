#pragma once

#include <QtGlobal>

namespace platform {

// Asks the system to start writing these bytes of an open file to its device now,
// without waiting: the sync that ends the file then has less left to wait for.
void StartWriteBack(int fd, qint64 offset, qint64 length);

}  // namespace platform
