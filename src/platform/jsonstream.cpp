// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/jsonstream.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cerrno>

namespace {
constexpr qsizetype kFlushSize = 1 << 16;
} // namespace

void TJsonStream::append(const QByteArray& bytes) {
    m_buffer += bytes;
    if (m_buffer.size() >= kFlushSize) Flush();
}

bool TJsonStream::Flush() {
    if (!m_buffer.isEmpty() && m_error == 0 &&
        std::fwrite(m_buffer.constData(), 1, size_t(m_buffer.size()), m_out) !=
            size_t(m_buffer.size()))
        m_error = errno ? errno : EIO;
    m_buffer.clear();
    return m_error == 0;
}

// Every value starts where the toolkit starts it: after "key": in an object, on a line of its own
// in an array, entries separated by ",\n".
void TJsonStream::beforeValue() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levels.empty()) return;
    TLevel& l = m_levels.back();
    append(l.Count++ > 0 ? QByteArray(",\n") : QByteArray());
    append(indent(int(m_levels.size())));
}

void TJsonStream::key(const QString& name) {
    TLevel& l = m_levels.back();
    append(l.Count++ > 0 ? QByteArray(",\n") : QByteArray());
    // The key's escapes as the toolkit writes them: ["key"] without its brackets.
    const QByteArray quoted = QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact);
    append(indent(int(m_levels.size())) + quoted.mid(1, quoted.size() - 2) + ": ");
    m_afterKey = true;
}

void TJsonStream::Value(const QJsonValue& value) {
    const int level = int(m_levels.size());
    beforeValue();
    // The toolkit writes the value as the one entry of an array, indented one level: its first
    // line loses that indent, the following lines get the depth of this place instead.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Indented);
    const QByteArray inner = text.mid(6, text.size() - 6 - 3); // "[\n    " ... "\n]\n"
    if (level <= 1 || !inner.contains('\n')) {
        append(inner);
        return;
    }
    QByteArray moved;
    moved.reserve(inner.size() + inner.count('\n') * 4 * (level - 1));
    const QByteArray extra = indent(level - 1);
    qsizetype from = 0;
    for (;;) {
        const qsizetype nl = inner.indexOf('\n', from);
        if (nl < 0) {
            moved += inner.mid(from);
            break;
        }
        moved += inner.mid(from, nl + 1 - from);
        moved += extra;
        from = nl + 1;
    }
    append(moved);
}

void TJsonStream::Object(const QJsonObject& members, const std::map<QString, TWriter>& written) {
    beforeValue();
    append("{\n");
    m_levels.push_back({true, 0});
    // The toolkit's own order: the written members stand in as nulls while the keys are sorted.
    QJsonObject order = members;
    for (const auto& [name, writer] : written) order.insert(name, QJsonValue());
    for (auto it = order.constBegin(); it != order.constEnd(); ++it) {
        key(it.key());
        const auto w = written.find(it.key());
        if (w != written.end())
            w->second(*this);
        else
            Value(it.value());
    }
    const bool any = m_levels.back().Count > 0;
    m_levels.pop_back();
    append((any ? QByteArray("\n") : QByteArray()) + indent(int(m_levels.size())) + "}");
}

void TJsonStream::BeginArray() {
    beforeValue();
    append("[\n");
    m_levels.push_back({false, 0});
}

void TJsonStream::EndArray() {
    const bool any = m_levels.back().Count > 0;
    m_levels.pop_back();
    append((any ? QByteArray("\n") : QByteArray()) + indent(int(m_levels.size())) + "]");
}

void TJsonStream::EndDocument() {
    append("\n");
    Flush();
}
