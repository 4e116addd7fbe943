// libFuzzer target: a tagged text file's bytes through the text-file decoding
// and the tagged-text parser, as the import reads a file the user chose.
// Besides crashes and sanitizer reports it stops on a broken promise of the
// reader: the two ways of taking lines agree, lines lose only their line
// ends, and every entry returned is complete and uses the carriage return as
// its only line end; the import's file reader takes the same files and
// gives the same entries.

#include "taggedlines.h"
#include "taggedtextfile.h"
#include "taggedtextparser.h"
#include "textfiledecoding.h"

#include <QBuffer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

void check(bool condition, const char* what) {
    if (!condition)
        fail(what);
}

// The text with every line end made a LF and the last one dropped: what the
// lines give when joined again with LF.
QString joinedLines(const QString& text) {
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (normalized.endsWith(QLatin1Char('\n')))
        normalized.chop(1);
    return normalized;
}

bool hasLineFeed(const QString& text) {
    return text.contains(QLatin1Char('\n'));
}

void checkMultiLine(const QString& text, const char* what) {
    check(!hasLineFeed(text), what);
    check(text.isEmpty() || text.endsWith(QLatin1Char('\r')), what);
}

void checkEntry(const reference::Command& entry) {
    using reference::Column;
    // A completed entry went through a name line and an end marker.
    check(entry.hasValue(Column::Name) && entry.hasValue(Column::Classify) &&
              entry.hasValue(Column::Abstract),
          "name, classify and abstract are set");
    check(entry.hasValue(Column::Exsample), "exsample is set");
    check(!entry.commandId, "an entry has no CommandID");
    for (const QString* single : {&entry.name, &entry.classify, &entry.abstract}) {
        check(!single->contains(QLatin1Char('\r')) && !hasLineFeed(*single),
              "single-line columns hold no line end");
    }
    checkMultiLine(entry.structure, "structure lines end with CR");
    checkMultiLine(entry.explanation, "explanation lines end with CR");
    checkMultiLine(entry.exsample, "example lines end with CR");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const reference::TextEncoding encoding = reference::detectTextEncoding(bytes);
    const QString text = reference::decodeText(bytes);
    if (encoding == reference::TextEncoding::Utf8)
        check(text == QString::fromUtf8(bytes), "valid UTF-8 is read as UTF-8");

    // Every surrogate has its partner: what the encoding cannot read is a
    // replacement character.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else
            check(!text[i].isSurrogate(), "no surrogate stands alone");
    }

    const QStringList lines = testsupport::splitLines(text);
    check(lines.join(QLatin1Char('\n')) == joinedLines(text), "lines lose only their line ends");
    for (const QString& line : lines)
        check(!line.contains(QLatin1Char('\r')) && !hasLineFeed(line), "a line holds no line end");

    const QList<reference::Command> entries = reference::parseTaggedText(bytes);
    check(entries == testsupport::parseTaggedLines(lines), "streamed and listed lines agree");
    for (const reference::Command& entry : entries)
        checkEntry(entry);

    // The import's reader, a piece at a time and in UTF-8, takes a file
    // exactly when it decodes cleanly, and then gives the same entries.
    QBuffer buffer;
    buffer.setData(bytes.toByteArray());
    buffer.open(QIODevice::ReadOnly);
    reference::TaggedTextFile file(buffer);
    const bool clean = reference::decodeTextCleanly(bytes).has_value();
    check(file.decodesCleanly() == clean, "the import takes exactly the clean files");
    QList<reference::Command> read;
    while (std::optional<reference::Utf8Command> entry = file.next())
        read << reference::decodedCommand(*entry);
    check(read == (clean ? entries : QList<reference::Command>()),
          "the import reads what decoding the whole file reads");
    return 0;
}
