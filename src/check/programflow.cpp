#include "programflow.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace reference::flow {

namespace {

// What runs from a subroutine's start to a statement does to each servo:
// keeps it as it was, turns it on, or turns it off. `keep` has the bits
// kept or turned on, `on` the bits turned on (on is within keep), so the
// set enabled afterwards is (before & keep) | on. `cause` is the MOTOROFF
// behind the bits turned off.
struct Effect {
    ServoMask keep = kAllServos;
    ServoMask on = 0;
    // The servos that may be on here on some way: a MOTOROFF of servos
    // never on is no cause of anything.
    ServoMask maybeOn = kAllServos;
    int cause = -1;

    ServoMask apply(ServoMask before) const { return (before & keep) | on; }
    bool operator==(const Effect& o) const {
        return keep == o.keep && on == o.on && maybeOn == o.maybeOn;
    }
};

Effect enable(Effect e, ServoMask mask) {
    e.keep |= mask;
    e.on |= mask;
    e.maybeOn |= mask;
    return e;
}

Effect disable(Effect e, ServoMask mask, int cause) {
    if ((e.maybeOn & mask) != 0)
        e.cause = cause;
    e.keep &= ~mask;
    e.on &= ~mask;
    e.maybeOn &= ~mask;
    return e;
}

// `then` after `first`.
Effect compose(const Effect& first, const Effect& then) {
    Effect e;
    e.keep = first.keep & then.keep;
    e.on = (first.on & then.keep) | then.on;
    e.maybeOn = (first.maybeOn & then.keep) | then.on;
    e.cause = (~then.keep & first.maybeOn) != 0 && then.cause != -1 ? then.cause : first.cause;
    return e;
}

// Both ways met: a servo is on after both only when it is on after each.
Effect meet(const Effect& a, const Effect& b) {
    Effect e;
    e.keep = a.keep & b.keep;
    e.on = a.on & b.on;
    e.maybeOn = a.maybeOn | b.maybeOn;
    e.cause = a.cause != -1 ? a.cause : b.cause;
    return e;
}

struct Value {
    ServoMask enabled = 0;
    int cause = kStartCause;
};

class Solver {
public:
    explicit Solver(const QVector<Node>& nodes) : m_nodes(nodes) {}
    Result run();

private:
    // A subroutine (or the main program, procedure 0 from node 0): the
    // effects from its start, per statement reached in it.
    struct Procedure {
        int entry = -1;
        QHash<int, Effect> effects;
        std::optional<Effect> summary; // over its RETURNs; none while none is reached
        QVector<int> calls;            // its call nodes reached
        QVector<qint64> callers;       // (procedure, call node) to look at again
        std::optional<Value> start;    // what is enabled when it is entered
    };

    int procedureFor(int entry);
    void reach(int procedure, int node, const Effect& effect);
    void summarise();
    void enter();
    void nesting(Result& result);

    const QVector<Node>& m_nodes;
    QVector<Procedure> m_procedures;
    QHash<int, int> m_byEntry;
    QVector<qint64> m_work; // (procedure << 32) | node
    QSet<qint64> m_seenCalls;
};

int Solver::procedureFor(int entry) {
    const auto it = m_byEntry.constFind(entry);
    if (it != m_byEntry.constEnd())
        return *it;
    const int index = int(m_procedures.size());
    m_procedures.push_back({});
    m_procedures.back().entry = entry;
    m_byEntry.insert(entry, index);
    // The main program reaches most statements: its table is made as large
    // once rather than grown step by step.
    if (index == 0)
        m_procedures.back().effects.reserve(m_nodes.size());
    // The main program starts with every servo off; a subroutine with what
    // its callers leave, which may be anything.
    Effect start;
    if (index == 0)
        start.maybeOn = 0;
    reach(index, entry, start);
    return index;
}

void Solver::reach(int procedure, int node, const Effect& effect) {
    if (node < 0 || node >= int(m_nodes.size()))
        return;
    QHash<int, Effect>& effects = m_procedures[procedure].effects;
    // Looked up without detaching first: most statements are reached again
    // with nothing new.
    const auto known = std::as_const(effects).constFind(node);
    if (known == effects.constEnd()) {
        effects.insert(node, effect);
    } else {
        const Effect met = meet(*known, effect);
        if (met == *known)
            return;
        effects[node] = met;
    }
    m_work.push_back((qint64(procedure) << 32) | quint32(node));
}

// The effects of every procedure from its start, with the summaries of
// the subroutines it calls, until nothing changes.
void Solver::summarise() {
    procedureFor(0);
    while (!m_work.isEmpty()) {
        const qint64 item = m_work.takeLast();
        const int procedure = int(item >> 32);
        const int index = int(item & 0xFFFFFFFF);
        const Node& node = m_nodes[index];
        Effect effect = m_procedures[procedure].effects.value(index);
        switch (node.kind) {
        case Node::Enable:
            effect = enable(effect, node.mask);
            break;
        case Node::Disable:
            effect = disable(effect, node.mask, index);
            break;
        case Node::Call: {
            if (node.callee < 0)
                continue;
            const int callee = procedureFor(node.callee);
            const qint64 caller = (qint64(procedure) << 32) | quint32(index);
            if (!m_seenCalls.contains(caller)) {
                m_seenCalls.insert(caller);
                m_procedures[procedure].calls.push_back(index);
                m_procedures[callee].callers.push_back(caller);
            }
            if (const std::optional<Effect> summary = m_procedures[callee].summary)
                reach(procedure, node.returnTo, compose(effect, *summary));
            continue;
        }
        case Node::Return: {
            Procedure& self = m_procedures[procedure];
            // The main program returns nowhere: the way ends.
            if (procedure == 0)
                continue;
            const Effect summary = self.summary ? meet(*self.summary, effect) : effect;
            if (self.summary && summary == *self.summary)
                continue;
            self.summary = summary;
            for (const qint64 caller : std::as_const(self.callers))
                m_work.push_back(caller);
            continue;
        }
        default:
            break;
        }
        for (const Edge& edge : node.edges)
            reach(procedure, edge.to, edge.enables ? enable(effect, edge.enables) : effect);
    }
}

// What is enabled when each procedure is entered: the main program with
// nothing, each subroutine with what every call reaching it leaves.
void Solver::enter() {
    QVector<int> work{0};
    QVector<char> queued(m_procedures.size(), 0);
    queued[0] = 1;
    m_procedures[0].start = Value{0, kStartCause};
    while (!work.isEmpty()) {
        const int procedure = work.takeLast();
        queued[procedure] = 0;
        const Value start = *m_procedures[procedure].start;
        for (const int call : std::as_const(m_procedures[procedure].calls)) {
            const Effect effect = m_procedures[procedure].effects.value(call);
            Value value{effect.apply(start.enabled), start.cause};
            if ((~value.enabled & ~effect.keep) != 0 && effect.cause != -1)
                value.cause = effect.cause;
            Procedure& callee = m_procedures[m_byEntry.value(m_nodes[call].callee)];
            if (!callee.start) {
                callee.start = value;
            } else {
                const ServoMask met = callee.start->enabled & value.enabled;
                if (met == callee.start->enabled)
                    continue;
                // The servos lost here are this way's doing.
                callee.start->enabled = met;
                callee.start->cause = value.cause;
            }
            const int index = m_byEntry.value(m_nodes[call].callee);
            if (!queued[index]) {
                queued[index] = 1;
                work.push_back(index);
            }
        }
    }
}

// The deepest chain of calls from the main program, over the procedures'
// calls, without recursion: a depth-first walk with its own stack.
void Solver::nesting(Result& result) {
    const int count = int(m_procedures.size());
    // Per procedure: the deepest nesting below it, and the call it takes.
    QVector<int> depth(count, -1);
    QVector<int> via(count, -1);
    QVector<char> state(count, 0); // 0 new, 1 on the stack, 2 done, 3 recursive
    struct Frame {
        int procedure;
        int next;
    };
    QVector<Frame> stack{{0, 0}};
    state[0] = 1;
    while (!stack.isEmpty()) {
        Frame& frame = stack.last();
        const Procedure& procedure = m_procedures[frame.procedure];
        if (frame.next < int(procedure.calls.size())) {
            const int call = procedure.calls[frame.next++];
            const int callee = m_byEntry.value(m_nodes[call].callee);
            if (state[callee] == 0) {
                state[callee] = 1;
                stack.push_back({callee, 0});
            } else if (state[callee] == 1) {
                // Recursion: the procedures of the cycle are left out.
                for (qsizetype i = stack.size() - 1; i >= 0; --i) {
                    state[stack[i].procedure] = 3;
                    if (stack[i].procedure == callee)
                        break;
                }
            }
            continue;
        }
        const int self = frame.procedure;
        stack.pop_back();
        int best = 0;
        int bestCall = -1;
        for (const int call : procedure.calls) {
            const int callee = m_byEntry.value(m_nodes[call].callee);
            if (state[callee] == 3 || depth[callee] < 0)
                continue;
            if (1 + depth[callee] > best) {
                best = 1 + depth[callee];
                bestCall = call;
            }
        }
        depth[self] = best;
        via[self] = bestCall;
        if (state[self] != 3)
            state[self] = 2;
    }
    result.deepestNesting = std::max(0, depth[0]);
    int procedure = 0;
    while (procedure >= 0 && via[procedure] >= 0) {
        const int call = via[procedure];
        result.deepestChain.push_back(call);
        procedure = m_byEntry.value(m_nodes[call].callee);
        if (result.deepestChain.size() > count)
            break;
    }
}

Result Solver::run() {
    Result result;
    if (m_nodes.isEmpty())
        return result;
    summarise();
    enter();
    QHash<int, MissingServos> missing;
    for (const Procedure& procedure : std::as_const(m_procedures)) {
        if (!procedure.start)
            continue;
        const Value start = *procedure.start;
        for (auto it = procedure.effects.cbegin(); it != procedure.effects.cend(); ++it) {
            const Node& node = m_nodes[it.key()];
            if (node.kind != Node::Move)
                continue;
            const Effect& effect = it.value();
            const ServoMask off = node.mask & ~effect.apply(start.enabled);
            if (off == 0)
                continue;
            // Turned off on the way here, or never turned on before.
            const int cause =
                (off & ~effect.keep) != 0 && effect.cause != -1 ? effect.cause : start.cause;
            MissingServos& found = missing[it.key()];
            if (found.node < 0)
                found = {it.key(), off, cause};
            else
                found.servos |= off;
        }
    }
    result.missing = missing.values();
    std::sort(result.missing.begin(), result.missing.end(),
              [](const MissingServos& a, const MissingServos& b) { return a.node < b.node; });
    nesting(result);
    return result;
}

} // namespace

Result analyse(const QVector<Node>& nodes) {
    return Solver(nodes).run();
}

} // namespace reference::flow
