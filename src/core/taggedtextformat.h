#pragma once

#include <QByteArrayView>
#include <QLatin1StringView>

#include <array>

// The grammar of tagged text, the one place both the reader and the writer
// take it from. Tag lines ("<COMMAND>", "<STRACTURE>", "<EXPLANATION>",
// "<EXSAMPLE>", found anywhere in a line and in any ASCII letter case) open
// sections; a line starting with the end marker "<----" closes an entry; a
// structure line that is exactly "3000" or "2000" is a family line. The
// spellings are the ones the format has always had. Everything here is
// ASCII, so a line is looked at as UTF-8 bytes: no byte of a UTF-8 sequence
// beyond ASCII equals an ASCII character.
namespace reference::taggedtext {

enum class Tag { None, Command, Stracture, Explanation, Exsample };

struct TagText {
    Tag tag;
    QLatin1StringView text;
};

// In the order that decides which tag counts when a line holds several.
inline constexpr std::array<TagText, 4> kTags{{
    {Tag::Command, QLatin1StringView("<COMMAND>")},
    {Tag::Stracture, QLatin1StringView("<STRACTURE>")},
    {Tag::Explanation, QLatin1StringView("<EXPLANATION>")},
    {Tag::Exsample, QLatin1StringView("<EXSAMPLE>")},
}};

inline constexpr QLatin1StringView kEndMarker("<----");
// The family lines: a command of the MR-C3000 family only, or of the
// MR-C2000 family only.
inline constexpr QLatin1StringView kOnlyMrc3000("3000");
inline constexpr QLatin1StringView kOnlyMrc2000("2000");

// The tag's text as the writer writes it.
QLatin1StringView textOf(Tag tag);

// The tag a line counts as: of the tags it holds anywhere, the first in
// table order; None for a line without one.
Tag tagOf(QByteArrayView line);

inline QByteArrayView bytesOf(QLatin1StringView ascii) {
    return QByteArrayView(ascii.data(), ascii.size());
}

inline bool startsWithEndMarker(QByteArrayView line) {
    return line.startsWith(bytesOf(kEndMarker));
}

inline bool isOnlyMrc3000(QByteArrayView line) {
    return line == bytesOf(kOnlyMrc3000);
}
inline bool isOnlyMrc2000(QByteArrayView line) {
    return line == bytesOf(kOnlyMrc2000);
}

} // namespace reference::taggedtext
