#include "programmodel.h"

#include "programlexer.h"

#include <QVarLengthArray>

#include <optional>

namespace reference {

namespace {

using lexer::Span;
using lexer::Token;

ProgramRange rangeOf(const Token& token, int line) {
    return {line, token.column, int(token.text.size())};
}

ProgramRange rangeOf(Span tokens, int line) {
    if (tokens.empty())
        return {line, 0, 0};
    return {line, tokens.front().column, tokens.back().endColumn() - tokens.front().column};
}

// The index of the first token at or after `from` that is this word, or
// the span's size.
template <std::size_t N> std::size_t findWord(Span s, std::size_t from, const char (&word)[N]) {
    while (from < s.size() && !s[from].is(word))
        ++from;
    return from;
}

using Args = QVarLengthArray<Span, 32>;

// The comma-separated parts of a span; a blank one is empty.
Args splitAtCommas(Span s) {
    Args args;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i].isSymbol(u',')) {
            args.push_back(s.subspan(start, i - start));
            start = i + 1;
        }
    }
    return args;
}

class Parser {
public:
    explicit Parser(ProgramModel& model) : m(model) {}

    void setLine(QStringView text) { m_line = text; }
    void declareLine(int line, Span tokens);
    void readLine(int line, Span tokens);

private:
    void declare(int line, Span s);
    void addName(const Token& token, int line, ProgramName::Kind kind, const QString& type);
    void statement(int line, Span s, bool conditional);
    void use(const Token& token, int line, LabelUseKind kind);
    bool isLabelToken(const Token& token) const {
        return token.kind == Token::Number ||
               (token.kind == Token::Word && m.labelKeys.contains(token.key()));
    }

    ProgramModel& m;
    QStringView m_line;
};

void Parser::addName(const Token& token, int line, ProgramName::Kind kind, const QString& type) {
    ProgramName name;
    name.name = token.text.toString();
    name.key = token.upper.toString();
    name.kind = kind;
    name.type = type;
    name.declaration = rangeOf(token, line);
    const auto it = m.nameKeys.constFind(name.key);
    if (it != m.nameKeys.constEnd())
        name.duplicate = true;
    else
        m.nameKeys.insert(name.key, int(m.names.size()));
    m.names.push_back(std::move(name));
}

void Parser::declare(int line, Span s) {
    if (s.empty())
        return;
    const Token& command = s[0];
    if (command.is("DIM")) {
        for (const Span part : splitAtCommas(s.subspan(1))) {
            if (part.empty() || part[0].kind != Token::Word)
                continue;
            QString type;
            const std::size_t as = findWord(part, 1, "AS");
            if (as + 1 < part.size() && part[as + 1].kind == Token::Word)
                type = part[as + 1].upper.toString();
            addName(part[0], line, ProgramName::Variable, type);
        }
    } else if (command.is("CONST") && s.size() > 1 && s[1].kind == Token::Word) {
        addName(s[1], line, ProgramName::Constant, QString());
    } else if (command.kind == Token::Directive) {
        ProgramDirective directive;
        directive.name = command.upper.toString();
        directive.range = rangeOf(s, line);
        if (s.size() > 1) {
            directive.argument = m_line.sliced(s[1].column - 1, s.back().endColumn() - s[1].column)
                                     .trimmed()
                                     .toString();
        }
        m.directives.push_back(std::move(directive));
    }
}

void Parser::declareLine(int line, Span tokens) {
    const int start = lexer::statementStart(tokens);
    if (start > 0) {
        const Token& first = tokens[0];
        ProgramLabel label;
        label.name = first.text.toString();
        label.key = lexer::labelKey(first);
        label.range = rangeOf(first, line);
        if (m.labelKeys.contains(label.key))
            label.duplicate = true;
        else
            m.labelKeys.insert(label.key, int(m.labels.size()));
        m.labels.push_back(std::move(label));
    }
    lexer::forEachStatement(tokens.subspan(std::size_t(start)),
                            [this, line](Span s) { declare(line, s); });
}

void Parser::use(const Token& token, int line, LabelUseKind kind) {
    if (token.kind != Token::Word && !(token.kind == Token::Number && token.text[0].isDigit()))
        return;
    LabelUse use;
    use.name = token.text.toString();
    use.key = lexer::labelKey(token);
    use.range = rangeOf(token, line);
    use.kind = kind;
    use.label = m.labelIndex(use.key);
    m.labelUses.push_back(std::move(use));
}

// One statement; a one-line IF's THEN and ELSE parts are statements of
// their own, taken one after another from a list rather than by recursion:
// the parts of "IF 1 THEN IF 1 THEN ..." nest as deep as the line is long.
void Parser::statement(int line, Span first, bool firstConditional) {
    struct Part {
        Span s;
        bool conditional;
        std::optional<LabelUseKind> labelKind; // a lone label here is a jump
    };
    QVarLengthArray<Part, 4> parts;
    parts.push_back({first, firstConditional, std::nullopt});
    while (!parts.isEmpty()) {
        const Part part = parts.back();
        parts.pop_back();
        const Span s = part.s;
        if (s.empty())
            continue;
        ProgramStatement statement;
        statement.line = line;
        statement.range = rangeOf(s, line);
        statement.conditional = part.conditional;
        if (s[0].kind == Token::Word || s[0].kind == Token::Directive) {
            statement.command = rangeOf(s[0], line);
            statement.commandKey = s[0].upper.toString();
        }
        if (part.labelKind && s.size() == 1 && isLabelToken(s[0])) {
            // A jump, with no command word.
            statement.command = {};
            statement.commandKey.clear();
            m.statements.push_back(std::move(statement));
            use(s[0], line, *part.labelKind);
            continue;
        }
        const Token& command = s[0];
        if ((command.is("GOTO") || command.is("GOSUB")) && s.size() > 1) {
            use(s[1], line, command.is("GOTO") ? LabelUseKind::Goto : LabelUseKind::Gosub);
        } else if (command.is("ON")) {
            const std::size_t go = findWord(s, 1, "GOTO");
            if (go < s.size()) {
                for (const Span target : splitAtCommas(s.subspan(go + 1))) {
                    if (target.size() == 1)
                        use(target[0], line, LabelUseKind::OnGoto);
                }
            }
        } else if (command.is("ERX") || command.is("RX")) {
            const Args args = splitAtCommas(s.subspan(1));
            if (args.size() == 3 && args[2].size() == 1)
                use(args[2][0], line, command.is("ERX") ? LabelUseKind::Erx : LabelUseKind::Rx);
        } else if (command.is("MOVEPOS") && s.size() == 2) {
            use(s[1], line, LabelUseKind::Movepos);
        } else if (command.is("IF") || command.is("ELSEIF")) {
            const std::size_t then = findWord(s, 1, "THEN");
            if (then + 1 < s.size()) {
                const std::size_t otherwise = findWord(s, then + 1, "ELSE");
                statement.range = rangeOf(s.first(then + 1), line);
                if (otherwise + 1 < s.size())
                    parts.push_back({s.subspan(otherwise + 1), true, LabelUseKind::Else});
                parts.push_back(
                    {s.subspan(then + 1, otherwise - then - 1), true, LabelUseKind::Then});
            }
        }
        m.statements.push_back(std::move(statement));
    }
}

void Parser::readLine(int line, Span tokens) {
    const int start = lexer::statementStart(tokens);
    const Span rest = tokens.subspan(std::size_t(start));
    // Statements after a one-line IF on its line run only with its THEN
    // part.
    bool afterIf = false;
    lexer::forEachStatement(rest, [this, line, &afterIf](Span s) {
        statement(line, s, afterIf);
        if (!s.empty() && s[0].is("IF")) {
            const std::size_t then = findWord(s, 1, "THEN");
            if (then + 1 < s.size())
                afterIf = true;
        }
    });
    // Every use of a declared name, its declaration left out.
    for (const Token& token : rest) {
        if (token.kind != Token::Word)
            continue;
        const int index = m.nameIndex(token.key());
        if (index < 0)
            continue;
        ProgramName& name = m.names[index];
        const ProgramRange range = rangeOf(token, line);
        if (range != name.declaration)
            name.uses.push_back(range);
    }
}

} // namespace

namespace {

// How much of a line the declarations' pass must read. A declaration
// (DIM, CONST) or a directive ("'$") stands at a statement's start: the
// line's start, after its label or after a ":". Looking there alone, and
// finding the colons with Qt's search, is far cheaper than reading the
// line's tokens. A colon in a string or a comment, or a line number, only
// makes the line read whole for nothing.
enum class LineNeed { Nothing, Label, Whole };

inline qsizetype skipSpaces(QStringView line, qsizetype i) {
    const char16_t* data = line.utf16();
    const qsizetype size = line.size();
    for (; i < size; ++i) {
        const char16_t u = data[i];
        if (u == u'\t' || u == u' ')
            continue;
        if (u < 0x80 ? u < 0x09 || u > 0x0d : !QChar(u).isSpace())
            break;
    }
    return i;
}

// The end of the name starting at i (i itself for none).
qsizetype nameEnd(QStringView line, qsizetype i) {
    if (i >= line.size() || !lexer::isNameStart(line[i]))
        return i;
    ++i;
    while (i < line.size() && lexer::isNameChar(line[i]))
        ++i;
    return i;
}

// Whether the name [from, to) of the line is this upper-case ASCII word in
// any case.
template <std::size_t N>
bool isWordAt(QStringView line, qsizetype from, qsizetype to, const char (&word)[N]) {
    if (to - from != qsizetype(N - 1))
        return false;
    for (std::size_t k = 0; k + 1 < N; ++k) {
        const char16_t u = line[from + qsizetype(k)].unicode();
        if ((u >= u'a' && u <= u'z' ? char16_t(u - 32) : u) != char16_t(word[k]))
            return false;
    }
    return true;
}

// Whether a statement starting at i may declare: "'$", DIM or CONST. The
// name is read only after a D or a C.
inline bool mayDeclareAt(QStringView line, qsizetype i) {
    if (i >= line.size())
        return false;
    const char16_t c = line[i].unicode();
    if (c == u'\'')
        return i + 1 < line.size() && line[i + 1] == u'$';
    if (c != u'D' && c != u'd' && c != u'C' && c != u'c')
        return false;
    const qsizetype end = nameEnd(line, i);
    return isWordAt(line, i, end, "DIM") || isWordAt(line, i, end, "CONST");
}

// `firstColon`: where the line's first ":" is, -1 for none.
LineNeed lineNeed(QStringView line, qsizetype firstColon) {
    const qsizetype first = skipSpaces(line, 0);
    if (first == line.size())
        return LineNeed::Nothing;
    if (line[first].isDigit())
        return LineNeed::Whole;
    if (mayDeclareAt(line, first))
        return LineNeed::Whole;
    if (firstColon < 0)
        return LineNeed::Nothing;
    const char16_t* data = line.utf16();
    qsizetype colon = firstColon;
    // A label is a name right before the line's first colon.
    const bool label = colon > first && nameEnd(line, first) == colon;
    for (; colon < line.size();
         colon = lexer::findFirstOf(data, colon + 1, line.size(), u':', u':', u':')) {
        if (mayDeclareAt(line, skipSpaces(line, colon + 1)))
            return LineNeed::Whole;
    }
    return label ? LineNeed::Label : LineNeed::Nothing;
}

ProgramModel parse(QStringView text, int passes, std::vector<QStringView>* allLines) {
    ProgramModel model;
    Parser parser(model);
    lexer::LineReader reader;
    // Twice over the lines: labels and declarations count wherever they
    // are, then the statements and what they use.
    for (int pass = 0; pass < passes; ++pass) {
        lexer::ProgramLines lines(text);
        int number = 0;
        while (!lines.atEnd()) {
            qsizetype firstColon = -1;
            const QStringView line = passes > 1 ? lines.next() : lines.next(firstColon);
            ++number;
            if (allLines)
                allLines->push_back(line);
            // Declarations alone: a line that declares nothing is read no
            // further than a label at its start.
            const LineNeed need = passes > 1 ? LineNeed::Whole : lineNeed(line, firstColon);
            if (need == LineNeed::Nothing)
                continue;
            const bool whole = need == LineNeed::Whole;
            const Span tokens = reader.read(line, whole ? kMaxLineTokens : 2);
            parser.setLine(line);
            if (pass == 0 && whole && reader.truncated())
                model.truncatedLines.push_back(number);
            if (tokens.empty())
                continue;
            if (pass == 0)
                parser.declareLine(number, tokens);
            else
                parser.readLine(number, tokens);
        }
        model.lineCount = number;
        // About a statement a line.
        if (pass == 0 && passes > 1)
            model.statements.reserve(number);
    }
    return model;
}

} // namespace

ProgramModel parseProgram(QStringView text) {
    return parse(text, 2, nullptr);
}

ProgramModel parseDeclarations(QStringView text, std::vector<QStringView>* lines) {
    if (lines) {
        lines->clear();
        // About one line per 25 characters in a real program; the vector
        // grows past a guess too short.
        lines->reserve(std::size_t(text.size() / 25 + 16));
    }
    return parse(text, 1, lines);
}

} // namespace reference
