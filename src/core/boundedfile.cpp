/*
 * Reads a whole file or descriptor into memory under a byte limit and reports failures through the
 * fault in FileRead. File and descriptor reads both end in readUpTo, which holds the limit against
 * the bytes that arrive, whatever size was reported. readRegularFile checks kind and size by name,
 * then again on the open descriptor. readRegularFileAside runs it on a worker thread and takes the
 * result from a shared block once an atomic flag is set.
 */
#include "boundedfile.h"

#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace reference {

namespace {

constexpr qint64 kChunk = 64 * 1024;

FileRead fault(FileReadFault why, const QString& error = QString()) {
    FileRead read;
    read.fault = why;
    read.error = error;
    return read;
}

FileReadFault kindFault(mode_t mode) {
    return S_ISDIR(mode) ? FileReadFault::Folder : FileReadFault::NotRegular;
}

// At most limit + 1 bytes: one byte past the limit is enough to know it is
// too long, and nothing more is ever held.
FileRead readUpTo(int fd, qint64 limit, qint64 expected) {
    FileRead read;
    read.size = expected;
    if (expected > 0)
        read.bytes.reserve(qsizetype(qMin(expected, limit) + 1));
    for (;;) {
        // With a limit of 100, a 100-byte file leaves room for 1 more, and the next read returns
        // 0, so it passes; a 101st byte makes it TooLarge. Room never reaches 0 here, so a 0 from
        // read means the end.
        const qint64 room = limit + 1 - read.bytes.size();
        const qsizetype before = read.bytes.size();
        read.bytes.resize(before + qsizetype(qMin(room, kChunk)));
        const ssize_t got =
            ::read(fd, read.bytes.data() + before, size_t(read.bytes.size() - before));
        if (got < 0) {
            // Drops the unfilled tail, so a retry after EINTR continues at the same offset.
            read.bytes.resize(before);
            if (errno == EINTR)
                continue;
            read.fault = FileReadFault::ReadFailed;
            read.error = qt_error_string(errno);
            read.bytes.clear();
            return read;
        }
        read.bytes.resize(before + qsizetype(got));
        if (got == 0)
            return read;
        if (read.bytes.size() > limit) {
            read.fault = FileReadFault::TooLarge;
            read.bytes.clear();
            return read;
        }
    }
}

} // namespace

FileRead readRegularFile(const QString& path, qint64 limit) {
    const QByteArray name = QFile::encodeName(path);
    struct stat named {};
    // A failed stat is not reported here: the open below is still tried and supplies the error
    // text.
    if (::stat(name.constData(), &named) == 0) {
        if (!S_ISREG(named.st_mode))
            return fault(kindFault(named.st_mode));
        if (named.st_size > limit) {
            FileRead read = fault(FileReadFault::TooLarge);
            read.size = named.st_size;
            return read;
        }
    }
    // Not blocking: should the name have become a pipe since, the opening
    // still returns at once, and fstat tells.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return fault(FileReadFault::CannotOpen, qt_error_string(errno));
    struct stat opened {};
    // If fstat fails, the zeroed mode makes kindFault answer NotRegular.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        const FileReadFault why = kindFault(opened.st_mode);
        ::close(fd);
        return fault(why);
    }
    FileRead read;
    if (opened.st_size > limit) {
        read = fault(FileReadFault::TooLarge);
        read.size = opened.st_size;
    } else {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        read = readUpTo(fd, limit, opened.st_size);
    }
    ::close(fd);
    return read;
}

// The descriptor stays open for the caller. A pipe has no known size, hence -1.
FileRead readDescriptor(int fd, qint64 limit) {
    struct stat status {};
    const qint64 expected =
        ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? qint64(status.st_size) : -1;
    return readUpTo(fd, limit, expected);
}

FileRead readRegularFileAside(const QString& path, qint64 limit, int timeoutMs) {
    struct Shared {
        FileRead read;
        std::atomic<bool> done{false};
    };
    // Held by both threads, so a late read still has somewhere to write after this call gave up.
    const auto shared = std::make_shared<Shared>();
    QThread* thread = QThread::create([shared, path, limit] {
        shared->read = readRegularFile(path, limit);
        shared->done.store(true, std::memory_order_release);
    });
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    // The thread outlives this call when the read does not answer in time.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    thread->start();
    // A finish between this check and exec is not lost: the quit is queued to this thread and ends
    // the loop.
    if (!shared->done.load(std::memory_order_acquire))
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop also ends on timeout, so the flag decides, and acquiring it makes the worker's
    // result visible here.
    if (!shared->done.load(std::memory_order_acquire))
        return fault(FileReadFault::NoAnswer);
    return std::move(shared->read);
}

} // namespace reference
