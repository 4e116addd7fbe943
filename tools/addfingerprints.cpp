// Appends the fingerprints of a shipped reference version to the list the
// program carries (resources/shipped-fingerprints.tsv):
//
//     addfingerprints <version> <tagged text file> <fingerprints file>
//
// Run it once for every version whose reference text changed, with the text
// as it ships. The list is only ever appended to: a version already in it is
// refused, and the lines of earlier versions are never rewritten, since
// users' databases made from them are compared against them.

#include "shippedfingerprints.h"
#include "taggedtextparser.h"

#include <QFile>
#include <QString>

#include <cstdio>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "addfingerprints: %s\n", message.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return fail(QStringLiteral(
            "usage: addfingerprints <version> <tagged text file> <fingerprints file>"));
    const QString version = QString::fromLocal8Bit(argv[1]);
    const QString textPath = QFile::decodeName(argv[2]);
    const QString listPath = QFile::decodeName(argv[3]);

    QFile text(textPath);
    if (!text.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(textPath, text.errorString()));
    const QList<reference::Command> entries = reference::parseTaggedText(text.readAll());
    if (entries.isEmpty())
        return fail(QStringLiteral("%1 holds no complete entry").arg(textPath));

    QFile list(listPath);
    QByteArray existing;
    if (list.exists()) {
        if (!list.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1: %2").arg(listPath, list.errorString()));
        existing = list.readAll();
        list.close();
    }
    const auto known = reference::parseShippedFingerprints(existing);
    if (!known)
        return fail(QStringLiteral("%1 is not a fingerprints list").arg(listPath));
    if (reference::shippedVersions(*known).contains(version))
        return fail(QStringLiteral("%1 already lists version %2").arg(listPath, version));

    const auto lines = reference::formatShippedFingerprints(version, entries);
    if (!lines)
        return fail(QStringLiteral("a version or entry name holds a tab or a line break"));
    if (!existing.isEmpty() && !existing.endsWith('\n'))
        return fail(QStringLiteral("%1 does not end with a line break").arg(listPath));
    if (!list.open(QIODevice::WriteOnly | QIODevice::Append) ||
        list.write(*lines) != lines->size() || !list.flush())
        return fail(QStringLiteral("cannot append to %1: %2").arg(listPath, list.errorString()));
    std::printf("%s: %lld entries of version %s\n", QFile::encodeName(listPath).constData(),
                static_cast<long long>(entries.size()), version.toUtf8().constData());
    return 0;
}
