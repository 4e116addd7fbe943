#include "programflow.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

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
Effect compose(Effect first, Effect then) {
    Effect e;
    e.keep = first.keep & then.keep;
    e.on = (first.on & then.keep) | then.on;
    e.maybeOn = (first.maybeOn & then.keep) | then.on;
    e.cause = (~then.keep & first.maybeOn) != 0 && then.cause != -1 ? then.cause : first.cause;
    return e;
}

// Both ways met: a servo is on after both only when it is on after each.
Effect meet(Effect a, Effect b) {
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
    explicit Solver(const QVector<Node>& nodes)
        : m_nodes(nodes), m_slots(nodes.size()), m_procedureAt(nodes.size(), -1) {}
    Result run();

private:
    // A subroutine (or the main program, procedure 0 from node 0), with
    // the summary of its RETURNs and its calls.
    struct Procedure {
        int entry = -1;
        std::optional<Effect> summary; // over its RETURNs; none while none is reached
        QVector<int> calls;            // its call nodes reached
        QVector<qint64> callers;       // (procedure, call node) to look at again
        std::optional<Value> start;    // what is enabled when it is entered
    };

    // The effect from a procedure's start at one statement. A statement is
    // reached from one procedure or two in nearly every program (the main
    // program and the subroutine it is in, when the main program jumps
    // into it): those are kept beside the statement, in an array as long
    // as the program; any more go to a table by procedure and statement.
    struct Slot {
        int procedure = -1;
        bool callSeen = false; // a call node: recorded as its procedure's call
        Effect effect;
    };
    static constexpr int kInlineSlots = 2;
    struct NodeSlots {
        std::array<Slot, kInlineSlots> here;
    };
    static qint64 pairKey(int procedure, int node) {
        return (qint64(procedure) << 32) | quint32(node);
    }
    Slot* find(int procedure, int node);
    Slot& insert(int procedure, int node, Effect effect);

    int procedureFor(int entry);
    // The effect by value: it is four words, made field by field just
    // before the call, and read back whole from memory it would wait for
    // those writes.
    void reach(int procedure, int node, Effect effect);
    void summarise();
    void enter();
    void nesting(Result& result);

    const QVector<Node>& m_nodes;
    std::vector<NodeSlots> m_slots;
    QHash<qint64, Slot> m_moreSlots; // (procedure << 32) | node
    std::vector<int> m_procedureAt;  // per node: the procedure entered there, -1 for none
    QVector<Procedure> m_procedures;
    // (procedure << 32) | node; a std::vector, whose push_back is inlined.
    std::vector<qint64> m_work;
};

Solver::Slot* Solver::find(int procedure, int node) {
    for (Slot& slot : m_slots[std::size_t(node)].here) {
        if (slot.procedure == procedure)
            return &slot;
        if (slot.procedure < 0)
            return nullptr;
    }
    const auto it = m_moreSlots.find(pairKey(procedure, node));
    return it == m_moreSlots.end() ? nullptr : &*it;
}

// Only for a pair not yet in the tables.
Solver::Slot& Solver::insert(int procedure, int node, Effect effect) {
    for (Slot& slot : m_slots[std::size_t(node)].here) {
        if (slot.procedure < 0) {
            slot.procedure = procedure;
            slot.effect = effect;
            return slot;
        }
    }
    Slot& slot = m_moreSlots[pairKey(procedure, node)];
    slot.procedure = procedure;
    slot.effect = effect;
    return slot;
}

int Solver::procedureFor(int entry) {
    if (m_procedureAt[std::size_t(entry)] >= 0)
        return m_procedureAt[std::size_t(entry)];
    const int index = int(m_procedures.size());
    m_procedures.push_back({});
    m_procedures.back().entry = entry;
    m_procedureAt[std::size_t(entry)] = index;
    // The main program starts with every servo off; a subroutine with what
    // its callers leave, which may be anything.
    Effect start;
    if (index == 0)
        start.maybeOn = 0;
    reach(index, entry, start);
    return index;
}

void Solver::reach(int procedure, int node, Effect effect) {
    if (node < 0 || node >= int(m_nodes.size()))
        return;
    if (Slot* known = find(procedure, node)) {
        const Effect met = meet(known->effect, effect);
        if (met == known->effect)
            return;
        known->effect = met;
    } else {
        insert(procedure, node, effect);
    }
    m_work.push_back(pairKey(procedure, node));
}

// The effects of every procedure from its start, with the summaries of
// the subroutines it calls, until nothing changes.
void Solver::summarise() {
    procedureFor(0);
    m_work.reserve(std::size_t(m_nodes.size()));
    while (!m_work.empty()) {
        const qint64 item = m_work.back();
        m_work.pop_back();
        const int procedure = int(item >> 32);
        const int index = int(item & 0xFFFFFFFF);
        const Node& node = m_nodes[index];
        Effect effect = find(procedure, index)->effect;
        switch (node.kind) {
        case Node::Enable:
            effect = enable(effect, node.mask);
            break;
        case Node::Disable:
            effect = disable(effect, node.mask, index);
            break;
        case Node::Call: {
            if (node.callee < 0 || node.callee >= int(m_nodes.size()))
                continue;
            const int callee = procedureFor(node.callee);
            const qint64 caller = pairKey(procedure, index);
            // Found again: procedureFor() may have added slots.
            Slot* self = find(procedure, index);
            if (!self->callSeen) {
                self->callSeen = true;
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
            const Effect effect = find(procedure, call)->effect;
            Value value{effect.apply(start.enabled), start.cause};
            if ((~value.enabled & ~effect.keep) != 0 && effect.cause != -1)
                value.cause = effect.cause;
            const int index = m_procedureAt[std::size_t(m_nodes[call].callee)];
            Procedure& callee = m_procedures[index];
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
            const int callee = m_procedureAt[std::size_t(m_nodes[call].callee)];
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
            const int callee = m_procedureAt[std::size_t(m_nodes[call].callee)];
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
        procedure = m_procedureAt[std::size_t(m_nodes[call].callee)];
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
    // Per move, the procedures that reach it, in the procedures' order: the
    // first that finds servos off names their cause. The table beyond the
    // statements' own two is empty in nearly every program.
    struct Reached {
        int node;
        int procedure;
        Effect effect;
    };
    const auto byNodeAndProcedure = [](const Reached& a, const Reached& b) {
        return a.node != b.node ? a.node < b.node : a.procedure < b.procedure;
    };
    std::vector<Reached> more;
    for (auto it = m_moreSlots.cbegin(); it != m_moreSlots.cend(); ++it) {
        const int node = int(it.key() & 0xFFFFFFFF);
        if (m_nodes[node].kind == Node::Move)
            more.push_back({node, it->procedure, it->effect});
    }
    std::sort(more.begin(), more.end(), byNodeAndProcedure);
    auto nextMore = more.cbegin();
    // What a procedure that reaches the move leaves it with; called in the
    // procedures' order.
    const auto reached = [this, &result](int node, int index, const Effect& effect) {
        const Procedure& procedure = m_procedures[index];
        if (!procedure.start)
            return;
        const Value start = *procedure.start;
        const ServoMask off = m_nodes[node].mask & ~effect.apply(start.enabled);
        if (off == 0)
            return;
        // Turned off on the way here, or never turned on before.
        const int cause =
            (off & ~effect.keep) != 0 && effect.cause != -1 ? effect.cause : start.cause;
        if (result.missing.isEmpty() || result.missing.constLast().node != node)
            result.missing.push_back({node, off, cause});
        else
            result.missing.last().servos |= off;
    };
    // Kept from move to move (a std::vector's clear() keeps its storage),
    // for the few moves reached from more procedures than a statement keeps
    // beside it; the rest are taken from their slots as they are.
    static_assert(kInlineSlots == 2);
    std::vector<Reached> here;
    for (int node = 0; node < int(m_nodes.size()); ++node) {
        if (m_nodes[node].kind != Node::Move)
            continue;
        const std::array<Slot, kInlineSlots>& kept = m_slots[std::size_t(node)].here;
        if (nextMore == more.cend() || nextMore->node != node) {
            if (kept[0].procedure < 0)
                continue;
            if (kept[1].procedure < 0) {
                reached(node, kept[0].procedure, kept[0].effect);
            } else {
                const bool inOrder = kept[0].procedure < kept[1].procedure;
                const Slot& first = inOrder ? kept[0] : kept[1];
                const Slot& second = inOrder ? kept[1] : kept[0];
                reached(node, first.procedure, first.effect);
                reached(node, second.procedure, second.effect);
            }
            continue;
        }
        here.clear();
        for (const Slot& slot : kept) {
            if (slot.procedure >= 0)
                here.push_back({node, slot.procedure, slot.effect});
        }
        for (; nextMore != more.cend() && nextMore->node == node; ++nextMore)
            here.push_back(*nextMore);
        std::sort(here.begin(), here.end(), byNodeAndProcedure);
        for (const Reached& at : std::as_const(here))
            reached(node, at.procedure, at.effect);
    }
    nesting(result);
    return result;
}

} // namespace

Result analyse(const QVector<Node>& nodes) {
    return Solver(nodes).run();
}

} // namespace reference::flow
