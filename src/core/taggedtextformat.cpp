#include "taggedtextformat.h"

namespace reference::taggedtext {

namespace {

// The tags are plain ASCII; letter case is ignored for the ASCII letters
// only, so characters that merely fold to a Latin letter (the Kelvin sign,
// the long s) never make a tag.
bool sameIgnoringAsciiCase(char c, char tagChar) {
    if (tagChar >= 'A' && tagChar <= 'Z')
        return c == tagChar || c == char(tagChar - 'A' + 'a');
    return c == tagChar;
}

// Whether the tag starts at `at`, whose "<" the caller has found.
bool tagAt(QByteArrayView line, qsizetype at, QLatin1StringView tag) {
    const qsizetype length = tag.size();
    if (at + length > line.size())
        return false;
    for (qsizetype k = 1; k < length; ++k) {
        if (!sameIgnoringAsciiCase(line[at + k], tag[k].toLatin1()))
            return false;
    }
    return true;
}

} // namespace

QLatin1StringView textOf(Tag tag) {
    for (const TagText& known : kTags) {
        if (known.tag == tag)
            return known.text;
    }
    return {};
}

Tag tagOf(QByteArrayView line) {
    constexpr qsizetype kShortestTag = 9; // "<COMMAND>"
    if (line.size() < kShortestTag)
        return Tag::None;
    // One pass over the line's "<" characters.
    unsigned found = 0;
    for (qsizetype at = line.indexOf('<'); at >= 0; at = line.indexOf('<', at + 1)) {
        for (std::size_t i = 0; i < kTags.size(); ++i) {
            if (tagAt(line, at, kTags[i].text))
                found |= 1u << i;
        }
        // The first tag of the table wins whatever else the line holds.
        if (found & 1u)
            break;
    }
    for (std::size_t i = 0; i < kTags.size(); ++i) {
        if (found & (1u << i))
            return kTags[i].tag;
    }
    return Tag::None;
}

} // namespace reference::taggedtext
