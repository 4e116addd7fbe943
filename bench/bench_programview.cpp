// The program window on a 5,000-line motion program saved in Shift_JIS:
// reading the reference's entries, opening the file, decoding, colouring,
// checking and listing the findings, shown with its first paint, against
// reading and decoding the file and showing the text in a plain
// QPlainTextEdit of the same size. Deleting the windows is left out of both.

#include "benchmark.h"
#include "benchsupport.h"

#include "database.h"
#include "programreference.h"
#include "programtext.h"
#include "programwindow.h"
#include "referencereader.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kLines = 5000;
const QSize kSize(720, 640);

void run() {
    store::Database database;
    database.setDatabaseFile(QStringLiteral(TAMSA_BUILD_RESOURCES "/ROBOBASIC_COMMAND_JP.rsd"));
    if (!database.connect()) {
        std::fprintf(stderr, "# program-view-5000: the template database cannot be read\n");
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("program.bas"));
    {
        QStringEncoder encoder("Shift_JIS");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(encoder.encode(bench::motionProgram(kLines))) < 0)
            return;
    }

    int commands = 0;
    qsizetype findings = 0;
    // Closing is not opening: the windows are deleted untimed.
    reference::ProgramWindow* window = nullptr;
    QPlainTextEdit* edit = nullptr;
    auto settle = [&] {
        delete window;
        window = nullptr;
        delete edit;
        edit = nullptr;
    };
    auto ours = [&] {
        auto entries = store::readReferenceEntries(database);
        if (!entries)
            return;
        commands = int(entries->size());
        window = new reference::ProgramWindow(
            std::make_shared<const reference::ProgramReference>(*entries),
            [](qint64) { return true; });
        window->resize(kSize);
        window->openFile(path);
        window->show();
        QCoreApplication::processEvents();
        findings = window->findings().size();
    };
    auto limit = [&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const auto program = reference::decodeProgram(file.readAll());
        edit = new QPlainTextEdit;
        edit->resize(kSize);
        edit->setReadOnly(true);
        edit->setPlainText(program ? program->text : QString());
        edit->show();
        QCoreApplication::processEvents();
    };
    ours();
    settle();
    std::fprintf(stderr, "# program-view-5000: %d lines, %lld findings\n", kLines,
                 qint64(findings));
    const bench::Comparison times = bench::compare(15, {}, ours, limit, settle);
    bench::printRow(QStringLiteral("program-view-5000"), commands, times.oursMs, times.limitMs);
}

} // namespace

const bench::Group group("programview", run);
