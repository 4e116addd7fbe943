#include "taggedtextwriter.h"

#include "taggedtextformat.h"

#include <QByteArrayView>
#include <QLatin1StringView>

#include <cstring>

namespace reference {

namespace {

using taggedtext::Tag;

bool isLineBreak(char c) {
    return c == '\r' || c == '\n';
}

bool holdsLineBreak(QByteArrayView text) {
    return text.contains('\r') || text.contains('\n');
}

bool holdsTag(QByteArrayView line) {
    return taggedtext::tagOf(line) != Tag::None;
}

bool isFamilyLine(QByteArrayView line) {
    return taggedtext::isOnlyMrc3000(line) || taggedtext::isOnlyMrc2000(line);
}

// Calls `each` with every line of a multi-line text as the reader will take
// it back: CR, LF and CR LF each end a line, and a last line without a line
// end is a line too.
template <class Each> void forEachLine(QByteArrayView text, Each each) {
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (!isLineBreak(text[i]))
            continue;
        each(text.sliced(start, i - start));
        if (text[i] == '\r' && i + 1 < size && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        each(text.sliced(start));
}

void appendLine(QByteArray& out, QByteArrayView line) {
    out.append(line);
    out += '\n';
}

void appendLine(QByteArray& out, QLatin1StringView ascii) {
    appendLine(out, taggedtext::bytesOf(ascii));
}

bool holdsCrLf(QByteArrayView text) {
    // Line feeds are rare in stored texts (the program stores CR): looking
    // for them first is a fast search that usually finds none.
    for (qsizetype lf = text.indexOf('\n'); lf >= 0; lf = text.indexOf('\n', lf + 1)) {
        if (lf > 0 && text[lf - 1] == '\r')
            return true;
    }
    return false;
}

// A multi-line text, line by line. In one copy when it holds no CR LF:
// every line end then becomes a line feed where it stands, and a last line
// without one gets one.
void appendLines(QByteArray& out, QByteArrayView text) {
    if (text.isEmpty())
        return;
    if (holdsCrLf(text)) {
        forEachLine(text, [&out](QByteArrayView line) { appendLine(out, line); });
        return;
    }
    const qsizetype at = out.size();
    out.append(text);
    char* data = out.data();
    for (char* cr = data + at;
         (cr = static_cast<char*>(std::memchr(cr, '\r', std::size_t(out.size() - (cr - data))))) !=
         nullptr;)
        *cr++ = '\n';
    if (!isLineBreak(text.back()))
        out += '\n';
}

bool unencodable(QStringView text) {
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i].isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

} // namespace

unsigned taggedTextFaults(const Utf8Command& command) {
    unsigned faults = 0;
    auto add = [&faults](TaggedTextFault fault) { faults |= unsigned(fault); };
    for (const QByteArray* text : {&command.name, &command.classify, &command.abstract}) {
        if (holdsLineBreak(*text))
            add(TaggedTextFault::LineBreakInOneLineText);
    }
    if (holdsTag(command.name))
        add(TaggedTextFault::TagInName);
    forEachLine(command.structure, [&](QByteArrayView line) {
        if (holdsTag(line))
            add(TaggedTextFault::TagInText);
        if (isFamilyLine(line))
            add(TaggedTextFault::FamilyLineInStructure);
    });
    for (const QByteArray* text : {&command.explanation, &command.exsample}) {
        // Tags and end markers all start with "<": a text without one has
        // neither.
        if (!text->contains('<'))
            continue;
        forEachLine(*text, [&](QByteArrayView line) {
            if (holdsTag(line))
                add(TaggedTextFault::TagInText);
            if (taggedtext::startsWithEndMarker(line))
                add(TaggedTextFault::EndMarkerInText);
        });
    }
    return faults;
}

unsigned taggedTextFaults(const Command& command) {
    unsigned faults = taggedTextFaults(encodedCommand(command));
    for (Column column : kValueColumns) {
        if (column != Column::MRC3000 && column != Column::MRC2000 &&
            unencodable(command.text(column)))
            faults |= unsigned(TaggedTextFault::UnencodableCharacter);
    }
    return faults;
}

void appendTaggedEntry(QByteArray& out, const Utf8Command& command) {
    appendLine(out, taggedtext::textOf(Tag::Command));
    appendLine(out, command.name);
    appendLine(out, command.classify);
    appendLine(out, command.abstract);
    appendLine(out, taggedtext::textOf(Tag::Stracture));
    appendLines(out, command.structure);
    // The family lines: "3000" for a command of the MR-C3000 family only,
    // "2000" for one of the MR-C2000 family only, both for neither.
    if (!command.mrc2000)
        appendLine(out, taggedtext::kOnlyMrc3000);
    if (!command.mrc3000)
        appendLine(out, taggedtext::kOnlyMrc2000);
    appendLine(out, taggedtext::textOf(Tag::Explanation));
    appendLines(out, command.explanation);
    appendLine(out, taggedtext::textOf(Tag::Exsample));
    appendLines(out, command.exsample);
    appendLine(out, taggedtext::kEndMarker);
}

QByteArray writeTaggedText(const QList<Command>& commands) {
    QByteArray out;
    for (const Command& command : commands)
        appendTaggedEntry(out, encodedCommand(command));
    return out;
}

} // namespace reference
