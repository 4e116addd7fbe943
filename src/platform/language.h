#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// The language the program speaks. The texts are written as the program has
// always shown them (Japanese captions, English messages); a translation
// turns all of them into Japanese or into English. Which one: the user's
// choice in the menu, else the desktop's (the first of its languages that has
// a translation); with neither, no translation is loaded and the texts stay
// as written. Needs QtCore only: the command-line answers speak it too.
namespace platform::language {

enum class Choice { Desktop, Japanese, English };

// The settings key of the user's choice: "ja", "en", or absent for the
// desktop's language.
inline constexpr char kSettingsKey[] = "Language";

Choice storedChoice(const QSettings& settings);
void storeChoice(QSettings& settings, Choice choice);

// The language a choice comes to, given the desktop's languages in order
// of preference (QLocale::uiLanguages()): "ja", "en", or empty for none.
QString resolve(Choice choice, const QStringList& desktopLanguages);

// The language for the stored choice and this desktop.
QString chosen(const QSettings& settings);

// Loads the program's translation for `language` and Qt's own (the file
// dialog, the message-box buttons, the text menus) into the running
// application, replacing what an earlier call loaded; nothing for an empty
// language. False when the program's translation is missing.
bool install(const QString& language);

// The language install() last loaded; empty for none.
QString installed();

// Where Qt's own translations are looked for; a test may point elsewhere.
QString qtTranslationsFolder();

} // namespace platform::language
