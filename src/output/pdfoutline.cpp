// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/pdfoutline.h"

// The outline library's headers need C++17 (this file is built so); nothing else here.
#ifdef KAVRO_HAVE_QPDF
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#endif

// The document is loaded and written again by the library in memory; pdf is assigned only after a
// successful write, so any exception or an empty outline leaves the caller's bytes as they were.
bool AddPdfOutline(QByteArray& pdf, const std::vector<std::pair<int, QString>>& entries) {
#ifdef KAVRO_HAVE_QPDF
    try {
        QPDF doc;
        doc.setSuppressWarnings(true);
        doc.processMemoryFile("print", pdf.constData(), size_t(pdf.size()));
        const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(doc).getAllPages();
        QPDFObjectHandle outlines = doc.makeIndirectObject(QPDFObjectHandle::newDictionary());
        outlines.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
        std::vector<QPDFObjectHandle> items;
        // Items are chained in entry order as siblings under one outline root, each with Prev and
        // Next links to its neighbours; entries naming a page outside the document are skipped,
        // and the page index is 0-based.
        for (const auto& [page, title] : entries) {
            if (page < 0 || size_t(page) >= pages.size()) continue;
            QPDFObjectHandle item = doc.makeIndirectObject(QPDFObjectHandle::newDictionary());
            item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(title.toStdString()));
            item.replaceKey("/Parent", outlines);
            // Each destination is the page shown whole (/Fit).
            item.replaceKey("/Dest", QPDFObjectHandle::newArray(
                                         {pages[size_t(page)].getObjectHandle(),
                                          QPDFObjectHandle::newName("/Fit")}));
            if (!items.empty()) {
                item.replaceKey("/Prev", items.back());
                items.back().replaceKey("/Next", item);
            }
            items.push_back(item);
        }
        // With no usable entry nothing is written and the input stays untouched.
        if (items.empty()) return false;
        outlines.replaceKey("/First", items.front());
        outlines.replaceKey("/Last", items.back());
        // Count is the number of top-level items, since every item hangs directly under the root.
        outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(qint64(items.size())));
        QPDFObjectHandle root = doc.getRoot();
        root.replaceKey("/Outlines", outlines);
        // Opening the document with the outline panel visible.
        root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
        QPDFWriter writer(doc);
        writer.setOutputMemory();
        writer.write();
        const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        pdf = QByteArray(reinterpret_cast<const char*>(out->getBuffer()), qsizetype(out->getSize()));
        return true;
    } catch (const std::exception&) {
        return false;
    }
#else
    Q_UNUSED(pdf);
    Q_UNUSED(entries);
    return false;
#endif
}

bool PdfOutlinesSupported() {
#ifdef KAVRO_HAVE_QPDF
    return true;
#else
    return false;
#endif
}
