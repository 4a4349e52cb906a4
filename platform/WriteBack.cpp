#include "platform/WriteBack.h"

#include <fcntl.h>

namespace platform {

void WriteBack::Written(int fd, qint64 bytes)
{
    m_written += bytes;
    if (m_written - m_asked < kStep)
        return;
    // Only a hint: a file system that does not take it still syncs at the end.
    ::sync_file_range(fd, m_asked, m_written - m_asked, SYNC_FILE_RANGE_WRITE);
    m_asked = m_written;
}

}  // namespace platform
