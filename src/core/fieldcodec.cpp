/*
 * Turns a stored text into lines and back; only U+2029 breaks are remembered, so CR LF and a lone
 * LF come back from the join as CR.
 */
#include "fieldcodec.h"

namespace reference {

QList<FieldLine> splitFieldText(const QString& stored) {
    QList<FieldLine> lines;
    FieldLine current;
    qsizetype start = 0;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored.at(i);
        const bool paragraph = c == QChar::ParagraphSeparator;
        if (!paragraph && c != u'\r' && c != u'\n')
            continue;
        current.text = stored.mid(start, i - start);
        lines << current;
        // CR LF is one line end.
        if (c == u'\r' && i + 1 < stored.size() && stored.at(i + 1) == u'\n')
            ++i;
        current = FieldLine{QString(), paragraph};
        start = i + 1;
    }
    // Runs even after a final break: "A\r" gives "A" and an empty line, which lets the join
    // restore that break.
    current.text = stored.mid(start);
    lines << current;
    return lines;
}

QString joinFieldText(const QList<FieldLine>& lines) {
    QString stored;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The first line's flag is ignored.
        if (i > 0)
            stored +=
                lines[i].afterParagraphSeparator ? QChar(QChar::ParagraphSeparator) : QChar(u'\r');
        stored += lines[i].text;
    }
    return stored;
}

} // namespace reference
