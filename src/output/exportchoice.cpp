// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/exportchoice.h"

#include "platform/messages.h"

#include <QFileInfo>

// Fields not named in an initializer keep their defaults: ForceColour true, Transparent Disabled,
// everything else off. So BMP is the only format that enables both colour radios and leaves the
// colour choice alone. JPG enables only the resolution and size read-outs, and PNG adds the
// options group with just the transparency box.
TExportControls ExportControlsFor(TExportFormat format) {
    using S = TExportControls::TState;
    switch (format) {
    case TExportFormat::BMP:
        return {.OptionsGroup = true,
                .BlackWhite = true,
                .Colour = true,
                .ForceColour = false,
                .Transparent = S::Disabled,
                .Resolution = true,
                .SizeLabels = true};
    case TExportFormat::JPG:
        return {.Resolution = true, .SizeLabels = true};
    case TExportFormat::PNG:
        return {.OptionsGroup = true,
                .Transparent = S::Enabled,
                .Resolution = true,
                .SizeLabels = true};
    case TExportFormat::SVG:
        // The check box sits in the disabled group either way.
        return {.Transparent = S::Unchanged};
    case TExportFormat::EMF:
    case TExportFormat::DXF:
    case TExportFormat::PDF:
        // EMF, DXF and PDF get the all-default struct: nothing enabled, colour checked,
        // transparency disabled.
        break;
    }
    return {};
}

QString ExportOriginalText(const TExportRegion& region) {
    // Keeps one decimal and swaps the point for the interface separator: 210 becomes "210.0" and
    // then "210,0" where the separator is a comma.
    const auto mm = [](double v) {
        return QString::number(v, 'f', 1).replace(QLatin1Char('.'), LocalDecimalSeparator());
    };
    return mm(region.WidthMm) + QStringLiteral(" mm x ") + mm(region.HeightMm) +
           QStringLiteral(" mm");
}

QString ExportDpiText(int dpi) {
    return QString::number(dpi) + QStringLiteral(" dpi");
}

QString ExportPixelText(const TExportRegion& region, int dpi) {
    // PNG stands for any raster format here, so the size follows the dpi rule: 210 mm at 150 dpi
    // gives round(150 * 210 / 25.4) = round(1240.16) = 1240.
    const QSize size = ExportOutputSize(region, TExportFormat::PNG, dpi);
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

QString ExportExtension(TExportFormat format) {
    switch (format) {
    case TExportFormat::BMP:
        return QStringLiteral("bmp");
    case TExportFormat::JPG:
        return QStringLiteral("jpg");
    case TExportFormat::PNG:
        return QStringLiteral("png");
    case TExportFormat::SVG:
        return QStringLiteral("svg");
    case TExportFormat::EMF:
        return QStringLiteral("emf");
    case TExportFormat::DXF:
        return QStringLiteral("dxf");
    case TExportFormat::PDF:
        return QStringLiteral("pdf");
    }
    // A value outside the enumerators gives an empty extension.
    return {};
}

QString ExportFilter(TExportFormat format) {
    int id = 0;
    switch (format) {
    case TExportFormat::BMP:
        id = 4306;
        break;
    case TExportFormat::JPG:
        id = 4307;
        break;
    case TExportFormat::EMF:
        id = 4308;
        break;
    case TExportFormat::SVG:
        id = 4309;
        break;
    case TExportFormat::PNG:
        id = 4310;
        break;
    case TExportFormat::PDF:
        id = 7840;
        break;
    case TExportFormat::DXF:
        id = 7841;
        break;
    }
    // The pattern comes from ExportExtension, so the filter and the appended extension always
    // agree. Only the descriptive text comes from the message id.
    return GetMessage(id) + QStringLiteral(" (*.") + ExportExtension(format) + u')';
}

QString WithExportExtension(const QString& fileName, TExportFormat format) {
    // An empty name is returned as it is rather than becoming ".jpg". Any existing suffix is kept,
    // even one that belongs to another format: "plan" with JPG becomes "plan.jpg", but "plan.png"
    // stays "plan.png".
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty()) return fileName;
    return fileName + u'.' + ExportExtension(format);
}
