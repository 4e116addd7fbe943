#pragma once

#include <QString>
#include <QStringView>
#include <QVector>

#include <limits>
#include <span>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <vector>

// Reading a RoboBASIC program's lines as tokens: the one lexer of the
// checker, the program model, the program view's colours and the language
// server. A line is read on its own, into tokens that point into it; nothing
// is kept per character, and a line yields at most kMaxLineTokens tokens, so
// the work and the memory follow the text's size whatever it holds.
namespace reference {

// One token of a program line as the checker reads it: what a program view
// colours. Words are names and keywords (a keyword is a word the reference's
// word resolution names); a directive is "'$" and its name ("'$DEVICE"), a
// keyword and no comment; a comment runs from "'" or REMARK to the line's
// end.
struct ProgramToken {
    enum Kind { Word, Number, String, Symbol, Directive, Comment };
    Kind kind = Word;
    int start = 0; // in the line, 0-based
    int length = 0;
    bool operator==(const ProgramToken&) const = default;
};

// The tokens of one line (without its line end), in order.
QVector<ProgramToken> programLineTokens(QStringView line);

// No real line comes near this many tokens (a MOVE24 line has about fifty);
// the rest of a longer line is not read, and the checker says so.
constexpr qsizetype kMaxLineTokens = 1 << 16;

namespace lexer {

// Whether an upper-case text is this word (ASCII, upper case), compared
// here rather than by a call: statements are compared with many words,
// and the size alone tells most of them apart.
template <std::size_t N> Q_ALWAYS_INLINE bool sameWord(QStringView upper, const char (&word)[N]) {
    if (upper.size() != qsizetype(N - 1))
        return false;
    for (std::size_t i = 0; i + 1 < N; ++i) {
        if (upper[qsizetype(i)] != char16_t(word[i]))
            return false;
    }
    return true;
}

struct Token {
    // In the order of ProgramToken::Kind.
    enum Kind { Word, Number, String, Symbol, Directive };
    Kind kind = Symbol;
    // A symbol of one character: that character, told by one comparison
    // (statements and arguments are split at these); 0 for anything else.
    char16_t symbol = 0;
    QStringView text;
    // Words and directives only: the text in upper case, a view into the
    // line's upper-cased copy, valid while the line is read.
    QStringView upper;
    int column = 0; // 1-based
    // A number of ASCII digits: its value; -1 for any other token, for
    // digits of other scripts and for a number past int's range.
    int value = -1;
    // The upper-case text as a key for a look-up, without a copy: valid as
    // long as the line.
    QString key() const { return QString::fromRawData(upper.data(), upper.size()); }
    template <std::size_t N> bool is(const char (&upperWord)[N]) const {
        return (kind == Word || kind == Directive) && sameWord(upper, upperWord);
    }
    bool isSymbol(char16_t c) const { return symbol == c; }
    int endColumn() const { return column + int(text.size()); }
};

using Span = std::span<const Token>;

// The tokens of one line up to its comment. A "'" starts a comment, except
// "'$" and a letter at a statement's start, which is a compiler directive;
// REMARK at a statement's start makes the rest of the line a comment. Runs
// of symbols that mean nothing apart (operators, stray control characters)
// are one token. At most `most` tokens are read.
class LineReader {
public:
    // Reads a line; the tokens are valid until the next read.
    Span read(QStringView line, qsizetype most = kMaxLineTokens);
    // Where the line's comment starts, -1 for none (or not reached).
    qsizetype commentStart() const { return m_comment; }
    // Whether the line had more tokens than were read.
    bool truncated() const { return m_truncated; }
    // How many of the tokens read are ":" (a label's colon among them):
    // most lines hold one statement and need not be split.
    int colons() const { return m_colons; }

private:
    QString m_upper;
    std::vector<Token> m_tokens;
    qsizetype m_comment = -1;
    bool m_truncated = false;
    int m_colons = 0;
};

// The first token after a line's label: 2 after "LABEL:" (or "100:"), 1
// after a line number, 0 without a label.
int statementStart(Span tokens);
// A label's key: upper case for a name, the digits for a line number.
QString labelKey(const Token& token);

// Statements split at ":" (a label's colon excluded: pass the tokens from
// statementStart on). Calls `each(span)` for each, empty ones included.
template <typename F> void forEachStatement(Span tokens, F each) {
    std::size_t from = 0;
    for (std::size_t i = 0; i <= tokens.size(); ++i) {
        if (i == tokens.size() || tokens[i].isSymbol(u':')) {
            each(tokens.subspan(from, i - from));
            from = i + 1;
        }
    }
}

// The first of the characters a, b or c in [from, size) of `text`, or
// `size` for none: a look at eight characters a step where the processor
// allows, as most of a line holds none of them.
inline qsizetype findFirstOf(const char16_t* text, qsizetype from, qsizetype size, char16_t a,
                             char16_t b, char16_t c) {
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i va = _mm_set1_epi16(short(a));
    const __m128i vb = _mm_set1_epi16(short(b));
    const __m128i vc = _mm_set1_epi16(short(c));
    for (; i + 8 <= size; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(chunk, va), _mm_cmpeq_epi16(chunk, vb)),
                         _mm_cmpeq_epi16(chunk, vc));
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0)
            return i + __builtin_ctz(unsigned(mask)) / 2;
    }
#endif
    for (; i < size; ++i) {
        if (text[i] == a || text[i] == b || text[i] == c)
            return i;
    }
    return size;
}

// A program's lines (LF, CR LF and a lone CR end a line).
class ProgramLines {
public:
    explicit ProgramLines(QStringView text) : m_text(text) {}
    bool atEnd() const { return m_next >= m_text.size(); }
    QStringView next();
    // The same, with where the line's first ":" is (-1 for none), found in
    // the same look over the text as the line's end.
    QStringView next(qsizetype& firstColon);
    // How many lines have been taken.
    int count() const { return m_count; }

private:
    // The line from where the next starts to `end`, its line end taken.
    QStringView lineTo(qsizetype end);

    QStringView m_text;
    qsizetype m_next = 0;
    int m_count = 0;
};

bool isNameStartBeyondAscii(QChar c);
bool isNameCharBeyondAscii(QChar c);

// Hangul syllables, the common CJK ideographs, hiragana and katakana:
// letters without case, which Korean and Japanese labels and variables are
// written in, told here without a look-up in Qt's tables.
inline bool isCaselessLetter(char16_t u) {
    return (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0x4E00 && u <= 0x9FA5) ||
           (u >= 0x3041 && u <= 0x3096) || (u >= 0x30A1 && u <= 0x30FA) ||
           (u >= 0x30FC && u <= 0x30FE);
}

// Inline for ASCII, which nearly every character of a program is.
inline bool isNameStart(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'_';
    return isNameStartBeyondAscii(c);
}
inline bool isNameChar(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80) {
        return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
               u == u'_';
    }
    return isNameCharBeyondAscii(c);
}

} // namespace lexer

} // namespace reference
