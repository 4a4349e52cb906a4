#include "platform/WriteBack.h"

#include <fcntl.h>

namespace platform {

void StartWriteBack(int fd, qint64 offset, qint64 length)
{
    // Only a hint: a file system that does not take it still syncs at the end.
    ::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE);
}

}  // namespace platform
