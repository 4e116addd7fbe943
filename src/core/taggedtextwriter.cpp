#include "taggedtextwriter.h"

#include <QLatin1StringView>
#include <QStringEncoder>
#include <QStringView>

#include <array>

namespace reference {

namespace {

constexpr std::array<QLatin1StringView, 4> kTags{
    QLatin1StringView("<COMMAND>"), QLatin1StringView("<STRACTURE>"),
    QLatin1StringView("<EXPLANATION>"), QLatin1StringView("<EXSAMPLE>")};

const QLatin1StringView kEndMarker("<----");

bool isLineBreak(QChar c) {
    return c == u'\r' || c == u'\n';
}

bool holdsLineBreak(QStringView text) {
    for (QChar c : text) {
        if (isLineBreak(c))
            return true;
    }
    return false;
}

// As the reader finds tags: anywhere in the line, ASCII letters in any case.
bool holdsTag(QStringView line) {
    if (line.indexOf(u'<') < 0)
        return false;
    for (QLatin1StringView tag : kTags) {
        if (line.contains(tag, Qt::CaseInsensitive)) {
            // Qt folds more than ASCII (the Kelvin sign matches "K"); the
            // reader does not, so only an ASCII match counts.
            for (qsizetype at = line.indexOf(u'<'); at >= 0; at = line.indexOf(u'<', at + 1)) {
                if (at + tag.size() > line.size())
                    break;
                bool same = true;
                for (qsizetype k = 1; k < tag.size() && same; ++k) {
                    const char16_t c = line[at + k].unicode();
                    const char t = tag[k].toLatin1();
                    same =
                        c == char16_t(t) || (t >= 'A' && t <= 'Z' && c == char16_t(t - 'A' + 'a'));
                }
                if (same)
                    return true;
            }
        }
    }
    return false;
}

bool hasLoneSurrogate(QStringView text) {
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i].isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

// Calls `each` with every line of a multi-line text as the reader will take
// it back: CR, LF and CR LF each end a line, and a last line without a line
// end is a line too.
template <class Each> void forEachLine(QStringView text, Each each) {
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (!isLineBreak(text[i]))
            continue;
        each(text.sliced(start, i - start));
        if (text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        each(text.sliced(start));
}

void appendUtf8(QByteArray& out, QStringView text) {
    // Plain ASCII, the bulk of a reference, is copied as it is.
    const qsizetype size = text.size();
    qsizetype ascii = 0;
    const char16_t* units = text.utf16();
    while (ascii < size && units[ascii] < 0x80)
        ++ascii;
    if (ascii == size) {
        const qsizetype at = out.size();
        out.resize(at + size);
        char* to = out.data() + at;
        for (qsizetype i = 0; i < size; ++i)
            to[i] = char(units[i]);
        return;
    }
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const qsizetype at = out.size();
    out.resize(at + encoder.requiredSpace(size));
    char* end = encoder.appendToBuffer(out.data() + at, text);
    out.resize(end - out.constData());
}

void appendLine(QByteArray& out, QStringView line) {
    appendUtf8(out, line);
    out += '\n';
}

void appendLine(QByteArray& out, QLatin1StringView ascii) {
    out.append(ascii.data(), ascii.size());
    out += '\n';
}

void appendLines(QByteArray& out, QStringView text) {
    forEachLine(text, [&out](QStringView line) { appendLine(out, line); });
}

} // namespace

unsigned taggedTextFaults(const Command& command) {
    unsigned faults = 0;
    auto add = [&faults](TaggedTextFault fault) { faults |= unsigned(fault); };
    for (const QString* text : {&command.name, &command.classify, &command.abstract}) {
        if (holdsLineBreak(*text))
            add(TaggedTextFault::LineBreakInOneLineText);
    }
    if (holdsTag(command.name))
        add(TaggedTextFault::TagInName);
    forEachLine(command.structure, [&](QStringView line) {
        if (holdsTag(line))
            add(TaggedTextFault::TagInText);
        if (line == QLatin1StringView("3000") || line == QLatin1StringView("2000"))
            add(TaggedTextFault::FamilyLineInStructure);
    });
    for (const QString* text : {&command.explanation, &command.exsample}) {
        forEachLine(*text, [&](QStringView line) {
            if (holdsTag(line))
                add(TaggedTextFault::TagInText);
            if (line.startsWith(kEndMarker))
                add(TaggedTextFault::EndMarkerInText);
        });
    }
    for (Column column : kValueColumns) {
        if (column != Column::MRC3000 && column != Column::MRC2000 &&
            hasLoneSurrogate(command.text(column)))
            add(TaggedTextFault::UnencodableCharacter);
    }
    return faults;
}

void appendTaggedEntry(QByteArray& out, const Command& command) {
    appendLine(out, kTags[0]);
    appendLine(out, command.name);
    appendLine(out, command.classify);
    appendLine(out, command.abstract);
    appendLine(out, kTags[1]);
    appendLines(out, command.structure);
    // The family lines: "3000" for a command of the MR-C3000 family only,
    // "2000" for one of the MR-C2000 family only, both for neither.
    if (!command.mrc2000)
        appendLine(out, QLatin1StringView("3000"));
    if (!command.mrc3000)
        appendLine(out, QLatin1StringView("2000"));
    appendLine(out, kTags[2]);
    appendLines(out, command.explanation);
    appendLine(out, kTags[3]);
    appendLines(out, command.exsample);
    appendLine(out, kEndMarker);
}

QByteArray writeTaggedText(const QList<Command>& commands) {
    QByteArray out;
    for (const Command& command : commands)
        appendTaggedEntry(out, command);
    return out;
}

} // namespace reference
