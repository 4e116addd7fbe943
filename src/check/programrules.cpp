/*
 * Runs the checks on one RoboBASIC program and gives back the findings in the order of its text.
 * run() takes the declarations and directives first, has readLines() turn the statements into
 * m_nodes, and then lets several passes work on that list, in which blocks, loops and labels are
 * referred to by index. land(), fallFrom() and falseEdge() tell where control goes from a node;
 * followServos() builds a flow graph with them and reads both the servos that may be off and the
 * GOSUB nesting out of its result. The order of the passes matters, since later ones use what
 * earlier ones fill in.
 */
#include "programchecker.h"

#include <QMap>

#include <algorithm>

namespace reference::rules {

namespace detail {

// Runs once all lines are read, when nothing can close what is still in m_openBlocks and
// m_openLoops. An open block is known only by its index, so the nodes are searched for the IfBlock
// that carries it; a loop holds the index of its FOR node.
void Checker::closeStructures() {
    for (const int block : std::as_const(m_openBlocks)) {
        for (const Node& node : std::as_const(m_nodes)) {
            if (node.kind == Node::IfBlock && node.block == block) {
                Token at;
                at.column = node.column;
                at.text = node.word;
                add(at, "RB103",
                    QCoreApplication::translate(
                        "ProgramCheck",
                        "this IF block has no ENDIF; the check takes it as ending here"),
                    node.line);
                break;
            }
        }
    }
    for (const int loop : std::as_const(m_openLoops)) {
        const Node& node = m_nodes[m_loops[loop].forNode];
        Token at;
        at.column = node.column;
        at.text = node.word;
        add(at, "RB105", QCoreApplication::translate("ProgramCheck", "this FOR has no NEXT"),
            node.line);
    }
}

// Gives the node where control really arrives when it is sent to index. The result is -1 when
// index is outside the program, one past the last node included, so callers must be ready for it.
int Checker::land(int index) const {
    if (index < 0 || index >= int(m_nodes.size()))
        return -1;
    // With IF at node 3, its body at 4, ELSE at 5 and ENDIF at 7, going on from 4 asks for 5 and
    // gets 7, so the ELSE body is not run after the IF body.
    const Node& node = m_nodes[index];
    // Running into the ELSEIF or ELSE of a block ends the branch just run.
    if ((node.kind == Node::ElseIf || node.kind == Node::Else) && m_blocks[node.block].endIf >= 0)
        return m_blocks[node.block].endIf;
    return index;
}

// A next that is set takes the place of index + 1. A Branch is left out because its next leads
// into the way where its test holds, which is not the statement after it.
int Checker::fallFrom(int index) const {
    const Node& node = m_nodes[index];
    return land(node.next >= 0 && node.kind != Node::Branch ? node.next : index + 1);
}

// Where an IF or ELSEIF goes when its test fails. The result must not go through land(), which
// would take the ELSEIF or ELSE for the end of a branch just run and skip to the ENDIF.
int Checker::falseEdge(int index) const {
    const Block& block = m_blocks[m_nodes[index].block];
    // A block never closed runs on, as if its test were no test.
    if (block.endIf < 0)
        return index + 1 < int(m_nodes.size()) ? index + 1 : -1;
    // This relies on branches being in rising order. With branches at 5 and 9 and the ENDIF at 12,
    // a test failing at 3 goes to 5, one at 5 goes to 9, and an ELSEIF at 9 goes to 12.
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
        // Starts with all servos and is narrowed by each MOTOR that a setting follows, so only
        // servos enabled by every one of them are left.
        ServoMask mask = kAllServos;
        // 0 counts as a possible value from the start, as what the variable holds before any
        // assignment.
        QSet<int> values{0};
        bool usable = true;
    };
    QHash<QString, Flag> flags;
    QHash<int, int> afterMotor; // assignment node -> the MOTOR's mask index
    for (int i = 0; i < int(m_nodes.size()); ++i) {
        if (m_nodes[i].kind != Node::Enable)
            continue;
        // Up to three plain statements after the MOTOR are taken as following it: for a MOTOR at
        // node 10, nodes 11 to 13. The first node of another kind ends the run, so an assignment
        // belongs to one MOTOR at most.
        for (int j = i + 1; j < int(m_nodes.size()) && j <= i + 3; ++j) {
            if (m_nodes[j].kind != Node::Plain)
                break;
            afterMotor.insert(j, i);
        }
    }
    for (const Assignment& assignment : std::as_const(m_assignments)) {
        Flag& flag = flags[assignment.variable];
        // Without a known number the variable could hold anything, the "on" number included, so
        // its tests prove nothing.
        if (!assignment.value) {
            flag.usable = false;
            continue;
        }
        flag.values.insert(*assignment.value);
        const auto motor = afterMotor.constFind(assignment.node);
        if (motor == afterMotor.constEnd())
            continue;
        // Two different numbers set after a MOTOR leave no single "on" number to test for.
        if (flag.on && *flag.on != *assignment.value)
            flag.usable = false;
        flag.on = *assignment.value;
        flag.mask &= m_nodes[*motor].mask;
    }
    // Every setting of the "on" number must follow a MOTOR.
    for (const Assignment& assignment : std::as_const(m_assignments)) {
        // This needs a pass of its own, because a setting without a MOTOR may come before the one
        // that tells which number means "on".
        Flag& flag = flags[assignment.variable];
        if (flag.on && assignment.value == flag.on && !afterMotor.contains(assignment.node))
            flag.usable = false;
    }
    for (auto it = m_conditions.cbegin(); it != m_conditions.cend(); ++it) {
        const auto found = flags.constFind(it->variable);
        // An "on" number of 0 proves nothing, since the variable may hold 0 without any MOTOR
        // having run.
        if (found == flags.constEnd() || !found->usable || !found->on || *found->on == 0)
            continue;
        const int on = *found->on;
        // The way where V = value holds, and the one where it does not.
        const bool equalOn = it->value == on;
        // What the variable can still hold once the tested value is ruled out. With the values 0
        // and 1 and "on" being 1, IF A16 = 0 leaves {1} where the test fails, so the servos are on
        // there. If 2 is set somewhere as well, {1, 2} is left and nothing is proved.
        QSet<int> others = found->values;
        others.remove(it->value);
        const bool differentOn = others == QSet<int>{on};
        Node& node = m_nodes[it.key()];
        // For a test of difference the two ways change places.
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

// For each target of a jump, walks outwards from the innermost loop around the landing place and
// looks for a closed loop that the jump itself is not in. Labels must have their nodes by then.
void Checker::jumpsIntoLoops() {
    for (const Node& node : std::as_const(m_nodes)) {
        if (node.kind != Node::Jump)
            continue;
        for (const int label : node.targets) {
            const int target = land(labelNode(label));
            if (target < 0)
                continue;
            const Node& landed = m_nodes[target];
            int loop = landed.loop;
            for (; loop >= 0; loop = m_loops[loop].parent) {
                // A loop without NEXT is reported as such; where it ends
                // is not known.
                if (m_loops[loop].nextNode < 0)
                    continue;
                bool inside = false;
                // The jump may sit deeper than the loop it lands in, so every loop around it is
                // compared, not just its innermost.
                for (int own = node.loop; own >= 0; own = m_loops[own].parent)
                    inside = inside || own == loop;
                // Loops further out also contain the jump, so none of them is entered and the walk
                // can stop.
                if (inside)
                    break;
                Token at;
                at.column = node.column;
                at.text = node.word;
                add(at, "RB106",
                    QCoreApplication::translate(
                        "ProgramCheck",
                        "this jumps into the loop of the FOR on line %1: a loop can be left by "
                        "a jump, but not entered")
                        .arg(m_nodes[m_loops[loop].forNode].line),
                    node.line);
                // One finding a target is enough, even when the jump enters several nested loops
                // at once.
                break;
            }
        }
    }
}

// The numbers come lowest first: a mask with servos 0, 3 and 5 gives "0, 3, 5". An empty mask
// gives an empty text.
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
    // Graph nodes keep the indices of m_nodes, so the nodes, causes and call chain in the result
    // can be looked up there directly.
    QVector<flow::Node> graph(m_nodes.size());
    for (int i = 0; i < int(m_nodes.size()); ++i) {
        const Node& node = m_nodes[i];
        flow::Node& out = graph[i];
        // A target of -1 adds no edge, so that way simply ends.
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
            // A jump that may also not be taken goes on to the following statement as well.
            if (node.fallsThrough)
                edge(fallFrom(i));
            break;
        case Node::Call:
            // A GOSUB gets no edges: the analysis is given the callee and the place to return to
            // as separate fields. These do not pass through edge(), so either can be -1.
            out.kind = flow::Node::Call;
            out.callee = land(labelNode(node.targets.value(0, -1)));
            out.returnTo = fallFrom(i);
            break;
        case Node::Return:
            out.kind = flow::Node::Return;
            break;
        case Node::Branch:
            // The enables found by motorFlags() belong to the edge and not to the node, because
            // they hold only on one way out of the test.
            edge(land(node.next >= 0 ? node.next : i + 1), node.trueEnables);
            edge(land(node.alt), node.falseEnables);
            break;
        case Node::IfBlock:
        case Node::ElseIf:
            edge(fallFrom(i), node.trueEnables);
            edge(falseEdge(i), node.falseEnables);
            break;
        case Node::Next:
            // The way back leads to the first statement of the body, not to the FOR itself; the
            // other edge leaves the loop. A FOR is handled by the default case with a single edge
            // into its body, so the body is taken to run at least once.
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
        // The finding names the servos of this first move only; the later ones are just counted in
        // covered.
        const flow::MissingServos& first = it->constFirst();
        const Node& node = m_nodes[first.node];
        const int covered = int(it->size()) - 1;
        // Taking away the lowest bit leaves nothing when the mask holds one servo: 8 & 7 is 0, but
        // 10 & 9 is 8.
        const bool one = (first.servos & (first.servos - 1)) == 0;
        QString message;
        RelatedLocation related;
        if (it.key() == flow::kStartCause) {
            message = one ? QCoreApplication::translate(
                                "ProgramCheck",
                                "servo %1 is moved here, but it can be reached from the program's "
                                "start without a MOTOR that enables it")
                          : QCoreApplication::translate(
                                "ProgramCheck",
                                "servos %1 are moved here, but they can be reached from the "
                                "program's start without a MOTOR that enables them");
            related = {1, 1,
                       QCoreApplication::translate("ProgramCheck", "the program starts here")};
        } else {
            const Node& cause = m_nodes[it.key()];
            message = one ? QCoreApplication::translate(
                                "ProgramCheck",
                                "servo %1 is moved here, but the MOTOROFF on line %2 may have "
                                "turned it off on the way")
                          : QCoreApplication::translate(
                                "ProgramCheck",
                                "servos %1 are moved here, but the MOTOROFF on line %2 may have "
                                "turned them off on the way");
            message = message.arg(servoList(first.servos)).arg(cause.line);
            related = {
                cause.line, cause.column,
                QCoreApplication::translate("ProgramCheck", "MOTOROFF turns the servos off here")};
        }
        if (it.key() == flow::kStartCause)
            message = message.arg(servoList(first.servos));
        if (covered > 0)
            message += QCoreApplication::translate("ProgramCheck",
                                                   " (later moves reached the same way: %1)")
                           .arg(covered);
        Token at;
        at.column = node.column;
        at.text = node.word;
        add(at, "RB201", message, node.line);
        // This relies on add() having just put the finding at the end, so nothing else may be
        // added in between.
        m_findings.last().related.push_back(related);
        m_findings.last().covered = covered;
    }

    // GOSUB nesting past the controller's limit on some way from the start.
    const int limit = m_family == 2000 ? 4 : m_family == 3000 ? 5 : 0;
    // The chain is read at index limit below, so its own length is tested besides the depth.
    if (limit > 0 && result.deepestNesting > limit &&
        result.deepestChain.size() > qsizetype(limit)) {
        // The chain begins with the outermost GOSUB, so with a limit of 4 the entry at index 4 is
        // the fifth call, the first one too deep. The message therefore says limit + 1 and not the
        // deepest nesting found.
        const Node& call = m_nodes[result.deepestChain[limit]];
        Token at;
        at.column = call.column;
        at.text = call.word;
        add(at, "RB202",
            QCoreApplication::translate(
                "ProgramCheck",
                "this GOSUB is nested %1 deep on some way from the program's start; the %2 "
                "controllers allow %3")
                .arg(limit + 1)
                .arg(m_family == 2000 ? QStringLiteral("MR-C2000") : QStringLiteral("MR-C3000"))
                .arg(limit),
            call.line);
        const Node& outer = m_nodes[result.deepestChain.constFirst()];
        m_findings.last().related.push_back(
            {outer.line, outer.column,
             QCoreApplication::translate("ProgramCheck", "the outermost GOSUB of that way")});
    }
}

// Repeated '$DEVICE lines are reported whatever the family is; the memory count needs a known
// family and is skipped when m_family is 0.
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
            finding.message = QCoreApplication::translate(
                "ProgramCheck", "a second '$DEVICE: the first one names the controller");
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
        // An INTEGER counts two bytes, anything else one, a missing type included. On an MR-C2000,
        // 14 INTEGER and 2 BYTE variables make 30 and still fit; one more BYTE makes 31 and is
        // reported.
        used += name.type == u"INTEGER" ? 2 : 1;
        if (used > limit) {
            ProgramFinding finding;
            finding.line = name.declaration.line;
            finding.column = name.declaration.column;
            finding.length = name.declaration.length;
            finding.severity = FindingSeverity::Warning;
            finding.code = QStringLiteral("RB305");
            finding.word = QStringLiteral("DIM");
            finding.message =
                QCoreApplication::translate(
                    "ProgramCheck", "with %1 the variables take %2 bytes, more than the about %3 "
                                    "bytes of the %4 controllers")
                    .arg(name.name)
                    .arg(used)
                    .arg(limit)
                    .arg(m_family == 2000 ? QStringLiteral("MR-C2000")
                                          : QStringLiteral("MR-C3000"));
            m_findings.push_back(finding);
            // Only the variable that first crosses the limit is reported, so the total in the
            // message is the one up to it, not that of the whole program.
            break;
        }
    }
}

// Drops findings whose code is disabled for the whole program or for the finding's own line.
// Removing moves the findings behind, so indices into m_findings no longer hold afterwards.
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

// Nodes and findings pile up in the members and are not cleared here, so a Checker serves for one
// run.
CheckResult Checker::run() {
    // The checker reads the statements itself, in readLines().
    m_model = parseDeclarations(m_program, &m_lines);
    // Only the first '$DEVICE is asked, even when its argument gives family 0; the options decide
    // in that case.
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
        // labelKeys keeps the first definition under the key that both share, so a duplicate finds
        // it here.
        const ProgramLabel& first = m_model.labels[m_model.labelIndex(label.key)];
        ProgramFinding finding;
        finding.line = label.range.line;
        finding.column = label.range.column;
        finding.length = label.range.length;
        finding.severity = FindingSeverity::Error;
        finding.code = QStringLiteral("RB102");
        finding.word = label.name;
        finding.message = QCoreApplication::translate(
                              "ProgramCheck", "label \"%1\" is defined twice (first on line %2)")
                              .arg(label.name)
                              .arg(first.range.line);
        finding.related.push_back(
            {first.range.line, first.range.column,
             QCoreApplication::translate("ProgramCheck", "the first definition")});
        m_findings.push_back(finding);
    }
    m_labelNodes.fill(-1, m_model.labels.size());
    // About a statement a line.
    m_nodes.reserve(m_model.lineCount + 1);
    readLines();
    // The masks of these moves wait until all lines are read, since a pose may stand below the
    // move that uses it. Where no servos are known for the pose there is nothing to follow, and
    // the node becomes plain.
    for (const auto& [index, pose] : std::as_const(m_pendingPoses)) {
        m_nodes[index].mask = m_poses.value(pose);
        if (m_nodes[index].mask == 0)
            m_nodes[index].kind = Node::Plain;
    }
    closeStructures();
    // A label still without a node gets the index one past the last, which land() turns into -1: a
    // jump there ends the way.
    for (int& node : m_labelNodes) {
        if (node < 0)
            node = int(m_nodes.size());
    }
    // Must come before followServos(), which copies the enables onto its edges, and after the
    // poses are settled, because a move turned plain counts as plain here too.
    motorFlags();
    jumpsIntoLoops();
    followServos();
    controllerLimits();
    // All computed jumps share one finding, placed at the first and giving their number.
    if (m_computedJumps > 0) {
        const Node& node = m_nodes[m_firstComputed];
        Token at;
        at.column = node.column;
        at.text = node.word;
        add(at, "RB402",
            QCoreApplication::translate(
                "ProgramCheck",
                "jumps to a place computed as the program runs: %1 (this is the first); the servo "
                "check does not follow them")
                .arg(m_computedJumps),
            node.line);
    }
    // The counts are complete only now. This has to stay ahead of silence() and the sorting, which
    // move findings and would leave these indices pointing at others.
    for (const int index : std::as_const(m_familyFindings)) {
        ProgramFinding& finding = m_findings[index];
        if (finding.covered > 0) {
            finding.message += QCoreApplication::translate("ProgramCheck", " (later uses: %1)")
                                   .arg(finding.covered);
        }
    }
    silence();
    // Being stable, the sort keeps findings at the same line and column in the order the passes
    // made them.
    std::stable_sort(m_findings.begin(), m_findings.end(),
                     [](const ProgramFinding& a, const ProgramFinding& b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    return {m_findings, m_family};
}

} // namespace detail

// The table is built on the first call and lives on, so the reference stays valid. RB102, RB305
// and RB306 findings get their severity where they are built above, so a change here has to be
// made there too.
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

// Each call gets a Checker of its own, so nothing carries over between programs. The lines it
// reads are views into program, whose text must stay in place during the call.
CheckResult check(QStringView program, const Families& families, const CheckOptions& options) {
    return detail::Checker(program, families, options).run();
}

} // namespace reference::rules
