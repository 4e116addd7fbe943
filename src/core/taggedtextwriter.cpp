#include "taggedtextwriter.h"

#include "taggedtextparser.h"

#include <QLatin1StringView>
#include <QStringEncoder>
#include <QStringView>

#include <array>
#include <cstring>

namespace reference {

namespace {

constexpr std::array<QLatin1StringView, 4> kTags{
    QLatin1StringView("<COMMAND>"), QLatin1StringView("<STRACTURE>"),
    QLatin1StringView("<EXPLANATION>"), QLatin1StringView("<EXSAMPLE>")};

const QLatin1StringView kEndMarker("<----");

// A code unit of a text: UTF-16, or a byte of UTF-8, whose bytes for
// anything beyond ASCII are never ASCII.
char16_t unitOf(QChar c) {
    return c.unicode();
}
char16_t unitOf(char c) {
    return char16_t(uchar(c));
}

template <typename Unit> bool isLineBreak(Unit c) {
    return unitOf(c) == u'\r' || unitOf(c) == u'\n';
}

bool holdsLineBreak(QStringView text) {
    for (QChar c : text) {
        if (isLineBreak(c))
            return true;
    }
    return false;
}
bool holdsLineBreak(QByteArrayView text) {
    return text.contains('\r') || text.contains('\n');
}

// Tags and end markers all start with "<": a text without one has neither.
bool holdsOpening(QStringView text) {
    return text.contains(u'<');
}
bool holdsOpening(QByteArrayView text) {
    return text.contains('<');
}

// Whether a tag starts at `at`, ASCII letters in any case.
template <typename View> bool tagAt(View line, qsizetype at, QLatin1StringView tag) {
    if (at + tag.size() > line.size())
        return false;
    for (qsizetype k = 1; k < tag.size(); ++k) {
        const char16_t c = unitOf(line[at + k]);
        const char t = tag[k].toLatin1();
        if (c != char16_t(t) && !(t >= 'A' && t <= 'Z' && c == char16_t(t - 'A' + 'a')))
            return false;
    }
    return true;
}

// As the reader finds tags: anywhere in the line, ASCII letters in any case.
bool holdsTag(QByteArrayView line) {
    for (qsizetype at = line.indexOf('<'); at >= 0; at = line.indexOf('<', at + 1)) {
        for (QLatin1StringView tag : kTags) {
            if (tagAt(line, at, tag))
                return true;
        }
    }
    return false;
}

bool holdsTag(QStringView line) {
    if (line.indexOf(u'<') < 0)
        return false;
    for (QLatin1StringView tag : kTags) {
        if (line.contains(tag, Qt::CaseInsensitive)) {
            // Qt folds more than ASCII (the Kelvin sign matches "K"); the
            // reader does not, so only an ASCII match counts.
            for (qsizetype at = line.indexOf(u'<'); at >= 0; at = line.indexOf(u'<', at + 1)) {
                if (tagAt(line, at, tag))
                    return true;
            }
        }
    }
    return false;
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

// A command in UTF-8 holds valid UTF-8 (see Utf8Command): nothing to find.
bool unencodable(QByteArrayView) {
    return false;
}

bool isFamilyLine(QStringView line) {
    return line == QLatin1StringView("3000") || line == QLatin1StringView("2000");
}
bool isFamilyLine(QByteArrayView line) {
    return line == QByteArrayView("3000") || line == QByteArrayView("2000");
}

bool startsWithEndMarker(QStringView line) {
    return line.startsWith(kEndMarker);
}
bool startsWithEndMarker(QByteArrayView line) {
    return line.startsWith(QByteArrayView(kEndMarker.data(), kEndMarker.size()));
}

// Calls `each` with every line of a multi-line text as the reader will take
// it back: CR, LF and CR LF each end a line, and a last line without a line
// end is a line too.
template <class View, class Each> void forEachLine(View text, Each each) {
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (!isLineBreak(text[i]))
            continue;
        each(text.sliced(start, i - start));
        if (unitOf(text[i]) == u'\r' && i + 1 < size && unitOf(text[i + 1]) == u'\n')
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

void appendUtf8(QByteArray& out, QByteArrayView utf8) {
    out.append(utf8);
}

template <typename View> void appendLine(QByteArray& out, View line) {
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

bool holdsCrLf(QByteArrayView text) {
    // Line feeds are rare in stored texts (the program stores CR): looking
    // for them first is a fast search that usually finds none.
    for (qsizetype lf = text.indexOf('\n'); lf >= 0; lf = text.indexOf('\n', lf + 1)) {
        if (lf > 0 && text[lf - 1] == '\r')
            return true;
    }
    return false;
}

// The same for UTF-8 in one copy: without a CR LF, every line end becomes
// a line feed where it stands, and a last line without one gets one.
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

template <typename Text> unsigned faultsOf(const BasicCommand<Text>& command) {
    using View = typename TextKind<Text>::View;
    unsigned faults = 0;
    auto add = [&faults](TaggedTextFault fault) { faults |= unsigned(fault); };
    for (const Text* text : {&command.name, &command.classify, &command.abstract}) {
        if (holdsLineBreak(View(*text)))
            add(TaggedTextFault::LineBreakInOneLineText);
    }
    if (holdsTag(View(command.name)))
        add(TaggedTextFault::TagInName);
    forEachLine(View(command.structure), [&](View line) {
        if (holdsTag(line))
            add(TaggedTextFault::TagInText);
        if (isFamilyLine(line))
            add(TaggedTextFault::FamilyLineInStructure);
    });
    for (const Text* text : {&command.explanation, &command.exsample}) {
        if (!holdsOpening(View(*text)))
            continue;
        forEachLine(View(*text), [&](View line) {
            if (holdsTag(line))
                add(TaggedTextFault::TagInText);
            if (startsWithEndMarker(line))
                add(TaggedTextFault::EndMarkerInText);
        });
    }
    for (Column column : kValueColumns) {
        if (column != Column::MRC3000 && column != Column::MRC2000 &&
            unencodable(View(command.text(column))))
            add(TaggedTextFault::UnencodableCharacter);
    }
    return faults;
}

template <typename Text> void appendEntry(QByteArray& out, const BasicCommand<Text>& command) {
    using View = typename TextKind<Text>::View;
    appendLine(out, kTags[0]);
    appendLine(out, View(command.name));
    appendLine(out, View(command.classify));
    appendLine(out, View(command.abstract));
    appendLine(out, kTags[1]);
    appendLines(out, View(command.structure));
    // The family lines: "3000" for a command of the MR-C3000 family only,
    // "2000" for one of the MR-C2000 family only, both for neither.
    if (!command.mrc2000)
        appendLine(out, QLatin1StringView("3000"));
    if (!command.mrc3000)
        appendLine(out, QLatin1StringView("2000"));
    appendLine(out, kTags[2]);
    appendLines(out, View(command.explanation));
    appendLine(out, kTags[3]);
    appendLines(out, View(command.exsample));
    appendLine(out, kEndMarker);
}

} // namespace

unsigned taggedTextFaults(const Command& command) {
    return faultsOf(command);
}

unsigned taggedTextFaults(const Utf8Command& command) {
    return faultsOf(command);
}

void appendTaggedEntry(QByteArray& out, const Command& command) {
    appendEntry(out, command);
}

void appendTaggedEntry(QByteArray& out, const Utf8Command& command) {
    appendEntry(out, command);
}

QByteArray writeTaggedText(const QList<Command>& commands) {
    QByteArray out;
    for (const Command& command : commands)
        appendTaggedEntry(out, command);
    return out;
}

} // namespace reference
