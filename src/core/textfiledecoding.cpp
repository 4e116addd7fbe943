#include "textfiledecoding.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringDecoder>

namespace reference {

namespace {

bool startsWith(QByteArrayView bytes, QByteArrayView prefix) {
    return bytes.size() >= prefix.size() && bytes.first(prefix.size()) == prefix;
}

const QByteArrayView kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArrayView kUtf16LEBom("\xFF\xFE", 2);
const QByteArrayView kUtf16BEBom("\xFE\xFF", 2);

// Stateless: an incomplete sequence at the very end is reported and
// replaced instead of being held back for input that never comes.
constexpr QStringConverter::Flags kDecoderFlags = QStringConverter::Flag::Stateless;

QString decodeUtf8(QByteArrayView bytes, bool* valid = nullptr) {
    QStringDecoder decoder(QStringConverter::Utf8, kDecoderFlags);
    QString text = decoder.decode(bytes);
    if (valid)
        *valid = !decoder.hasError();
    return text;
}

QString decodeUtf16(QStringConverter::Encoding encoding, QByteArrayView bytes) {
    QStringDecoder decoder(encoding, kDecoderFlags);
    QString text = decoder.decode(bytes);
    replaceLoneSurrogates(text);
    return text;
}

QString decodeShiftJis(QByteArrayView bytes, bool* valid = nullptr) {
    // Qt's ICU backend reads "Shift_JIS" with the code page 932 extensions
    // (NEC and IBM characters, the full-width tilde). A Qt built without
    // ICU may not know the name at all: UTF-8 with replacement characters
    // then keeps at least the ASCII text, the tags included.
    QStringDecoder decoder("Shift_JIS", kDecoderFlags);
    if (!decoder.isValid()) {
        if (valid)
            *valid = false;
        return decodeUtf8(bytes);
    }
    QString text = decoder.decode(bytes);
    // Code page 932 has no code for U+FFFD, so one in the text stands for
    // bytes that were not read, whether or not the backend said so.
    if (valid)
        *valid = !decoder.hasError() && !text.contains(QChar::ReplacementCharacter);
    return text;
}

} // namespace

void replaceLoneSurrogates(QString& text) {
    const qsizetype size = text.size();
    const QChar* units = text.constData();
    qsizetype i = 0;
    for (; i < size; ++i) {
        if (units[i].isHighSurrogate() && i + 1 < size && units[i + 1].isLowSurrogate())
            ++i;
        else if (units[i].isSurrogate())
            break;
    }
    if (i == size)
        return;
    QChar* data = text.data();
    for (; i < size; ++i) {
        if (data[i].isHighSurrogate() && i + 1 < size && data[i + 1].isLowSurrogate())
            ++i;
        else if (data[i].isSurrogate())
            data[i] = QChar::ReplacementCharacter;
    }
}

TextEncoding detectTextEncoding(QByteArrayView bytes) {
    if (startsWith(bytes, kUtf8Bom))
        return TextEncoding::Utf8WithBom;
    if (startsWith(bytes, kUtf16LEBom))
        return TextEncoding::Utf16LE;
    if (startsWith(bytes, kUtf16BEBom))
        return TextEncoding::Utf16BE;
    bool valid = false;
    decodeUtf8(bytes, &valid);
    return valid ? TextEncoding::Utf8 : TextEncoding::ShiftJis;
}

QString decodeText(QByteArrayView bytes) {
    if (startsWith(bytes, kUtf8Bom))
        return decodeUtf8(bytes.sliced(kUtf8Bom.size()));
    if (startsWith(bytes, kUtf16LEBom))
        return decodeUtf16(QStringConverter::Utf16LE, bytes.sliced(kUtf16LEBom.size()));
    if (startsWith(bytes, kUtf16BEBom))
        return decodeUtf16(QStringConverter::Utf16BE, bytes.sliced(kUtf16BEBom.size()));
    bool valid = false;
    QString text = decodeUtf8(bytes, &valid);
    if (valid)
        return text;
    return decodeShiftJis(bytes);
}

std::optional<QString> decodeTextCleanly(QByteArrayView bytes) {
    if (startsWith(bytes, kUtf16LEBom) || startsWith(bytes, kUtf16BEBom))
        return decodeText(bytes);
    bool valid = false;
    if (startsWith(bytes, kUtf8Bom)) {
        QString text = decodeUtf8(bytes.sliced(kUtf8Bom.size()), &valid);
        return valid ? std::optional<QString>(std::move(text)) : std::nullopt;
    }
    QString text = decodeUtf8(bytes, &valid);
    if (valid)
        return text;
    text = decodeShiftJis(bytes, &valid);
    return valid ? std::optional<QString>(std::move(text)) : std::nullopt;
}

QString unreadableFileMessage(const QString& path, const QString& reason) {
    return QCoreApplication::translate("TextFileDecoding",
                                       "The file \"%1\" could not be read.\n\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString undecodableFileMessage(const QString& path) {
    return QCoreApplication::translate(
               "TextFileDecoding",
               "The file \"%1\" was not imported: its text is neither valid UTF-8 "
               "nor valid Shift_JIS.\n\nNo command was added.")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace reference
