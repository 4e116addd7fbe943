/*
 * Folds the reference's entries into a table from word to controller families, then hands that
 * table to the rules with each program. The constructor fills it once and run() only reads it, so
 * one checker can serve many programs. The free functions convert severities, device names and
 * reference entries.
 */
#include "programcheck.h"

#include "commandpage.h"
#include "programrules.h"

namespace reference {

QString severityName(FindingSeverity severity) {
    switch (severity) {
    case FindingSeverity::Error:
        return QStringLiteral("error");
    case FindingSeverity::Warning:
        return QStringLiteral("warning");
    case FindingSeverity::Note:
        return QStringLiteral("note");
    }
    return {};
}

// Dropping hyphens and spaces lets one prefix test cover the spellings: "mr-c3024" becomes
// "MRC3024" and gives 3000.
int deviceFamily(QStringView deviceName) {
    QString name = deviceName.toString().toUpper();
    name.remove(u'-');
    name.remove(u' ');
    if (name.startsWith(QLatin1String("MRC2")))
        return 2000;
    if (name.startsWith(QLatin1String("MRC3")))
        return 3000;
    return 0;
}

namespace {

QVector<NamedEntry> namedEntries(const QVector<CheckedCommand>& commands) {
    QVector<NamedEntry> entries;
    entries.reserve(commands.size());
    for (int i = 0; i < int(commands.size()); ++i)
        entries.push_back({i, commands[i].name});
    return entries;
}

} // namespace

QVector<CheckedCommand> checkedCommands(const QList<Command>& commands) {
    QVector<CheckedCommand> checked;
    checked.reserve(commands.size());
    // The braces fill CheckedCommand by position, mrc3000 first; swapped flags would still
    // compile.
    for (const Command& command : commands)
        checked.push_back({command.name, command.mrc3000, command.mrc2000});
    return checked;
}

ProgramChecker::ProgramChecker(const QVector<CheckedCommand>& commands)
    : m_words(namedEntries(commands)) {
    // What resolve() would give for each word, folded into the families
    // its entries are for, so that a word of the program costs one look-up.
    for (const CheckedCommand& command : commands) {
        // An entry marked for neither family says nothing about families.
        int families = (command.mrc2000 ? 1 : 0) | (command.mrc3000 ? 2 : 0);
        if (families == 0)
            families = 3;
        // Entries sharing a key add their bits: one for MRC2000 (1) and one for MRC3000 (2) leave
        // 3, both families.
        m_families[resolutionKey(command.name)] |= families;
        for (const QString& keyword : commandKeywords(command.name))
            m_families[resolutionKey(keyword)] |= families;
    }
}

CheckResult ProgramChecker::run(QStringView program, const CheckOptions& options) const {
    return rules::check(program, m_families, options);
}

} // namespace reference
