#pragma once

#include <QString>

// Who makes TamsaReferences and how to reach them: the rights notice and the
// two links of the About window. Kept here, in one place, so that a release
// under another name changes only this file. The addresses lie on the
// reserved example domain until the program has a home of its own; they are
// short enough to fit their labels in the About window at its text sizes.
namespace maker {

inline const QString kRightsNotice = QStringLiteral("© Belvane Utilities");
// The web page, shown and opened as written.
inline const QString kWebAddress = QStringLiteral("https://example.com/");
// The mail address: shown as it is, opened as a "mailto:" link.
inline const QString kMailAddress = QStringLiteral("tamsa@example.com");

inline QString mailtoLink() {
    return QStringLiteral("mailto:") + kMailAddress;
}

} // namespace maker
