// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures are imported from any file a user picks: reading must survive anything, refuse what
// is too large, and a picture once taken in must store and read back as the same pixels.
#include "elements/renderer.h"
#include "elements/pixelbitmap.h"
#include "platform/stream.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {
QString g_folder;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    g_folder = QDir::tempPath() + QStringLiteral("/kavro-fuzz-picture-%1/").arg(::getpid());
    QDir().mkpath(g_folder);
    std::atexit([] { QDir(g_folder).removeRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte chooses the file name's extension, which decides how the file is read.
    static const char* const names[] = {"picture.bmp", "picture.jpg", "picture.JPEG",
                                        "picture.png", "picture"};
    const QString path = g_folder + QLatin1String(names[data[0] % 5]);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        f.write(reinterpret_cast<const char*>(data) + 1, qint64(size - 1));
    }
    // Pictures up to the import's limit (64 million pixels) take seconds each under the
    // sanitizers; the fuzzing stays with sizes that keep a run moving.
    if (QImageReader reader(path); reader.size().isValid() &&
                                   qint64(reader.size().width()) * reader.size().height() > (1 << 22)) {
        QFile::remove(path);
        return 0;
    }
    TPixelBitmap picture;
    const bool loaded = picture.LoadImageFile(path);
    QFile::remove(path);
    if (!loaded) {
        if (!picture.Image().isNull() || !picture.StoredBmp().isEmpty()) std::abort();
        return 0;
    }
    const QImage& image = picture.Image();
    if (image.isNull() || qint64(image.width()) * image.height() > kMaxBitmapPixels) std::abort();
    if (DecodeBmp(picture.StoredBmp()).size() != image.size()) std::abort();

    // Stored and read back, the record holds the same pixels.
    picture.Corners = {TRPoint{0, 0}, TRPoint{100, 0}, TRPoint{100, 80}, TRPoint{0, 80}};
    QByteArray record;
    {
        TStreamWriter w(&record);
        picture.SaveToStream(w);
    }
    TPixelBitmap again;
    TStreamReader r(record);
    again.LoadFromStream(r);
    if (!r.AtEnd() || again.StoredBmp() != picture.StoredBmp()) std::abort();
    if (again.Image().convertToFormat(QImage::Format_RGB32) !=
        image.convertToFormat(QImage::Format_RGB32))
        std::abort();

    // Drawn small, as the sheet shows it.
    QImage canvas(32, 32, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(0);
    QPainter painter(&canvas);
    TView view;
    TDrawContext dc(painter, view, true, false);
    again.Draw(dc);
    return 0;
}
