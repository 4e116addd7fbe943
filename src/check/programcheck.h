#pragma once

#include "command.h"
#include "programlexer.h"
#include "wordresolution.h"

#include <QHash>
#include <QList>

#include <QString>
#include <QStringView>
#include <QVector>

// The program checker: what can be known for certain about a RoboBASIC
// program from its text and the reference, before it is sent to a robot.
// A finding on a program that works on the robot costs more than a fault
// left unfound, so every check stays silent wherever it is not sure. Needs
// nothing but QtCore.
namespace reference {

// What the checker takes from the reference: each entry's name and the
// controller families it is marked for.
struct CheckedCommand {
    QString name;
    bool mrc3000 = true;
    bool mrc2000 = true;
};

// The names and family marks of the reference's entries, in their order.
QVector<CheckedCommand> checkedCommands(const QList<Command>& commands);

enum class FindingSeverity { Error, Warning, Note };

// "error", "warning" or "note", as editors and build tools read them.
QString severityName(FindingSeverity severity);

// A place a finding points to besides its own: the cause of a servo
// moved without MOTOR, a label's first definition.
struct RelatedLocation {
    int line = 0;   // 1-based; 0 for the program's start
    int column = 0; // 1-based
    QString message;
    bool operator==(const RelatedLocation&) const = default;
};

struct ProgramFinding {
    int line = 0;   // 1-based
    int column = 0; // 1-based, in UTF-16 code units; a tab is one
    FindingSeverity severity = FindingSeverity::Note;
    QString message;
    // The word found at that place, in the program's spelling (a label, a
    // command): what the program window links to the reference.
    QString word;
    // The rule's stable code ("RB201"): what a disable comment names and
    // what its page explains.
    QString code;
    // The finding's extent on its line, in the units of `column`; 0 when it
    // has none.
    int length = 0;
    QVector<RelatedLocation> related;
    // Servos moved without MOTOR: the later moves the same cause reaches,
    // reported with this one.
    int covered = 0;
    bool operator==(const ProgramFinding&) const = default;
};

// How a program is checked beyond its text.
struct CheckOptions {
    // The controller family (2000 or 3000) to assume when the program names
    // none with '$DEVICE; 0 for none: the family rules stay off.
    int family = 0;
};

struct CheckResult {
    QVector<ProgramFinding> findings;
    // The family the rules were checked for: the program's '$DEVICE, else
    // the options'; 0 when none was known and the family rules were off.
    int family = 0;
};

// The controller family a program names with '$DEVICE ("MRC2000",
// "MRC3024", "MR-C3000", any letter case): 2000, 3000, or 0 when it names
// none or one of neither family.
int deviceFamily(QStringView deviceName);

class ProgramChecker {
public:
    explicit ProgramChecker(const QVector<CheckedCommand>& commands);

    // The findings of one program, by line and column, each with its
    // rule's code (the rules are listed with their pages): jump targets
    // that are no label, labels defined twice, IF blocks and FOR loops that
    // do not close, servos moved where some way from the start reaches them
    // without MOTOR (one finding per cause), the controller family's
    // commands, forms and limits, and words the reference does not know.
    QVector<ProgramFinding> check(QStringView program) const { return run(program, {}).findings; }
    CheckResult run(QStringView program, const CheckOptions& options) const;

    const WordResolution& words() const { return m_words; }

private:
    WordResolution m_words;
    QHash<QString, int> m_families;
};

} // namespace reference
