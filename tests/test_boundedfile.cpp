// Reading a file someone else named: a regular file is read whole up to a
// limit; a pipe, a device, a folder, a file too large or one that keeps
// growing ends at once with the reason, and nothing past the limit is held.
#include "boundedfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

using reference::FileRead;
using reference::FileReadFault;

// Lets QTest carry the fault as a column type in addColumn and QFETCH. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(FileReadFault)

namespace {

// 65536 bytes. The rows are built around it: a file of 65536 bytes is still read whole, one of
// 65537 is refused.
constexpr qint64 kLimit = 64 * 1024;

// False on a short write as well as on a failed open. The file is closed when the function
// returns, so its bytes are written out before the caller reads them.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Another program appending to the file without end, as `yes >> file` does;
// returned once the file is past `size`.
std::unique_ptr<QProcess> startGrowing(const QString& path, qint64 size) {
    auto writer = std::make_unique<QProcess>();
    // The path arrives as $0 and not as part of the script, so no character in it needs escaping.
    // `exec` puts yes in the shell's place, so that killing this process stops the writing itself.
    writer->start(QStringLiteral("sh"),
                  {QStringLiteral("-c"), QStringLiteral("exec yes MOVE >> \"$0\""), path});
    if (!writer->waitForStarted())
        return nullptr;
    // At most 1000 waits of 10 ms, about ten seconds. Each turn builds a new QFileInfo, so the
    // size is looked up afresh.
    for (int i = 0; i < 1000 && QFileInfo(path).size() <= size; ++i)
        QTest::qWait(10);
    return writer;
}

} // namespace

class TestBoundedFile : public QObject {
    Q_OBJECT

private slots:
    // `kind` tells the test below what to put at the path; for /dev/zero it is the path itself.
    void readsOnlyRegularFilesUpToTheLimit_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<FileReadFault>("fault");
        QTest::newRow("regular file") << "regular" << FileReadFault::None;
        QTest::newRow("empty file") << "empty" << FileReadFault::None;
        QTest::newRow("exactly the limit") << "limit" << FileReadFault::None;
        QTest::newRow("symbolic link to a file") << "link-to-file" << FileReadFault::None;
        QTest::newRow("missing") << "missing" << FileReadFault::CannotOpen;
        QTest::newRow("folder") << "folder" << FileReadFault::Folder;
        // Opening a pipe to read normally blocks until a writer comes, so a reader that simply
        // opened this one would hang here.
        QTest::newRow("named pipe without a writer") << "fifo" << FileReadFault::NotRegular;
        QTest::newRow("/dev/zero") << "/dev/zero" << FileReadFault::NotRegular;
        QTest::newRow("symbolic link to /dev/zero") << "link-to-zero" << FileReadFault::NotRegular;
        QTest::newRow("one byte over the limit") << "over" << FileReadFault::TooLarge;
        QTest::newRow("sparse, far over the limit") << "sparse" << FileReadFault::TooLarge;
        QTest::newRow("growing without end") << "growing" << FileReadFault::TooLarge;
    }
    void readsOnlyRegularFilesUpToTheLimit() {
        QFETCH(QString, kind);
        QFETCH(FileReadFault, fault);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("program.bas"));
        // Stays empty for each row that expects a fault, so the comparison at the end also demands
        // that no partial bytes come back with one.
        QByteArray content;
        // Declared after `dir` and so destroyed before it: when a check returns early, the process
        // is ended before its folder is removed.
        std::unique_ptr<QProcess> writer;
        if (kind == u"regular" || kind == u"link-to-file") {
            content = "MOTOR G24\r\nMOVE G6A,100,,,\r\n";
            QVERIFY(writeFile(path, content));
            if (kind == u"link-to-file") {
                const QString link = dir.filePath(QStringLiteral("link.bas"));
                QVERIFY(QFile::link(path, link));
                path = link;
            }
        } else if (kind == u"empty") {
            QVERIFY(writeFile(path, {}));
        } else if (kind == u"limit" || kind == u"over") {
            content = QByteArray(kLimit + (kind == u"over" ? 1 : 0), 'A');
            QVERIFY(writeFile(path, content));
            // The 65537 bytes are on disk by now; what the read should return is nothing.
            if (kind == u"over")
                content.clear();
        } else if (kind == u"folder") {
            path = dir.path();
        } else if (kind == u"fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == u"/dev/zero") {
            path = kind;
        } else if (kind == u"link-to-zero") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == u"sparse") {
            QVERIFY(writeFile(path, {}));
            // A length of 1 TiB with hardly any disk space used where the file system supports
            // holes. Without the cast, the shift by 40 would overflow an int.
            QVERIFY(QFile::resize(path, qint64(1) << 40));
        } else if (kind == u"growing") {
            QVERIFY(writeFile(path, {}));
            writer = startGrowing(path, kLimit);
            QVERIFY(writer);
        }
        const FileRead read = reference::readRegularFile(path, kLimit);
        // Stopped right after the read, before the checks, since the file grows for as long as the
        // process lives.
        if (writer) {
            writer->kill();
            writer->waitForFinished();
        }
        QCOMPARE(read.fault, fault);
        QCOMPARE(read.bytes, content);
        QCOMPARE(read.ok(), fault == FileReadFault::None);
        if (fault == FileReadFault::CannotOpen)
            QVERIFY(!read.error.isEmpty());
    }

    // The same on a thread of its own, the event loop running meanwhile.
    void readsAsideWhileEventsGoOn() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.bas"));
        QVERIFY(writeFile(path, "WAIT\r\n"));
        bool timerRan = false;
        QTimer::singleShot(0, [&timerRan] { timerRan = true; });
        const FileRead read = reference::readRegularFileAside(path, kLimit);
        QVERIFY(read.ok());
        QCOMPARE(read.bytes, QByteArray("WAIT\r\n"));
        QCOMPARE(reference::readRegularFileAside(QStringLiteral("/dev/zero"), kLimit).fault,
                 FileReadFault::NotRegular);
        QTRY_VERIFY(timerRan);
    }

    // The standard input: whatever it is, read to its end or to the limit.
    void readsADescriptorToTheLimit_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<FileReadFault>("fault");
        QTest::newRow("short") << 100 << FileReadFault::None;
        QTest::newRow("exactly the limit") << int(kLimit) << FileReadFault::None;
        // 262144 bytes, four times the limit, so the reader stops while the writer still has data
        // left.
        QTest::newRow("past the limit") << int(kLimit) * 4 << FileReadFault::TooLarge;
    }
    void readsADescriptorToTheLimit() {
        QFETCH(int, size);
        QFETCH(FileReadFault, fault);
        // Through a pipe: no size to look at first. The writer stops when
        // the reader has had enough (SIGPIPE ignored, so its write fails).
        std::signal(SIGPIPE, SIG_IGN);
        const QByteArray fed(size, 'M');
        int ends[2];
        QCOMPARE(::pipe(ends), 0);
        // A pipe holds only a limited amount, so writing it all from this thread could block
        // before the read began. The lambda uses the locals by reference, which holds because the
        // thread is waited for before they go. Closing its end gives the reader its end of input.
        QThread* thread = QThread::create([&] {
            qsizetype written = 0;
            while (written < fed.size()) {
                const ssize_t n =
                    ::write(ends[1], fed.constData() + written, size_t(fed.size() - written));
                // Reached once the read end is closed: the write then fails instead of blocking.
                if (n <= 0)
                    break;
                written += n;
            }
            ::close(ends[1]);
        });
        thread->start();
        // The read end must be closed before the wait: past the limit the writer may be blocked on
        // a full pipe, and only the close lets it go on and finish.
        const FileRead read = reference::readDescriptor(ends[0], kLimit);
        ::close(ends[0]);
        thread->wait();
        delete thread;
        // Checked only after the thread has ended and been deleted, as a failing check returns at
        // once.
        QCOMPARE(read.fault, fault);
        QCOMPARE(read.bytes.size(), fault == FileReadFault::None ? size : 0);

        // No open file has the descriptor -1, so the read fails at once, and that is told apart
        // from an empty input.
        QCOMPARE(reference::readDescriptor(-1, kLimit).fault, FileReadFault::ReadFailed);
    }
};

QTEST_GUILESS_MAIN(TestBoundedFile)
#include "test_boundedfile.moc"
