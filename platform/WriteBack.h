#pragma once

#include <QtGlobal>

namespace platform {

// Asks the system to start writing a file's bytes to its device as they are written, without
// waiting: the sync that ends the file then has less left to wait for. The bytes go in steps of
// at least kStep: each request costs the device a command, and a split's many small writes
// would otherwise make one each.
class WriteBack {
public:
    static constexpr qint64 kStep = qint64(1) << 20;

    // Bytes before start (a header) are left to the final sync.
    explicit WriteBack(qint64 start = 0) : m_written(start), m_asked(start) {}

    // After each write of bytes to fd.
    void Written(int fd, qint64 bytes);

private:
    qint64 m_written;
    qint64 m_asked;
};

}  // namespace platform
