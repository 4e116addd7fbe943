#pragma once

#include "programcheck.h"

#include <QHash>
#include <QString>
#include <QStringView>

// The checker's rules over one program: the statements read into the flow
// graph, what each statement alone can be found to do wrong, the servo
// check over the flow, the controller's limits, and the comments that
// silence a rule. Every finding carries its rule's code (RBnnn).
namespace reference::rules {

// Per word the reference names: 1 when an entry it names is for the
// MR-C2000 family, 2 for the MR-C3000 family.
using Families = QHash<QString, int>;

CheckResult check(QStringView program, const Families& families, const CheckOptions& options);

// The codes of the rules, each with its severity, in order.
struct Rule {
    const char* code;
    FindingSeverity severity;
};
const QVector<Rule>& allRules();

} // namespace reference::rules
