#pragma once

#include "programflow.h"
#include "programlexer.h"
#include "programmodel.h"
#include "programrules.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <array>
#include <limits>
#include <optional>
#include <vector>

// The rules' checker, shared by its two halves: reading the statements
// into the flow graph with the rules a statement alone decides
// (programstatements.cpp), and the rules over the whole program and its
// flow (programrules.cpp). Inside the check library only.
namespace reference::rules::detail {

using flow::kAllServos;
using flow::ServoMask;
using lexer::Span;
using lexer::Token;

using Args = QVarLengthArray<Span, 32>;

template <std::size_t N> bool isWord(QStringView upper, const char (&word)[N]) {
    return lexer::sameWord(upper, word);
}

// The arguments of a statement: its tokens after the first, split at the
// commas. A blank position between commas is an empty argument.
inline Args arguments(Span statement) {
    Args args;
    if (statement.size() < 2)
        return args;
    std::size_t start = 1;
    for (std::size_t i = 1; i <= statement.size(); ++i) {
        if (i == statement.size() || statement[i].isSymbol(u',')) {
            args.push_back(statement.subspan(start, i - start));
            start = i + 1;
        }
    }
    return args;
}

template <std::size_t N> std::size_t findWord(Span s, std::size_t from, const char (&word)[N]) {
    while (from < s.size() && !s[from].is(word))
        ++from;
    return from;
}

// ---- Servos ----------------------------------------------------------------

inline ServoMask servoBit(int servo) {
    return servo >= 0 && servo < 32 ? ServoMask(1) << servo : 0;
}

struct Group {
    QLatin1StringView name;
    int first;
    int count;
};
// The servo groups of the MR-C3000 family and the servos each covers.
constexpr Group kGroups[] = {
    {QLatin1StringView("G6A"), 0, 6},  {QLatin1StringView("G6B"), 6, 6},
    {QLatin1StringView("G6C"), 12, 6}, {QLatin1StringView("G6D"), 18, 6},
    {QLatin1StringView("G6E"), 24, 6}, {QLatin1StringView("G8A"), 0, 8},
    {QLatin1StringView("G8B"), 8, 8},  {QLatin1StringView("G8C"), 16, 8},
    {QLatin1StringView("G8D"), 24, 8}, {QLatin1StringView("G12"), 0, 12},
    {QLatin1StringView("G16"), 0, 16}, {QLatin1StringView("G24"), 0, 24},
    {QLatin1StringView("G32"), 0, 32},
};

inline const Group* groupArg(Span arg) {
    // Every group's name is G and two more characters: anything else is
    // told apart without comparing it with each.
    if (arg.size() != 1 || arg[0].kind != Token::Word || arg[0].upper.size() != 3 ||
        arg[0].upper[0] != u'G')
        return nullptr;
    const QStringView name = arg[0].upper;
    for (const Group& group : kGroups) {
        if (name[1] == QLatin1Char(group.name[1]) && name[2] == QLatin1Char(group.name[2]))
            return &group;
    }
    return nullptr;
}

inline ServoMask groupMask(const Group& group) {
    ServoMask mask = 0;
    for (int i = 0; i < group.count; ++i)
        mask |= servoBit(group.first + i);
    return mask;
}

// A plain decimal number, nothing for anything else: digits of other
// scripts (the lexer takes them as digits too) are no number, as for
// QString::toInt; so is one past int's range. The lexer reads the value.
inline std::optional<int> decimal(Span arg) {
    if (arg.size() != 1 || arg[0].kind != Token::Number || arg[0].value < 0)
        return std::nullopt;
    return arg[0].value;
}

constexpr ServoMask kFirstSix = 0x3F;

// The servos that positions of a list move: those whose position is not
// blank, counting from `first`.
inline ServoMask positionsMask(const Args& args, qsizetype from, int first, int count) {
    ServoMask mask = 0;
    for (qsizetype i = from; i < args.size() && i - from < count; ++i) {
        if (!args[i].empty())
            mask |= servoBit(first + int(i - from));
    }
    return mask;
}

// ---- Statement words ----------------------------------------------------------

// The command words whose statements the checker reads for more than their
// families: told once per word (the word cache keeps it) and then switched
// on, instead of comparing a statement's first word with each in turn.
enum class Keyword : unsigned char {
    None,
    Goto,
    Gosub,
    On,
    If,
    ElseIf,
    Else,
    EndIf,
    For,
    Next,
    Return,
    End,
    Stop,
    Run,
    Action,
    Rx,
    Erx,
    Motor,
    AiMotor,
    MotorOff,
    Pos,
    MovePos,
    Move,
    Move24,
    Servo,
    FastServo,
};

// The keyword an upper-case word is, None for any other.
Keyword keywordOf(QStringView upper);

// ---- The statements as a flow graph ------------------------------------------

struct Node {
    enum Kind {
        Plain,
        Stop,    // the way ends, or cannot be followed from here
        Jump,    // GOTO, ON...GOTO, a receive that jumps when nothing came
        Call,    // GOSUB
        Return,  // RETURN
        Branch,  // a one-line IF: its THEN part next, `alt` otherwise
        IfBlock, // IF ... THEN opening a block
        ElseIf,  // ELSEIF ... THEN of a block
        Else,    // ELSE of a block
        EndIf,
        For,
        Next,
        Enable,  // MOTOR
        Disable, // MOTOROFF
        Move     // a statement that moves servos
    };
    Kind kind = Plain;
    int line = 0;
    int column = 0;
    int length = 0;
    QStringView word; // into the program's text
    // Jump and Call: per target, the model's label index; -1 for a target
    // that cannot be followed.
    QVarLengthArray<int, 1> targets;
    bool fallsThrough = false; // a jump that may also run on
    ServoMask mask = 0;
    int next = -1;  // where the end of a one-line IF's THEN part runs on
    int alt = -1;   // where a one-line IF goes when its condition fails
    int block = -1; // the IF block of IfBlock, ElseIf, Else, EndIf
    int loop = -1;  // Next: its FOR; others: the innermost FOR open
    ServoMask trueEnables = 0;
    ServoMask falseEnables = 0;
};

struct Block {
    QVector<int> branches; // its ELSEIF and ELSE nodes, in order
    int endIf = -1;
};

struct Loop {
    int forNode = -1;
    int nextNode = -1;
    int parent = -1; // the loop around it
    QString variable;
    // Crossed with the loop it encloses (NEXT I before NEXT J): its own NEXT
    // names that loop's variable, which is the same fault, told once.
    QString crossed;
};

// A variable set to a number: what a MOTOR flag is made of.
struct Assignment {
    int node;
    QString variable;
    std::optional<int> value; // none for anything but a number
};

// A condition "V = n" or "V <> n".
struct Condition {
    QString variable;
    int value = 0;
    bool equal = true;
};

class Checker {
public:
    Checker(QStringView program, const Families& families, const CheckOptions& options)
        : m_program(program), m_families(families), m_options(options) {}

    CheckResult run();

private:
    void readLines();
    void line(int number, Span tokens, int colons);
    void segment(Span s, int line, bool ifPart);
    void statement(Span s, int line, bool ifPart);
    void jumpTarget(const Token& token, Node& node);
    // `firstFamilies`: what familiesOf() gives for the first token, when the
    // caller has looked it up already.
    static constexpr int kNotLookedUp = -2;
    void checkController(Span s, int firstFamilies = kNotLookedUp);
    void checkMove(Span s, const Args& args, QStringView command);
    void add(const Token& at, const char* code, const QString& message, int line = 0,
             int length = -1);
    int addNode(Node::Kind kind, const Token& at, int line);
    std::optional<ServoMask> moveMask(QStringView command, const Args& args) const;
    ServoMask motorMask(Span s) const;
    ServoMask motorOffMask(Span s) const;
    std::optional<Condition> condition(Span s) const;
    void closeStructures();
    void motorFlags();
    void jumpsIntoLoops();
    void followServos();
    void controllerLimits();
    void silence();
    int land(int index) const;
    int fallFrom(int index) const;
    int falseEdge(int index) const;
    int labelNode(int label) const;
    // The families the reference names a word (upper case) for, as in
    // Families; -1 for a word it does not name.
    int familiesOf(QStringView upper) { return lookUp(upper).families; }
    struct CachedWord;
    // The word's entry in the cache, looked up in the reference when it is
    // not there yet. Inline for the word found, nearly every time.
    const CachedWord& lookUp(QStringView upper) {
        if (upper.isEmpty())
            return kNoWord;
        CachedWord& cached = m_wordCache[(std::size_t(upper.size()) * 31 +
                                          upper.front().unicode() * 7 + upper.back().unicode()) %
                                         m_wordCache.size()];
        if (cached.word.size() == upper.size()) {
            const QChar* a = cached.word.constData();
            const QChar* b = upper.data();
            qsizetype k = 0;
            while (k < upper.size() && a[k] == b[k])
                ++k;
            if (k == upper.size())
                return cached;
        }
        return lookUpAgain(cached, upper);
    }
    const CachedWord& lookUpAgain(CachedWord& cached, QStringView upper);
    bool moveWithGroup(Span s, int line);
    bool isDeclaredOrLabel(const QString& key) const {
        return m_model.nameIndex(key) >= 0 || m_model.labelIndex(key) >= 0;
    }

    QStringView m_program;
    std::vector<QStringView> m_lines; // the program's, from the declarations' pass
    const Families& m_families;
    // The words looked up last, by a cheap hash of their letters: a program
    // uses a few dozen words over and over. 256 slots, not fewer: with 64,
    // words of one motion routine shared a slot (DELAY and G6B) and pushed
    // each other out at every line.
    struct CachedWord {
        QString word;
        int families = -1;
        Keyword keyword = Keyword::None;
    };
    static const CachedWord kNoWord;
    std::array<CachedWord, 256> m_wordCache;
    CheckOptions m_options;
    ProgramModel m_model;
    int m_family = 0;
    QSet<QString> m_twice;
    QHash<QString, ServoMask> m_poses;
    QHash<QString, int> m_familyFindings; // word -> its RB301 finding
    QVector<std::pair<int, QString>> m_pendingPoses;
    // The label at the line's start, upper case: a view of the line read,
    // valid while it is read; empty for none.
    QStringView m_lineLabel;
    QVector<int> m_labelNodes; // per model label
    std::vector<Node> m_nodes;
    QVector<Block> m_blocks;
    QVector<int> m_openBlocks;
    QVector<Loop> m_loops;
    QVector<int> m_openLoops;
    QVector<Assignment> m_assignments;
    QHash<int, Condition> m_conditions; // per IF node
    QSet<QString> m_disabledEverywhere;
    QHash<int, QSet<QString>> m_disabledAt;
    int m_computedJumps = 0;
    int m_firstComputed = -1;
    QVector<ProgramFinding> m_findings;
    int m_line = 0;
};

// The codes to silence that a comment "' tamsa: disable=RB101,RB202" names;
// nothing for any other comment.
QStringList disabledCodes(QStringView comment);

} // namespace reference::rules::detail
