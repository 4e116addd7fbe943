#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <QVector>

#include <vector>

// What a RoboBASIC program is made of, as far as its text tells without the
// reference: its statements with their command words, its labels with where
// they are defined and where each is used, its declared variables and
// constants with their uses, and its compiler directives. The checker's
// rules and the language server both read it. Needs nothing but QtCore.
//
// Places: lines are 1-based; columns are 1-based and count UTF-16 code units
// of the line (a tab is one); lengths count the same units.
namespace reference {

struct ProgramRange {
    int line = 0;
    int column = 0;
    int length = 0;
    int endColumn() const { return column + length; }
    bool operator==(const ProgramRange&) const = default;
};

struct ProgramLabel {
    QString name; // as written
    QString key;  // upper case: labels are not case-sensitive
    ProgramRange range;
    // Defined again further down (the first definition is the one kept).
    bool duplicate = false;
};

enum class LabelUseKind {
    Goto,    // GOTO label
    Gosub,   // GOSUB label
    Then,    // IF ... THEN label
    Else,    // ... ELSE label
    OnGoto,  // ON v GOTO label, label, ...
    Erx,     // ERX speed, variable, error label
    Rx,      // RX speed, variable, error label
    Movepos, // MOVEPOS label (of a POS line)
};

struct LabelUse {
    QString name; // as written
    QString key;
    ProgramRange range;
    LabelUseKind kind = LabelUseKind::Goto;
    // The index in ProgramModel::labels, -1 when the program has no such
    // label.
    int label = -1;
};

struct ProgramName {
    enum Kind { Variable, Constant };
    QString name; // as written
    QString key;
    Kind kind = Variable;
    // Variables: "BYTE" or "INTEGER" (upper case), empty when not given.
    QString type;
    ProgramRange declaration;
    QVector<ProgramRange> uses;
    // Declared again further down.
    bool duplicate = false;
};

struct ProgramStatement {
    int line = 0;
    // The statement from its first to its last token.
    ProgramRange range;
    // Its first word (the command, or the variable assigned to); empty
    // (length 0) when it starts with something else.
    ProgramRange command;
    QString commandKey; // upper case
    // Inside a one-line IF's THEN or ELSE part.
    bool conditional = false;
};

struct ProgramDirective {
    QString name;     // upper case, with its "'$": "'$DEVICE"
    QString argument; // the rest, as written, spaces trimmed
    ProgramRange range;
};

struct ProgramModel {
    int lineCount = 0;
    QVector<ProgramStatement> statements;
    QVector<ProgramLabel> labels;
    QVector<LabelUse> labelUses;
    QVector<ProgramName> names;
    QVector<ProgramDirective> directives;
    // Lines that held more tokens than are read.
    QVector<int> truncatedLines;

    // The label with this key (upper case), -1 for none.
    int labelIndex(const QString& key) const { return labelKeys.value(key, -1); }
    // The variable or constant with this key, -1 for none.
    int nameIndex(const QString& key) const { return nameKeys.value(key, -1); }

    // Key -> index into labels and names (the first definition).
    QHash<QString, int> labelKeys;
    QHash<QString, int> nameKeys;
};

// Reads the program. Bounded work: linear in the text, no recursion.
ProgramModel parseProgram(QStringView text);

// Only what is known before the statements are read: the labels, the
// declarations (without their uses) and the directives; no statements, no
// label uses, and the lines past the tokens read only where they declare.
// All the checker needs of the model, for a fraction of the reading.
// `lines`, when given, gets every line of the text (without its line end),
// for a reader that goes over them again.
ProgramModel parseDeclarations(QStringView text, std::vector<QStringView>* lines = nullptr);

} // namespace reference
