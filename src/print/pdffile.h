#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace reference {

class PrintDocument;

// What a PDF says about itself: the document information that viewers show
// and the language that screen readers and searches use.
struct PdfInfo {
    QString title;
    QString author;
    QString subject;
    QString language; // as in "ja" or "en"
    // The creation date; left out when not given, so that the same pages
    // always give the same bytes.
    std::optional<QDateTime> created;
};

// The PDF that Qt's writer made, written again with the information and
// the language set, and nothing of the writer's own date left in it. An
// empty result when the bytes are not a PDF as that writer writes them.
QByteArray withPdfInfo(const QByteArray& pdf, const PdfInfo& info);

// Writes the document as a PDF to the path: into a temporary file beside it
// that replaces the path only when every byte is written, so a cancelled
// or failed writing leaves the path as it was. Every write is checked; a
// full disk or a file-size limit cancels it. `progress` as at
// PrintDocument::paint(). On failure, `error` (when given) says why; a
// cancel leaves it empty.
bool writePdf(const PrintDocument& document, const QString& path, const PdfInfo& info,
              const std::function<bool(int page)>& progress = {}, QString* error = nullptr);

} // namespace reference
