#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Reading a RoboBASIC program file's bytes as text. Programs come from
// Windows editors in Japan and Korea as often as from UTF-8 ones, so the
// encoding is decided from the bytes, and a person who knows better can
// name it. Needs nothing but QtCore.
namespace reference {

enum class ProgramEncoding { Utf8, Utf8WithBom, Utf16LE, Utf16BE, ShiftJis, Cp949 };

// The encoding's name as a person reads it ("UTF-8", "Shift_JIS", "CP949",
// ...), for a window title or a menu.
QString programEncodingName(ProgramEncoding encoding);

struct DecodedProgram {
    QString text; // without a byte-order mark
    ProgramEncoding encoding = ProgramEncoding::Utf8;
    // Whether every byte was read: false when some became replacement
    // characters (only ever with an encoding that was forced).
    bool clean = true;
};

// Which encoding the bytes are in, when one reads them cleanly: a
// byte-order mark names UTF-8 or UTF-16; without one, valid UTF-8 is UTF-8
// (plain ASCII included). Other bytes are Shift_JIS (code page 932) or CP949
// (the Korean code page, Unified Hangul Code): when both read them without a
// fault, the one whose reading looks like its language wins (kana and kanji
// for Shift_JIS, the everyday Hangul syllables for CP949), Shift_JIS on a
// tie. Nothing when no encoding reads them cleanly.
std::optional<ProgramEncoding> detectProgramEncoding(QByteArrayView bytes);

// The bytes as text in the encoding detected: nothing when none reads them.
std::optional<DecodedProgram> decodeProgram(QByteArrayView bytes);

// The bytes as text in the encoding named, whatever they are: bytes it
// cannot read become replacement characters, and `clean` tells whether any
// did. A byte-order mark of that encoding is left out.
DecodedProgram decodeProgram(QByteArrayView bytes, ProgramEncoding forced);

} // namespace reference
