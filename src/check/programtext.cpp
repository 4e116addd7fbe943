#include "programtext.h"

#include <QStringDecoder>

namespace reference {

namespace {

const QByteArrayView kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArrayView kUtf16LEBom("\xFF\xFE", 2);
const QByteArrayView kUtf16BEBom("\xFE\xFF", 2);

bool startsWith(QByteArrayView bytes, QByteArrayView prefix) {
    return bytes.size() >= prefix.size() && bytes.first(prefix.size()) == prefix;
}

// The names ICU knows the code pages by. "windows-949" is the Korean code
// page Windows writes (KS X 1001 and the Unified Hangul Code additions);
// "CP949" would be IBM's code page of that number, which differs.
const char* codecName(ProgramEncoding encoding) {
    switch (encoding) {
    case ProgramEncoding::ShiftJis:
        return "Shift_JIS";
    case ProgramEncoding::Cp949:
        return "windows-949";
    default:
        return nullptr;
    }
}

QStringConverter::Encoding qtEncoding(ProgramEncoding encoding) {
    switch (encoding) {
    case ProgramEncoding::Utf16LE:
        return QStringConverter::Utf16LE;
    case ProgramEncoding::Utf16BE:
        return QStringConverter::Utf16BE;
    default:
        return QStringConverter::Utf8;
    }
}

// Whether a code page's reading holds characters that stand for bytes
// without a character: U+FFFD (neither code page has a code for it), the C1
// controls and the private use area, where ICU puts bytes such as 0x80 and
// 0xFF that CP949 leaves unassigned, without calling them an error.
bool hasUnreadCharacters(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0xFFFD || (u >= 0x80 && u <= 0x9F) || (u >= 0xE000 && u <= 0xF8FF))
            return true;
    }
    return false;
}

// Decodes without keeping state, so an incomplete sequence at the end is
// reported instead of being held back for input that never comes.
DecodedProgram decodeAs(QByteArrayView bytes, ProgramEncoding encoding) {
    DecodedProgram decoded;
    decoded.encoding = encoding;
    constexpr auto flags = QStringConverter::Flag::Stateless;
    if (const char* name = codecName(encoding)) {
        QStringDecoder decoder(name, flags);
        if (!decoder.isValid()) {
            decoded.clean = false;
            return decoded;
        }
        decoded.text = decoder.decode(bytes);
        decoded.clean = !decoder.hasError() && !hasUnreadCharacters(decoded.text);
        return decoded;
    }
    QStringDecoder decoder(qtEncoding(encoding), flags);
    decoded.text = decoder.decode(bytes);
    decoded.clean = !decoder.hasError();
    return decoded;
}

QByteArrayView withoutMark(QByteArrayView bytes, ProgramEncoding encoding) {
    switch (encoding) {
    case ProgramEncoding::Utf8:
    case ProgramEncoding::Utf8WithBom:
        return startsWith(bytes, kUtf8Bom) ? bytes.sliced(kUtf8Bom.size()) : bytes;
    case ProgramEncoding::Utf16LE:
        return startsWith(bytes, kUtf16LEBom) ? bytes.sliced(kUtf16LEBom.size()) : bytes;
    case ProgramEncoding::Utf16BE:
        return startsWith(bytes, kUtf16BEBom) ? bytes.sliced(kUtf16BEBom.size()) : bytes;
    default:
        return bytes;
    }
}

// How much of a Shift_JIS reading looks like Japanese: the share of the
// characters outside ASCII that are kana, kanji, Japanese punctuation or
// full-width forms. Korean bytes read as Shift_JIS come out as half-width
// katakana and stray kanji.
double japaneseShare(const QString& text) {
    qsizetype wide = 0;
    qsizetype japanese = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            continue;
        ++wide;
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) ||
            (u >= 0xFF01 && u <= 0xFF5E))
            ++japanese;
    }
    return wide == 0 ? 0.0 : double(japanese) / double(wide);
}

// How much of a CP949 reading looks like Korean: the share of the
// two-byte codes that are the 2,350 everyday Hangul syllables of KS X 1001
// (lead byte B0-C8, trail byte A1-FE). Japanese bytes read as CP949 land on
// the rarely used syllables the Unified Hangul Code added, or on hanja.
double koreanShare(QByteArrayView bytes) {
    qsizetype pairs = 0;
    qsizetype hangul = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80 || i + 1 >= bytes.size())
            continue;
        const auto trail = static_cast<unsigned char>(bytes[++i]);
        ++pairs;
        if (lead >= 0xB0 && lead <= 0xC8 && trail >= 0xA1 && trail <= 0xFE)
            ++hangul;
    }
    return pairs == 0 ? 0.0 : double(hangul) / double(pairs);
}

} // namespace

QString programEncodingName(ProgramEncoding encoding) {
    switch (encoding) {
    case ProgramEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case ProgramEncoding::Utf8WithBom:
        return QStringLiteral("UTF-8 (BOM)");
    case ProgramEncoding::Utf16LE:
        return QStringLiteral("UTF-16LE");
    case ProgramEncoding::Utf16BE:
        return QStringLiteral("UTF-16BE");
    case ProgramEncoding::ShiftJis:
        return QStringLiteral("Shift_JIS");
    case ProgramEncoding::Cp949:
        return QStringLiteral("CP949");
    }
    return {};
}

std::optional<ProgramEncoding> detectProgramEncoding(QByteArrayView bytes) {
    const std::optional<DecodedProgram> decoded = decodeProgram(bytes);
    if (!decoded)
        return std::nullopt;
    return decoded->encoding;
}

std::optional<DecodedProgram> decodeProgram(QByteArrayView bytes) {
    if (startsWith(bytes, kUtf8Bom)) {
        DecodedProgram decoded = decodeProgram(bytes, ProgramEncoding::Utf8WithBom);
        return decoded.clean ? std::optional(decoded) : std::nullopt;
    }
    if (startsWith(bytes, kUtf16LEBom) || startsWith(bytes, kUtf16BEBom)) {
        DecodedProgram decoded =
            decodeProgram(bytes, startsWith(bytes, kUtf16LEBom) ? ProgramEncoding::Utf16LE
                                                                : ProgramEncoding::Utf16BE);
        return decoded.clean ? std::optional(decoded) : std::nullopt;
    }
    DecodedProgram utf8 = decodeAs(bytes, ProgramEncoding::Utf8);
    if (utf8.clean)
        return utf8;
    DecodedProgram shiftJis = decodeAs(bytes, ProgramEncoding::ShiftJis);
    DecodedProgram cp949 = decodeAs(bytes, ProgramEncoding::Cp949);
    if (shiftJis.clean && cp949.clean)
        return koreanShare(bytes) > japaneseShare(shiftJis.text) ? cp949 : shiftJis;
    if (shiftJis.clean)
        return shiftJis;
    if (cp949.clean)
        return cp949;
    return std::nullopt;
}

DecodedProgram decodeProgram(QByteArrayView bytes, ProgramEncoding forced) {
    return decodeAs(withoutMark(bytes, forced), forced);
}

} // namespace reference
