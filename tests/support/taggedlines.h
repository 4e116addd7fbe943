#pragma once

#include "taggedtextparser.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>
#include <QStringView>

// The tagged-text reader fed from lists of lines, as the tests (and the
// fuzz target's oracle) write their inputs.
namespace testsupport {

// The lines of a list, handed to the reader in UTF-8; the list must outlive
// the source.
class StringListLineSource final : public reference::LineSource {
public:
    explicit StringListLineSource(const QStringList& lines) : m_lines(lines) {}
    QByteArrayView readLine() override;
    bool atEnd() const override { return m_next >= m_lines.size(); }
    // How many lines have been taken so far.
    qsizetype linesRead() const { return m_next; }

private:
    const QStringList& m_lines;
    qsizetype m_next = 0;
    QByteArray m_line;
};

// Every complete entry of the lines, in file order.
QList<reference::Command> parseTaggedLines(const QStringList& lines);

// Every line of the text, as the reader's line sources take them.
QStringList splitLines(QStringView text);
// decodeText, then splitLines.
QStringList decodeTextLines(QByteArrayView bytes);

} // namespace testsupport
