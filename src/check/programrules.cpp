#include "programrules.h"

#include "programflow.h"
#include "programlexer.h"
#include "programmodel.h"

#include <QCoreApplication>
#include <QMap>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <optional>

namespace reference::rules {

namespace {

using flow::kAllServos;
using flow::ServoMask;
using lexer::Span;
using lexer::Token;

QString tr(const char* text, int n = -1) {
    return QCoreApplication::translate("ProgramCheck", text, nullptr, n);
}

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

template <std::size_t N> std::size_t findWord(Span s, std::size_t from, const char (&word)[N]) {
    while (from < s.size() && !s[from].is(word))
        ++from;
    return from;
}

// ---- Servos ----------------------------------------------------------------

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

const Group* groupArg(Span arg) {
    if (arg.size() != 1 || arg[0].kind != Token::Word)
        return nullptr;
    for (const Group& group : kGroups) {
        if (arg[0].upper == group.name)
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
    void line(int number, Span tokens);
    void segment(Span s, int line, bool ifPart);
    void statement(Span s, int line, bool ifPart);
    void jumpTarget(const Token& token, Node& node);
    void checkController(Span s);
    void checkMove(Span s, const QString& command);
    void add(const Token& at, const char* code, const QString& message, int line = 0,
             int length = -1);
    int addNode(Node::Kind kind, const Token& at, int line);
    std::optional<ServoMask> moveMask(const QString& command, Span s) const;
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
    bool isDeclaredOrLabel(const QString& key) const {
        return m_model.nameIndex(key) >= 0 || m_model.labelIndex(key) >= 0;
    }

    QStringView m_program;
    const Families& m_families;
    CheckOptions m_options;
    ProgramModel m_model;
    int m_family = 0;
    QSet<QString> m_twice;
    QHash<QString, ServoMask> m_poses;
    QVector<std::pair<int, QString>> m_pendingPoses;
    QString m_lineLabel;
    QVector<int> m_labelNodes; // per model label
    QVector<Node> m_nodes;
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

void Checker::add(const Token& at, const char* code, const QString& message, int line, int length) {
    ProgramFinding finding;
    finding.line = line > 0 ? line : m_line;
    finding.column = at.column;
    finding.length = length >= 0 ? length : int(at.text.size());
    finding.message = message;
    finding.word = at.text.toString();
    finding.code = QLatin1String(code);
    for (const Rule& rule : allRules()) {
        if (qstrcmp(rule.code, code) == 0)
            finding.severity = rule.severity;
    }
    m_findings.push_back(std::move(finding));
}

int Checker::addNode(Node::Kind kind, const Token& at, int line) {
    Node& node = m_nodes.emplace_back();
    node.kind = kind;
    node.line = line;
    node.column = at.column;
    node.length = int(at.text.size());
    node.word = at.text;
    node.loop = m_openLoops.isEmpty() ? -1 : m_openLoops.constLast();
    return int(m_nodes.size()) - 1;
}

void Checker::checkController(Span s) {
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
            add(token, "RB301",
                tr("%1 is not available on the %2 controllers this program is checked for")
                    .arg(token.text.toString(), m_family == 2000 ? QStringLiteral("MR-C2000")
                                                                 : QStringLiteral("MR-C3000")));
        }
    }
}

int Checker::labelNode(int label) const {
    return label >= 0 && label < m_labelNodes.size() ? m_labelNodes[label] : -1;
}

void Checker::jumpTarget(const Token& token, Node& node) {
    QString key;
    if (token.kind == Token::Word)
        key = token.upper.toString();
    else if (token.kind == Token::Number && token.text[0].isDigit())
        key = token.text.toString();
    const int label = key.isEmpty() ? -1 : m_model.labelIndex(key);
    if (label >= 0) {
        node.targets.push_back(m_twice.contains(key) ? -1 : label);
        return;
    }
    node.targets.push_back(-1);
    // A variable or a constant in a jump: a place computed as the program
    // runs, which this check cannot follow.
    if (key.isEmpty() || m_model.nameIndex(key) >= 0) {
        ++m_computedJumps;
        if (m_firstComputed < 0)
            m_firstComputed = int(&node - m_nodes.data());
        return;
    }
    add(token, "RB101", tr("\"%1\" is not a label of this program").arg(token.text.toString()));
}

std::optional<ServoMask> Checker::moveMask(const QString& command, Span s) const {
    const Args args = arguments(s);
    if (args.isEmpty())
        return std::nullopt;
    if (command == u"MOVE") {
        if (const Group* group = groupArg(args[0]))
            return positionsMask(args, 1, group->first, group->count);
        // The MR-C2000 form: the positions of servos 0 to 5.
        if (m_family == 3000)
            return std::nullopt;
        return positionsMask(args, 0, 0, 6);
    }
    if (command == u"MOVE24")
        return positionsMask(args, 0, 0, 24);
    if (command == u"SERVO" || command == u"FASTSERVO") {
        const std::optional<int> servo = decimal(args[0]);
        if (!servo || servoBit(*servo) == 0)
            return std::nullopt;
        return servoBit(*servo);
    }
    if (command == u"MOVEPOS" && args[0].size() == 1) {
        const auto it = m_poses.constFind(args[0][0].key());
        if (it != m_poses.constEnd())
            return *it;
    }
    return std::nullopt;
}

// What a MOTOR statement enables. Where that cannot be told (a variable,
// a form not known), every servo: a way is never taken for one without
// MOTOR because of a MOTOR this check did not understand.
ServoMask Checker::motorMask(Span s) const {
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
ServoMask Checker::motorOffMask(Span s) const {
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

// A literal angle outside 10-190, and more positions than the group has.
void Checker::checkMove(Span s, const QString& command) {
    const Args args = arguments(s);
    if (args.isEmpty())
        return;
    qsizetype first = 0;
    int count = -1;
    if (command == u"MOVE") {
        if (const Group* group = groupArg(args[0])) {
            first = 1;
            count = group->count;
        } else if (m_family == 2000) {
            count = 6;
        } else {
            return;
        }
    } else if (command == u"MOVE24") {
        count = 24;
    } else if (command == u"SERVO" || command == u"FASTSERVO") {
        first = 1;
        count = 1;
    } else {
        return;
    }
    for (qsizetype i = first; i < args.size(); ++i) {
        const std::optional<int> angle = decimal(args[i]);
        if (angle && (*angle < 10 || *angle > 190)) {
            add(args[i][0], "RB303",
                tr("%1 is outside the angles a servo takes (10 to 190)").arg(*angle));
        }
    }
    // Blank positions after the last value, as trailing commas leave them,
    // move nothing and count for nothing.
    qsizetype last = args.size() - 1;
    while (last >= first && args[last].empty())
        --last;
    if (last - first + 1 > count) {
        const Token& extra = args[first + count].empty() ? s[0] : args[first + count][0];
        add(extra, "RB304",
            tr("%1 gives %2 positions, but %3 moves %4 servos")
                .arg(s[0].text.toString())
                .arg(last - first + 1)
                .arg(first == 1 && command == u"MOVE" ? args[0][0].text.toString()
                                                      : s[0].text.toString())
                .arg(count));
    }
}

std::optional<Condition> Checker::condition(Span s) const {
    // IF V = n THEN / IF V <> n THEN
    if (s.size() != 5 || s[1].kind != Token::Word || !s[4].is("THEN"))
        return std::nullopt;
    const std::optional<int> value = decimal(s.subspan(3, 1));
    if (!value)
        return std::nullopt;
    const bool equal = s[2].isSymbol(u'=');
    if (!equal && !(s[2].kind == Token::Symbol && s[2].text == u"<>"))
        return std::nullopt;
    return Condition{s[1].upper.toString(), *value, equal};
}

void Checker::statement(Span s, int line, bool ifPart) {
    if (s.empty())
        return;
    const Token& first = s[0];
    if (first.kind == Token::Directive) {
        if (!m_families.contains(first.key())) {
            add(first, "RB401",
                tr("%1 is not in the reference (the reference may lack a newer keyword)")
                    .arg(first.text.toString()));
        }
        checkController(s.first(1));
        addNode(Node::Plain, first, line);
        return;
    }
    // "THEN label" and "ELSE label" jump there.
    if (ifPart && s.size() == 1 &&
        (first.kind == Token::Number || m_model.labelIndex(first.key()) >= 0 ||
         (first.kind == Token::Word && !m_families.contains(first.key()) &&
          m_model.nameIndex(first.key()) < 0))) {
        const int index = addNode(Node::Jump, first, line);
        jumpTarget(first, m_nodes[index]);
        return;
    }
    if (first.kind != Token::Word) {
        add(first, "RB404", tr("the check cannot tell what this statement does"));
        addNode(Node::Stop, first, line);
        return;
    }
    const QString word = first.key();
    // An assignment, to a variable or one of its bits.
    if (s.size() > 1 && (s[1].isSymbol(u'=') || s[1].isSymbol(u'.'))) {
        checkController(s.subspan(1));
        const int index = addNode(Node::Plain, first, line);
        if (s[1].isSymbol(u'='))
            m_assignments.push_back({index, word, decimal(s.subspan(2))});
        return;
    }
    if (!m_families.contains(word)) {
        if (!isDeclaredOrLabel(word)) {
            add(first, "RB401",
                tr("%1 is not in the reference (the reference may lack a newer keyword)")
                    .arg(first.text.toString()));
        }
        addNode(Node::Stop, first, line);
        return;
    }
    if (word == u"GOTO" || word == u"GOSUB") {
        if (s.size() < 2) {
            addNode(Node::Stop, first, line);
            return;
        }
        // GOTO AUTO enters the firmware's own program.
        const QString form = QStringLiteral("GOTO ") + s[1].key();
        if (word == u"GOTO" && s[1].kind == Token::Word && m_model.labelIndex(s[1].key()) < 0 &&
            m_families.contains(form)) {
            if (m_family != 0 && !(m_families.value(form) & (m_family == 2000 ? 1 : 2))) {
                add(first, "RB302",
                    tr("%1 %2 is only for the MR-C3024 on a Robonova-I, not the %3 controllers "
                       "this program is checked for")
                        .arg(first.text.toString(), s[1].text.toString(),
                             m_family == 2000 ? QStringLiteral("MR-C2000")
                                              : QStringLiteral("MR-C3000")),
                    0, s[1].endColumn() - first.column);
            }
            addNode(Node::Stop, first, line);
            return;
        }
        checkController(s.first(1));
        const int index = addNode(word == u"GOTO" ? Node::Jump : Node::Call, first, line);
        jumpTarget(s[1], m_nodes[index]);
        return;
    }
    if (word == u"ON") {
        const std::size_t go = findWord(s, 1, "GOTO");
        checkController(s.first(std::min(go + 1, s.size())));
        if (go >= s.size()) {
            add(first, "RB404", tr("the check cannot tell what this statement does"));
            addNode(Node::Plain, first, line);
            return;
        }
        const int index = addNode(Node::Jump, first, line);
        m_nodes[index].fallsThrough = true;
        for (const Span target : arguments(s.subspan(go))) {
            if (target.size() == 1)
                jumpTarget(target[0], m_nodes[index]);
            else if (!target.empty())
                jumpTarget(Token{}, m_nodes[index]);
        }
        return;
    }
    checkController(s);
    if (word == u"IF" || word == u"ELSEIF") {
        const std::size_t then = findWord(s, 1, "THEN");
        if (then >= s.size()) {
            add(first, "RB404",
                tr("%1 without THEN: the check cannot tell what it runs")
                    .arg(first.text.toString()));
            addNode(Node::Plain, first, line);
            return;
        }
    }
    if (word == u"IF") {
        const int index = addNode(Node::IfBlock, first, line);
        if (const std::optional<Condition> c = condition(s))
            m_conditions.insert(index, *c);
        m_nodes[index].block = int(m_blocks.size());
        m_openBlocks.push_back(int(m_blocks.size()));
        m_blocks.push_back({});
        return;
    }
    if (word == u"ELSEIF" || word == u"ELSE" || word == u"ENDIF") {
        if (m_openBlocks.isEmpty()) {
            add(first, "RB104", tr("%1 has no IF block to belong to").arg(first.text.toString()));
            addNode(Node::Plain, first, line);
            return;
        }
        const int block = m_openBlocks.constLast();
        const int index = addNode(word == u"ELSEIF" ? Node::ElseIf
                                  : word == u"ELSE" ? Node::Else
                                                    : Node::EndIf,
                                  first, line);
        m_nodes[index].block = block;
        if (word == u"ENDIF") {
            m_blocks[block].endIf = index;
            m_openBlocks.pop_back();
        } else {
            if (const std::optional<Condition> c = condition(s))
                m_conditions.insert(index, *c);
            m_blocks[block].branches.push_back(index);
        }
        return;
    }
    if (word == u"FOR") {
        const int index = addNode(Node::For, first, line);
        Loop loop;
        loop.forNode = index;
        loop.parent = m_openLoops.isEmpty() ? -1 : m_openLoops.constLast();
        loop.variable =
            s.size() > 1 && s[1].kind == Token::Word ? s[1].upper.toString() : QString();
        m_openLoops.push_back(int(m_loops.size()));
        m_loops.push_back(loop);
        return;
    }
    if (word == u"NEXT") {
        const int index = addNode(Node::Next, first, line);
        m_nodes[index].loop = -1;
        if (m_openLoops.isEmpty()) {
            add(first, "RB105", tr("NEXT has no FOR to close"));
            return;
        }
        const int loop = m_openLoops.takeLast();
        m_loops[loop].nextNode = index;
        m_nodes[index].loop = loop;
        const QString variable =
            s.size() > 1 && s[1].kind == Token::Word ? s[1].upper.toString() : QString();
        if (!variable.isEmpty() && !m_loops[loop].variable.isEmpty() &&
            variable != m_loops[loop].variable) {
            add(s[1], "RB105",
                tr("NEXT %1 closes the loop of FOR %2 (line %3): loops must close in reverse "
                   "order")
                    .arg(s[1].text.toString(), m_loops[loop].variable)
                    .arg(m_nodes[m_loops[loop].forNode].line));
        }
        return;
    }
    if (word == u"RETURN") {
        addNode(Node::Return, first, line);
        return;
    }
    // Ends, or hands over to something whose way this check cannot see.
    if (word == u"END" || word == u"STOP" || word == u"RUN" || word == u"ACTION") {
        addNode(Node::Stop, first, line);
        return;
    }
    if (word == u"RX" || word == u"ERX") {
        const Args args = arguments(s);
        if (args.size() == 3 && args[2].size() == 1) {
            const int index = addNode(Node::Jump, first, line);
            m_nodes[index].fallsThrough = true;
            jumpTarget(args[2][0], m_nodes[index]);
            return;
        }
        addNode(Node::Plain, first, line);
        return;
    }
    if (word == u"MOTOR" || word == u"AIMOTOR") {
        const int index = addNode(Node::Enable, first, line);
        m_nodes[index].mask = word == u"MOTOR" ? motorMask(s) : kAllServos;
        return;
    }
    if (word == u"MOTOROFF") {
        const int index = addNode(Node::Disable, first, line);
        m_nodes[index].mask = motorOffMask(s);
        return;
    }
    if (word == u"POS") {
        const Args args = arguments(s);
        if (!m_lineLabel.isEmpty() && !args.isEmpty()) {
            if (const Group* group = groupArg(args[0]))
                m_poses.insert(m_lineLabel, positionsMask(args, 1, group->first, group->count));
        }
        addNode(Node::Plain, first, line);
        return;
    }
    if (word == u"MOVEPOS" && s.size() == 2) {
        // The pose may be defined further down: its servos are known at
        // the end.
        const int index = addNode(Node::Move, first, line);
        m_pendingPoses.push_back({index, s[1].key()});
        return;
    }
    checkMove(s, word);
    if (const std::optional<ServoMask> moved = moveMask(word, s); moved && *moved != 0) {
        const int index = addNode(Node::Move, first, line);
        m_nodes[index].mask = *moved;
        return;
    }
    addNode(Node::Plain, first, line);
}

// One statement between colons. A one-line IF's THEN and ELSE parts are
// taken one after another from a list, not by recursion: "IF 1 THEN IF 1
// THEN ..." nests as deep as the line is long.
void Checker::segment(Span s, int line, bool ifPart) {
    struct Pending {
        Span otherwise;
        int branch;
        int thenFrom;
    };
    QVarLengthArray<Pending, 4> pending;
    Span current = s;
    bool inPart = ifPart;
    for (;;) {
        if (!current.empty() && current[0].is("IF")) {
            const std::size_t then = findWord(current, 1, "THEN");
            if (then + 1 < current.size()) {
                checkController(current.first(then + 1));
                const int branch = addNode(Node::Branch, current[0], line);
                if (const std::optional<Condition> c = condition(current.first(then + 1)))
                    m_conditions.insert(branch, *c);
                const std::size_t otherwise = findWord(current, then + 1, "ELSE");
                pending.push_back(
                    {otherwise + 1 < current.size() ? current.subspan(otherwise + 1) : Span(),
                     branch, int(m_nodes.size())});
                current = current.subspan(then + 1, otherwise - then - 1);
                inPart = true;
                continue;
            }
        }
        if (current.size() > 1 && current[0].is("ELSE") && !inPart) {
            statement(current.first(1), line, false);
            current = current.subspan(1);
            continue;
        }
        statement(current, line, inPart);
        bool more = false;
        while (!pending.isEmpty() && !more) {
            const Pending done = pending.back();
            pending.pop_back();
            Node& branch = m_nodes[done.branch];
            // A THEN part that made no statement runs on at the line's end.
            if (int(m_nodes.size()) == done.thenFrom)
                branch.next = -2;
            if (done.otherwise.empty()) {
                branch.alt = -2;
                continue;
            }
            // The THEN part ends at the line's end, past the ELSE part.
            if (int(m_nodes.size()) > done.thenFrom)
                m_nodes.last().next = -2;
            branch.alt = int(m_nodes.size());
            current = done.otherwise;
            more = true;
        }
        if (!more)
            break;
    }
}

void Checker::line(int number, Span tokens) {
    m_line = number;
    const int start = lexer::statementStart(tokens);
    m_lineLabel = start > 0 ? lexer::labelKey(tokens[0]) : QString();
    const int from = int(m_nodes.size());
    if (start > 0) {
        const int label = m_model.labelIndex(lexer::labelKey(tokens[0]));
        if (label >= 0 && m_model.labels[label].range.line == number)
            m_labelNodes[label] = int(m_nodes.size());
    }
    lexer::forEachStatement(tokens.subspan(std::size_t(start)),
                            [this, number](Span s) { segment(s, number, false); });
    // What runs on at the line's end.
    const int end = int(m_nodes.size());
    for (int i = from; i < end; ++i) {
        if (m_nodes[i].next == -2)
            m_nodes[i].next = end;
        if (m_nodes[i].alt == -2)
            m_nodes[i].alt = end;
    }
}

// The codes a comment "' tamsa: disable=RB101,RB202" names; nothing for
// any other comment.
QStringList disabledCodes(QStringView comment) {
    QStringView text = comment.mid(1).trimmed();
    if (!text.startsWith(QLatin1String("tamsa:"), Qt::CaseInsensitive))
        return {};
    text = text.mid(6).trimmed();
    if (!text.startsWith(QLatin1String("disable="), Qt::CaseInsensitive))
        return {};
    QStringList codes;
    for (const QStringView code : text.mid(8).split(u',')) {
        QString trimmed = code.trimmed().toString().toUpper();
        // The codes run to the first space: a reason may follow.
        trimmed = trimmed.section(u' ', 0, 0);
        if (!trimmed.isEmpty())
            codes << trimmed;
    }
    return codes;
}

void Checker::readLines() {
    lexer::LineReader reader;
    lexer::ProgramLines lines(m_program);
    QSet<QString> pending;
    bool statementSeen = false;
    int number = 0;
    while (!lines.atEnd()) {
        const QStringView text = lines.next();
        ++number;
        const Span tokens = reader.read(text);
        if (reader.commentStart() >= 0) {
            for (const QString& code : disabledCodes(text.mid(reader.commentStart())))
                pending.insert(code);
        }
        if (tokens.empty())
            continue;
        if (!pending.isEmpty()) {
            if (statementSeen)
                m_disabledAt[number].unite(pending);
            else
                m_disabledEverywhere.unite(pending);
            pending.clear();
        }
        statementSeen = true;
        line(number, tokens);
        if (reader.truncated()) {
            add(tokens.back(), "RB403",
                tr("this line has more than %1 words and signs; the check reads no further")
                    .arg(kMaxLineTokens));
        }
    }
    if (!statementSeen)
        m_disabledEverywhere.unite(pending);
}

void Checker::closeStructures() {
    for (const int block : std::as_const(m_openBlocks)) {
        for (const Node& node : std::as_const(m_nodes)) {
            if (node.kind == Node::IfBlock && node.block == block) {
                Token at;
                at.column = node.column;
                at.text = node.word;
                add(at, "RB103",
                    tr("this IF block has no ENDIF; the check takes it as ending here"), node.line);
                break;
            }
        }
    }
    for (const int loop : std::as_const(m_openLoops)) {
        const Node& node = m_nodes[m_loops[loop].forNode];
        Token at;
        at.column = node.column;
        at.text = node.word;
        add(at, "RB105", tr("this FOR has no NEXT"), node.line);
    }
}

int Checker::land(int index) const {
    if (index < 0 || index >= int(m_nodes.size()))
        return -1;
    const Node& node = m_nodes[index];
    // Running into the ELSEIF or ELSE of a block ends the branch just run.
    if ((node.kind == Node::ElseIf || node.kind == Node::Else) && m_blocks[node.block].endIf >= 0)
        return m_blocks[node.block].endIf;
    return index;
}

int Checker::fallFrom(int index) const {
    const Node& node = m_nodes[index];
    return land(node.next >= 0 && node.kind != Node::Branch ? node.next : index + 1);
}

int Checker::falseEdge(int index) const {
    const Block& block = m_blocks[m_nodes[index].block];
    // A block never closed runs on, as if its test were no test.
    if (block.endIf < 0)
        return index + 1 < int(m_nodes.size()) ? index + 1 : -1;
    for (const int branch : block.branches) {
        if (branch > index)
            return branch;
    }
    return block.endIf;
}

// A variable set to a number right after MOTOR, as a note that the servos
// are on ("MOTOR G24" then "A16 = 1"), and tested before a move: on the
// way where the test says the note was made, those servos are on. Only
// where every setting of that number follows such a MOTOR.
void Checker::motorFlags() {
    struct Flag {
        std::optional<int> on;
        ServoMask mask = kAllServos;
        QSet<int> values{0};
        bool usable = true;
    };
    QHash<QString, Flag> flags;
    QHash<int, int> afterMotor; // assignment node -> the MOTOR's mask index
    for (int i = 0; i < int(m_nodes.size()); ++i) {
        if (m_nodes[i].kind != Node::Enable)
            continue;
        for (int j = i + 1; j < int(m_nodes.size()) && j <= i + 3; ++j) {
            if (m_nodes[j].kind != Node::Plain)
                break;
            afterMotor.insert(j, i);
        }
    }
    for (const Assignment& assignment : std::as_const(m_assignments)) {
        Flag& flag = flags[assignment.variable];
        if (!assignment.value) {
            flag.usable = false;
            continue;
        }
        flag.values.insert(*assignment.value);
        const auto motor = afterMotor.constFind(assignment.node);
        if (motor == afterMotor.constEnd())
            continue;
        if (flag.on && *flag.on != *assignment.value)
            flag.usable = false;
        flag.on = *assignment.value;
        flag.mask &= m_nodes[*motor].mask;
    }
    // Every setting of the "on" number must follow a MOTOR.
    for (const Assignment& assignment : std::as_const(m_assignments)) {
        Flag& flag = flags[assignment.variable];
        if (flag.on && assignment.value == flag.on && !afterMotor.contains(assignment.node))
            flag.usable = false;
    }
    for (auto it = m_conditions.cbegin(); it != m_conditions.cend(); ++it) {
        const auto found = flags.constFind(it->variable);
        if (found == flags.constEnd() || !found->usable || !found->on || *found->on == 0)
            continue;
        const int on = *found->on;
        // The way where V = value holds, and the one where it does not.
        const bool equalOn = it->value == on;
        QSet<int> others = found->values;
        others.remove(it->value);
        const bool differentOn = others == QSet<int>{on};
        Node& node = m_nodes[it.key()];
        if (it->equal) {
            if (equalOn)
                node.trueEnables = found->mask;
            if (differentOn)
                node.falseEnables = found->mask;
        } else {
            if (differentOn)
                node.trueEnables = found->mask;
            if (equalOn)
                node.falseEnables = found->mask;
        }
    }
}

void Checker::jumpsIntoLoops() {
    for (const Node& node : std::as_const(m_nodes)) {
        if (node.kind != Node::Jump)
            continue;
        for (const int label : node.targets) {
            const int target = land(labelNode(label));
            if (target < 0)
                continue;
            const Node& landed = m_nodes[target];
            int loop = landed.kind == Node::Next ? landed.loop : landed.loop;
            for (; loop >= 0; loop = m_loops[loop].parent) {
                bool inside = false;
                for (int own = node.loop; own >= 0; own = m_loops[own].parent)
                    inside = inside || own == loop;
                if (inside)
                    break;
                Token at;
                at.column = node.column;
                at.text = node.word;
                add(at, "RB106",
                    tr("this jumps into the loop of the FOR on line %1: a loop can be left by "
                       "a jump, but not entered")
                        .arg(m_nodes[m_loops[loop].forNode].line),
                    node.line);
                break;
            }
        }
    }
}

QString servoList(ServoMask mask) {
    QStringList servos;
    for (int servo = 0; servo < 32; ++servo) {
        if (mask & servoBit(servo))
            servos << QString::number(servo);
    }
    return servos.join(QStringLiteral(", "));
}

// Which servos are surely on at each move, over the flow graph, and one
// finding per cause of servos that may be off: the first move it reaches,
// the cause as a related place, and how many later moves it also reaches.
void Checker::followServos() {
    QVector<flow::Node> graph(m_nodes.size());
    for (int i = 0; i < int(m_nodes.size()); ++i) {
        const Node& node = m_nodes[i];
        flow::Node& out = graph[i];
        const auto edge = [&out](int to, ServoMask enables = 0) {
            if (to >= 0)
                out.edges.push_back({to, enables});
        };
        switch (node.kind) {
        case Node::Stop:
            break;
        case Node::Enable:
        case Node::Disable:
        case Node::Move:
            out.kind = node.kind == Node::Enable    ? flow::Node::Enable
                       : node.kind == Node::Disable ? flow::Node::Disable
                                                    : flow::Node::Move;
            out.mask = node.mask;
            edge(fallFrom(i));
            break;
        case Node::Jump:
            for (const int label : node.targets)
                edge(land(labelNode(label)));
            if (node.fallsThrough)
                edge(fallFrom(i));
            break;
        case Node::Call:
            out.kind = flow::Node::Call;
            out.callee = land(labelNode(node.targets.value(0, -1)));
            out.returnTo = fallFrom(i);
            break;
        case Node::Return:
            out.kind = flow::Node::Return;
            break;
        case Node::Branch:
            edge(land(node.next >= 0 ? node.next : i + 1), node.trueEnables);
            edge(land(node.alt), node.falseEnables);
            break;
        case Node::IfBlock:
        case Node::ElseIf:
            edge(fallFrom(i), node.trueEnables);
            edge(falseEdge(i), node.falseEnables);
            break;
        case Node::Next:
            if (node.loop >= 0)
                edge(fallFrom(m_loops[node.loop].forNode));
            edge(fallFrom(i));
            break;
        default:
            edge(fallFrom(i));
            break;
        }
    }
    const flow::Result result = flow::analyse(graph);

    // Per cause, the moves it reaches, in the program's order.
    QMap<int, QVector<flow::MissingServos>> byCause;
    for (const flow::MissingServos& missing : result.missing)
        byCause[missing.cause].push_back(missing);
    for (auto it = byCause.cbegin(); it != byCause.cend(); ++it) {
        const flow::MissingServos& first = it->constFirst();
        const Node& node = m_nodes[first.node];
        const int covered = int(it->size()) - 1;
        const bool one = (first.servos & (first.servos - 1)) == 0;
        QString message;
        RelatedLocation related;
        if (it.key() == flow::kStartCause) {
            message = one ? tr("servo %1 is moved here, but it can be reached from the program's "
                               "start without a MOTOR that enables it")
                          : tr("servos %1 are moved here, but they can be reached from the "
                               "program's start without a MOTOR that enables them");
            related = {1, 1, tr("the program starts here")};
        } else {
            const Node& cause = m_nodes[it.key()];
            message = one ? tr("servo %1 is moved here, but the MOTOROFF on line %2 may have "
                               "turned it off on the way")
                          : tr("servos %1 are moved here, but the MOTOROFF on line %2 may have "
                               "turned them off on the way");
            message = message.arg(servoList(first.servos)).arg(cause.line);
            related = {cause.line, cause.column, tr("MOTOROFF turns the servos off here")};
        }
        if (it.key() == flow::kStartCause)
            message = message.arg(servoList(first.servos));
        if (covered > 0)
            message += tr(" (and %n later move(s) reached the same way)", covered);
        Token at;
        at.column = node.column;
        at.text = node.word;
        add(at, "RB201", message, node.line);
        m_findings.last().related.push_back(related);
        m_findings.last().covered = covered;
    }

    // GOSUB nesting past the controller's limit on some way from the start.
    const int limit = m_family == 2000 ? 4 : m_family == 3000 ? 5 : 0;
    if (limit > 0 && result.deepestNesting > limit &&
        result.deepestChain.size() > qsizetype(limit)) {
        const Node& call = m_nodes[result.deepestChain[limit]];
        Token at;
        at.column = call.column;
        at.text = call.word;
        add(at, "RB202",
            tr("this GOSUB is nested %1 deep on some way from the program's start; the %2 "
               "controllers allow %3")
                .arg(limit + 1)
                .arg(m_family == 2000 ? QStringLiteral("MR-C2000") : QStringLiteral("MR-C3000"))
                .arg(limit),
            call.line);
        const Node& outer = m_nodes[result.deepestChain.constFirst()];
        m_findings.last().related.push_back(
            {outer.line, outer.column, tr("the outermost GOSUB of that way")});
    }
}

void Checker::controllerLimits() {
    bool deviceSeen = false;
    for (const ProgramDirective& directive : std::as_const(m_model.directives)) {
        if (directive.name != u"'$DEVICE")
            continue;
        if (deviceSeen) {
            ProgramFinding finding;
            finding.line = directive.range.line;
            finding.column = directive.range.column;
            finding.length = directive.range.length;
            finding.severity = FindingSeverity::Note;
            finding.code = QStringLiteral("RB306");
            finding.word = QStringLiteral("'$DEVICE");
            finding.message = tr("a second '$DEVICE: the first one names the controller");
            m_findings.push_back(finding);
        }
        deviceSeen = true;
    }
    if (m_family == 0)
        return;
    // Variable memory, counted from DIM: about 30 bytes on the MR-C2000
    // family, about 256 on the MR-C3000 family.
    const int limit = m_family == 2000 ? 30 : 256;
    int used = 0;
    for (const ProgramName& name : std::as_const(m_model.names)) {
        if (name.kind != ProgramName::Variable || name.duplicate)
            continue;
        used += name.type == u"INTEGER" ? 2 : 1;
        if (used > limit) {
            ProgramFinding finding;
            finding.line = name.declaration.line;
            finding.column = name.declaration.column;
            finding.length = name.declaration.length;
            finding.severity = FindingSeverity::Warning;
            finding.code = QStringLiteral("RB305");
            finding.word = QStringLiteral("DIM");
            finding.message = tr("with %1 the variables take %2 bytes, more than the about %3 "
                                 "bytes of the %4 controllers")
                                  .arg(name.name)
                                  .arg(used)
                                  .arg(limit)
                                  .arg(m_family == 2000 ? QStringLiteral("MR-C2000")
                                                        : QStringLiteral("MR-C3000"));
            m_findings.push_back(finding);
            break;
        }
    }
}

void Checker::silence() {
    if (m_disabledEverywhere.isEmpty() && m_disabledAt.isEmpty())
        return;
    m_findings.removeIf([this](const ProgramFinding& finding) {
        if (m_disabledEverywhere.contains(finding.code))
            return true;
        const auto it = m_disabledAt.constFind(finding.line);
        return it != m_disabledAt.constEnd() && it->contains(finding.code);
    });
}

CheckResult Checker::run() {
    m_model = parseProgram(m_program);
    for (const ProgramDirective& directive : std::as_const(m_model.directives)) {
        if (directive.name == u"'$DEVICE") {
            m_family = deviceFamily(directive.argument);
            break;
        }
    }
    if (m_family == 0)
        m_family = m_options.family;
    for (const ProgramLabel& label : std::as_const(m_model.labels)) {
        if (!label.duplicate)
            continue;
        m_twice.insert(label.key);
        const ProgramLabel& first = m_model.labels[m_model.labelIndex(label.key)];
        ProgramFinding finding;
        finding.line = label.range.line;
        finding.column = label.range.column;
        finding.length = label.range.length;
        finding.severity = FindingSeverity::Error;
        finding.code = QStringLiteral("RB102");
        finding.word = label.name;
        finding.message = tr("label \"%1\" is defined twice (first on line %2)")
                              .arg(label.name)
                              .arg(first.range.line);
        finding.related.push_back(
            {first.range.line, first.range.column, tr("the first definition")});
        m_findings.push_back(finding);
    }
    m_labelNodes.fill(-1, m_model.labels.size());
    m_nodes.reserve(m_model.statements.size() + 1);
    readLines();
    for (const auto& [index, pose] : std::as_const(m_pendingPoses)) {
        m_nodes[index].mask = m_poses.value(pose);
        if (m_nodes[index].mask == 0)
            m_nodes[index].kind = Node::Plain;
    }
    closeStructures();
    for (int& node : m_labelNodes) {
        if (node < 0)
            node = int(m_nodes.size());
    }
    motorFlags();
    jumpsIntoLoops();
    followServos();
    controllerLimits();
    if (m_computedJumps > 0) {
        const Node& node = m_nodes[m_firstComputed];
        Token at;
        at.column = node.column;
        at.text = node.word;
        add(at, "RB402",
            tr("%n jump(s) in this program go to a place computed as it runs (this is the "
               "first); the servo check does not follow them",
               m_computedJumps),
            node.line);
    }
    silence();
    std::stable_sort(m_findings.begin(), m_findings.end(),
                     [](const ProgramFinding& a, const ProgramFinding& b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    return {m_findings, m_family};
}

} // namespace

const QVector<Rule>& allRules() {
    static const QVector<Rule> rules = {
        {"RB101", FindingSeverity::Error},   {"RB102", FindingSeverity::Error},
        {"RB103", FindingSeverity::Error},   {"RB104", FindingSeverity::Error},
        {"RB105", FindingSeverity::Error},   {"RB106", FindingSeverity::Error},
        {"RB201", FindingSeverity::Warning}, {"RB202", FindingSeverity::Error},
        {"RB301", FindingSeverity::Warning}, {"RB302", FindingSeverity::Warning},
        {"RB303", FindingSeverity::Error},   {"RB304", FindingSeverity::Error},
        {"RB305", FindingSeverity::Warning}, {"RB306", FindingSeverity::Note},
        {"RB401", FindingSeverity::Note},    {"RB402", FindingSeverity::Note},
        {"RB403", FindingSeverity::Note},    {"RB404", FindingSeverity::Note},
    };
    return rules;
}

CheckResult check(QStringView program, const Families& families, const CheckOptions& options) {
    return Checker(program, families, options).run();
}

} // namespace reference::rules
