#pragma once

#include <QVarLengthArray>
#include <QVector>

// The flow of a program, for the servo check: which servos are surely
// enabled when each statement runs. A data-flow analysis over the control
// flow graph: the value at a statement is the set of servos enabled on
// every way that reaches it (a bit set, met by AND), subroutines get
// summaries (what a GOSUB target enables and disables on its way to each
// RETURN), and the values are narrowed until nothing changes. Each value
// can only lose bits, so the work ends without a budget, in time close to
// linear in the program. Nothing here recurses.
namespace reference::flow {

using ServoMask = quint32;
constexpr ServoMask kAllServos = 0xFFFFFFFFu;

// The program's start as the cause of servos never enabled.
constexpr int kStartCause = -2;

struct Edge {
    int to = -1;
    // Servos a condition on the way makes certain (a MOTOR flag tested).
    ServoMask enables = 0;
};

struct Node {
    enum Kind {
        Plain,   // on along its edges
        Enable,  // MOTOR: `mask` on, then along its edges
        Disable, // MOTOROFF: `mask` off, then along its edges
        Move,    // moves the servos of `mask`, then along its edges
        Call,    // GOSUB `callee`; on at `returnTo` with what it left
        Return,  // RETURN: back to the caller
    };
    Kind kind = Plain;
    ServoMask mask = 0;
    int callee = -1;   // Call: the first statement of the subroutine, -1 not followed
    int returnTo = -1; // Call: where it returns to, -1 for the program's end
    QVarLengthArray<Edge, 2> edges;
};

// A move reached with servos that may be off.
struct MissingServos {
    int node = -1;
    ServoMask servos = 0;
    // The MOTOROFF node that turned them off, or kStartCause.
    int cause = kStartCause;
};

struct Result {
    // Per move node reached with some servo it moves not surely enabled,
    // in node order.
    QVector<MissingServos> missing;
    // The deepest GOSUB nesting on some way from the start, and the call
    // node where the deepest chain begins (-1 for none). Chains through a
    // recursive call are left out: how deep they go is not known.
    int deepestNesting = 0;
    QVector<int> deepestChain; // call nodes, outermost first
};

// Runs from node 0 with no servo enabled.
Result analyse(const QVector<Node>& nodes);

} // namespace reference::flow
