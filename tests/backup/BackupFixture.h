#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Small files on disk and archives assembled byte by byte, independently of the writer.
namespace backupfixture {

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Names of everything under folder, recursively, relative to it, sorted.
QStringList tree(const QString &folder);

// The zlib stream of bytes at level 9, as a one-shot compress2 makes it.
QByteArray zlibStream(const QByteArray &bytes);

QByteArray le32(qint32 value);

// One archive entry: name length, name, size, stream.
QByteArray entry(const QByteArray &name, qint32 size, const QByteArray &stream);
inline QByteArray entry(const QByteArray &name, const QByteArray &content)
{
    return entry(name, static_cast<qint32>(content.size()), zlibStream(content));
}

// Text that compresses well but not trivially, and bytes that do not compress.
QByteArray text(int length, int seed);
QByteArray noise(int length, int seed);

class TempFolder : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }
    // A folder under the test's own root, created on first use.
    QString folder(const QString &name)
    {
        const QString path = m_root.path() + QLatin1Char('/') + name;
        QDir().mkpath(path);
        return path;
    }
    QString root() const { return m_root.path(); }

private:
    QTemporaryDir m_root;
};

} // namespace backupfixture
