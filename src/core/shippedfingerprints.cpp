/*
 * Hashes command entries and reads and writes the tab-separated lists that hold such hashes and
 * the renames. Both parsers take their rows from one splitter, so they share its rules for
 * comments and line ends, and then check the fields themselves. One bad row or name voids the
 * whole result instead of being skipped. No state is kept between calls.
 */
#include "shippedfingerprints.h"

#include <QCryptographicHash>

namespace reference {

QByteArray commandFingerprint(const Command& command) {
    QByteArray data;
    // The column order and every byte added here go into the hash: a change to either makes the
    // hashes already listed stop matching unchanged entries.
    for (Column column : kValueColumns) {
        data += columnName(column).latin1();
        if (column == Column::MRC3000)
            data += command.mrc3000 ? "=1" : "=0";
        else if (column == Column::MRC2000)
            data += command.mrc2000 ? "=1" : "=0";
        else if (!command.hasValue(column))
            data += "=null";
        else {
            const QByteArray text = command.text(column).toUtf8();
            // The length counts UTF-8 bytes, not characters: "例" is written as "=3:例", and an
            // empty text as "=0:", which differs from "=null".
            data += '=' + QByteArray::number(text.size()) + ':' + text;
        }
        data += '\n';
    }
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

namespace {

// The tab-separated fields of each line that is neither empty nor a
// comment ("#"), as the shipped lists are written.
QList<QList<QByteArray>> tabSeparatedRows(QByteArrayView text) {
    QList<QList<QByteArray>> rows;
    const QList<QByteArray> lines = text.toByteArray().split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        // Text that ends with a line feed splits into one last empty line, which is dropped here.
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Empty fields are kept, so a trailing tab makes a fourth field and the callers' count of
        // three fails.
        rows.append(line.split('\t'));
    }
    return rows;
}

} // namespace

std::optional<QList<ShippedFingerprint>> parseShippedFingerprints(QByteArrayView text) {
    QList<ShippedFingerprint> fingerprints;
    for (const QList<QByteArray>& fields : tabSeparatedRows(text)) {
        if (fields.size() != 3 || fields[0].isEmpty() || fields[1].isEmpty() ||
            fields[2].size() != 64)
            return std::nullopt;
        // Lower case matches what commandFingerprint gives, so the hashes compare equal byte for
        // byte.
        fingerprints.append(
            {QString::fromUtf8(fields[0]), QString::fromUtf8(fields[1]), fields[2].toLower()});
    }
    return fingerprints;
}

std::optional<QByteArray> formatShippedFingerprints(const QString& version,
                                                    const QList<Command>& entries) {
    const auto oneLine = [](const QString& text) {
        return !text.isEmpty() && !text.contains(QLatin1Char('\t')) &&
               !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
    };
    if (!oneLine(version))
        return std::nullopt;
    QByteArray lines;
    for (const Command& entry : entries) {
        if (!oneLine(entry.name))
            return std::nullopt;
        lines +=
            version.toUtf8() + '\t' + entry.name.toUtf8() + '\t' + commandFingerprint(entry) + '\n';
    }
    // Without entries this is an empty array, not nullopt.
    return lines;
}

QStringList shippedVersions(const QList<ShippedFingerprint>& fingerprints) {
    QStringList versions;
    for (const ShippedFingerprint& fingerprint : fingerprints)
        if (!versions.contains(fingerprint.version))
            versions << fingerprint.version;
    return versions;
}

std::optional<QList<ShippedRename>> parseShippedRenames(QByteArrayView text) {
    QList<ShippedRename> renames;
    for (const QList<QByteArray>& fields : tabSeparatedRows(text)) {
        if (fields.size() != 3 || fields[0].isEmpty() || fields[1].isEmpty() ||
            fields[2].isEmpty() || fields[1] == fields[2])
            return std::nullopt;
        renames.append({QString::fromUtf8(fields[0]), QString::fromUtf8(fields[1]),
                        QString::fromUtf8(fields[2])});
    }
    return renames;
}

} // namespace reference
