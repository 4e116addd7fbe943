#include "programlexer.h"

#include <algorithm>

namespace reference {

namespace lexer {

namespace {

// Symbols that mean something alone: statement and argument separators,
// the assignment and comparison sign, the bit selector, brackets, and the
// starts of strings, comments and prefixed numbers. Any other symbol runs
// on with its neighbours into one token.
bool standsAlone(QChar c) {
    switch (c.unicode()) {
    case u':':
    case u',':
    case u'=':
    case u'.':
    case u'(':
    case u')':
    case u'"':
    case u'\'':
    case u'&':
        return true;
    default:
        return false;
    }
}

} // namespace

bool isNameStartBeyondAscii(QChar c) {
    return isCaselessLetter(c.unicode()) || c.isLetter();
}

bool isNameCharBeyondAscii(QChar c) {
    return isCaselessLetter(c.unicode()) || c.isLetterOrNumber() || c.isMark();
}

Span LineReader::read(QStringView line, qsizetype most) {
    std::size_t count = 0;
    m_comment = -1;
    m_truncated = false;
    // Grown, never shrunk: most lines fit in what an earlier one needed.
    if (m_upper.size() < line.size())
        m_upper.resize(line.size());
    QChar* upperLine = m_upper.data();
    const qsizetype size = line.size();
    qsizetype i = 0;
    // Whether the next token starts a statement: at the line's start, after
    // a label's colon, after a ":" between statements.
    const auto atStatementStart = [this, &count] {
        return count == 0 || m_tokens[count - 1].isSymbol(u':');
    };
    while (i < size) {
        const QChar c = line[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (qsizetype(count) >= most) {
            m_truncated = true;
            break;
        }
        // The tokens' storage is grown, never shrunk, and each token is
        // written in place.
        if (count == m_tokens.size())
            m_tokens.resize(std::max<std::size_t>(64, m_tokens.size() * 2));
        Token& token = m_tokens[count];
        token.upper = QStringView();
        token.column = int(i) + 1;
        const qsizetype start = i;
        if (c == u'\'') {
            if (atStatementStart() && i + 2 < size && line[i + 1] == u'$' &&
                isNameStart(line[i + 2])) {
                i += 2;
                while (i < size && isNameChar(line[i]))
                    ++i;
                token.kind = Token::Directive;
            } else {
                m_comment = i;
                break;
            }
        } else if (c == u'"') {
            ++i;
            while (i < size && line[i] != u'"')
                ++i;
            if (i < size)
                ++i;
            token.kind = Token::String;
        } else if (isNameStart(c)) {
            // ASCII letters are put in upper case as they are read, and
            // letters without case are kept; the rest below, with Qt's case
            // mapping.
            bool plain = true;
            while (i < size && isNameChar(line[i])) {
                const char16_t u = line[i].unicode();
                plain = plain && (u < 0x80 || isCaselessLetter(u));
                upperLine[i] = QChar(u >= u'a' && u <= u'z' ? char16_t(u - 32) : u);
                ++i;
            }
            token.kind = Token::Word;
            if (plain)
                token.upper = QStringView(upperLine + start, i - start);
        } else if (c.isDigit()) {
            while (i < size && line[i].isDigit())
                ++i;
            token.kind = Token::Number;
        } else if (c == u'&' && i + 1 < size && QStringLiteral("HBOhbo").contains(line[i + 1])) {
            i += 2;
            while (i < size && line[i].isLetterOrNumber())
                ++i;
            token.kind = Token::Number;
        } else {
            ++i;
            if (!standsAlone(c)) {
                while (i < size && !line[i].isSpace() && !standsAlone(line[i]) &&
                       !isNameStart(line[i]) && !line[i].isDigit())
                    ++i;
            }
            token.kind = Token::Symbol;
        }
        token.text = line.sliced(start, i - start);
        if ((token.kind == Token::Word && token.upper.isNull()) || token.kind == Token::Directive) {
            for (qsizetype k = start; k < i; ++k) {
                const char16_t u = line[k].unicode();
                upperLine[k] = u < 0x80 ? QChar(u >= u'a' && u <= u'z' ? char16_t(u - 32) : u)
                                        : line[k].toUpper();
            }
            token.upper = QStringView(upperLine + start, i - start);
        }
        if (token.kind == Token::Word && token.is("REMARK") && atStatementStart()) {
            m_comment = start;
            break;
        }
        ++count;
    }
    return Span(m_tokens.data(), count);
}

int statementStart(Span tokens) {
    if (tokens.empty())
        return 0;
    const Token& first = tokens[0];
    if (first.kind == Token::Word && tokens.size() > 1 && tokens[1].isSymbol(u':') &&
        tokens[1].column == first.endColumn())
        return 2;
    // A line number serves as a label without a colon.
    if (first.kind == Token::Number && first.text[0].isDigit())
        return tokens.size() > 1 && tokens[1].isSymbol(u':') ? 2 : 1;
    return 0;
}

QString labelKey(const Token& token) {
    return token.kind == Token::Word ? token.upper.toString() : token.text.toString();
}

QStringView ProgramLines::next() {
    const qsizetype start = m_next;
    const qsizetype size = m_text.size();
    const char16_t* data = m_text.utf16();
    const qsizetype end = findFirstOf(data, start, size, u'\n', u'\r', u'\n');
    m_next = end + 1;
    if (end + 1 < size && data[end] == u'\r' && data[end + 1] == u'\n')
        ++m_next;
    ++m_count;
    return m_text.sliced(start, end - start);
}

} // namespace lexer

QVector<ProgramToken> programLineTokens(QStringView line) {
    lexer::LineReader reader;
    const lexer::Span tokens = reader.read(line);
    QVector<ProgramToken> result;
    result.reserve(qsizetype(tokens.size()) + 1);
    for (const lexer::Token& token : tokens) {
        result.push_back(
            {ProgramToken::Kind(token.kind), token.column - 1, int(token.text.size())});
    }
    if (reader.commentStart() >= 0) {
        result.push_back({ProgramToken::Comment, int(reader.commentStart()),
                          int(line.size() - reader.commentStart())});
    }
    return result;
}

} // namespace reference
