#pragma once

#include "programcheck.h"
#include "referenceentry.h"
#include "wordresolution.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <QVector>

#include <optional>

// What a program's checker and explainer know of the reference: every
// entry's CommandID, name, summary, syntax and controller marks (as the
// store's reference reader gives them), so the program's words resolve to
// entries and the checker knows the marks. Needs no widget.
namespace reference {

class ProgramReference {
public:
    explicit ProgramReference(const QVector<ReferenceEntry>& entries = {});

    const ProgramChecker& checker() const { return m_checker; }
    // Resolves words to CommandIDs.
    const WordResolution& words() const { return m_words; }

    // The entry a word of the program leads to: the first the word names,
    // a directive ("'$DEVICE") included.
    std::optional<qint64> entryFor(QStringView word) const;
    // The entry's summary (要約); empty for an unknown id.
    QString abstractOf(qint64 commandId) const { return m_abstracts.value(commandId); }
    QString nameOf(qint64 commandId) const { return m_names.value(commandId); }
    qsizetype entryCount() const { return m_names.size(); }

private:
    ProgramChecker m_checker;
    WordResolution m_words;
    QHash<qint64, QString> m_abstracts;
    QHash<qint64, QString> m_names;
};

} // namespace reference
