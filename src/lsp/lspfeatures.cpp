/*
 * Answers editor requests about one RoboBASIC program in the protocol's JSON. ReferenceData is
 * built once from the reference entries, and each feature then reads a ProgramView holding the
 * text, its names and that reference. A position first becomes a column of its line. From there
 * wordAt or nameAtPosition finds the word under the cursor, while statementBefore gathers what
 * stands before it for completion and signature help. The program's own names win over reference
 * entries of the same spelling, in hover and links alike. The results are built anew on each call,
 * and ranges go back through the document in the client's encoding.
 */
#include "lspfeatures.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace lsp {

namespace {

using reference::ReferenceEntry;

// The protocol's kinds.
enum CompletionKind {
    CompletionFunction = 3,
    CompletionVariable = 6,
    CompletionEnum = 13,
    CompletionKeyword = 14,
    CompletionReference = 18,
    CompletionConstant = 21
};
// The outline sends SymbolFunction for a label that some GOSUB reaches and SymbolKey for the
// others.
enum SymbolKind { SymbolFunction = 12, SymbolKey = 20 };

bool isNameChar(QChar c) {
    // "$" is not a name character here, so callers that want it in a word test for it themselves.
    // Beyond ASCII, combining marks count too, so a letter written as a base and its marks stays
    // one word.
    if (c.unicode() < 0x80)
        return c.isLetterOrNumber() || c == u'_';
    return c.isLetterOrNumber() || c.isMark();
}

// A command word as a program writes it: letters, digits and a leading "$".
bool isCommandWord(const QString& word) {
    // The pattern is case sensitive and wants a letter first: "MOVE" and "$DEVICE" pass, "move"
    // and "2ND" do not.
    static const QRegularExpression pattern(QStringLiteral("^\\$?[A-Z][A-Z0-9_]*$"));
    return pattern.match(word).hasMatch();
}

// The servo groups of the MR-C3000 controllers.
const QStringList& servoGroups() {
    // completion() offers these in this order as a first argument and leaves the same words out of
    // its keyword list, so a group added here changes both.
    static const QStringList groups = {
        QStringLiteral("G6A"), QStringLiteral("G6B"), QStringLiteral("G6C"), QStringLiteral("G6D"),
        QStringLiteral("G6E"), QStringLiteral("G8A"), QStringLiteral("G8B"), QStringLiteral("G8C"),
        QStringLiteral("G8D"), QStringLiteral("G12"), QStringLiteral("G16"), QStringLiteral("G24"),
        QStringLiteral("G32")};
    return groups;
}

// The value is read as Markdown by the client, so callers part paragraphs with blank lines and
// fence program text.
QJsonObject markdown(const QString& text) {
    return {{QStringLiteral("kind"), QStringLiteral("markdown")}, {QStringLiteral("value"), text}};
}

// An empty abstract or a blank syntax leaves its section out, so no empty code block appears. The
// text expects LF line ends, which the ReferenceData constructor has put in place.
QString entryMarkdown(const ReferenceEntry& entry) {
    QString text = QStringLiteral("**%1**").arg(entry.name);
    if (!entry.abstract.isEmpty())
        text += QStringLiteral("\n\n") + entry.abstract;
    if (!entry.syntax.trimmed().isEmpty())
        text += QStringLiteral("\n\n```robobasic\n%1\n```").arg(entry.syntax.trimmed());
    text += QStringLiteral("\n\n") + familiesOf(entry);
    return text;
}

// The range runs from the name's first character to just past its last, both converted from
// columns of the line to the client's encoding.
QJsonObject location(const QString& uri, const ProgramView& view, const ProgramName& name) {
    return {{QStringLiteral("uri"), uri},
            {QStringLiteral("range"),
             rangeToJson(
                 view.document.positionOf(name.line, name.column, view.encoding),
                 view.document.positionOf(name.line, name.column + name.length, view.encoding))}};
}

// The words of a line before a column, up to the statement's start: what
// the cursor stands after.
struct Before {
    QStringList words; // upper case, in order, from the statement's start
    // With the word being typed left out, this is also the zero-based index of the argument at the
    // cursor, which signatureHelp relies on.
    int commas = 0;    // commas after the statement's first word
    // True when no word precedes the cursor in its statement, so a command is what can be typed
    // there.
    bool atStart = true;
};

// Works on the tokens of the line up to the cursor and starts over at each ":". For "A = 1: MOVE
// G6A, 10, 2" with the cursor at the end, the "2" is dropped as unfinished, the first statement is
// forgotten, and MOVE comes first with two commas counted.
Before statementBefore(QStringView line, qsizetype column) {
    Before before;
    const QStringView head = line.first(std::min(column, line.size()));
    // The word being typed does not count.
    qsizetype end = head.size();
    // The same characters are skipped as in completion(), so the word left out here is the one
    // completion() takes as typed. The two loops must change together.
    while (end > 0 && (isNameChar(head[end - 1]) || head[end - 1] == u'$'))
        --end;
    for (const reference::ProgramToken& token : reference::programLineTokens(head.first(end))) {
        const QStringView text = head.sliced(token.start, token.length);
        if (token.kind == reference::ProgramToken::Comment ||
            token.kind == reference::ProgramToken::String)
            continue;
        // Resetting the whole struct drops the words and commas of the finished statement. A colon
        // inside a string does not get here, as string tokens are skipped above.
        if (token.kind == reference::ProgramToken::Symbol && text == u":") {
            before = {};
            continue;
        }
        if (token.kind == reference::ProgramToken::Symbol && text == u",") {
            ++before.commas;
            continue;
        }
        if (token.kind == reference::ProgramToken::Word) {
            // Commas met before the first word belong to no command, so the count starts again at
            // it.
            if (before.words.isEmpty())
                before.commas = 0;
            // Upper case lets completion() compare with plain "GOTO" or "MOVE" however the program
            // spells them.
            before.words << text.toString().toUpper();
        }
    }
    before.atStart = before.words.isEmpty();
    return before;
}

// The difference of the two offsets is the column within the line, which is what nameAt expects.
// The line is clamped, so a position past the last line is looked up on the last one; the document
// must have at least one line for the clamp's bounds to hold.
const ProgramName* nameAtPosition(const ProgramView& view, Position position) {
    const qsizetype offset = view.document.offsetOf(position, view.encoding);
    const int line = std::clamp(position.line, 0, view.document.lineCount() - 1);
    const qsizetype lineStart = offset - view.document.offsetOf({line, 0}, view.encoding);
    return view.symbols.nameAt(line, int(lineStart));
}

// Subtracting the line's own offset turns a character count in the client's encoding into an index
// into the line's QStringView. Columns in this file are such indexes, not the numbers the client
// sent.
qsizetype columnOf(const ProgramView& view, Position position) {
    const int line = std::clamp(position.line, 0, view.document.lineCount() - 1);
    return view.document.offsetOf(position, view.encoding) -
           view.document.offsetOf({line, 0}, view.encoding);
}

} // namespace

// The checker's program reference is built from the entries as given, while the copy kept for
// display has its line ends changed. Pointers into m_entries are handed out and kept in
// m_keywords, so the vector must not change after this constructor.
ReferenceData::ReferenceData(const QVector<ReferenceEntry>& entries)
    : m_program(entries), m_entries(entries) {
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        // The store keeps a field's lines apart with CR; the protocol's
        // Markdown and signatures want LF.
        for (QString* field : {&m_entries[i].syntax, &m_entries[i].abstract}) {
            // The pair goes first: replacing single CRs first would turn each CR LF into two line
            // breaks.
            field->replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            field->replace(u'\r', u'\n');
        }
        // Positions are stored rather than pointers. If two entries share an id, the later one
        // takes its place.
        m_byId.insert(m_entries[i].commandId, i);
    }
    for (const QString& keyword : m_program.words().keywords()) {
        if (!isCommandWord(keyword))
            continue;
        // A keyword that resolves to no entry is dropped, so completion() can read keyword.entry
        // without a null check.
        if (const ReferenceEntry* entry = entryFor(keyword))
            m_keywords.push_back({keyword, entry});
    }
}

// Resolves in two steps, from the word to an entry id by the checker's rules and from the id to
// the text kept here. Null means that either step found nothing. The pointer lives as long as this
// object's entries do.
const ReferenceEntry* ReferenceData::entryFor(QStringView word) const {
    const std::optional<qint64> id = m_program.entryFor(word);
    if (!id)
        return nullptr;
    const auto index = m_byId.constFind(*id);
    return index == m_byId.constEnd() ? nullptr : &m_entries[*index];
}

// Percent-encoding leaves only ASCII, so the Latin-1 conversion loses nothing. A directive's
// "'$DEVICE" becomes "%27%24DEVICE" after the scheme.
QString referenceLink(QStringView word) {
    return QStringLiteral("tamsareferences:") +
           QString::fromLatin1(QUrl::toPercentEncoding(word.toString()));
}

// An entry marked for neither family gives the label with nothing after the colon.
QString familiesOf(const ReferenceEntry& entry) {
    QStringList families;
    if (entry.mrc3000)
        families << QStringLiteral("MR-C3000");
    if (entry.mrc2000)
        families << QStringLiteral("MR-C2000");
    return QCoreApplication::translate("LanguageServer", "Controllers: %1")
        .arg(families.join(QStringLiteral(", ")));
}

// Spreads out from the column in both directions, so a cursor just behind a word still finds it.
// In "'$DEVICE" with column 5 the name spans 2 to 8; the "'$" before it then moves the start to 0
// and the length to 8. The returned text is a view into the document's line and must not outlive
// it.
std::optional<WordAt> wordAt(const TextDocument& document, int line, qsizetype column) {
    const QStringView text = document.line(line);
    if (text.isEmpty())
        return std::nullopt;
    qsizetype start = std::clamp<qsizetype>(column, 0, text.size());
    qsizetype end = start;
    while (start > 0 && isNameChar(text[start - 1]))
        --start;
    while (end < text.size() && isNameChar(text[end]))
        ++end;
    // Nothing on either side of the column is a name character: the cursor stands among blanks or
    // signs.
    if (start == end)
        return std::nullopt;
    // A directive: "'$DEVICE".
    if (start >= 2 && text[start - 1] == u'$' && text[start - 2] == u'\'')
        start -= 2;
    return WordAt{line, int(start), int(end - start), text.sliced(start, end - start)};
}

// Looks the word up among the program's definitions first and in the reference only when that
// fails. Null tells the client to show nothing.
QJsonValue hover(const ProgramView& view, Position position) {
    const qsizetype column = columnOf(view, position);
    const std::optional<WordAt> word = wordAt(view.document, position.line, column);
    if (!word)
        return QJsonValue::Null;
    QString text;
    // Definition keys are looked up in upper case, so the word under the cursor may be written in
    // any case.
    if (const ProgramName* name = view.symbols.definitionOf(word->text.toString().toUpper())) {
        if (name->kind == ProgramName::Label) {
            QStringList callers;
            // The uses are sorted by place, so the line numbers rise. A line that jumps here twice
            // is listed twice.
            for (const ProgramName& use : view.symbols.uses) {
                if (use.key == name->key)
                    callers << QString::number(use.line + 1);
            }
            text = QCoreApplication::translate("LanguageServer", "**%1**: label on line %2")
                       .arg(name->text)
                       .arg(name->line + 1);
            text += QStringLiteral("\n\n") +
                    (callers.isEmpty()
                         ? QCoreApplication::translate("LanguageServer", "No jump leads here.")
                         : QCoreApplication::translate("LanguageServer", "Jumped to from lines %1.")
                               .arg(callers.join(QStringLiteral(", "))));
        } else {
            // A variable or constant shows its declaring line as written, without the blanks
            // around it. Lines count from 0 inside and from 1 in the text shown.
            text = QCoreApplication::translate("LanguageServer", "**%1**: declared on line %2")
                       .arg(name->text)
                       .arg(name->line + 1);
            text += QStringLiteral("\n\n```robobasic\n%1\n```")
                        .arg(view.document.line(name->line).trimmed());
        }
    } else if (const ReferenceEntry* entry = view.reference.entryFor(word->text)) {
        text = entryMarkdown(*entry);
    } else {
        return QJsonValue::Null;
    }
    return QJsonObject{
        {QStringLiteral("contents"), markdown(text)},
        {QStringLiteral("range"),
         rangeToJson(
             view.document.positionOf(word->line, word->start, view.encoding),
             view.document.positionOf(word->line, word->start + word->length, view.encoding))}};
}

// The statement before the cursor decides what is offered: labels after a jump, servo groups as a
// first argument, and otherwise the program's names and the command words. What has been typed so
// far narrows each list.
QJsonValue completion(const ProgramView& view, Position position) {
    const qsizetype column = columnOf(view, position);
    const QStringView line = view.document.line(position.line);
    const Before before = statementBefore(line, column);
    // What is typed so far, to narrow the list.
    qsizetype start = std::min(column, line.size());
    while (start > 0 && (isNameChar(line[start - 1]) || line[start - 1] == u'$'))
        --start;
    // For "MOVE G6" with the cursor at the end this is "G6". With nothing typed it is empty, and
    // then each word matches.
    const QString typed = line.sliced(start, std::min(column, line.size()) - start).toString();
    const auto matches = [&typed](const QString& word) {
        return word.startsWith(typed, Qt::CaseInsensitive);
    };
    QJsonArray items;
    const auto addNames = [&](ProgramName::Kind kind, int itemKind) {
        for (const ProgramName& name : view.symbols.definitions) {
            if (name.kind == kind && matches(name.text)) {
                items.append(QJsonObject{
                    {QStringLiteral("label"), name.text},
                    {QStringLiteral("kind"), itemKind},
                    {QStringLiteral("detail"),
                     QCoreApplication::translate("LanguageServer", "line %1").arg(name.line + 1)}});
            }
        }
    };
    const QString last = before.words.isEmpty() ? QString() : before.words.constLast();
    const QString first = before.words.isEmpty() ? QString() : before.words.constFirst();
    // The last word settles the plain jumps. In "ON A GOTO L1, " the last word is already a label,
    // so a statement that begins with ON is searched for its GOTO or GOSUB to keep offering labels
    // along the list.
    const bool jump = last == u"GOTO" || last == u"GOSUB" || last == u"THEN" || last == u"ELSE" ||
                      (first == u"ON" && (before.words.contains(QStringLiteral("GOTO")) ||
                                          before.words.contains(QStringLiteral("GOSUB"))));
    if (jump) {
        addNames(ProgramName::Label, CompletionReference);
        // After GOTO or GOSUB only a label can follow, so the list ends here. THEN and ELSE may
        // also start a statement, so they go on to collect variables, constants and commands.
        if (last != u"THEN" && last != u"ELSE")
            return QJsonObject{{QStringLiteral("isIncomplete"), false},
                               {QStringLiteral("items"), items}};
    }
    // A servo group is the first argument of these.
    static const QSet<QString> groupCommands = {
        QStringLiteral("MOVE"),      QStringLiteral("MOTOR"),       QStringLiteral("DIR"),
        QStringLiteral("MOTOROFF"),  QStringLiteral("GETMOTORSET"), QStringLiteral("INIT"),
        QStringLiteral("ZERO"),      QStringLiteral("POS"),         QStringLiteral("AIMOTOR"),
        QStringLiteral("AIMOTOROFF")};
    // One word and no comma means the cursor is right behind the command. After "MOVE G6A, " there
    // is a comma, and no group is offered.
    if (before.words.size() == 1 && before.commas == 0 && groupCommands.contains(first)) {
        for (const QString& name : servoGroups()) {
            if (!matches(name))
                continue;
            QJsonObject item{{QStringLiteral("label"), name},
                             {QStringLiteral("kind"), CompletionEnum}};
            // A group without an entry in the reference is still offered, just without a detail.
            if (const ReferenceEntry* entry = view.reference.entryFor(name))
                item.insert(QStringLiteral("detail"), entry->abstract);
            items.append(item);
        }
    }
    addNames(ProgramName::Variable, CompletionVariable);
    addNames(ProgramName::Constant, CompletionConstant);
    if (!jump || last == u"THEN" || last == u"ELSE") {
        for (const ReferenceData::Keyword& keyword : view.reference.keywords()) {
            // The groups are offered where a group goes, above.
            if (!matches(keyword.word) || servoGroups().contains(keyword.word))
                continue;
            // The detail is the first line of the syntax, to fit beside the word in the list; the
            // full entry goes into the documentation.
            items.append(QJsonObject{
                {QStringLiteral("label"), keyword.word},
                {QStringLiteral("kind"), before.atStart ? CompletionKeyword : CompletionFunction},
                {QStringLiteral("detail"), keyword.entry->syntax.section(u'\n', 0, 0)},
                {QStringLiteral("documentation"), markdown(entryMarkdown(*keyword.entry))}});
        }
    }
    return QJsonObject{{QStringLiteral("isIncomplete"), false}, {QStringLiteral("items"), items}};
}

// Turns the syntax lines of the statement's command into signatures and marks the argument by the
// commas before the cursor. While the command itself is still being typed it does not count as a
// word, so the answer is null.
QJsonValue signatureHelp(const ProgramView& view, Position position) {
    const qsizetype column = columnOf(view, position);
    const Before before = statementBefore(view.document.line(position.line), column);
    if (before.words.isEmpty())
        return QJsonValue::Null;
    const QString& command = before.words.constFirst();
    const ReferenceEntry* entry = view.reference.entryFor(command);
    if (!entry)
        return QJsonValue::Null;
    // Each line of the syntax that writes the command is one form of it;
    // its arguments are the bracketed words after the command.
    static const QRegularExpression argument(QStringLiteral("\\[[^\\]]*\\]"));
    QJsonArray signatures;
    int mostParameters = 0;
    for (const QString& form : entry->syntax.split(u'\n', Qt::SkipEmptyParts)) {
        // Lines that do not write the command are skipped. Brackets standing before the command
        // are passed over, since the search for arguments starts behind it.
        const qsizetype at = form.indexOf(command, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        QJsonArray parameters;
        auto it = argument.globalMatch(form, at + command.size());
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            // A parameter is given as its start and end within the form, the end exclusive. In
            // "DIR [a], [b]" they are 4 to 7 and 9 to 12. The offsets count from the start of the
            // whole form, so the label sent must be that same string.
            parameters.append(
                QJsonObject{{QStringLiteral("label"),
                             QJsonArray{int(match.capturedStart()), int(match.capturedEnd())}}});
        }
        if (parameters.isEmpty())
            continue;
        // Measured over all forms, since the active argument is worked out once for the whole
        // answer.
        mostParameters = std::max(mostParameters, int(parameters.size()));
        signatures.append(QJsonObject{{QStringLiteral("label"), form},
                                      {QStringLiteral("documentation"), entry->abstract},
                                      {QStringLiteral("parameters"), parameters}});
    }
    // Each form kept has a parameter, so past this point mostParameters is at least 1 and the
    // index below cannot be negative. With three parameters at most, five commas give index 2, the
    // last one.
    if (signatures.isEmpty())
        return QJsonValue::Null;
    // A list that goes on ("...") repeats its last argument.
    const int active = std::min(before.commas, mostParameters - 1);
    // The form of the family the program names with '$DEVICE, else the
    // MR-C3000 one, which most programs are written for.
    int family = 3000;
    // The directive is looked for in the first 50 lines only, which bounds the work done on each
    // request. The first one found decides.
    for (int number = 0; number < std::min(view.document.lineCount(), 50); ++number) {
        const QStringView line = view.document.line(number).trimmed();
        if (line.startsWith(u"'$DEVICE", Qt::CaseInsensitive)) {
            // 8 is the length of "'$DEVICE"; what follows it on the line names the controller.
            family = reference::deviceFamily(line.sliced(8).trimmed());
            break;
        }
    }
    // Any family other than 2000 falls back to the MR-C3000 form.
    const QString wanted = family == 2000 ? QStringLiteral("MR-C2000") : QStringLiteral("MR-C3000");
    int activeSignature = 0;
    // A form belongs to a family when its line starts with the family's name. If several do, the
    // last is chosen; if none does, the first signature stays active.
    for (qsizetype i = 0; i < signatures.size(); ++i) {
        if (signatures[i].toObject().value(u"label").toString().startsWith(wanted))
            activeSignature = int(i);
    }
    return QJsonObject{{QStringLiteral("signatures"), signatures},
                       {QStringLiteral("activeSignature"), activeSignature},
                       {QStringLiteral("activeParameter"), active}};
}

// Walks the tokens of the whole text, so words within comments and strings, being tokens of other
// kinds, get no link.
QJsonArray documentLinks(const ProgramView& view) {
    QJsonArray links;
    const reference::WordResolution& words = view.reference.program().words();
    for (int number = 0; number < view.document.lineCount(); ++number) {
        const QStringView line = view.document.line(number);
        for (const reference::ProgramToken& token : reference::programLineTokens(line)) {
            if (token.kind != reference::ProgramToken::Word &&
                token.kind != reference::ProgramToken::Directive)
                continue;
            // For a directive the resolver is given the word without its first character, while
            // the range and the link keep the whole token.
            const QStringView word = line.sliced(token.start, token.length);
            // A label or a variable of the program's own is no command.
            if (!words.names(token.kind == reference::ProgramToken::Directive ? word.mid(1)
                                                                              : word) ||
                view.symbols.definitionOf(word.toString().toUpper()))
                continue;
            links.append(QJsonObject{
                {QStringLiteral("range"),
                 rangeToJson(
                     view.document.positionOf(number, token.start, view.encoding),
                     view.document.positionOf(number, token.start + token.length, view.encoding))},
                {QStringLiteral("target"), referenceLink(word)}});
        }
    }
    return links;
}

QJsonValue definition(const ProgramView& view, const QString& uri, Position position) {
    const ProgramName* name = nameAtPosition(view, position);
    if (!name)
        return QJsonValue::Null;
    // The name under the cursor may be a use whose label is declared nowhere; then there is no
    // place to go to.
    const ProgramName* defined = view.symbols.definitionOf(name->key);
    if (!defined)
        return QJsonValue::Null;
    return location(uri, view, *defined);
}

// Null means no name stands at the position, while an empty array means a name was found but has
// nothing to list. The declaration comes first when asked for, then the uses in the order of the
// text.
QJsonValue references(const ProgramView& view, const QString& uri, Position position,
                      bool includeDeclaration) {
    const ProgramName* name = nameAtPosition(view, position);
    if (!name)
        return QJsonValue::Null;
    QJsonArray found;
    if (includeDeclaration) {
        if (const ProgramName* defined = view.symbols.definitionOf(name->key))
            found.append(location(uri, view, *defined));
    }
    for (const ProgramName& use : view.symbols.uses) {
        if (use.key == name->key)
            found.append(location(uri, view, use));
    }
    return found;
}

// Lists labels only. The pointers collected here point into the view's definitions, which stay
// unchanged during the call.
QJsonArray documentSymbols(const ProgramView& view) {
    QVector<const ProgramName*> labels;
    for (const ProgramName& name : view.symbols.definitions) {
        if (name.kind == ProgramName::Label)
            labels << &name;
    }
    QJsonArray symbols;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const ProgramName& label = *labels[i];
        // A label's part of the program runs to the next label.
        int lastLine =
            i + 1 < labels.size() ? labels[i + 1]->line - 1 : view.document.lineCount() - 1;
        // With two labels on one line the end would fall on the line before; the protocol wants
        // the selection range to lie inside the full range.
        lastLine = std::max(lastLine, label.line);
        const bool subroutine = view.symbols.gosubCount.value(label.key) > 0;
        symbols.append(QJsonObject{
            {QStringLiteral("name"), label.text},
            {QStringLiteral("detail"),
             subroutine ? QCoreApplication::translate("LanguageServer", "subroutine")
                        : QCoreApplication::translate("LanguageServer", "label")},
            {QStringLiteral("kind"), subroutine ? SymbolFunction : SymbolKey},
            {QStringLiteral("range"),
             rangeToJson(view.document.positionOf(label.line, 0, view.encoding),
                         view.document.positionOf(lastLine, view.document.line(lastLine).size(),
                                                  view.encoding))},
            {QStringLiteral("selectionRange"),
             rangeToJson(view.document.positionOf(label.line, label.column, view.encoding),
                         view.document.positionOf(label.line, label.column + label.length,
                                                  view.encoding))}});
    }
    return symbols;
}

} // namespace lsp
