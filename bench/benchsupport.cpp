/*
 * Makes the repeatable data the benchmark rows run on and takes their timings. Command texts are
 * drawn from fixed pools by generators with fixed seeds, and writeCommandDatabase puts them into a
 * new file through barelimit, using the store's own table statement. openWindow and closeWindow
 * frame work that needs the reference window; both replace the global RbDB::gRbDB, so the calls
 * come in pairs, one window at a time. compare does the alternating timing, and compareStartUp
 * feeds it the opening of a database.
 */
#include "benchsupport.h"

#include "barelimit.h"
#include "commandstore.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "scriptedperson.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <vector>

namespace bench {

namespace {

const QStringList kWords = {
    "DIM",       "CONST", "GOTO",    "GOSUB",   "RETURN", "IF",    "ELSE",        "FOR",
    "NEXT",      "MOVE",  "SPEED",   "SERVO",   "PTP",    "DELAY", "WAIT",        "OUT",
    "IN",        "PRINT", "MUSIC",   "TEMPO",   "ETX",    "ERX",   "AD",          "SONAR",
    "LCDINIT",   "CLS",   "LOCATE",  "FORMAT",  "BYTE",   "PULSE", "MOTOR",       "ZERO",
    "HIGHSPEED", "RND",   "REMOCON", "STOP",    "END",    "ON",    "GETMOTORSET", "MOTOROFF",
    "INIT",      "SOUND", "BEEP",    "AIMOTOR", "PWM",
};
const QStringList kClasses = {"宣言",     "制御",     "演算",    "モーター制御", "入出力",
                              "LCD 表示", "音楽",     "通信",    "定数",         "比較演算子",
                              "特殊命令", "センサー", "タイマー"};
const QStringList kAbstracts = {
    "変数を名前と型を指定して宣言します。",     "指定したラベルへ処理を移します。",
    "サーボモーターの速度を設定します。",       "指定した時間だけ処理を止めます。",
    "ポートの状態を読み取って変数に入れます。", "LCD の指定した位置に文字を表示します。",
    "音階と長さを指定して曲を演奏します。",     "リモコンから受け取った値を返します。",
};
const QStringList kStructures = {
    "%1 [変数名] AS [変数型]",          "%1 [ラベル]",     "%1 [ポート番号], [値]",
    "%1 [モーター番号], [速度]",        "%1 ([値])",       "%1 [時間]",
    "%1 [変数] = [開始値] TO [終了値]", "%1 \"[文字列]\"", "%1 G6A, [値1], [値2], [値3]",
};
const QStringList kSentences = {
    "プログラムで使う変数を確保します。",
    "RoboBASIC では、すべての変数を使う前に宣言しておく必要があります。",
    "値は 0～255 の範囲で指定します。",
    "MR-C2000 系では使えるメモリが少ないので注意してください。",
    "SERVO の番号は 0 から 31 までです。",
    "ラベルはコロンで終わる名前です。",
    "IF 文と組み合わせると条件によって処理を分けられます。",
    "MOTOR を OFF にすると、サーボモーターの保持力がなくなります。",
    "DELAY の単位はミリ秒です。",
    "計算で出た端数は切り捨てられます。",
};
const QStringList kExampleLines = {
    "DIM A AS BYTE        ' カウンタ",
    "A = A + 1",
    "GOTO MAIN",
    "MOVE G6A, 100, 76, 145, 93, 100",
    "DELAY 500            ' 0.5 秒待つ",
    "IF A > 10 THEN GOTO END_LOOP",
    "SPEED 5",
    "OUT 12, 1            ' LED を点ける",
    "FOR I = 1 TO 10",
    "NEXT I",
};

// Takes the remainder of the raw generator output, because the standard fixes the sequence of
// mt19937 but not the results of its distributions. The list must not be empty, or the remainder
// divides by zero.
QString pick(const QStringList& list, std::mt19937& random) {
    return list[int(random() % list.size())];
}

QString lines(const QStringList& pool, int count, std::mt19937& random, QChar separator) {
    QString text;
    for (int i = 0; i < count; ++i) {
        if (i)
            text += separator;
        text += pick(pool, random);
    }
    return text;
}

} // namespace

// The seed depends on the index alone (0 gives 17, 1 gives 7936), so a command is the same however
// many are made. The fields share one generator: adding, removing or reordering a draw changes
// every field after it.
SyntheticCommand syntheticCommand(int index) {
    std::mt19937 random(std::mt19937::result_type(index) * 7919u + 17u);
    SyntheticCommand c;
    const QString word = pick(kWords, random);
    // Index 6 gives a word followed by 6, index 7 two words joined by dots.
    c.name = index % 3 == 0 ? word + QString::number(index)
                            : word + QStringLiteral("...") + pick(kWords, random);
    c.classify = pick(kClasses, random);
    c.abstract = pick(kAbstracts, random);
    // Two separate draws, each true for three remainders of four, so a command can also have both
    // flags off.
    c.mrc3000 = random() % 4 != 0;
    c.mrc2000 = random() % 4 != 1;
    c.structure = pick(kStructures, random).arg(word);
    // Four to six sentences, parted by carriage returns alone.
    c.explanation = lines(kSentences, 4 + int(random() % 3), random, QLatin1Char('\r'));
    c.exsample = lines(kExampleLines, 5 + int(random() % 3), random, QLatin1Char('\r'));
    return c;
}

QString longExplanation(int characters) {
    static const QStringList pool = {
        "変数 A に値を代入します。A = A + 1 で A を増やします。",
        "DATA の値が MAX を超えたら A を 0 に戻します。",
        "PARAMETER は A, B, C の三つで、VALUE の範囲は 0～255 です。",
        "AD ポートの値を A に読み取り、AVERAGE を計算します。",
        "この命令は割り込み処理の中では使えません。",
    };
    std::mt19937 random(4242u);
    QString text;
    // The loop overshoots by less than one separator and one sentence, which the 80 spare
    // characters cover without a reallocation.
    text.reserve(characters + 80);
    while (text.size() < characters) {
        if (!text.isEmpty())
            text += QLatin1Char('\r');
        text += pick(pool, random);
    }
    // Cuts to the exact length, even in the middle of a sentence.
    text.truncate(characters);
    return text;
}

void writeCommandDatabase(const QString& path, int count, const QList<SyntheticCommand>& extra) {
    // An earlier file is removed first so that its rows do not add to the count.
    QFile::remove(path);
    QList<SyntheticCommand> commands;
    commands.reserve(count + extra.size());
    for (int i = 0; i < count; ++i)
        commands << syntheticCommand(i);
    commands << extra;
    barelimit::File file(path);
    if (!file.isOpen() || !file.execute(store::kCreateTableStatement.toUtf8()) ||
        !file.insert(barelimit::rowsOf(commands)))
        throw std::runtime_error("cannot fill the benchmark database");
}

long statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The colon makes the whole field name match, not just the start of a longer one.
    const QByteArray prefix = QByteArray(field) + ':';
    // Read in one go, since files under /proc report a size of zero and a loop that trusts the
    // size would end at once.
    for (const QByteArray& line : status.readAll().split('\n')) {
        // "VmRSS:   1234 kB" is cut to "1234 kB" and then to 1234.
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

RbCmdRfcWin* openWindow(const QString& path) {
    RbDB::gRbDB = std::make_unique<store::Database>();
    RbDB::gRbDB->setDatabaseFile(path);
    if (!RbDB::gRbDB->connect())
        throw std::runtime_error("cannot open the benchmark database");
    RbCmdRfcWin* window = RbCmdRfcWin::instance();
    window->show();
    QCoreApplication::processEvents();
    // A large table's list opens on its first rows; the rows timed after
    // this start from the whole list, the rest of it taken in here.
    static_cast<void>(window->rowCount());
    return window;
}

// gRbDB is reset only after the window is deleted, so that code run by close() or the destructor
// still finds the object.
void closeWindow(RbCmdRfcWin* window) {
    window->close();
    delete window;
    RbDB::gRbDB.reset();
    QCoreApplication::processEvents();
}

namespace {
// Sorts its own copy. An even count gives the upper of the two middle values: of four times, the
// third smallest.
double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times.empty() ? 0.0 : times[times.size() / 2];
}
double timed(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}
} // namespace

Comparison compare(int repeats, const std::function<void()>& setUp,
                   const std::function<void()>& ours, const std::function<void()>& limit,
                   const std::function<void()>& settle) {
    // One round of each first, unmeasured, to warm caches.
    if (setUp)
        setUp();
    ours();
    limit();
    if (settle)
        settle();
    // Only our work gets setUp, while settle follows both, outside the timed calls.
    std::vector<double> oursTimes, limitTimes;
    for (int i = 0; i < repeats; ++i) {
        if (setUp)
            setUp();
        oursTimes.push_back(timed(ours));
        if (settle)
            settle();
        limitTimes.push_back(timed(limit));
        if (settle)
            settle();
    }
    return {median(oursTimes), median(limitTimes)};
}

Comparison compareStartUp(const QString& path, const QByteArray& limitQuery) {
    platform::ScriptedPersonGuard person;
    const Comparison result = compare(
        5, {},
        [] {
            // Closing is part of the timed work on both sides: the reset here, the end of the
            // scope for the bare file. It also makes the next round open the database anew.
            static_cast<void>(RbDB::Initialize());
            RbDB::gRbDB.reset();
        },
        [&] {
            barelimit::File bare(path);
            bare.query(limitQuery);
        });
    // The bench closes windows between its rows and must not quit then.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The result of Initialize is dropped above, so a failure shows only in this log. It goes to
    // stderr to keep the results table on stdout intact, and the timings are still returned.
    if (!person->log.isEmpty())
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(person->log.join(u'\n')));
    return result;
}

} // namespace bench
