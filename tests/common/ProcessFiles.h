#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

// Whether the process has a file of folder open with something written in it. (An empty one may
// be the destination's check that files can be made there, before any output is begun.)
inline bool WritesFileIn(qint64 pid, const QString& folder)
{
    const QString descriptors = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& name : QDir(descriptors).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray descriptor = QFile::encodeName(descriptors + u'/' + name);
        char target[4096];
        const ssize_t length = ::readlink(descriptor.constData(), target, sizeof target);
        struct stat status {};
        if (length > 0 && QString::fromLocal8Bit(target, length).startsWith(folder)
            && ::stat(descriptor.constData(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
            return true;
    }
    return false;
}
