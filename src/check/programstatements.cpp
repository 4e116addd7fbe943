/*
 * Turns the program's lines into the nodes of a flow graph and reports what can be told from one
 * statement at a time. readLines() walks the lines and notes the comments that silence rules;
 * line() ties a label to its node and splits at colons, segment() unrolls one-line IFs, and
 * statement() appends the node. Loops, IF blocks, poses, conditions and assignments are kept
 * beside the nodes and refer to them by index, so nodes must stay in the order they were added.
 * The model of labels and names has to be filled before reading starts, since jumps look their
 * targets up while later lines are still unread.
 */
#include "programchecker.h"

#include <algorithm>

namespace reference::rules::detail {

// With no line given (0), the finding goes to m_line, which line() sets before any statement is
// read. A negative length means the length of the token; a caller whose finding spans several
// words passes its own. The severity comes from allRules(), so a new code needs an entry there, or
// the finding keeps its default severity.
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

// Returns the index of the new node. Callers hold on to that index and not to a reference, because
// the nodes lie in one block of memory that may move when the next one is added.
int Checker::addNode(Node::Kind kind, const Token& at, int line) {
    Node& node = m_nodes.emplace_back();
    node.kind = kind;
    node.line = line;
    node.column = at.column;
    node.length = int(at.text.size());
    node.word = at.text;
    // The innermost loop open at this moment. A FOR adds its node before it opens its loop, so
    // that node belongs to the loop around it; NEXT corrects the value itself.
    node.loop = m_openLoops.isEmpty() ? -1 : m_openLoops.constLast();
    return int(m_nodes.size()) - 1;
}

// Compares exactly, so the word must already be in upper case. The list is searched from the top,
// which is acceptable because lookUpAgain() stores the result with the word.
Keyword keywordOf(QStringView upper) {
    struct Named {
        Keyword keyword;
        const char16_t* word;
    };
    static constexpr Named kWords[] = {
        {Keyword::Goto, u"GOTO"},
        {Keyword::Gosub, u"GOSUB"},
        {Keyword::On, u"ON"},
        {Keyword::If, u"IF"},
        {Keyword::ElseIf, u"ELSEIF"},
        {Keyword::Else, u"ELSE"},
        {Keyword::EndIf, u"ENDIF"},
        {Keyword::For, u"FOR"},
        {Keyword::Next, u"NEXT"},
        {Keyword::Return, u"RETURN"},
        {Keyword::End, u"END"},
        {Keyword::Stop, u"STOP"},
        {Keyword::Run, u"RUN"},
        {Keyword::Action, u"ACTION"},
        {Keyword::Rx, u"RX"},
        {Keyword::Erx, u"ERX"},
        {Keyword::Motor, u"MOTOR"},
        {Keyword::AiMotor, u"AIMOTOR"},
        {Keyword::MotorOff, u"MOTOROFF"},
        {Keyword::Pos, u"POS"},
        {Keyword::MovePos, u"MOVEPOS"},
        {Keyword::Move, u"MOVE"},
        {Keyword::Move24, u"MOVE24"},
        {Keyword::Servo, u"SERVO"},
        {Keyword::FastServo, u"FASTSERVO"},
    };
    for (const Named& named : kWords) {
        if (upper == QStringView(named.word))
            return named.keyword;
    }
    return Keyword::None;
}

const Checker::CachedWord Checker::kNoWord;

// Refills the cache entry in place for another word, so a reference to it that was obtained
// earlier then describes the new word. Families of -1 mark a word the reference does not have,
// which is different from a word it has for one family only.
const Checker::CachedWord& Checker::lookUpAgain(CachedWord& cached, QStringView upper) {
    cached.word = upper.toString();
    const auto found = m_families.constFind(cached.word);
    cached.families = found == m_families.constEnd() ? -1 : *found;
    cached.keyword = keywordOf(upper);
    return cached;
}

// Reports the words in the span that the chosen controller family lacks. With family 0 no
// controller is chosen and nothing is reported. A caller that has already looked up the first word
// passes its families to save a second lookup.
void Checker::checkController(Span s, int firstFamilies) {
    if (m_family == 0)
        return;
    for (const Token& token : s) {
        if (token.kind != Token::Word && token.kind != Token::Directive)
            continue;
        const int families = &token == s.data() && firstFamilies != kNotLookedUp
                                 ? firstFamilies
                                 : familiesOf(token.upper);
        // The families are bits: a word with 1 checked for 3000 gives 1 & 2 = 0 and is reported,
        // while a word with 3 passes for both. Words the reference lacks (-1) are left to RB401 in
        // statement().
        if (families < 0 || (families & (m_family == 2000 ? 1 : 2)))
            continue;
        const QString key = token.key();
        // A variable or a label of the program's own is no command.
        if (isDeclaredOrLabel(key))
            continue;
        // Each word once: its later uses are counted in the first.
        const auto seen = m_familyFindings.constFind(key);
        // The table holds positions in m_findings, so findings must not be moved or removed while
        // lines are still being read.
        if (seen != m_familyFindings.constEnd()) {
            ++m_findings[*seen].covered;
            continue;
        }
        // A copy: the key is a view of the line's upper-case text, which the
        // next line overwrites (toUpper() of a text already in upper case
        // would share that view, and the table's key would change under it).
        m_familyFindings.insert(QString(key.constData(), key.size()), int(m_findings.size()));
        {
            add(token, "RB301",
                QCoreApplication::translate(
                    "ProgramCheck",
                    "%1 is not available on the %2 controllers this program is checked for")
                    .arg(token.text.toString(), m_family == 2000 ? QStringLiteral("MR-C2000")
                                                                 : QStringLiteral("MR-C3000")));
        }
    }
}

// Gives -1 for an index outside the table, so an unresolved target of -1 can be passed in
// directly.
int Checker::labelNode(int label) const {
    return label >= 0 && label < m_labelNodes.size() ? m_labelNodes[label] : -1;
}

// Adds exactly one target to the node per call: the index of a label, or -1 where the way cannot
// be followed. Label indices are stored instead of node indices because a label further down has
// no node yet. The node must be an element of m_nodes.
void Checker::jumpTarget(const Token& token, Node& node) {
    // A view of the line's text as the key: it is only looked up.
    QString key;
    if (token.kind == Token::Word)
        key = QString::fromRawData(token.upper.data(), token.upper.size());
    else if (token.kind == Token::Number && token.text[0].isDigit())
        key = QString::fromRawData(token.text.data(), token.text.size());
    const int label = key.isEmpty() ? -1 : m_model.labelIndex(key);
    if (label >= 0) {
        // A label listed in m_twice has no single place to go to, so its target is -1, with no
        // finding from here.
        node.targets.push_back(m_twice.contains(key) ? -1 : label);
        return;
    }
    node.targets.push_back(-1);
    // A variable or a constant in a jump: a place computed as the program
    // runs, which this check cannot follow.
    if (key.isEmpty() || m_model.nameIndex(key) >= 0) {
        // Counts the jump, and remembers the node of the first one. The index is worked out from
        // the node's address, which holds only while no node is added during the call.
        ++m_computedJumps;
        if (m_firstComputed < 0)
            m_firstComputed = int(&node - m_nodes.data());
        return;
    }
    add(token, "RB101",
        QCoreApplication::translate("ProgramCheck", "\"%1\" is not a label of this program")
            .arg(token.text.toString()));
}

// The servos a move command drives, or no value where that cannot be told. No value and a mask of
// 0 both end as a Plain node in statement().
std::optional<ServoMask> Checker::moveMask(QStringView command, const Args& args) const {
    if (args.isEmpty())
        return std::nullopt;
    if (isWord(command, "MOVE")) {
        if (const Group* group = groupArg(args[0]))
            return positionsMask(args, 1, group->first, group->count);
        // The MR-C2000 form: the positions of servos 0 to 5.
        if (m_family == 3000)
            return std::nullopt;
        // Reached with no controller chosen as well as for the MR-C2000, so the plain form is then
        // still read as servos 0 to 5.
        return positionsMask(args, 0, 0, 6);
    }
    if (isWord(command, "MOVE24"))
        return positionsMask(args, 0, 0, 24);
    if (isWord(command, "SERVO") || isWord(command, "FASTSERVO")) {
        const std::optional<int> servo = decimal(args[0]);
        // A servo given by a variable has no value here, and a number without a bit in the mask is
        // treated the same way.
        if (!servo || servoBit(*servo) == 0)
            return std::nullopt;
        return servoBit(*servo);
    }
    // Finds only poses read so far. The plain two-word MOVEPOS does not come through here:
    // statement() puts it off until all poses are known.
    if (isWord(command, "MOVEPOS") && args[0].size() == 1) {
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
    // With no controller chosen, 6 may mean all of 0 to 5 or servo 6 alone, so both readings count
    // as enabled. For the MR-C3000 it falls through to servo 6 only.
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
    // The cautious answer runs the other way from motorMask(): with no controller chosen, 6 is
    // ambiguous and disables nothing, as a servo wrongly taken for disabled would lead to false
    // findings.
    if (*number == 6)
        return m_family == 2000 ? kFirstSix : m_family == 3000 ? servoBit(6) : 0;
    return servoBit(*number);
}

// A literal angle outside 10-190, and more positions than the group has.
void Checker::checkMove(Span s, const Args& args, QStringView command) {
    if (args.isEmpty())
        return;
    // Index of the argument that holds the first position: 1 after a group or a servo number, 0
    // where the positions start at once.
    qsizetype first = 0;
    int count = -1;
    if (isWord(command, "MOVE")) {
        if (const Group* group = groupArg(args[0])) {
            first = 1;
            count = group->count;
        } else if (m_family == 2000) {
            // Only with the MR-C2000 chosen is a MOVE without a group measured against six servos;
            // otherwise its limits are not checked at all.
            count = 6;
        } else {
            return;
        }
    } else if (isWord(command, "MOVE24")) {
        count = 24;
    } else if (isWord(command, "SERVO") || isWord(command, "FASTSERVO")) {
        first = 1;
        count = 1;
    } else {
        return;
    }
    // Looks at every argument from the first position on, surplus ones included. Variables and
    // expressions have no literal value and pass: in "SERVO 3, 200" the 200 is reported, in "SERVO
    // 3, A" nothing is.
    for (qsizetype i = first; i < args.size(); ++i) {
        const std::optional<int> angle = decimal(args[i]);
        if (angle && (*angle < 10 || *angle > 190)) {
            add(args[i][0], "RB303",
                QCoreApplication::translate("ProgramCheck",
                                            "%1 is outside the angles a servo takes (10 to 190)")
                    .arg(*angle));
        }
    }
    // Blank positions after the last value, as trailing commas leave them,
    // move nothing and count for nothing.
    qsizetype last = args.size() - 1;
    // For "MOVE24 100, , " the last index goes from 2 back to 0, which leaves one position given.
    // Blanks between two values still count, since they hold a place.
    while (last >= first && args[last].empty())
        --last;
    if (last - first + 1 > count) {
        // Points at the first position too many. If that one is blank it has no token to mark, so
        // the command word is marked instead; the index exists because the last given position
        // lies at or beyond it.
        const Token& extra = args[first + count].empty() ? s[0] : args[first + count][0];
        add(extra, "RB304",
            QCoreApplication::translate("ProgramCheck",
                                        "%1 gives %2 positions, but %3 moves %4 servos")
                .arg(s[0].text.toString())
                .arg(last - first + 1)
                .arg(first == 1 && isWord(command, "MOVE") ? args[0][0].text.toString()
                                                           : s[0].text.toString())
                .arg(count));
    }
}

// "MOVE G6A, 100, , 90": what checkMove() and moveMask() tell of it, in one
// pass over its tokens without splitting them into arguments first, as
// nearly every line of a motion routine is one. False, with nothing done,
// for a MOVE of any other shape.
bool Checker::moveWithGroup(Span s, int line) {
    // Accepts only "MOVE group" alone or followed by a comma. The tests come before anything is
    // recorded, so after false the caller can go on with checkMove() and moveMask() without
    // doubling a finding or a node.
    if (s.size() < 2 || (s.size() > 2 && !s[2].isSymbol(u',')))
        return false;
    const Group* group = groupArg(s.subspan(1, 1));
    if (!group)
        return false;
    // Traced for "MOVE G6A, 100, , 90": position 0 sets the bit of the group's first servo,
    // position 1 is blank and sets none, position 2 sets the bit two above the first. `given` ends
    // at 3.
    ServoMask mask = 0;
    int given = 0; // positions up to the last that is not blank
    const Token* extra = nullptr;
    int position = 0;
    std::size_t from = 3;
    // Each position runs from `from` to the next comma or the end; "MOVE
    // G6A" alone has none, "MOVE G6A," one blank.
    for (std::size_t i = from; s.size() > 2 && i <= s.size(); ++i) {
        // The index may equal the size of the span, which closes the last position. The size has
        // to be tested before the token is read.
        if (i < s.size() && !s[i].isSymbol(u','))
            continue;
        const std::size_t length = i - from;
        if (length > 0) {
            // A group's servos all lie below 32.
            if (position < group->count)
                mask |= ServoMask(1) << (group->first + position);
            given = position + 1;
        }
        // Only a number has a value (-1 for every other token).
        if (length == 1 && s[from].value >= 0 && (s[from].value < 10 || s[from].value > 190)) {
            add(s[from], "RB303",
                QCoreApplication::translate("ProgramCheck",
                                            "%1 is outside the angles a servo takes (10 to 190)")
                    .arg(s[from].value));
        }
        // Remembers where the first surplus position is. `given` can exceed the group's count only
        // after this position was passed, so `extra` is set whenever RB304 is reported below.
        if (position == group->count)
            extra = length > 0 ? &s[from] : &s[0];
        ++position;
        from = i + 1;
    }
    if (given > group->count) {
        add(*extra, "RB304",
            QCoreApplication::translate("ProgramCheck",
                                        "%1 gives %2 positions, but %3 moves %4 servos")
                .arg(s[0].text.toString())
                .arg(given)
                .arg(s[1].text.toString())
                .arg(group->count));
    }
    const Token& first = s[0];
    // A MOVE whose positions are all blank moves no servo, so it becomes a Plain node and not a
    // Move with an empty mask.
    if (mask != 0) {
        const int index = addNode(Node::Move, first, line);
        m_nodes[index].mask = mask;
    } else {
        addNode(Node::Plain, first, line);
    }
    return true;
}

// Understands only a variable compared for = or <> with a plain number, in exactly five tokens
// with THEN included. "IF A <> 3 THEN" gives A, 3 and equal = false. Anything longer or different
// gives no value, and the caller then records no condition for its node.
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

// Adds exactly one node for a statement that is not empty and none for an empty one; segment()
// counts on this to see whether a THEN part held anything. `ifPart` is true for the THEN or ELSE
// part of a one-line IF, where a lone label is a jump. The order of the tests matters: assignments
// are told apart before the first word is looked up as a command.
void Checker::statement(Span s, int line, bool ifPart) {
    if (s.empty())
        return;
    const Token& first = s[0];
    if (first.kind == Token::Directive) {
        if (!m_families.contains(first.key())) {
            add(first, "RB401",
                QCoreApplication::translate(
                    "ProgramCheck",
                    "%1 is not in the reference (the reference may lack a newer keyword)")
                    .arg(first.text.toString()));
        }
        checkController(s.first(1));
        addNode(Node::Plain, first, line);
        return;
    }
    // "THEN label" and "ELSE label" jump there.
    if (ifPart && s.size() == 1 &&
        (first.kind == Token::Number || m_model.labelIndex(first.key()) >= 0 ||
         (first.kind == Token::Word && familiesOf(first.upper) < 0 &&
          m_model.nameIndex(first.key()) < 0))) {
        // A lone word that is neither in the reference nor a name of the program also comes here,
        // so a misspelt label after THEN is reported as a missing label (RB101) and not as an
        // unknown keyword (RB401).
        const int index = addNode(Node::Jump, first, line);
        jumpTarget(first, m_nodes[index]);
        return;
    }
    if (first.kind != Token::Word) {
        add(first, "RB404",
            QCoreApplication::translate("ProgramCheck",
                                        "the check cannot tell what this statement does"));
        // The way ends here, since nothing is known of where an unreadable statement leads.
        addNode(Node::Stop, first, line);
        return;
    }
    const QString word = first.key();
    // An assignment, to a variable or one of its bits.
    if (s.size() > 1 && (s[1].isSymbol(u'=') || s[1].isSymbol(u'.'))) {
        // Leaves out the name before the sign: in this place it is a variable, even if it is spelt
        // like a command. Only the words after it are checked against the controller.
        checkController(s.subspan(1));
        const int index = addNode(Node::Plain, first, line);
        // The value is present only for a plain number: "A = 5" is recorded with 5, "A = B"
        // without a value, which still tells that A changes at this node.
        if (s[1].isSymbol(u'='))
            m_assignments.push_back({index, first.upper.toString(), decimal(s.subspan(2))});
        return;
    }
    // Refers to a cache entry that lookUpAgain() may refill for another word, so its values must
    // be read before further words are looked up.
    const CachedWord& known = lookUp(first.upper);
    // A name the program declares gets no finding when it stands where a command should, but its
    // node is a Stop all the same.
    if (known.families < 0) {
        if (!isDeclaredOrLabel(word)) {
            add(first, "RB401",
                QCoreApplication::translate(
                    "ProgramCheck",
                    "%1 is not in the reference (the reference may lack a newer keyword)")
                    .arg(first.text.toString()));
        }
        addNode(Node::Stop, first, line);
        return;
    }
    const Keyword keyword = known.keyword;
    if (keyword == Keyword::Goto || keyword == Keyword::Gosub) {
        if (s.size() < 2) {
            addNode(Node::Stop, first, line);
            return;
        }
        // GOTO AUTO enters the firmware's own program.
        const QString form = QStringLiteral("GOTO ") + s[1].key();
        // The families table also has entries of two words, such as this form. A label of the
        // program with the same name wins, so the test for it comes first and the jump is then an
        // ordinary one.
        if (keyword == Keyword::Goto && s[1].kind == Token::Word &&
            m_model.labelIndex(s[1].key()) < 0 && m_families.contains(form)) {
            if (m_family != 0 && !(m_families.value(form) & (m_family == 2000 ? 1 : 2))) {
                add(first, "RB302",
                    QCoreApplication::translate(
                        "ProgramCheck",
                        "%1 %2 is only for the MR-C3024 on a Robonova-I, not the %3 controllers "
                        "this program is checked for")
                        .arg(first.text.toString(), s[1].text.toString(),
                             m_family == 2000 ? QStringLiteral("MR-C2000")
                                              : QStringLiteral("MR-C3000")),
                    0, s[1].endColumn() - first.column);
            }
            addNode(Node::Stop, first, line);
            return;
        }
        // Only the command word is checked against the controller; the word after it is a target,
        // and jumpTarget() judges that.
        checkController(s.first(1));
        const int index = addNode(keyword == Keyword::Goto ? Node::Jump : Node::Call, first, line);
        jumpTarget(s[1], m_nodes[index]);
        return;
    }
    if (keyword == Keyword::On) {
        const std::size_t go = findWord(s, 1, "GOTO");
        // Checks up to and including GOTO, leaving out the labels behind it. Without a GOTO, `go`
        // is the size of the span, and the minimum keeps the length within it.
        checkController(s.first(std::min(go + 1, s.size())));
        if (go >= s.size()) {
            add(first, "RB404",
                QCoreApplication::translate("ProgramCheck",
                                            "the check cannot tell what this statement does"));
            addNode(Node::Plain, first, line);
            return;
        }
        const int index = addNode(Node::Jump, first, line);
        // Control may also go on to the next statement, so the node has its targets and the way
        // past it.
        m_nodes[index].fallsThrough = true;
        // The part from GOTO on is split like a command with arguments. A target of several tokens
        // is an expression: the empty token gives jumpTarget() no key, so it counts as a computed
        // jump. Blank targets are skipped.
        for (const Span target : arguments(s.subspan(go))) {
            if (target.size() == 1)
                jumpTarget(target[0], m_nodes[index]);
            else if (!target.empty())
                jumpTarget(Token{}, m_nodes[index]);
        }
        return;
    }
    checkController(s, known.families);
    if (keyword == Keyword::If || keyword == Keyword::ElseIf) {
        // An IF without THEN opens no block, so it leaves the list of open blocks as it was.
        const std::size_t then = findWord(s, 1, "THEN");
        if (then >= s.size()) {
            add(first, "RB404",
                QCoreApplication::translate("ProgramCheck",
                                            "%1 without THEN: the check cannot tell what it runs")
                    .arg(first.text.toString()));
            addNode(Node::Plain, first, line);
            return;
        }
    }
    if (keyword == Keyword::If) {
        const int index = addNode(Node::IfBlock, first, line);
        if (const std::optional<Condition> c = condition(s))
            m_conditions.insert(index, *c);
        // The new block's index is the size of the list before the block is appended, so both uses
        // of the size must come before the push_back.
        m_nodes[index].block = int(m_blocks.size());
        m_openBlocks.push_back(int(m_blocks.size()));
        m_blocks.push_back({});
        return;
    }
    if (keyword == Keyword::ElseIf || keyword == Keyword::Else || keyword == Keyword::EndIf) {
        if (m_openBlocks.isEmpty()) {
            add(first, "RB104",
                QCoreApplication::translate("ProgramCheck", "%1 has no IF block to belong to")
                    .arg(first.text.toString()));
            addNode(Node::Plain, first, line);
            return;
        }
        // Belongs to the innermost open block. ELSEIF and ELSE are appended to its branches in the
        // order of the program; ENDIF closes it, which makes the block around it the innermost
        // again.
        const int block = m_openBlocks.constLast();
        const int index = addNode(keyword == Keyword::ElseIf ? Node::ElseIf
                                  : keyword == Keyword::Else ? Node::Else
                                                             : Node::EndIf,
                                  first, line);
        m_nodes[index].block = block;
        if (keyword == Keyword::EndIf) {
            m_blocks[block].endIf = index;
            m_openBlocks.pop_back();
        } else {
            // An ELSE is never five tokens ending in THEN when it comes from segment(), which cuts
            // it down to its one word, so it gets no condition.
            if (const std::optional<Condition> c = condition(s))
                m_conditions.insert(index, *c);
            m_blocks[block].branches.push_back(index);
        }
        return;
    }
    if (keyword == Keyword::For) {
        const int index = addNode(Node::For, first, line);
        Loop loop;
        loop.forNode = index;
        // The parent is read before this loop is pushed, otherwise the loop would be its own
        // parent.
        loop.parent = m_openLoops.isEmpty() ? -1 : m_openLoops.constLast();
        loop.variable =
            s.size() > 1 && s[1].kind == Token::Word ? s[1].upper.toString() : QString();
        m_openLoops.push_back(int(m_loops.size()));
        m_loops.push_back(loop);
        return;
    }
    if (keyword == Keyword::Next) {
        const int index = addNode(Node::Next, first, line);
        // addNode() has put the innermost open loop here. It is cleared first so that a NEXT
        // without a FOR belongs to none, and set below to the loop it really closes.
        m_nodes[index].loop = -1;
        if (m_openLoops.isEmpty()) {
            add(first, "RB105",
                QCoreApplication::translate("ProgramCheck", "NEXT has no FOR to close"));
            return;
        }
        // NEXT closes the innermost loop whatever variable it names, so one wrong name does not
        // leave a loop open and upset those that follow.
        const int loop = m_openLoops.takeLast();
        m_loops[loop].nextNode = index;
        m_nodes[index].loop = loop;
        const QString variable =
            s.size() > 1 && s[1].kind == Token::Word ? s[1].upper.toString() : QString();
        // Reports one crossing once. With FOR A, FOR B, NEXT A, NEXT B, the NEXT A closes loop B,
        // is reported, and leaves "B" as `crossed` in loop A. NEXT B then closes loop A: its name
        // differs from A but equals `crossed`, so no second finding follows. A NEXT without a
        // variable fits any loop.
        if (!variable.isEmpty() && !m_loops[loop].variable.isEmpty() &&
            variable != m_loops[loop].variable && variable != m_loops[loop].crossed) {
            if (!m_openLoops.isEmpty())
                m_loops[m_openLoops.constLast()].crossed = m_loops[loop].variable;
            add(s[1], "RB105",
                QCoreApplication::translate(
                    "ProgramCheck",
                    "NEXT %1 closes the loop of FOR %2 (line %3): loops must close in reverse "
                    "order")
                    .arg(s[1].text.toString(), m_loops[loop].variable)
                    .arg(m_nodes[m_loops[loop].forNode].line));
        }
        return;
    }
    if (keyword == Keyword::Return) {
        addNode(Node::Return, first, line);
        return;
    }
    // Ends, or hands over to something whose way this check cannot see.
    if (keyword == Keyword::End || keyword == Keyword::Stop || keyword == Keyword::Run ||
        keyword == Keyword::Action) {
        addNode(Node::Stop, first, line);
        return;
    }
    if (keyword == Keyword::Rx || keyword == Keyword::Erx) {
        const Args args = arguments(s);
        // With three arguments, the last a single token, that token is where control goes in one
        // case, while in the other it runs on. Any other shape is taken to run on only.
        if (args.size() == 3 && args[2].size() == 1) {
            const int index = addNode(Node::Jump, first, line);
            m_nodes[index].fallsThrough = true;
            jumpTarget(args[2][0], m_nodes[index]);
            return;
        }
        addNode(Node::Plain, first, line);
        return;
    }
    if (keyword == Keyword::Motor || keyword == Keyword::AiMotor) {
        const int index = addNode(Node::Enable, first, line);
        // An AIMOTOR counts for every servo whatever its arguments are, in line with motorMask()
        // where it cannot tell.
        m_nodes[index].mask = keyword == Keyword::Motor ? motorMask(s) : kAllServos;
        return;
    }
    if (keyword == Keyword::MotorOff) {
        const int index = addNode(Node::Disable, first, line);
        m_nodes[index].mask = motorOffMask(s);
        return;
    }
    if (keyword == Keyword::Pos) {
        const Args args = arguments(s);
        // A pose is stored under the label of its line, so a POS without a label cannot be found
        // by MOVEPOS and is not stored. The label is copied, as m_lineLabel only views the current
        // line.
        if (!m_lineLabel.isEmpty() && !args.isEmpty()) {
            if (const Group* group = groupArg(args[0]))
                m_poses.insert(m_lineLabel.toString(),
                               positionsMask(args, 1, group->first, group->count));
        }
        addNode(Node::Plain, first, line);
        return;
    }
    if (keyword == Keyword::MovePos && s.size() == 2) {
        // The pose may be defined further down: its servos are known at
        // the end.
        const int index = addNode(Node::Move, first, line);
        m_pendingPoses.push_back({index, s[1].upper.toString()});
        return;
    }
    // The quick way for the common form. When it returns true it has added the node itself; adding
    // another here would put the statement into the graph twice.
    if (keyword == Keyword::Move && moveWithGroup(s, line))
        return;
    if (keyword != Keyword::Move && keyword != Keyword::Move24 && keyword != Keyword::Servo &&
        keyword != Keyword::FastServo && keyword != Keyword::MovePos) {
        addNode(Node::Plain, first, line);
        return;
    }
    // The arguments once, for the limits and the servos moved.
    const Args args = arguments(s);
    checkMove(s, args, word);
    if (const std::optional<ServoMask> moved = moveMask(word, args); moved && *moved != 0) {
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
    // The one-line IFs still waiting for their ELSE part or their end, innermost last.
    QVarLengthArray<Pending, 4> pending;
    Span current = s;
    bool inPart = ifPart;
    for (;;) {
        if (!current.empty() && current[0].is("IF")) {
            const std::size_t then = findWord(current, 1, "THEN");
            // True only when something follows THEN. A THEN at the end of the statement opens a
            // block, and a missing THEN is an error; both are left to statement().
            if (then + 1 < current.size()) {
                // Covers the condition only. The parts after THEN and ELSE are checked when they
                // are read themselves, so their words are not counted twice.
                checkController(current.first(then + 1));
                const int branch = addNode(Node::Branch, current[0], line);
                if (const std::optional<Condition> c = condition(current.first(then + 1)))
                    m_conditions.insert(branch, *c);
                // Without an ELSE this is the size of the span, so the length taken for the THEN
                // part below reaches to its end and `otherwise` stays empty.
                const std::size_t otherwise = findWord(current, then + 1, "ELSE");
                pending.push_back(
                    {otherwise + 1 < current.size() ? current.subspan(otherwise + 1) : Span(),
                     branch, int(m_nodes.size())});
                current = current.subspan(then + 1, otherwise - then - 1);
                inPart = true;
                continue;
            }
        }
        // "ELSEIF ... THEN statement" in a block: the statement is the
        // branch's first.
        if (!current.empty() && current[0].is("ELSEIF") && !inPart) {
            const std::size_t then = findWord(current, 1, "THEN");
            if (then + 1 < current.size()) {
                statement(current.first(then + 1), line, false);
                current = current.subspan(then + 1);
                continue;
            }
        }
        // Gives the ELSE of a block its own node first, then reads the rest as the first statement
        // of that branch.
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
            // The reference stays good because no node is added until this round of the inner loop
            // is over; the ELSE part is read only in the next round of the outer one.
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
                m_nodes.back().next = -2;
            // The ELSE part is not empty, so its first node will be the next one added. For "IF A
            // = 1 THEN MOTOR 1 ELSE MOTOR 2" starting at node 5: the branch is 5, the THEN part 6,
            // `alt` becomes 7, and node 6 gets -2, which line() turns into 8.
            branch.alt = int(m_nodes.size());
            current = done.otherwise;
            more = true;
        }
        if (!more)
            break;
    }
}

// Reads one line after its tokens are made. `start` is the number of tokens the label takes: 0
// without one, 2 for a name with its colon.
void Checker::line(int number, Span tokens, int colons) {
    m_line = number;
    const int start = lexer::statementStart(tokens);
    // Views, not copies: a line's label is looked up once and kept only
    // by a POS.
    m_lineLabel = start > 0 ? (tokens[0].kind == Token::Word ? tokens[0].upper : tokens[0].text)
                            : QStringView();
    const int from = int(m_nodes.size());
    if (start > 0) {
        const int label =
            m_model.labelIndex(QString::fromRawData(m_lineLabel.data(), m_lineLabel.size()));
        // Only the line the model gives for the label may set its node, so a second definition
        // does not move it. The node is the next one to be added: for a label alone on its line,
        // that is the first node of a later line. m_labelNodes must already be as long as the
        // model's list of labels.
        if (label >= 0 && m_model.labels[label].range.line == number)
            m_labelNodes[label] = int(m_nodes.size());
    }
    // A line of one statement (no ":" but a label's) as it is.
    if (colons == (start == 2 ? 1 : 0)) {
        segment(tokens.subspan(std::size_t(start)), number, false);
    } else {
        lexer::forEachStatement(tokens.subspan(std::size_t(start)),
                                [this, number](Span s) { segment(s, number, false); });
    }
    // What runs on at the line's end.
    const int end = int(m_nodes.size());
    // -2 is a placeholder used while the line is read, as the index after its last node is not
    // known sooner. It is replaced here for the nodes of this line, so none is left for whoever
    // follows the graph.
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
    // Nearly every comment is told apart by its first letter.
    const qsizetype letter = [comment] {
        // Starts at 1 to pass over the comment sign.
        qsizetype i = 1;
        while (i < comment.size() && comment[i].isSpace())
            ++i;
        return i;
    }();
    if (letter >= comment.size() || (comment[letter] != u't' && comment[letter] != u'T'))
        return {};
    QStringView text = comment.mid(1).trimmed();
    if (!text.startsWith(QLatin1String("tamsa:"), Qt::CaseInsensitive))
        return {};
    text = text.mid(6).trimmed();
    if (!text.startsWith(QLatin1String("disable="), Qt::CaseInsensitive))
        return {};
    QStringList codes;
    // "' tamsa: disable=rb101, RB202 on purpose" gives RB101 and RB202: each piece is trimmed, put
    // in upper case and cut at its first space.
    for (const QStringView code : text.mid(8).split(u',')) {
        QString trimmed = code.trimmed().toString().toUpper();
        // The codes run to the first space: a reason may follow.
        trimmed = trimmed.section(u' ', 0, 0);
        if (!trimmed.isEmpty())
            codes << trimmed;
    }
    return codes;
}

// Reads the program once from top to bottom. Blank and comment lines are counted too, so numbers
// match the lines of the text, starting at 1.
void Checker::readLines() {
    lexer::LineReader reader;
    QSet<QString> pending;
    bool statementSeen = false;
    int number = 0;
    for (const QStringView text : m_lines) {
        ++number;
        // The tokens belong to the line just read. What has to outlast it, such as the names of
        // variables and poses, is copied where it is stored.
        const Span tokens = reader.read(text);
        if (reader.commentStart() >= 0) {
            // Const: a range-for over a list it may change would detach it
            // (and allocate) even when, as for nearly every comment, it is
            // empty.
            const QStringList codes = disabledCodes(text.mid(reader.commentStart()));
            for (const QString& code : codes)
                pending.insert(code);
        }
        if (tokens.empty())
            continue;
        // Codes wait for the next line that has tokens, which may be the comment's own line. Ahead
        // of the first statement, or on its line, they hold for the whole program; later they hold
        // for that one line only.
        if (!pending.isEmpty()) {
            if (statementSeen)
                m_disabledAt[number].unite(pending);
            else
                m_disabledEverywhere.unite(pending);
            pending.clear();
        }
        statementSeen = true;
        line(number, tokens, reader.colons());
        // Comes after line(), so the tokens that were read are checked all the same and the
        // finding falls on this line.
        if (reader.truncated()) {
            add(tokens.back(), "RB403",
                QCoreApplication::translate(
                    "ProgramCheck",
                    "this line has more than %1 words and signs; the check reads no further")
                    .arg(kMaxLineTokens));
        }
    }
    // A program with no statement at all never reached the step above, so its codes are taken over
    // here.
    if (!statementSeen)
        m_disabledEverywhere.unite(pending);
}

} // namespace reference::rules::detail
