#include "language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QSettings>
#include <QTranslator>

namespace platform::language {

namespace {

// The languages the program has a translation for.
const char* const kLanguages[] = {"ja", "en"};

// What install() put into the application; owned by the application, so
// that a later application (the command line's, then the window's) starts
// clean.
struct Installed {
    QPointer<QTranslator> program;
    QPointer<QTranslator> qt;
    QString language;
};

Installed& installedNow() {
    static Installed installed;
    return installed;
}

void removeInstalled() {
    Installed& now = installedNow();
    for (QPointer<QTranslator>* translator : {&now.program, &now.qt}) {
        if (*translator) {
            QCoreApplication::removeTranslator(*translator);
            delete translator->data();
        }
    }
    now.language.clear();
}

} // namespace

Choice storedChoice(const QSettings& settings) {
    const QString value = settings.value(QLatin1String(kSettingsKey)).toString();
    if (value == u"ja")
        return Choice::Japanese;
    if (value == u"en")
        return Choice::English;
    return Choice::Desktop;
}

void storeChoice(QSettings& settings, Choice choice) {
    switch (choice) {
    case Choice::Japanese:
        settings.setValue(QLatin1String(kSettingsKey), QStringLiteral("ja"));
        break;
    case Choice::English:
        settings.setValue(QLatin1String(kSettingsKey), QStringLiteral("en"));
        break;
    case Choice::Desktop:
        settings.remove(QLatin1String(kSettingsKey));
        break;
    }
}

QString resolve(Choice choice, const QStringList& desktopLanguages) {
    if (choice == Choice::Japanese)
        return QStringLiteral("ja");
    if (choice == Choice::English)
        return QStringLiteral("en");
    // "ja-JP", "en-GB", "en": the language is the part before the first
    // dash or underscore. "C" and "POSIX" name no language.
    for (const QString& tag : desktopLanguages) {
        QString language =
            tag.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        for (const char* known : kLanguages) {
            if (language == QLatin1String(known))
                return language;
        }
    }
    return {};
}

QString chosen(const QSettings& settings) {
    return resolve(storedChoice(settings), QLocale::system().uiLanguages());
}

QString qtTranslationsFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool install(const QString& language) {
    removeInstalled();
    QCoreApplication* application = QCoreApplication::instance();
    if (language.isEmpty() || !application)
        return true;
    Installed& now = installedNow();
    now.language = language;
    auto* program = new QTranslator(application);
    const bool found = program->load(QStringLiteral(":/i18n/tamsareferences_%1.qm").arg(language));
    if (found) {
        QCoreApplication::installTranslator(program);
        now.program = program;
    } else {
        delete program;
    }
    // Qt's own texts: the file dialog, the buttons of the message boxes, the
    // context menus of the text fields. Missing when the desktop lacks Qt's
    // translations package; the program's own texts are translated anyway.
    auto* qt = new QTranslator(application);
    if (qt->load(QStringLiteral("qtbase_%1").arg(language), qtTranslationsFolder())) {
        QCoreApplication::installTranslator(qt);
        now.qt = qt;
    } else {
        delete qt;
    }
    return found;
}

QString installed() {
    return installedNow().language;
}

} // namespace platform::language
