// A child process saves two records in turn to the same file and is killed with SIGKILL at a
// random moment, hundreds of times. After every kill the file must be one whole save or the
// other: never missing, never cut short, never a mix. Killed saves may leave their temporary
// files behind; the save cannot clean them up, and they never take the file's place.

#include "calc/failure.h"
#include "calc/field_access.h"
#include "calc/field_names.h"
#include "calc/record_numbers.h"
#include "files/file_io.h"
#include "files/parameter_file_commands.h"

#include <QtTest>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <random>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vufelor::files;
using vufelor::calc::Failure;
using vufelor::calc::FieldTable;
using vufelor::calc::NotInFile;
using vufelor::calc::NumberOf;
using vufelor::calc::RecordNumber;
using vufelor::calc::RecordNumbers;
using vufelor::calc::ShowNumber;
using vufelor::calc::SpeakerRecord;
namespace field = vufelor::calc::field;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Kills = 500;

// One of the two drivers that the child saves in turn, with the fields that a save reads.
struct Driver {
    SpeakerRecord record;
    FieldTable fields;
};

Driver MakeDriver(const std::string& name, double base) {
    Driver driver;
    SpeakerRecord& r = driver.record;
    double value = base;
    for (const RecordNumber& number : RecordNumbers) {
        if (number.fileLine != NotInFile) {
            r.*number.member = value;
            value += 0.25;
        }
    }
    driver.fields.setText(field::ModelName, name);
    for (const auto member : {&SpeakerRecord::F1, &SpeakerRecord::F2, &SpeakerRecord::AddedMass,
                              &SpeakerRecord::FsLoaded}) {
        ShowNumber(driver.fields, NumberOf(member).field, r.*member);
    }
    return driver;
}

void Save(Driver& driver, const std::string& path) {
    SaveParameterFile(driver.record, driver.fields, [&path] { return std::optional(path); });
}

// Shared with the child: saves begun and finished, so that the parent knows whether its kill
// landed inside a save.
struct Progress {
    std::atomic<long> begun{0};
    std::atomic<long> finished{0};
};

class SharedProgress {
public:
    SharedProgress()
        : memory_(::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE,
                         MAP_SHARED | MAP_ANONYMOUS, -1, 0)) {
        if (memory_ == MAP_FAILED) {
            qFatal("mmap: %s", std::strerror(errno));
        }
        progress_ = new (memory_) Progress;
    }
    ~SharedProgress() { ::munmap(memory_, sizeof(Progress)); }
    Progress* operator->() const { return progress_; }

private:
    void* memory_;
    Progress* progress_;
};

// The saving child; killed and reaped when it goes out of scope, whatever happened.
class Child {
public:
    explicit Child(const std::function<void()>& work) : pid_(::fork()) {
        if (pid_ == 0) {
            try {
                work();
            } catch (const std::exception& failure) {
                std::fprintf(stderr, "saving child: %s\n", failure.what());
            }
            ::_exit(1); // the work only ends by failing
        }
    }
    ~Child() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }
    bool running() {
        if (!reaped_ && ::waitpid(pid_, &status_, WNOHANG) == pid_) {
            reaped_ = true;
        }
        return !reaped_;
    }
    // Kills it and tells whether it was still running until then.
    bool kill() {
        if (reaped_) {
            return false;
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status_, 0);
        reaped_ = true;
        return WIFSIGNALED(status_) && WTERMSIG(status_) == SIGKILL;
    }

private:
    pid_t pid_;
    int status_ = 0;
    bool reaped_ = false;
};

// Busy-waits: sleeping would round the short delays up to the scheduler's tick.
void SpinUntil(Clock::time_point deadline) {
    while (Clock::now() < deadline) {
    }
}

} // namespace

class TestKillSave : public QObject {
    Q_OBJECT

private slots:
    void fileIsAlwaysOneWholeSave();
};

void TestKillSave::fileIsAlwaysOneWholeSave() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::string path = QFile::encodeName(folder.filePath("driver.txt")).toStdString();

    Driver a = MakeDriver("Динамик 4ГД-35", 6);
    Driver b = MakeDriver("Woofer 10\" long-throw", 8);
    // What each save leaves; the file holds a's before the first kill. The first saves also
    // time one save, to spread the kills over a few of them.
    const auto started = Clock::now();
    constexpr int TimedSaves = 20;
    std::string bytesA;
    std::string bytesB;
    for (int i = 0; i < TimedSaves / 2; ++i) {
        Save(b, path);
        bytesB = ReadWholeFile(path);
        Save(a, path);
        bytesA = ReadWholeFile(path);
    }
    const auto oneSave = (Clock::now() - started) / TimedSaves;
    QVERIFY(bytesA != bytesB);

    // Printed, so that a failing run's kill moments can be replayed: VUFELOR_KILL_SEED=<seed>.
    const auto seed = qEnvironmentVariableIsSet("VUFELOR_KILL_SEED")
                          ? qEnvironmentVariable("VUFELOR_KILL_SEED").toULongLong()
                          : std::random_device{}();
    qInfo("random start: VUFELOR_KILL_SEED=%llu", static_cast<unsigned long long>(seed));
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<Clock::rep> delay(0, (4 * oneSave).count());
    SharedProgress progress;
    int leftA = 0;
    int leftB = 0;
    int insideASave = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        progress->begun = 0;
        progress->finished = 0;
        // The file holds a's save when the child starts, and again after its first two saves.
        Child child([&] {
            for (;;) {
                for (Driver* driver : {&b, &a}) {
                    ++progress->begun;
                    Save(*driver, path);
                    ++progress->finished;
                }
            }
        });
        QVERIFY(child.started());
        // The kills spread over the saves that follow: a fresh child's first saves are slower
        // than the ones timed above (its memory is copied as it is first written), and kills
        // spread by the timed saves could all land before its first save is done.
        const auto giveUp = Clock::now() + std::chrono::seconds(10);
        while (progress->finished < 2 && child.running() && Clock::now() < giveUp) {
        }
        SpinUntil(Clock::now() + Clock::duration(delay(random)));
        QVERIFY2(child.kill(), "the saving child stopped by itself: a save failed");
        insideASave += progress->begun != progress->finished;

        std::string bytes;
        try {
            bytes = ReadWholeFile(path);
        } catch (const Failure& failure) {
            QFAIL(qPrintable(QString("after kill %1 the file does not open: %2")
                                 .arg(kill + 1)
                                 .arg(failure.what())));
        }
        if (bytes == bytesA) {
            ++leftA;
        } else if (bytes == bytesB) {
            ++leftB;
        } else {
            QFAIL(qPrintable(QString("after kill %1 the file holds %2 bytes of neither save")
                                 .arg(kill + 1)
                                 .arg(bytes.size())));
        }
    }

    // Whatever else is left is a killed save's temporary file.
    QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    left.removeOne("driver.txt");
    for (const QString& name : left) {
        QVERIFY2(name.startsWith('.') && name.endsWith(".tmp"), qPrintable(name));
    }
    qInfo("%d kills (one save takes %lld us): the file held the first driver %d times, the "
          "second %d times; %d kills landed inside a save; %lld temporary files left",
          Kills, static_cast<long long>(oneSave / std::chrono::microseconds(1)), leftA, leftB,
          insideASave, static_cast<long long>(left.size()));
    // Kills that missed the saves would prove nothing.
    QVERIFY(insideASave >= Kills / 2);
    QVERIFY(leftA > 0 && leftB > 0);
}

QTEST_APPLESS_MAIN(TestKillSave)
#include "tst_kill_save.moc"
