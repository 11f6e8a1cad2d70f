// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/jsonstream.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryFile>
#include <gtest/gtest.h>

namespace {

// What the stream wrote into a file.
QByteArray Streamed(const std::function<void(TJsonStream&)>& write) {
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    FILE* f = std::fopen(QFile::encodeName(file.fileName()).constData(), "wb");
    {
        TJsonStream out(f);
        write(out);
        out.EndDocument();
        EXPECT_TRUE(out.Ok());
    }
    std::fclose(f);
    return file.readAll();
}

} // namespace

// Streamed in pieces at every depth, the text is the toolkit's own indented text of the whole
// tree, byte for byte: key order, separators, indents, empty containers, numbers and escapes.
TEST(JsonStream, PiecesMakeTheToolkitsIndentedText) {
    const QJsonObject leaf{{"zeta", 1.5},
                           {"Alpha", QJsonArray{}},
                           {"empty", QJsonObject{}},
                           {"text", QString::fromUtf8("quote \" backslash \\ tab \t line\n \u00E4 \U0001F600")},
                           {"big", 1e300},
                           {"int", qint64(-9007199254740993)},
                           {"none", QJsonValue()},
                           {"yes", true}};
    const QJsonArray list{leaf, QJsonArray{1, QJsonArray{2, QJsonObject{{"k", 3}}}}, QJsonArray{}};
    const QJsonObject small{{"b", 2}, {"a", leaf}, {"Z", "upper first"}, {"c", list}};

    struct Case {
        const char* name;
        int entries; // of the streamed array
    } cases[] = {{"no entries", 0}, {"one entry", 1}, {"three entries", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole tree for the toolkit: streamed members hold an array of objects, each with a
        // streamed array of its own.
        QJsonArray inner;
        for (int i = 0; i < c.entries; ++i) inner.append(leaf);
        QJsonArray sheets;
        for (int i = 0; i < c.entries; ++i) {
            QJsonObject sheet = small;
            sheet.insert("Elements", inner);
            sheets.append(sheet);
        }
        QJsonObject whole = small;
        whole.insert("m", sheets);
        whole.insert("Empty", QJsonArray{});
        const QByteArray expected = QJsonDocument(whole).toJson(QJsonDocument::Indented);

        const QByteArray streamed = Streamed([&](TJsonStream& out) {
            auto elements = [&](TJsonStream& j) {
                j.BeginArray();
                for (int i = 0; i < c.entries; ++i) j.Value(leaf);
                j.EndArray();
            };
            out.Object(small,
                       {{"m",
                         [&](TJsonStream& j) {
                             j.BeginArray();
                             for (int i = 0; i < c.entries; ++i)
                                 j.Object(small, {{"Elements", elements}});
                             j.EndArray();
                         }},
                        {"Empty", [](TJsonStream& j) {
                             j.BeginArray();
                             j.EndArray();
                         }}});
        });
        EXPECT_EQ(streamed.toStdString(), expected.toStdString());
    }
}

TEST(JsonStream, AFailedWriteIsReported) {
    FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    std::setvbuf(full, nullptr, _IONBF, 0);
    {
        TJsonStream out(full);
        out.Object({{"a", QString(100000, QLatin1Char('x'))}});
        out.EndDocument();
        EXPECT_FALSE(out.Ok());
        EXPECT_EQ(out.Error(), ENOSPC);
    }
    std::fclose(full);
}
