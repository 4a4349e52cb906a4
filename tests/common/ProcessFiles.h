#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

// Whether the process has a file of folder open.
inline bool HoldsFileIn(qint64 pid, const QString& folder)
{
    const QString descriptors = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& name : QDir(descriptors).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t length =
            ::readlink(QFile::encodeName(descriptors + u'/' + name).constData(), target, sizeof target);
        if (length > 0 && QString::fromLocal8Bit(target, length).startsWith(folder))
            return true;
    }
    return false;
}
