#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <QVector>

#include <optional>

// Which reference entries a word names: the one word a person brings from a
// program (a look-up on the command line, a word of the program view, a
// command the program checker meets). Needs nothing but QtCore.
namespace reference {

// One entry of the reference as the resolution sees it: its name, and an id
// the caller gives back meaning to (the CommandID, or a position in a list).
struct NamedEntry {
    qint64 id = 0;
    QString name;
    bool operator==(const NamedEntry&) const = default;
};

// A word in the form the resolution compares: trimmed and upper-cased with
// Qt's case mapping, as the search upper-cases both sides, so full-width
// letters match full-width letters and half-width ones half-width ones, in
// any case.
QString resolutionKey(QStringView word);

class WordResolution {
public:
    // The entries in the list's order.
    explicit WordResolution(const QVector<NamedEntry>& entries = {});

    // The entries that `word` names, letter case ignored: first those whose
    // whole name it is, then those whose name is made of it as one of its
    // keywords ("IN" names "IN()", "ELSEIF" names
    // "IF...THEN...ELSEIF...ELSE...ENDIF", "G6A" names
    // "G6A/G6B/G6C/G6D/G6E"), each group in the list's order, no entry twice.
    // A word that starts with "$" also names what "'" and the word name (so
    // "$DEVICE" names "'$DEVICE"). Empty for a word that names nothing.
    QVector<NamedEntry> resolve(QStringView word) const;
    // The ids of resolve(word), in the same order.
    QVector<qint64> resolveIds(QStringView word) const;
    // The id of resolve(word)'s first entry, without making the rest.
    std::optional<qint64> firstId(QStringView word) const;
    // Whether the word names any entry.
    bool names(QStringView word) const;

    // Whether the key (see resolutionKey) is one entry's whole name.
    bool isWholeName(const QString& key) const { return m_byName.contains(key); }

    // Every keyword the entries' names are made of, as keys, in the order
    // first met.
    const QStringList& keywords() const { return m_keywordOrder; }

private:
    void collect(const QString& key, QVector<int>& found) const;

    QVector<NamedEntry> m_entries;
    QHash<QString, QVector<int>> m_byName;
    QHash<QString, QVector<int>> m_byKeyword;
    QStringList m_keywordOrder;
};

} // namespace reference
