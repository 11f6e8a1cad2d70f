// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

// Writes JSON piece by piece, byte for byte as QJsonDocument::Indented writes the whole tree, so
// a large document never has to be held as one tree or one string. Small values are written by
// the toolkit itself; large members and array entries are written by the caller as they come.
class TJsonStream {
public:
    explicit TJsonStream(FILE* out) : m_out(out) {}
    ~TJsonStream() { Flush(); }
    TJsonStream(const TJsonStream&) = delete;
    TJsonStream& operator=(const TJsonStream&) = delete;

    // A member written by a function that writes exactly one value into the stream.
    using TWriter = std::function<void(TJsonStream&)>;

    // An object of the small members and of members written by functions, in the key order of
    // the toolkit (which sorts keys).
    void Object(const QJsonObject& members, const std::map<QString, TWriter>& written = {});

    // An array whose entries the caller writes one after another with Value or Object.
    void BeginArray();
    void EndArray();

    // A whole value, written by the toolkit.
    void Value(const QJsonValue& value);

    // Ends a top-level value as the toolkit ends a document, and writes out what is buffered.
    void EndDocument();
    bool Flush();
    // False once a write failed; Error() is then the system's reason.
    bool Ok() const { return m_error == 0; }
    int Error() const { return m_error; }

private:
    void beforeValue();
    void key(const QString& name);
    void append(const QByteArray& bytes);
    QByteArray indent(int level) const { return QByteArray(4 * level, ' '); }

    struct TLevel {
        bool Object = false;
        int Count = 0;
    };
    FILE* m_out;
    QByteArray m_buffer;
    std::vector<TLevel> m_levels;
    bool m_afterKey = false;
    int m_error = 0;
};
