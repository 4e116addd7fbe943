#include "programcheck.h"

#include "commandpage.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <limits>
#include <optional>
#include <span>

namespace reference {

namespace {

// ---- Reading the text ------------------------------------------------------

struct Token {
    // In the order of ProgramToken::Kind.
    enum Kind { Word, Number, String, Symbol, Directive };
    Kind kind = Symbol;
    QStringView text;
    // Words and directives only: the text in upper case, a view into the
    // line's upper-cased copy, valid while the line is read.
    QStringView upper;
    int column = 0;
    // The upper-case text as a key for a look-up, without a copy: valid as
    // long as the line.
    QString key() const { return QString::fromRawData(upper.data(), upper.size()); }
    template <std::size_t N> bool is(const char (&upperWord)[N]) const {
        return (kind == Word || kind == Directive) &&
               upper == QLatin1StringView(upperWord, qsizetype(N - 1));
    }
    bool isSymbol(char16_t c) const { return kind == Symbol && text.size() == 1 && text[0] == c; }
};

bool isAsciiLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool isNameStart(QChar c) {
    if (c.unicode() < 0x80)
        return isAsciiLetter(c.unicode()) || c == u'_';
    return c.isLetter();
}
bool isNameChar(QChar c) {
    if (c.unicode() < 0x80)
        return isAsciiLetter(c.unicode()) || (c >= u'0' && c <= u'9') || c == u'_';
    return c.isLetterOrNumber() || c.isMark();
}

// The tokens of one line up to its comment. A "'" starts a comment, except
// "'$" and a letter at a statement's start, which is a compiler directive;
// REMARK at a statement's start makes the rest of the line a comment.
// The tokens are appended to `tokens`; the words are upper-cased character
// by character into `upperLine`, at their places in the line (it must be
// as long as the line).
// At most `most` tokens are read. Returns where the line's comment starts,
// or -1 when it has none (or it was not reached).
qsizetype tokenize(QStringView line, QChar* upperLine, QVector<Token>& tokens, qsizetype most) {
    const qsizetype size = line.size();
    const qsizetype firstToken = tokens.size();
    qsizetype i = 0;
    // Whether the next token starts a statement: at the line's start, after
    // a label's colon, after a ":" between statements.
    const auto atStatementStart = [&tokens, firstToken] {
        return tokens.size() == firstToken || tokens.constLast().isSymbol(u':');
    };
    while (i < size && tokens.size() - firstToken < most) {
        const QChar c = line[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token token;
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
                return i;
            }
        } else if (c == u'"') {
            ++i;
            while (i < size && line[i] != u'"')
                ++i;
            if (i < size)
                ++i;
            token.kind = Token::String;
        } else if (isNameStart(c)) {
            while (i < size && isNameChar(line[i]))
                ++i;
            token.kind = Token::Word;
        } else if (c.isDigit()) {
            while (i < size && c.isDigit() && line[i].isDigit())
                ++i;
            token.kind = Token::Number;
        } else if (c == u'&' && i + 1 < size && QStringLiteral("HBOhbo").contains(line[i + 1])) {
            i += 2;
            while (i < size && line[i].isLetterOrNumber())
                ++i;
            token.kind = Token::Number;
        } else {
            ++i;
            token.kind = Token::Symbol;
        }
        token.text = line.sliced(start, i - start);
        if (token.kind == Token::Word || token.kind == Token::Directive) {
            for (qsizetype k = start; k < i; ++k) {
                const char16_t u = line[k].unicode();
                upperLine[k] = u < 0x80 ? QChar(u >= u'a' && u <= u'z' ? char16_t(u - 32) : u)
                                        : line[k].toUpper();
            }
            token.upper = QStringView(upperLine + start, i - start);
        }
        if (token.kind == Token::Word && token.upper == QLatin1StringView("REMARK") &&
            atStatementStart())
            return start;
        tokens.push_back(token);
    }
    return -1;
}

using Span = std::span<const Token>;
using Args = QVarLengthArray<Span, 32>;

// The arguments of a statement: its tokens after the first, split at the
// commas. A blank position between commas is an empty argument.
Args arguments(Span statement) {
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

// ---- Servos ----------------------------------------------------------------

using ServoMask = quint32;
constexpr ServoMask kAllServos = 0xFFFFFFFFu;

ServoMask servoBit(int servo) {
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

const Group* groupNamed(QStringView upper) {
    for (const Group& group : kGroups) {
        if (upper == group.name)
            return &group;
    }
    return nullptr;
}

ServoMask groupMask(const Group& group) {
    ServoMask mask = 0;
    for (int i = 0; i < group.count; ++i)
        mask |= servoBit(group.first + i);
    return mask;
}

// A plain decimal number, nothing for anything else.
std::optional<int> decimal(Span arg) {
    if (arg.size() != 1 || arg[0].kind != Token::Number || !arg[0].text[0].isDigit())
        return std::nullopt;
    bool ok = false;
    const int value = arg[0].text.toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

const Group* groupArg(Span arg) {
    return arg.size() == 1 && arg[0].kind == Token::Word ? groupNamed(arg[0].upper) : nullptr;
}

constexpr ServoMask kFirstSix = 0x3F;

// The servos that positions of a list move: those whose position is not
// blank, counting from `first`.
ServoMask positionsMask(const Args& args, qsizetype from, int first, int count) {
    ServoMask mask = 0;
    for (qsizetype i = from; i < args.size() && i - from < count; ++i) {
        if (!args[i].empty())
            mask |= servoBit(first + int(i - from));
    }
    return mask;
}

// What a statement's command is, for the check.
enum class Dispatch {
    None,
    Movepos,
    Fastservo,
    Servo,
    Move24,
    Move,
    Action,
    Aimotor,
    Else,
    Elseif,
    End,
    Endif,
    Erx,
    For,
    Gosub,
    Goto,
    If,
    Motor,
    Motoroff,
    Next,
    On,
    Return,
    Run,
    Rx,
    Stop,
};

// The commands whose statements the check reads, by their upper-case name.
Dispatch dispatchOf(const QString& upper) {
    static const QHash<QString, Dispatch> table = {
        {QStringLiteral("MOVEPOS"), Dispatch::Movepos},
        {QStringLiteral("FASTSERVO"), Dispatch::Fastservo},
        {QStringLiteral("SERVO"), Dispatch::Servo},
        {QStringLiteral("MOVE24"), Dispatch::Move24},
        {QStringLiteral("MOVE"), Dispatch::Move},
        {QStringLiteral("ACTION"), Dispatch::Action},
        {QStringLiteral("AIMOTOR"), Dispatch::Aimotor},
        {QStringLiteral("ELSE"), Dispatch::Else},
        {QStringLiteral("ELSEIF"), Dispatch::Elseif},
        {QStringLiteral("END"), Dispatch::End},
        {QStringLiteral("ENDIF"), Dispatch::Endif},
        {QStringLiteral("ERX"), Dispatch::Erx},
        {QStringLiteral("FOR"), Dispatch::For},
        {QStringLiteral("GOSUB"), Dispatch::Gosub},
        {QStringLiteral("GOTO"), Dispatch::Goto},
        {QStringLiteral("IF"), Dispatch::If},
        {QStringLiteral("MOTOR"), Dispatch::Motor},
        {QStringLiteral("MOTOROFF"), Dispatch::Motoroff},
        {QStringLiteral("NEXT"), Dispatch::Next},
        {QStringLiteral("ON"), Dispatch::On},
        {QStringLiteral("RETURN"), Dispatch::Return},
        {QStringLiteral("RUN"), Dispatch::Run},
        {QStringLiteral("RX"), Dispatch::Rx},
        {QStringLiteral("STOP"), Dispatch::Stop},
    };
    return table.value(upper, Dispatch::None);
}

// ---- The flow of the program -------------------------------------------------

struct Node {
    enum Kind {
        Plain,   // runs on to the next statement
        Stop,    // the way ends, or cannot be followed from here
        Jump,    // GOTO, ON...GOTO, a receive that jumps when nothing came
        Call,    // GOSUB
        Return,  // RETURN
        Branch,  // a one-line IF: its THEN part next, `alt` otherwise
        IfBlock, // IF ... THEN opening a block
        ElseIf,  // ELSEIF ... THEN of a block
        Else,    // ELSE of a block
        EndIf,   // ENDIF
        For,     // FOR
        Next,    // NEXT
        Enable,  // MOTOR
        Disable, // MOTOROFF
        Move     // a statement that moves servos
    };
    Kind kind = Plain;
    int line = 0;
    int column = 0;
    QStringView word; // into the program's text
    // The labels a jump or call leads to (label keys); an empty key for a
    // target that cannot be followed.
    QStringList targets;
    bool fallsThrough = false; // a jump that may also run on
    ServoMask mask = 0;
    int next = -1;  // where a one-line IF's THEN part runs on
    int alt = -1;   // where a one-line IF goes when its condition fails
    int block = -1; // the IF block of IfBlock, ElseIf, Else, EndIf
    int loop = -1;  // the FOR of a NEXT
};

struct Block {
    QVector<int> branches; // its ELSEIF and ELSE nodes, in order
    int endIf = -1;
};

struct Label {
    int line = 0;
    int column = 0;
    int node = -1; // the first statement at or after it
    bool twice = false;
};

// The servo check's bound on the ways it follows: a program whose ways are
// more than this is left unchecked rather than checked in part.
constexpr int kStateBudget = 2'000'000;
// Deeper than any controller nests subroutines.
constexpr int kCallDepth = 8;

class Analysis {
public:
    explicit Analysis(const QHash<QString, int>& families) : m_families(families) {}

    QVector<ProgramFinding> run(QStringView program);

private:
    // The first token after a line's label.
    static int statementStart(Span tokens);
    static QString labelKey(const Token& token);
    // Reads one line's tokens: `m_lineTokens`.
    Span readLine(QStringView line, qsizetype most = std::numeric_limits<qsizetype>::max());
    // The labels, declarations, the controller and the poses of a line.
    void declare(int number, Span tokens);
    // The statements of a line.
    void statements(int number, Span tokens);
    void statement(Span s, int line, bool ifPart);
    void jumpTarget(const Token& token, Node& node);
    void checkController(Span s);
    void note(const Token& token, FindingSeverity severity, const QString& message);
    int addNode(Node::Kind kind, const Token& at, int line);
    std::optional<ServoMask> moveMask(Dispatch command, Span s) const;
    ServoMask motorMask(Span s) const;
    ServoMask motorOffMask(Span s) const;
    void resolveFlow();
    void followServos();
    int land(int index) const;
    int fallFrom(int index) const;
    int falseEdge(int index) const;
    bool isDeclaredOrLabel(const QString& key) const {
        return m_declared.contains(key) || m_labels.contains(key);
    }

    // Per word the reference names: 1 when an entry it names is for the
    // MR-C2000 family, 2 for the MR-C3000 family.
    const QHash<QString, int>& m_families;
    // The line being read, upper-cased, and its tokens: their upper-case
    // words point into it.
    QString m_lineUpper;
    QVector<Token> m_lineTokens;
    QHash<QString, Label> m_labels;
    QSet<QString> m_declared;
    QHash<QString, ServoMask> m_poses;
    int m_family = 0;
    QVector<Node> m_nodes;
    QVector<QVector<int>> m_targetNodes; // per node, -1 where not followed
    QVector<Block> m_blocks;
    QVector<int> m_openBlocks;
    QVector<int> m_openLoops;
    bool m_flowBroken = false;
    QVector<ProgramFinding> m_findings;
};

int Analysis::addNode(Node::Kind kind, const Token& at, int line) {
    Node& node = m_nodes.emplace_back();
    node.kind = kind;
    node.line = line;
    node.column = at.column;
    node.word = at.text;
    return int(m_nodes.size()) - 1;
}

void Analysis::note(const Token& token, FindingSeverity severity, const QString& message) {
    m_findings.push_back({0, token.column, severity, message, token.text.toString()});
}

// A key kept beyond the line it was read from: its own copy of the text.
QString owned(QStringView word) {
    return word.toString();
}

int Analysis::statementStart(Span tokens) {
    if (tokens.empty())
        return 0;
    const Token& first = tokens[0];
    if (first.kind == Token::Word && tokens.size() > 1 && tokens[1].isSymbol(u':') &&
        tokens[1].column == first.column + int(first.text.size()))
        return 2;
    // A line number serves as a label without a colon.
    if (first.kind == Token::Number && first.text[0].isDigit())
        return tokens.size() > 1 && tokens[1].isSymbol(u':') ? 2 : 1;
    return 0;
}

QString Analysis::labelKey(const Token& token) {
    return token.kind == Token::Word ? token.key() : token.text.toString();
}

void Analysis::declare(int number, Span tokens) {
    const int start = statementStart(tokens);
    const Token& first = tokens[0];
    const QString label = start > 0 ? owned(labelKey(first)) : QString();
    if (!label.isEmpty()) {
        auto it = m_labels.find(label);
        if (it != m_labels.end()) {
            it->twice = true;
            m_findings.push_back(
                {number, first.column, FindingSeverity::Error,
                 QCoreApplication::translate("ProgramCheck",
                                             "label \"%1\" is defined twice (first on line %2)")
                     .arg(first.text.toString())
                     .arg(it->line),
                 first.text.toString()});
        } else {
            m_labels.insert(label, {number, first.column, -1, false});
        }
    }
    const Span rest = tokens.subspan(std::size_t(start));
    if (rest.empty())
        return;
    const Token& command = rest[0];
    if (command.is("DIM")) {
        for (const Token& token : rest.subspan(1)) {
            if (token.kind == Token::Word && !token.is("AS") && !token.is("BYTE") &&
                !token.is("INTEGER"))
                m_declared.insert(owned(token.upper));
        }
    } else if (command.is("CONST") && rest.size() > 1 && rest[1].kind == Token::Word) {
        m_declared.insert(owned(rest[1].upper));
    } else if (command.kind == Token::Directive && command.upper == QLatin1String("'$DEVICE") &&
               m_family == 0) {
        QString device;
        for (const Token& token : rest.subspan(1))
            device += token.text;
        m_family = deviceFamily(device);
    } else if (command.is("POS") && !label.isEmpty()) {
        const Args args = arguments(rest);
        if (!args.isEmpty()) {
            if (const Group* group = groupArg(args[0]))
                m_poses.insert(label, positionsMask(args, 1, group->first, group->count));
        }
    }
}

void Analysis::checkController(Span s) {
    if (m_family == 0)
        return;
    for (const Token& token : s) {
        if (token.kind != Token::Word && token.kind != Token::Directive)
            continue;
        const QString key = token.key();
        const auto found = m_families.constFind(key);
        if (found == m_families.constEnd() || (*found & (m_family == 2000 ? 1 : 2)))
            continue;
        // A variable or a label of the program's own is no command.
        if (!isDeclaredOrLabel(key)) {
            note(token, FindingSeverity::Warning,
                 QCoreApplication::translate(
                     "ProgramCheck",
                     "%1 is not available on the %2 controllers this program names with "
                     "'$DEVICE")
                     .arg(token.text.toString(), m_family == 2000 ? QStringLiteral("MR-C2000")
                                                                  : QStringLiteral("MR-C3000")));
        }
    }
}

void Analysis::jumpTarget(const Token& token, Node& node) {
    QString key;
    if (token.kind == Token::Word)
        key = token.key();
    else if (token.kind == Token::Number && token.text[0].isDigit())
        key = token.text.toString();
    if (key.isEmpty()) {
        node.targets << QString();
        return;
    }
    const auto it = m_labels.constFind(key);
    if (it != m_labels.constEnd()) {
        node.targets << (it->twice ? QString() : it.key());
        return;
    }
    node.targets << QString();
    // A variable or a constant in a jump is no label this check can know.
    if (m_declared.contains(key))
        return;
    note(token, FindingSeverity::Error,
         QCoreApplication::translate("ProgramCheck", "\"%1\" is not a label of this program")
             .arg(token.text.toString()));
}

std::optional<ServoMask> Analysis::moveMask(Dispatch command, Span s) const {
    const Args args = arguments(s);
    if (args.isEmpty())
        return std::nullopt;
    if (command == Dispatch::Move) {
        if (const Group* group = groupArg(args[0]))
            return positionsMask(args, 1, group->first, group->count);
        // The MR-C2000 form: the positions of servos 0 to 5.
        if (m_family == 3000)
            return std::nullopt;
        return positionsMask(args, 0, 0, 6);
    }
    if (command == Dispatch::Move24)
        return positionsMask(args, 0, 0, 24);
    if (command == Dispatch::Servo || command == Dispatch::Fastservo) {
        const std::optional<int> servo = decimal(args[0]);
        if (!servo || servoBit(*servo) == 0)
            return std::nullopt;
        return servoBit(*servo);
    }
    if (command == Dispatch::Movepos && args[0].size() == 1) {
        const auto it = m_poses.constFind(args[0][0].key());
        if (it != m_poses.constEnd())
            return *it;
    }
    return std::nullopt;
}

// What a MOTOR statement enables. Where that cannot be told (a variable,
// a form not known), every servo: a way is never taken for one without
// MOTOR because of a MOTOR this check did not understand.
ServoMask Analysis::motorMask(Span s) const {
    const Args args = arguments(s);
    if (args.size() != 1)
        return kAllServos;
    if (const Group* group = groupArg(args[0]))
        return groupMask(*group);
    const std::optional<int> number = decimal(args[0]);
    if (!number)
        return kAllServos;
    // MR-C2000: 6 is every servo port, 0 to 5.
    if (*number == 6 && m_family == 2000)
        return kFirstSix;
    if (*number == 6 && m_family == 0)
        return kFirstSix | servoBit(6);
    return servoBit(*number);
}

// What a MOTOROFF statement disables: only what is certain.
ServoMask Analysis::motorOffMask(Span s) const {
    const Args args = arguments(s);
    if (args.size() != 1)
        return 0;
    if (const Group* group = groupArg(args[0]))
        return groupMask(*group);
    const std::optional<int> number = decimal(args[0]);
    if (!number)
        return 0;
    if (*number == 6)
        return m_family == 2000 ? kFirstSix : m_family == 3000 ? servoBit(6) : 0;
    return servoBit(*number);
}

void Analysis::statement(Span s, int line, bool ifPart) {
    if (s.empty())
        return;
    const Token& first = s[0];
    if (first.kind == Token::Directive) {
        if (!m_families.contains(first.key())) {
            note(first, FindingSeverity::Note,
                 QCoreApplication::translate(
                     "ProgramCheck",
                     "%1 is not in the reference (the reference may lack a newer keyword)")
                     .arg(first.text.toString()));
        }
        checkController(s.first(1));
        addNode(Node::Plain, first, line);
        return;
    }
    // "THEN label" jumps there.
    if (ifPart && s.size() == 1 &&
        (first.kind == Token::Number || m_labels.contains(first.key()))) {
        const int index = addNode(Node::Jump, first, line);
        jumpTarget(first, m_nodes[index]);
        return;
    }
    if (first.kind != Token::Word) {
        addNode(Node::Stop, first, line);
        return;
    }
    const QString word = first.key();
    // An assignment, to a variable or one of its bits.
    if (s.size() > 1 && (s[1].isSymbol(u'=') || s[1].isSymbol(u'.'))) {
        checkController(s.subspan(1));
        addNode(Node::Plain, first, line);
        return;
    }
    if (!m_families.contains(word)) {
        if (!isDeclaredOrLabel(word)) {
            note(first, FindingSeverity::Note,
                 QCoreApplication::translate(
                     "ProgramCheck",
                     "%1 is not in the reference (the reference may lack a newer keyword)")
                     .arg(first.text.toString()));
        }
        addNode(Node::Stop, first, line);
        return;
    }
    const Dispatch cmd = dispatchOf(word);
    if (cmd == Dispatch::Goto || cmd == Dispatch::Gosub) {
        if (s.size() < 2) {
            addNode(Node::Stop, first, line);
            return;
        }
        // GOTO AUTO enters the firmware's own program.
        if (cmd == Dispatch::Goto && s[1].kind == Token::Word && !m_labels.contains(s[1].key()) &&
            m_families.contains(QStringLiteral("GOTO ") + s[1].key())) {
            checkController(s.first(1));
            addNode(Node::Stop, first, line);
            return;
        }
        checkController(s.first(1));
        const int index = addNode(cmd == Dispatch::Goto ? Node::Jump : Node::Call, first, line);
        jumpTarget(s[1], m_nodes[index]);
        return;
    }
    if (cmd == Dispatch::On) {
        std::size_t go = 1;
        while (go < s.size() && !s[go].is("GOTO"))
            ++go;
        checkController(s.first(std::min(go + 1, s.size())));
        if (go >= s.size()) {
            addNode(Node::Stop, first, line);
            return;
        }
        const int index = addNode(Node::Jump, first, line);
        m_nodes[index].fallsThrough = true;
        for (const Span target : arguments(s.subspan(go))) {
            if (target.size() == 1)
                jumpTarget(target[0], m_nodes[index]);
            else
                m_nodes[index].targets << QString();
        }
        return;
    }
    checkController(s);
    if (cmd == Dispatch::If) {
        std::size_t then = 1;
        while (then < s.size() && !s[then].is("THEN"))
            ++then;
        if (then >= s.size()) {
            addNode(Node::Stop, first, line);
            return;
        }
        if (then + 1 == s.size()) {
            const int index = addNode(Node::IfBlock, first, line);
            m_nodes[index].block = int(m_blocks.size());
            m_openBlocks.push_back(int(m_blocks.size()));
            m_blocks.push_back({});
            return;
        }
        std::size_t otherwise = then + 1;
        while (otherwise < s.size() && !s[otherwise].is("ELSE"))
            ++otherwise;
        const int branch = addNode(Node::Branch, first, line);
        const Span thenPart = s.subspan(then + 1, otherwise - then - 1);
        statement(thenPart, line, true);
        const int thenNode = branch + 1;
        int elseNode = -1;
        if (otherwise + 1 < s.size()) {
            elseNode = int(m_nodes.size());
            statement(s.subspan(otherwise + 1), line, true);
        }
        const int after = int(m_nodes.size());
        // Each part must be one statement for its way to be followed.
        if (thenNode + 1 != (elseNode < 0 ? after : elseNode) ||
            (elseNode >= 0 && elseNode + 1 != after)) {
            m_flowBroken = true;
            return;
        }
        m_nodes[thenNode].next = after;
        m_nodes[branch].alt = elseNode >= 0 ? elseNode : after;
        return;
    }
    if (cmd == Dispatch::Elseif || cmd == Dispatch::Else || cmd == Dispatch::Endif) {
        if (m_openBlocks.isEmpty()) {
            m_flowBroken = true;
            addNode(Node::Stop, first, line);
            return;
        }
        const int block = m_openBlocks.constLast();
        const int index = addNode(cmd == Dispatch::Elseif ? Node::ElseIf
                                  : cmd == Dispatch::Else ? Node::Else
                                                          : Node::EndIf,
                                  first, line);
        m_nodes[index].block = block;
        if (cmd == Dispatch::Endif) {
            m_blocks[block].endIf = index;
            m_openBlocks.pop_back();
        } else {
            m_blocks[block].branches.push_back(index);
            if (cmd == Dispatch::Elseif && !s[s.size() - 1].is("THEN"))
                m_flowBroken = true;
            if (cmd == Dispatch::Else && s.size() > 1)
                statement(s.subspan(1), line, false);
        }
        return;
    }
    if (cmd == Dispatch::For) {
        m_openLoops.push_back(addNode(Node::For, first, line));
        return;
    }
    if (cmd == Dispatch::Next) {
        const int index = addNode(Node::Next, first, line);
        if (!m_openLoops.isEmpty())
            m_nodes[index].loop = m_openLoops.takeLast();
        return;
    }
    if (cmd == Dispatch::Return) {
        addNode(Node::Return, first, line);
        return;
    }
    // Ends, or hands over to something whose way this check cannot see.
    if (cmd == Dispatch::End || cmd == Dispatch::Stop || cmd == Dispatch::Run ||
        cmd == Dispatch::Action) {
        addNode(Node::Stop, first, line);
        return;
    }
    if (cmd == Dispatch::Rx || cmd == Dispatch::Erx) {
        const Args args = arguments(s);
        if (args.size() == 3 && args[2].size() == 1 && m_labels.contains(args[2][0].key())) {
            const int index = addNode(Node::Jump, first, line);
            m_nodes[index].fallsThrough = true;
            jumpTarget(args[2][0], m_nodes[index]);
            return;
        }
        addNode(Node::Plain, first, line);
        return;
    }
    if (cmd == Dispatch::Motor) {
        const int index = addNode(Node::Enable, first, line);
        m_nodes[index].mask = motorMask(s);
        return;
    }
    if (cmd == Dispatch::Aimotor) {
        const int index = addNode(Node::Enable, first, line);
        m_nodes[index].mask = kAllServos;
        return;
    }
    if (cmd == Dispatch::Motoroff) {
        const int index = addNode(Node::Disable, first, line);
        m_nodes[index].mask = motorOffMask(s);
        return;
    }
    if (const std::optional<ServoMask> moved = moveMask(cmd, s); moved && *moved != 0) {
        const int index = addNode(Node::Move, first, line);
        m_nodes[index].mask = *moved;
        return;
    }
    addNode(Node::Plain, first, line);
}

int Analysis::land(int index) const {
    if (index < 0 || index >= int(m_nodes.size()))
        return -1;
    const Node& node = m_nodes[index];
    // Running into the ELSEIF or ELSE of a block ends the branch just run.
    if (node.kind == Node::ElseIf || node.kind == Node::Else)
        return m_blocks[node.block].endIf;
    return index;
}

int Analysis::fallFrom(int index) const {
    const Node& node = m_nodes[index];
    return land(node.next >= 0 ? node.next : index + 1);
}

int Analysis::falseEdge(int index) const {
    const Block& block = m_blocks[m_nodes[index].block];
    for (const int branch : block.branches) {
        if (branch > index)
            return branch;
    }
    return block.endIf;
}

void Analysis::resolveFlow() {
    if (!m_openBlocks.isEmpty())
        m_flowBroken = true;
    m_targetNodes.resize(m_nodes.size());
    for (int i = 0; i < int(m_nodes.size()); ++i) {
        for (const QString& target : std::as_const(m_nodes[i].targets)) {
            const int node = target.isEmpty() ? -1 : m_labels.value(target).node;
            m_targetNodes[i].push_back(node);
        }
    }
}

// Which servos are enabled for certain when each statement runs, over
// every way from the start, following GOTO, GOSUB and RETURN with the
// subroutines' return places: an enabled set per statement and call stack,
// narrowed until nothing changes. A way that cannot be followed ends; the
// whole check gives up when the ways are too many.
void Analysis::followServos() {
    if (m_flowBroken || m_nodes.isEmpty())
        return;
    // Call stacks are interned: stack 0 is the empty one, and each other
    // stack is its parent with one return place pushed.
    struct Stack {
        int parent = -1;
        int returnTo = -1;
        int depth = 0;
    };
    QVector<Stack> stacks{Stack{}};
    QHash<qint64, int> pushed; // (stack, return place) -> stack
    const auto push = [&stacks, &pushed](int stack, int returnTo) {
        const qint64 key = (qint64(stack) << 32) | quint32(returnTo);
        const auto it = pushed.constFind(key);
        if (it != pushed.constEnd())
            return *it;
        stacks.push_back({stack, returnTo, stacks[stack].depth + 1});
        const int id = int(stacks.size()) - 1;
        pushed.insert(key, id);
        return id;
    };
    const auto stateKey = [](int node, int stack) { return (qint64(stack) << 32) | quint32(node); };

    // Outside any subroutine, where most of a program runs, the enabled
    // sets are kept by statement (with a bit for "reached"); inside, by
    // statement and stack.
    constexpr quint64 kReached = quint64(1) << 32;
    QVector<quint64> outside(m_nodes.size(), 0);
    QHash<qint64, ServoMask> enabled;
    QVector<qint64> work;
    const auto reach = [&](int node, int stack, ServoMask mask) {
        if (node < 0)
            return;
        const qint64 key = stateKey(node, stack);
        if (stack == 0) {
            quint64& known = outside[node];
            if (!(known & kReached)) {
                known = kReached | mask;
                work.push_back(key);
            } else if ((ServoMask(known) & mask) != ServoMask(known)) {
                known = kReached | (ServoMask(known) & mask);
                work.push_back(key);
            }
            return;
        }
        auto it = enabled.find(key);
        if (it == enabled.end()) {
            enabled.insert(key, mask);
            work.push_back(key);
        } else if ((*it & mask) != *it) {
            *it &= mask;
            work.push_back(key);
        }
    };
    reach(0, 0, 0);
    int steps = 0;
    while (!work.isEmpty()) {
        if (++steps > kStateBudget)
            return;
        const qint64 key = work.takeLast();
        const int index = int(key & 0xFFFFFFFF);
        const int stack = int(key >> 32);
        const ServoMask mask = stack == 0 ? ServoMask(outside[index]) : enabled.value(key);
        const Node& node = m_nodes[index];
        const auto goTo = [stack, &reach](int target, ServoMask with) {
            reach(target, stack, with);
        };
        switch (node.kind) {
        case Node::Stop:
            break;
        case Node::Enable:
            goTo(fallFrom(index), mask | node.mask);
            break;
        case Node::Disable:
            goTo(fallFrom(index), mask & ~node.mask);
            break;
        case Node::Jump:
            for (const int target : m_targetNodes[index])
                goTo(land(target), mask);
            if (node.fallsThrough)
                goTo(fallFrom(index), mask);
            break;
        case Node::Call: {
            const int target = m_targetNodes[index].value(0, -1);
            if (target < 0 || stacks[stack].depth >= kCallDepth)
                break;
            const int returnTo = fallFrom(index);
            // Returning to the end of the program ends the way there.
            reach(land(target), push(stack, returnTo), mask);
            break;
        }
        case Node::Return:
            if (stack != 0)
                reach(stacks[stack].returnTo, stacks[stack].parent, mask);
            break;
        case Node::Branch:
            goTo(index + 1, mask);
            goTo(land(node.alt), mask);
            break;
        case Node::IfBlock:
        case Node::ElseIf:
            goTo(fallFrom(index), mask);
            goTo(falseEdge(index), mask);
            break;
        case Node::Next:
            if (node.loop >= 0)
                goTo(fallFrom(node.loop), mask);
            goTo(fallFrom(index), mask);
            break;
        default:
            goTo(fallFrom(index), mask);
            break;
        }
    }
    QHash<int, ServoMask> missing;
    for (int index = 0; index < int(m_nodes.size()); ++index) {
        const Node& node = m_nodes[index];
        if (node.kind == Node::Move && (outside[index] & kReached) &&
            (node.mask & ~ServoMask(outside[index])) != 0)
            missing[index] |= node.mask & ~ServoMask(outside[index]);
    }
    for (auto it = enabled.cbegin(); it != enabled.cend(); ++it) {
        const int index = int(it.key() & 0xFFFFFFFF);
        const Node& node = m_nodes[index];
        if (node.kind == Node::Move && (node.mask & ~it.value()) != 0)
            missing[index] |= node.mask & ~it.value();
    }
    for (auto it = missing.cbegin(); it != missing.cend(); ++it) {
        const Node& node = m_nodes[it.key()];
        QStringList servos;
        for (int servo = 0; servo < 32; ++servo) {
            if (it.value() & servoBit(servo))
                servos << QString::number(servo);
        }
        m_findings.push_back(
            {node.line, node.column, FindingSeverity::Warning,
             (servos.size() == 1
                  ? QCoreApplication::translate(
                        "ProgramCheck",
                        "servo %1 is moved here, but it can be reached from the program's start "
                        "without a MOTOR that enables it")
                  : QCoreApplication::translate(
                        "ProgramCheck",
                        "servos %1 are moved here, but they can be reached from the program's "
                        "start without a MOTOR that enables them"))
                 .arg(servos.join(QStringLiteral(", "))),
             node.word.toString()});
    }
}

Span Analysis::readLine(QStringView line, qsizetype most) {
    m_lineUpper.resize(line.size());
    m_lineTokens.clear();
    tokenize(line, m_lineUpper.data(), m_lineTokens, most);
    return Span(m_lineTokens);
}

void Analysis::statements(int number, Span line) {
    const qsizetype before = m_findings.size();
    const int start = statementStart(line);
    if (start > 0) {
        auto it = m_labels.find(labelKey(line[0]));
        if (it != m_labels.end() && it->line == number)
            it->node = int(m_nodes.size());
    }
    const Span tokens = line.subspan(std::size_t(start));
    // Statements one after another on a line are split at ":". Whether the
    // ones after a one-line IF belong to its THEN part is not known, so the
    // servo check does not follow such a program.
    std::size_t from = 0;
    for (std::size_t i = 0; i <= tokens.size(); ++i) {
        if (i == tokens.size() || tokens[i].isSymbol(u':')) {
            if (i < tokens.size() && i > from && tokens[from].is("IF"))
                m_flowBroken = true;
            statement(tokens.subspan(from, i - from), number, false);
            from = i + 1;
        }
    }
    for (qsizetype i = before; i < m_findings.size(); ++i) {
        if (m_findings[i].line == 0)
            m_findings[i].line = number;
    }
}

// A program's lines, as LineScanner takes them (LF, CR LF and a lone CR end
// a line), found by one look at each character: a program's lines are
// short, shorter than a search's set-up is worth.
class ProgramLines {
public:
    explicit ProgramLines(QStringView text) : m_text(text) {}
    bool atEnd() const { return m_next >= m_text.size(); }
    QStringView next() {
        const qsizetype start = m_next;
        const char16_t* data = m_text.utf16();
        const qsizetype size = m_text.size();
        qsizetype end = start;
        while (end < size && data[end] != u'\n' && data[end] != u'\r')
            ++end;
        m_next = end + 1;
        if (end + 1 < size && data[end] == u'\r' && data[end + 1] == u'\n')
            ++m_next;
        ++m_count;
        return m_text.sliced(start, end - start);
    }
    // How many lines have been taken.
    int count() const { return m_count; }

private:
    QStringView m_text;
    qsizetype m_next = 0;
    int m_count = 0;
};

QVector<ProgramFinding> Analysis::run(QStringView program) {
    // Twice over the lines: labels and declarations count wherever they
    // are, then the statements.
    for (int pass = 0; pass < 2; ++pass) {
        ProgramLines lines(program);
        int number = 0;
        while (!lines.atEnd()) {
            const QStringView text = lines.next();
            ++number;
            if (pass == 0) {
                // A label and the command after it tell whether the rest
                // of the line declares anything.
                Span tokens = readLine(text, 3);
                if (tokens.empty())
                    continue;
                const std::size_t start = std::size_t(statementStart(tokens));
                if (start < tokens.size() && tokens.size() == 3) {
                    const Token& command = tokens[start];
                    if (command.is("DIM") || command.is("CONST") || command.is("POS") ||
                        command.kind == Token::Directive)
                        tokens = readLine(text);
                }
                declare(number, tokens);
            } else {
                const Span tokens = readLine(text);
                if (!tokens.empty())
                    statements(number, tokens);
            }
        }
        // About one statement a line.
        if (pass == 0)
            m_nodes.reserve(lines.count());
    }
    // A label after the last statement leads to the end.
    for (Label& label : m_labels) {
        if (label.node < 0)
            label.node = int(m_nodes.size());
    }
    resolveFlow();
    followServos();
    std::stable_sort(m_findings.begin(), m_findings.end(),
                     [](const ProgramFinding& a, const ProgramFinding& b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    return m_findings;
}

} // namespace

QString severityName(FindingSeverity severity) {
    switch (severity) {
    case FindingSeverity::Error:
        return QStringLiteral("error");
    case FindingSeverity::Warning:
        return QStringLiteral("warning");
    case FindingSeverity::Note:
        return QStringLiteral("note");
    }
    return {};
}

int deviceFamily(QStringView deviceName) {
    QString name = deviceName.toString().toUpper();
    name.remove(u'-');
    name.remove(u' ');
    if (name.startsWith(QLatin1String("MRC2")))
        return 2000;
    if (name.startsWith(QLatin1String("MRC3")))
        return 3000;
    return 0;
}

namespace {

QVector<NamedEntry> namedEntries(const QVector<CheckedCommand>& commands) {
    QVector<NamedEntry> entries;
    entries.reserve(commands.size());
    for (int i = 0; i < int(commands.size()); ++i)
        entries.push_back({i, commands[i].name});
    return entries;
}

} // namespace

QVector<CheckedCommand> checkedCommands(const QList<Command>& commands) {
    QVector<CheckedCommand> checked;
    checked.reserve(commands.size());
    for (const Command& command : commands)
        checked.push_back({command.name, command.mrc3000, command.mrc2000});
    return checked;
}

ProgramChecker::ProgramChecker(const QVector<CheckedCommand>& commands)
    : m_words(namedEntries(commands)) {
    // What resolve() would give for each word, folded into the families
    // its entries are for, so that a word of the program costs one look-up.
    for (const CheckedCommand& command : commands) {
        // An entry marked for neither family says nothing about families.
        int families = (command.mrc2000 ? 1 : 0) | (command.mrc3000 ? 2 : 0);
        if (families == 0)
            families = 3;
        m_families[resolutionKey(command.name)] |= families;
        for (const QString& keyword : commandKeywords(command.name))
            m_families[resolutionKey(keyword)] |= families;
    }
}

QVector<ProgramFinding> ProgramChecker::check(QStringView program) const {
    return Analysis(m_families).run(program);
}

} // namespace reference
