// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A file's content for a reader that looks before it loads: the first bytes can be read alone,
// and the whole content is mapped into memory where the system allows it, so only the pages a
// reader touches are loaded and nothing is copied; otherwise it is read.
class TFileBytes {
public:
    TFileBytes() = default;
    TFileBytes(const TFileBytes&) = delete;
    TFileBytes& operator=(const TFileBytes&) = delete;

    // Opens a file for reading; false and Error() when it cannot be opened.
    bool Open(const QString& path);
    // The first n bytes (fewer for a shorter file); false and Error() on a read error.
    bool Head(qint64 n, QByteArray& head);
    // The whole content, in Data() while this object lives; false and Error() on a read error.
    bool Load();
    const QByteArray& Data() const { return m_data; }
    bool Mapped() const { return m_mapped; }
    QString Error() const { return m_file.errorString(); }

private:
    QFile m_file;
    QByteArray m_data;
    bool m_mapped = false;
};
