// SPDX-License-Identifier: GPL-3.0-or-later
#include "elements/elementdump.h"

#include "elements/element.h"
#include "platform/stream.h"

#include <QJsonArray>

namespace {
// The parts collected for the element DumpElementApart is dumping; none inside nested dumps.
std::vector<TDumpPart>* g_parts = nullptr;

// Installs a parts vector as g_parts and puts back the previous one on leaving, even when an
// exception passes through. A nested dump with no parts therefore sets it to null, so inner
// containers dump their parts in place.
class TPartsScope {
public:
    explicit TPartsScope(std::vector<TDumpPart>* parts) : m_saved(g_parts) { g_parts = parts; }
    ~TPartsScope() { g_parts = m_saved; }
    TPartsScope(const TPartsScope&) = delete;
    TPartsScope& operator=(const TPartsScope&) = delete;

private:
    std::vector<TDumpPart>* m_saved;
};

// The header fields are written only for types that store one. The reserved bytes appear as six
// hex digits each, so unexpected content stays visible.
QJsonObject dump(const TElement& e, std::vector<TDumpPart>* parts) {
    QJsonObject o;
    o.insert(QStringLiteral("type"), QString::fromLatin1(ElementClassName(e.TypeCode)));
    o.insert(QStringLiteral("TypeCode"), e.TypeCode);
    // Groups and components store no common header.
    if (e.TypeCode != etGroup && e.TypeCode != etComponent) {
        o.insert(QStringLiteral("NoLine"), e.NoLine);
        o.insert(QStringLiteral("NoFill"), e.NoFill);
        o.insert(QStringLiteral("LineWidth"), e.LineWidth);
        o.insert(QStringLiteral("LineColor"), e.LineColor);
        o.insert(QStringLiteral("PenStyle"), e.PenStyle);
        o.insert(
            QStringLiteral("Reserved1"),
            QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(e.Reserved1), 3).toHex()));
        o.insert(QStringLiteral("FillColor"), e.FillColor);
        o.insert(QStringLiteral("FillStyle"), e.FillStyle);
        o.insert(
            QStringLiteral("Reserved2"),
            QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(e.Reserved2), 3).toHex()));
    }
    o.insert(QStringLiteral("FormLayer"), e.FormLayer);
    bool dumped;
    {
        // The scope covers only DumpTypeFields, so only the element being dumped apart can hand
        // its parts off.
        TPartsScope scope(parts);
        dumped = e.DumpTypeFields(o);
    }
    if (!dumped) {
        // A type without a field dump of its own still shows everything it stores.
        QByteArray record;
        TStreamWriter w(&record);
        e.SaveToStream(w);
        o.insert(QStringLiteral("Record"), QString::fromLatin1(record.toHex()));
    }
    return o;
}
} // namespace

QJsonObject DumpElement(const TElement& e) {
    return dump(e, nullptr);
}

QJsonObject DumpElementApart(const TElement& e, std::vector<TDumpPart>& parts) {
    return dump(e, &parts);
}

// Stores only a pointer to the list, so the list must outlive the use of parts; the null under key
// marks where the streamed dump puts it.
bool DumpPartApart(QJsonObject& out, const QString& key, const TElementList& list) {
    if (!g_parts) return false;
    g_parts->push_back({key, &list, nullptr});
    out.insert(key, QJsonValue());
    return true;
}

bool DumpPartApart(QJsonObject& out, const QString& key, const TElement& single) {
    if (!g_parts) return false;
    g_parts->push_back({key, nullptr, &single});
    out.insert(key, QJsonValue());
    return true;
}

QJsonValue DumpPoint(const TRPoint& p) {
    return QJsonArray{double(p.X), double(p.Y)};
}
