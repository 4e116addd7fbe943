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

// A program's lines as lexer::ProgramLines splits them, each with whether
// it may hold a declaration or a directive: it has "'$", or the letters of
// DIM or CONST in any case (in a comment or a string too: a line read whole
// for nothing costs only time). One look at each character finds both the
// line's end and those letters, far cheaper than reading the line's tokens
// or going over it twice.
class DeclaringLines {
public:
    explicit DeclaringLines(QStringView text) : m_text(text) {}
    bool atEnd() const { return m_next >= m_text.size(); }
    QStringView next(bool& mayDeclare);

private:
    QStringView m_text;
    qsizetype m_next = 0;
};

QStringView DeclaringLines::next(bool& mayDeclare) {
    const char16_t* c = m_text.utf16();
    const qsizetype size = m_text.size();
    const qsizetype start = m_next;
    // A letter further on that is past the text, or at or past the line's
    // end, is no letter of the word: the line ends match none of them.
    const auto lower = [c, size](qsizetype i) { return i < size ? char16_t(c[i] | 0x20) : u'\0'; };
    mayDeclare = false;
    qsizetype end = start;
    // Until the line is known to declare: the letters are past the
    // apostrophe, the line ends before it.
    // Most characters are neither: one comparison for c, C, d and D.
    for (; end < size && !mayDeclare; ++end) {
        const char16_t u = c[end];
        if (u > u'\'') {
            if (char16_t((u | 0x20) - u'c') > 1)
                continue;
            if ((u | 0x20) == u'd')
                mayDeclare = lower(end + 1) == u'i' && lower(end + 2) == u'm';
            else
                mayDeclare = lower(end + 1) == u'o' && lower(end + 2) == u'n' &&
                             lower(end + 3) == u's' && lower(end + 4) == u't';
        } else if (u == u'\n' || u == u'\r') {
            break;
        } else if (u == u'\'' && end + 1 < size && c[end + 1] == u'$') {
            mayDeclare = true;
        }
    }
    // Then only the line's end.
    while (end < size && (c[end] > u'\r' || (c[end] != u'\n' && c[end] != u'\r')))
        ++end;
    m_next = end + 1;
    if (end + 1 < size && c[end] == u'\r' && c[end + 1] == u'\n')
        ++m_next;
    return m_text.sliced(start, end - start);
}

// Whether a line may start with a label: a name right before a colon, or a
// number, after the spaces at its start. Cheaper than reading its tokens;
// the reader decides when it may (REMARK: is a comment, for one).
bool mayStartWithLabel(QStringView line) {
    qsizetype i = 0;
    while (i < line.size() && line[i].isSpace())
        ++i;
    if (i == line.size())
        return false;
    if (line[i].isDigit())
        return true;
    if (!lexer::isNameStart(line[i]))
        return false;
    while (i < line.size() && lexer::isNameChar(line[i]))
        ++i;
    return i < line.size() && line[i] == u':';
}

ProgramModel parse(QStringView text, int passes) {
    ProgramModel model;
    Parser parser(model);
    lexer::LineReader reader;
    // Twice over the lines: labels and declarations count wherever they
    // are, then the statements and what they use.
    for (int pass = 0; pass < passes; ++pass) {
        DeclaringLines lines(text);
        int number = 0;
        while (!lines.atEnd()) {
            bool mayDeclare = false;
            const QStringView line = lines.next(mayDeclare);
            ++number;
            // Declarations alone: a line that declares nothing is read no
            // further than a label at its start.
            const bool whole = passes > 1 || mayDeclare;
            if (!whole && !mayStartWithLabel(line))
                continue;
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
    return parse(text, 2);
}

ProgramModel parseDeclarations(QStringView text) {
    return parse(text, 1);
}

} // namespace reference
