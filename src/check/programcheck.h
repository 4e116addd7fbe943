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

struct ProgramFinding {
    int line = 0;   // 1-based
    int column = 0; // 1-based, in UTF-16 code units; a tab is one
    FindingSeverity severity = FindingSeverity::Note;
    QString message;
    // The word found at that place, in the program's spelling (a label, a
    // command): what the program window links to the reference.
    QString word;
    bool operator==(const ProgramFinding&) const = default;
};

// The controller family a program names with '$DEVICE ("MRC2000",
// "MRC3024", "MR-C3000", any letter case): 2000, 3000, or 0 when it names
// none or one of neither family.
int deviceFamily(QStringView deviceName);

class ProgramChecker {
public:
    explicit ProgramChecker(const QVector<CheckedCommand>& commands);

    // The findings of one program, by line and column. It reports:
    // - error: a GOTO, GOSUB or ON...GOTO target that is no label of the
    //   program; a label defined a second time;
    // - warning: a command the reference marks as missing from the
    //   controller family the program names with '$DEVICE; a servo moved
    //   (MOVE, MOVE24, SERVO, FASTSERVO, MOVEPOS) where some way from the
    //   program's start, through GOTO, GOSUB and RETURN, reaches it without
    //   a MOTOR that enables that servo;
    // - note: a word in command position that names no reference entry and
    //   is no declared variable or constant and no label.
    QVector<ProgramFinding> check(QStringView program) const;

    const WordResolution& words() const { return m_words; }

private:
    WordResolution m_words;
    QHash<QString, int> m_families;
};

} // namespace reference
