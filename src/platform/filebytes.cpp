// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filebytes.h"

bool TFileBytes::Open(const QString& path) {
    m_file.setFileName(path);
    return m_file.open(QIODevice::ReadOnly);
}

bool TFileBytes::Head(qint64 n, QByteArray& head) {
    if (!m_file.seek(0)) return false;
    head = m_file.read(n);
    return m_file.error() == QFileDevice::NoError;
}

bool TFileBytes::Load() {
    const qint64 size = m_file.size();
    // Files of the proc file system and the like show no size and cannot be mapped.
    if (size > 0 && !m_file.isSequential()) {
        if (uchar* map = m_file.map(0, size)) {
            m_data = QByteArray::fromRawData(reinterpret_cast<const char*>(map), qsizetype(size));
            m_mapped = true;
            return true;
        }
    }
    if (!m_file.isSequential() && !m_file.seek(0)) return false;
    m_data = m_file.readAll();
    return m_file.error() == QFileDevice::NoError;
}
