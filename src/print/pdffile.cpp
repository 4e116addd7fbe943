#include "pdffile.h"

#include "printdocument.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QMap>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

namespace reference {

namespace {

// A text string of the PDF: UTF-16 with its byte order mark, in hex.
QByteArray pdfText(const QString& text) {
    QByteArray out = "<FEFF";
    for (const QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

QByteArray pdfDate(const QDateTime& time) {
    return "(D:" + time.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z)";
}

QByteArray infoDictionary(const PdfInfo& info) {
    QByteArray out = "<<\n";
    out += "/Title " + pdfText(info.title) + '\n';
    out += "/Author " + pdfText(info.author) + '\n';
    out += "/Subject " + pdfText(info.subject) + '\n';
    out += "/Creator " + pdfText(QStringLiteral("TamsaReferences")) + '\n';
    out += "/Producer " + pdfText(QStringLiteral("Qt ") + QLatin1String(qVersion())) + '\n';
    if (info.created)
        out += "/CreationDate " + pdfDate(*info.created) + '\n';
    return out + ">>";
}

// The number after the last `key` in the bytes from `from` on, or -1.
qint64 numberAfter(const QByteArray& pdf, const QByteArray& key, qsizetype from) {
    const qsizetype at = pdf.indexOf(key, from);
    if (at < 0)
        return -1;
    qsizetype i = at + key.size();
    while (i < pdf.size() && (pdf[i] == ' ' || pdf[i] == '\r' || pdf[i] == '\n'))
        ++i;
    qsizetype end = i;
    while (end < pdf.size() && pdf[end] >= '0' && pdf[end] <= '9')
        ++end;
    bool ok = false;
    const qint64 value = pdf.mid(i, end - i).toLongLong(&ok);
    return ok ? value : -1;
}

} // namespace

// Qt's writer writes one cross-reference table with one section, the
// objects in order, and a trailer naming the information dictionary and
// the catalog. The objects are copied as they are, but for those two.
QByteArray withPdfInfo(const QByteArray& pdf, const PdfInfo& info) {
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (startxref < 0)
        return {};
    const qint64 xref = numberAfter(pdf, "startxref", startxref);
    if (xref <= 0 || xref >= startxref || !pdf.mid(xref).startsWith("xref"))
        return {};
    const qint64 first = numberAfter(pdf, "xref", xref);
    const qint64 count = numberAfter(pdf, QByteArray::number(first) + ' ', xref + 4);
    qsizetype entries = pdf.indexOf('\n', pdf.indexOf('\n', xref) + 1) + 1;
    if (first != 0 || count <= 1 || entries <= 0 || entries + count * 20 > startxref)
        return {};
    QMap<qint64, qint64> objects; // offset -> number
    for (qint64 number = 1; number < count; ++number) {
        const QByteArray entry = pdf.mid(entries + number * 20, 20);
        if (entry.size() != 20 || entry[17] != 'n')
            continue;
        objects.insert(entry.left(10).toLongLong(), number);
    }
    const qsizetype trailer = pdf.indexOf("trailer", xref);
    const qint64 infoNumber = numberAfter(pdf, "/Info", trailer);
    const qint64 rootNumber = numberAfter(pdf, "/Root", trailer);
    if (objects.isEmpty() || trailer < 0 || infoNumber <= 0 || rootNumber <= 0)
        return {};

    QByteArray out = pdf.left(objects.firstKey());
    out.reserve(pdf.size() + 1024);
    QVector<qint64> offsets(count, 0);
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const auto next = std::next(it);
        const qint64 end = next == objects.cend() ? xref : next.key();
        const QByteArray object = pdf.mid(it.key(), end - it.key());
        const QByteArray head = QByteArray::number(it.value()) + " 0 obj";
        if (!object.startsWith(head))
            return {};
        offsets[it.value()] = out.size();
        if (it.value() == infoNumber) {
            out += head + '\n' + infoDictionary(info) + "\nendobj\n";
        } else if (it.value() == rootNumber && !info.language.isEmpty()) {
            const qsizetype close = object.lastIndexOf(">>");
            if (close < 0)
                return {};
            out +=
                object.left(close) + "/Lang " + pdfText(info.language) + '\n' + object.mid(close);
        } else {
            out += object;
        }
    }
    const qint64 newXref = out.size();
    out += "xref\n0 " + QByteArray::number(count) + "\n0000000000 65535 f \n";
    for (qint64 number = 1; number < count; ++number)
        out += QByteArray::number(offsets[number]).rightJustified(10, '0') +
               (offsets[number] > 0 ? " 00000 n \n" : " 00000 f \n");
    out += "trailer\n<<\n/Size " + QByteArray::number(count) + "\n/Info " +
           QByteArray::number(infoNumber) + " 0 R\n/Root " + QByteArray::number(rootNumber) +
           " 0 R\n>>\nstartxref\n" + QByteArray::number(newXref) + "\n%%EOF\n";
    return out;
}

bool writePdf(const PrintDocument& document, const QString& path, const PdfInfo& info,
              const std::function<bool(int page)>& progress, QString* error) {
    if (error)
        error->clear();
    // The pages go to memory first: the file then gets every byte through
    // one checked write after another.
    QBuffer pages;
    pages.open(QIODevice::WriteOnly);
    bool painted = false;
    {
        QPdfWriter writer(&pages);
        writer.setResolution(PrintDocument::resolution());
        writer.setCreator(QStringLiteral("TamsaReferences"));
        writer.setTitle(info.title);
        document.setUp(writer);
        painted = document.paint(writer, progress);
    }
    if (!painted)
        return false;
    const QByteArray pdf = withPdfInfo(pages.data(), info);
    if (pdf.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("PdfFile", "PDF を仕上げられませんでした。");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // A write that fills the disk or meets a file-size limit is a short
    // one, without an error; the rest is written again, and that write
    // fails with the system's reason, which the person is then told.
    constexpr qsizetype kChunk = 1 << 20;
    for (qsizetype at = 0; at < pdf.size();) {
        const qint64 written = file.write(pdf.constData() + at, std::min(kChunk, pdf.size() - at));
        if (written <= 0 || file.error() != QFileDevice::NoError) {
            if (error)
                *error = file.errorString();
            file.cancelWriting();
            return false;
        }
        at += written;
    }
    // The last bytes leave the file's buffer only here; a failure here is
    // one like any other.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace reference
