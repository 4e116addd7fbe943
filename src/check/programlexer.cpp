#include "programlexer.h"

#include <algorithm>
#include <array>
#include <limits>

namespace reference {

namespace lexer {

namespace {

// Symbols that mean something alone: statement and argument separators,
// the assignment and comparison sign, the bit selector, brackets, and the
// starts of strings, comments and prefixed numbers. Any other symbol runs
// on with its neighbours into one token.
constexpr bool standsAlone(char16_t c) {
    switch (c) {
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

namespace {

// What an ASCII character is to the reader, as flags from one table: nearly
// every character of a program is ASCII, and a look-up is cheaper than the
// comparisons of QChar's tests.
enum CharFlag : unsigned char {
    Space = 1,
    NameStart = 2, // a letter or "_"
    NameChar = 4,  // a letter, "_" or a digit
    Lower = 8,     // a to z
    Digit = 16,
    Alone = 32, // a symbol that means something alone
};

constexpr std::array<unsigned char, 128> asciiFlags() {
    std::array<unsigned char, 128> flags{};
    for (int c = 0; c < 128; ++c) {
        if (c == ' ' || (c >= 0x09 && c <= 0x0d))
            flags[c] = Space;
        else if ((c >= 'A' && c <= 'Z') || c == '_')
            flags[c] = NameStart | NameChar;
        else if (c >= 'a' && c <= 'z')
            flags[c] = NameStart | NameChar | Lower;
        else if (c >= '0' && c <= '9')
            flags[c] = Digit | NameChar;
        else if (standsAlone(char16_t(c)))
            flags[c] = Alone;
    }
    return flags;
}
constexpr std::array<unsigned char, 128> kFlags = asciiFlags();

// Whether the next token starts a statement: at the line's start, after a
// label's colon, after a ":" between statements. The reader's helpers take
// its locals by value: a lambda taking them by reference would keep them in
// memory, read again after every token written.
inline bool atStatementStart(const Token* tokens, std::size_t count) {
    return count == 0 || tokens[count - 1].symbol == u':';
}

// A word's or a directive's upper case, written into `upper` at the same
// place: ASCII letters put in upper case here, the rest with Qt's case
// mapping.
QStringView upperCopy(const char16_t* text, QChar* upper, qsizetype from, qsizetype to) {
    for (qsizetype k = from; k < to; ++k) {
        const char16_t u = text[k];
        upper[k] =
            u < 0x80 ? QChar(u >= u'a' && u <= u'z' ? char16_t(u - 32) : u) : QChar(u).toUpper();
    }
    return QStringView(upper + from, to - from);
}

} // namespace

Span LineReader::read(QStringView line, qsizetype most) {
    m_comment = -1;
    m_truncated = false;
    m_colons = 0;
    // Grown, never shrunk: most lines fit in what an earlier one needed.
    if (m_upper.size() < line.size())
        m_upper.resize(line.size());
    QChar* upperLine = m_upper.data();
    const char16_t* text = line.utf16();
    const qsizetype size = line.size();
    // The tokens' storage is grown, never shrunk, and each token is written
    // in place; kept in locals so that the loop need not read them back.
    // `room` is how many may be written before the storage grows or the
    // line is cut short.
    Token* tokens = m_tokens.data();
    const std::size_t limit = std::size_t(std::max<qsizetype>(most, 0));
    std::size_t room = std::min(m_tokens.size(), limit);
    std::size_t count = 0;
    qsizetype i = 0;
    while (i < size) {
        const char16_t c = text[i];
        const unsigned char flags = c < 0x80 ? kFlags[c] : static_cast<unsigned char>(0);
        if ((flags & Space) || (c >= 0x80 && QChar(c).isSpace())) {
            ++i;
            continue;
        }
        if (count == room) {
            if (count >= limit) {
                m_truncated = true;
                break;
            }
            m_tokens.resize(std::max<std::size_t>(64, room * 2));
            tokens = m_tokens.data();
            room = std::min(m_tokens.size(), limit);
        }
        Token& token = tokens[count];
        token.column = int(i) + 1;
        token.symbol = 0;
        token.value = -1;
        const qsizetype start = i;
        if ((flags & NameStart) || (c >= 0x80 && isNameStartBeyondAscii(QChar(c)))) {
            // Most words are ASCII or letters without case, and many are in
            // upper case already: those are their own upper case, a view of
            // the line; the rest get a copy.
            bool plain = c < 0x80 || isCaselessLetter(c);
            unsigned char seen = flags;
            ++i;
            while (i < size) {
                const char16_t u = text[i];
                if (u < 0x80) {
                    const unsigned char f = kFlags[u];
                    if (!(f & NameChar))
                        break;
                    seen |= f;
                } else if (!isCaselessLetter(u)) {
                    if (!isNameCharBeyondAscii(QChar(u)))
                        break;
                    plain = false;
                }
                ++i;
            }
            token.kind = Token::Word;
            token.text = QStringView(text + start, i - start);
            token.upper =
                plain && !(seen & Lower) ? token.text : upperCopy(text, upperLine, start, i);
            if (i - start == 6 && atStatementStart(tokens, count) &&
                sameWord(token.upper, "REMARK")) {
                m_comment = start;
                break;
            }
            ++count;
            continue;
        }
        token.upper = QStringView();
        if ((flags & Digit) || (c >= 0x80 && QChar(c).isDigit())) {
            // The value read as the digits are: every position of a MOVE
            // line is one. Once past int's range it stays past it, and is
            // not summed further.
            bool ascii = c < 0x80;
            qint64 value = c - u'0';
            ++i;
            while (i < size) {
                const char16_t u = text[i];
                if (u < 0x80) {
                    if (!(kFlags[u] & Digit))
                        break;
                    if (value <= std::numeric_limits<int>::max())
                        value = value * 10 + (u - u'0');
                } else if (QChar(u).isDigit()) {
                    ascii = false;
                } else {
                    break;
                }
                ++i;
            }
            if (!ascii || value > std::numeric_limits<int>::max())
                value = -1;
            token.kind = Token::Number;
            token.value = int(value);
        } else if (c == u'\'') {
            if (atStatementStart(tokens, count) && i + 2 < size && text[i + 1] == u'$' &&
                isNameStart(QChar(text[i + 2]))) {
                i += 2;
                while (i < size && isNameChar(QChar(text[i])))
                    ++i;
                token.kind = Token::Directive;
                token.text = QStringView(text + start, i - start);
                token.upper = upperCopy(text, upperLine, start, i);
                ++count;
                continue;
            }
            m_comment = i;
            break;
        } else if (c == u'"') {
            ++i;
            while (i < size && text[i] != u'"')
                ++i;
            if (i < size)
                ++i;
            token.kind = Token::String;
        } else if (c == u'&' && i + 1 < size &&
                   QStringView(u"HBOhbo").contains(QChar(text[i + 1]))) {
            i += 2;
            while (i < size && QChar(text[i]).isLetterOrNumber())
                ++i;
            token.kind = Token::Number;
        } else {
            ++i;
            if (flags & Alone) {
                token.symbol = c;
                m_colons += c == u':';
            } else {
                // Runs on up to a space, a symbol that stands alone, a word
                // or a number.
                while (i < size) {
                    const char16_t u = text[i];
                    if (u < 0x80 ? kFlags[u] != 0
                                 : QChar(u).isSpace() || isNameStartBeyondAscii(QChar(u)) ||
                                       QChar(u).isDigit())
                        break;
                    ++i;
                }
                if (i - start == 1)
                    token.symbol = c;
            }
            token.kind = Token::Symbol;
        }
        token.text = QStringView(text + start, i - start);
        ++count;
    }
    return Span(tokens, count);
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

QStringView ProgramLines::lineTo(qsizetype end) {
    const qsizetype start = m_next;
    m_next = end + 1;
    if (end + 1 < m_text.size() && m_text[end] == u'\r' && m_text[end + 1] == u'\n')
        ++m_next;
    ++m_count;
    return m_text.sliced(start, end - start);
}

QStringView ProgramLines::next() {
    return lineTo(findFirstOf(m_text.utf16(), m_next, m_text.size(), u'\n', u'\r', u'\n'));
}

QStringView ProgramLines::next(qsizetype& firstColon) {
    const qsizetype size = m_text.size();
    const char16_t* data = m_text.utf16();
    qsizetype end = findFirstOf(data, m_next, size, u'\n', u'\r', u':');
    firstColon = -1;
    if (end < size && data[end] == u':') {
        firstColon = end - m_next;
        end = findFirstOf(data, end + 1, size, u'\n', u'\r', u'\n');
    }
    return lineTo(end);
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
