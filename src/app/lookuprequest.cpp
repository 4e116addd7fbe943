/*
 * Turns an argument from outside into the word to look up, or into a translated reason for
 * refusing it. wordFromArgument asks isLink first: a plain word is only checked, while a link
 * loses its scheme, is percent-decoded to bytes and then read as UTF-8. Links are checked before
 * and after decoding, because an escape can bring in a character the raw text did not show.
 * linkFor goes the other way, and nothing is kept between calls.
 */
#include "lookuprequest.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QStringDecoder>

namespace LookupRequest {

namespace {

QString schemePrefix() {
    return QLatin1String(kScheme) + QLatin1Char(':');
}

// Gives -1 for anything but a hex digit, so that a real digit 0 stays distinct from a failure.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool hasControl(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0))
            return true;
    }
    return false;
}

// Stricter than hasControl: isSpace also catches Unicode spaces such as U+00A0 and U+3000.
bool hasControlOrSpace(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || c.isSpace())
            return true;
    }
    return false;
}

// A null error is allowed; on success the callers leave it untouched.
std::optional<QString> refuse(QString* error, const QString& why) {
    if (error)
        *error = why;
    return std::nullopt;
}

} // namespace

bool isLink(const QString& argument) {
    return argument.startsWith(schemePrefix(), Qt::CaseInsensitive);
}

std::optional<QString> wordFromArgument(const QString& argument, QString* error) {
    if (!isLink(argument)) {
        if (argument.trimmed().isEmpty())
            return refuse(error, QCoreApplication::translate("LookupRequest",
                                                             "The word to look up is empty."));
        if (argument.size() > kMaxWordLength)
            return refuse(error,
                          QCoreApplication::translate(
                              "LookupRequest", "The word to look up is longer than %1 characters.")
                              .arg(kMaxWordLength));
        // Never a command's name, and shown as they stand they could move
        // a terminal's cursor or hide what follows.
        if (hasControl(argument))
            return refuse(error,
                          QCoreApplication::translate(
                              "LookupRequest", "The word to look up holds a control character."));
        // Trimming served only the emptiness test; spaces around a plain word are kept.
        return argument;
    }

    QString rest = argument.mid(schemePrefix().size());
    // "tamsareferences://WORD" is read as "tamsareferences:WORD": some
    // programs write every link with an authority part.
    if (rest.startsWith(QLatin1String("//")))
        rest = rest.mid(2);
    if (hasControlOrSpace(rest))
        return refuse(error,
                      QCoreApplication::translate(
                          "LookupRequest", "The link '%1' holds a space or a control character; "
                                           "links are written percent-encoded.")
                          .arg(argument.left(kMaxWordLength)));

    // Percent-decoding by hand: QUrl would forgive what a link must not hold.
    const QByteArray encoded = rest.toUtf8();
    QByteArray bytes;
    bytes.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded.at(i);
        if (c != '%') {
            bytes.append(c);
            continue;
        }
        // Digits past the end count as -1, so a link ending in "%4" is refused like one holding
        // "%zz".
        const int high = i + 1 < encoded.size() ? hexValue(encoded.at(i + 1)) : -1;
        const int low = i + 2 < encoded.size() ? hexValue(encoded.at(i + 2)) : -1;
        if (high < 0 || low < 0)
            return refuse(error,
                          QCoreApplication::translate(
                              "LookupRequest", "The link '%1' has a '%' that is not followed by "
                                               "two hexadecimal digits.")
                              .arg(argument.left(kMaxWordLength)));
        // For "%E3" this is 14 * 16 + 3 = 227, one byte; characters of several bytes come together
        // only in the UTF-8 decoding below.
        bytes.append(static_cast<char>(high * 16 + low));
        // Skips the two digits, and the loop's own step passes the '%'. Decoding happens once:
        // "%2541" gives "%41", not "A".
        i += 2;
    }

    // Stateless makes a sequence cut off at the end an error instead of input held back for a next
    // call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString word = decoder.decode(bytes);
    if (decoder.hasError())
        return refuse(error, QCoreApplication::translate("LookupRequest",
                                                         "The link '%1' does not decode as UTF-8.")
                                 .arg(argument.left(kMaxWordLength)));
    if (word.trimmed().isEmpty())
        return refuse(error,
                      QCoreApplication::translate("LookupRequest", "The link '%1' names no word.")
                          .arg(argument.left(kMaxWordLength)));
    // The first test finds spaces inside the word, the second those at its ends, so "%20MOTOR" is
    // refused.
    if (hasControlOrSpace(word.trimmed()) || word.trimmed() != word)
        return refuse(error,
                      QCoreApplication::translate(
                          "LookupRequest", "The link '%1' holds a space or a control character.")
                          .arg(argument.left(kMaxWordLength)));
    // Measured after decoding: 256 kana fill 2304 characters of a link and still pass.
    if (word.size() > kMaxWordLength)
        return refuse(error,
                      QCoreApplication::translate(
                          "LookupRequest", "The link '%1' names a word longer than %2 characters.")
                          .arg(argument.left(kMaxWordLength))
                          .arg(kMaxWordLength));
    return word;
}

// Escapes a slash too, so a word starting with "//" does not lose it when read back; "$DEVICE"
// becomes "tamsareferences:%24DEVICE".
QString linkFor(const QString& word) {
    return schemePrefix() + QString::fromLatin1(word.toUtf8().toPercentEncoding());
}

} // namespace LookupRequest
