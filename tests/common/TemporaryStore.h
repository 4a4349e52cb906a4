#pragma once

#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

// Points the user's settings at a fresh temporary folder, so that no test ever
// reads or writes the real user's file, and reads or writes that file directly
// under the names a user would see in it.
class TemporaryStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
    }

    QString StoreFile() const { return m_folder.filePath(QStringLiteral("Velmora Software/Braidwell.conf")); }
    QString Folder() const { return m_folder.path(); }

    QVariant RawValue(const QString& key) const { return QSettings(StoreFile(), QSettings::IniFormat).value(key); }
    bool RawContains(const QString& key) const { return QSettings(StoreFile(), QSettings::IniFormat).contains(key); }
    void SetRawValue(const QString& key, const QVariant& value) const
    {
        QSettings(StoreFile(), QSettings::IniFormat).setValue(key, value);
    }

private:
    QTemporaryDir m_folder;
};
