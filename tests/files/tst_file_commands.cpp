/*
 * Tests saving a speaker record to a parameter file and opening it again, with canned answers in
 * place of the user's file choice. Each test runs the command through FailureOf, whose empty
 * result means success, then compares the record, the field texts, the file's bytes and the
 * folder's listing with what they should be. Fault tests first build a Scene with Prepare, then
 * RunIn runs the command under the scene's user and descriptor limit and undoes both before
 * anything is compared. The scene must be destroyed before its temporary folder, because it holds
 * the mount and the locked mode that would hinder removal.
 */
#include "failure_of.h"
#include "field_name.h"

#include "calc/failure.h"
#include "calc/field_access.h"
#include "calc/field_names.h"
#include "calc/record_numbers.h"
#include "files/parameter_file_commands.h"

#include <QtTest>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <map>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vufelor::files;
using vufelor::calc::FieldTable;
using vufelor::calc::FileInputs;
using vufelor::calc::RecordNumber;
using vufelor::calc::RecordNumbers;
using vufelor::calc::SpeakerRecord;
namespace field = vufelor::calc::field;

namespace {

// Used as both the user id and the group id when a test running as root gives up its rights.
constexpr uid_t NobodyId = 65534;

// The path is captured by value, so the returned function stays valid after the caller's string is
// gone. The name is encoded the way Qt encodes file names for the system.
AskFileName Answer(const QString& path) {
    return [path] { return std::optional<std::string>(QFile::encodeName(path).toStdString()); };
}

// An empty optional is the answer of a user who chose no file, which is different from an empty
// name.
const AskFileName Cancel = [] { return std::optional<std::string>(); };

// An unreadable file gives a marker instead of empty bytes, so a comparison cannot mistake it for
// an empty file and the test log shows what happened.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// The QFile closes when the function returns, so the bytes are flushed before a command under test
// opens the same path.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Everything in a folder, hidden files included: a failed save must leave nothing behind.
QStringList Listing(const QString& folder) {
    // System is needed besides Hidden because QDir counts a broken symbolic link, such as the
    // looping one, as a system entry and would otherwise leave it out.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Every number of the record, the nine file inputs first.
QList<double> Numbers(const SpeakerRecord& r) {
    // The values are read through the member pointers of RecordNumbers, so index 0 to 8 are the
    // inputs an open replaces and the rest are results it must leave alone.
    QList<double> numbers;
    for (const RecordNumber& number : RecordNumbers) {
        numbers << r.*number.member;
    }
    return numbers;
}

// A record and a window that already show another driver, every value distinct: 1, 2, ... in
// the order of RecordNumbers, which is the file's.
SpeakerRecord OldRecord() {
    SpeakerRecord record;
    record.ModelName = "old driver";
    double value = 1;
    // F1 is the sixth number and so gets 6, the value that a refused save must leave in place when
    // F1 itself is the bad field.
    for (const RecordNumber& number : RecordNumbers) {
        record.*number.member = value++;
    }
    return record;
}

// Fills every field that belongs to a record number, skipping the numbers that have no field. The
// texts start with "old " and are not numbers, so a command that wrongly read one of them would
// not get a valid value.
FieldTable OldFields() {
    FieldTable fields;
    fields.setText(field::ModelName, "old model");
    for (const RecordNumber& number : RecordNumbers) {
        if (!number.field.empty()) {
            fields.setText(number.field, "old " + std::string(number.name));
        }
    }
    return fields;
}

// Replaces only the texts a save is meant to read: the model name and four numbers. The other
// fields keep their unparsable old texts, so a save succeeds only if it takes those values from
// the record.
FieldTable FieldsToSave() {
    FieldTable fields = OldFields();
    fields.setText(field::ModelName, "Динамик 10ГД-36");
    fields.setText(field::F1, "45.5");
    fields.setText(field::F2, "120");
    fields.setText(field::AddedMass, "5");
    fields.setText(field::FsLoaded, "38");
    return fields;
}

// What an open shows: the model name and the inputs' texts, in the file's order.
void ShowOpened(std::map<std::string, std::string, std::less<>>& texts, const std::string& name,
                const std::array<std::string, FileInputs.size()>& inputs) {
    // insert_or_assign serves both uses: overwriting the texts of a filled window and adding them
    // to an empty map. Fields not named here stay as they were, which is how the tests prove an
    // open touches nothing else.
    texts.insert_or_assign(std::string(field::ModelName), name);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        texts.insert_or_assign(std::string(FileInputs[i].field), inputs[i]);
    }
}

// The lines of a file, without their CR LF.
QList<QByteArray> LinesOf(const QByteArray& file) {
    // "a\r\nb\r\n" splits into "a\r", "b\r" and an empty piece after the last line feed. That
    // piece is dropped and the CRs are cut, leaving "a" and "b".
    QList<QByteArray> lines = file.split('\n');
    if (lines.last().isEmpty()) {
        lines.removeLast();
    }
    for (QByteArray& line : lines) {
        // A last line without a line ending also lands here. Returning a single marker line makes
        // the caller's comparison fail with a readable text.
        if (!line.endsWith('\r')) {
            return {"(a line without CR LF)"};
        }
        line.chop(1);
    }
    return lines;
}

// The file system's faults, made real.
enum class Fault {
    None, // the file is there as it is
    MissingFile,
    MissingFolder,
    FileAsFolder,
    LongName,
    SymlinkLoop,
    Directory,
    FolderNotWritable,
    FileNotWritable,
    FileNotReadable,
    TooManyOpenFiles,
    ReadOnlyMount,
    ReadOnlyMountNewFile,
    FullDisk,
};

// The test process's own mount namespace, so that its mounts are seen by nothing else and go
// with it. Empty when there, otherwise why not.
QString PrivateMounts() {
    // The static makes the switch happen once per process and keeps its result, so later scenes
    // reuse the namespace, or skip for the same reason without trying again.
    static const QString reason = []() -> QString {
        if (::unshare(CLONE_NEWNS) != 0) {
            return QString("cannot have mounts of its own (%1)").arg(std::strerror(errno));
        }
        // A new namespace can still share mount events with the one it was copied from. Making the
        // whole tree private, recursively, keeps the test's mounts from spreading back to the
        // system.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return QString("cannot make its mounts private (%1)").arg(std::strerror(errno));
        }
        return {};
    }();
    return reason;
}

// Owns one small mounted file system. A failure to mount is kept as a reason instead of thrown,
// because a system that forbids mounting should skip the test, not fail it.
class Tmpfs {
public:
    // The size of 64k lets Fill use up the space quickly, and mode 0777 lets an unprivileged user
    // write there too.
    explicit Tmpfs(const QString& folder) : folder_(QFile::encodeName(folder)) {
        reason_ = PrivateMounts();
        if (reason_.isEmpty() &&
            (!QDir().mkpath(folder) ||
             ::mount("vufelor-test", folder_.constData(), "tmpfs", 0, "size=64k,mode=0777") != 0)) {
            reason_ = QString("cannot mount a tmpfs (%1)").arg(std::strerror(errno));
        }
        // Set only after a successful mount, so the destructor never unmounts a folder that this
        // object did not mount.
        mounted_ = reason_.isEmpty();
    }
    // MNT_DETACH takes the mount out of the tree at once even if something still uses it, so the
    // temporary folder below can be removed.
    ~Tmpfs() {
        if (mounted_) {
            ::umount2(folder_.constData(), MNT_DETACH);
        }
    }
    Tmpfs(const Tmpfs&) = delete;
    Tmpfs& operator=(const Tmpfs&) = delete;

    // Call this after the files the scene needs are written, since nothing can be created
    // afterwards. A remount takes only the target and the flags into account, so the source and
    // type can be null.
    QString makeReadOnly() {
        if (::mount(nullptr, folder_.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            return QString("cannot make the tmpfs read-only (%1)").arg(std::strerror(errno));
        }
        return {};
    }
    const QString& reason() const { return reason_; }

private:
    QByteArray folder_;
    QString reason_;
    bool mounted_ = false;
};

// Fills a file system until it has no block left.
QString Fill(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0) {
        return QString("cannot create the filler (%1)").arg(std::strerror(errno));
    }
    // Whole blocks are written until a write fails. On the 64k tmpfs that is at most 16 rounds,
    // fewer when the old file already takes a block.
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), block.size()) > 0) {
    }
    // errno is saved before the close, which could overwrite it. Only ENOSPC counts as success,
    // because any other stop would leave room and the scene would not be a full disk.
    const int error = errno;
    ::close(fd);
    return error == ENOSPC ? QString()
                           : QString("the filler stopped on %1").arg(std::strerror(error));
}

// While it lives, the process acts as an unprivileged user (when it runs as root), or has no
// file descriptor left.
class Circumstances {
public:
    // Each part is applied only when asked for, and a process that is not root is already
    // unprivileged and keeps its user. The caller must check failed() before relying on the
    // circumstances.
    Circumstances(bool asNobody, bool noFileDescriptors) {
        if (asNobody && ::geteuid() == 0) {
            // The order matters: once the effective user is no longer root, the process may not
            // change its groups, so the user id goes last. Only effective ids change; the real
            // user id stays root, which allows the way back.
            nobody_ = ::setgroups(0, nullptr) == 0 && ::setegid(NobodyId) == 0 &&
                      ::seteuid(NobodyId) == 0;
            failed_ = !nobody_;
        }
        if (noFileDescriptors) {
            // The lowest free descriptor becomes the limit, so no open can succeed.
            const int lowest = ::dup(0);
            ::close(lowest);
            // The old limit is kept for the destructor. If descriptors 0 to 4 are open, the lowest
            // free one is 5, and a soft limit of 5 allows only numbers below 5, all of them taken.
            limited_ = ::getrlimit(RLIMIT_NOFILE, &limit_) == 0;
            rlimit lowered = limit_;
            // Only the soft limit is lowered. The hard limit stays, so the process can raise the
            // soft one again without special rights.
            lowered.rlim_cur = static_cast<rlim_t>(lowest);
            limited_ = limited_ && ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
            failed_ = failed_ || !limited_;
        }
    }
    ~Circumstances() {
        if (limited_) {
            ::setrlimit(RLIMIT_NOFILE, &limit_);
        }
        if (nobody_) {
            const gid_t rootGroup = 0;
            // The reverse of the order above: the user must be root again before the groups can be
            // set. If this fails the process ends, because all later tests would run as the wrong
            // user.
            if (::seteuid(0) != 0 || ::setegid(0) != 0 || ::setgroups(1, &rootGroup) != 0) {
                qFatal("cannot become root again");
            }
        }
    }
    Circumstances(const Circumstances&) = delete;
    Circumstances& operator=(const Circumstances&) = delete;

    bool failed() const { return failed_; }

private:
    bool nobody_ = false;
    bool limited_ = false;
    bool failed_ = false;
    rlimit limit_{};
};

// AT_EACCESS makes the check use the effective ids. Plain access() would ask about the real user,
// which is still root while Circumstances is in force, and would report rights the command does
// not have.
bool Can(const QString& path, int mode) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}

// Gives a locked folder its mode back, so that the test's folder can be removed.
struct Unlock {
    explicit Unlock(QByteArray lockedFolder) : folder(std::move(lockedFolder)) {}
    QByteArray folder;
    ~Unlock() { ::chmod(folder.constData(), 0755); }
};

// One fault, set up in a fresh folder around a file that must not change.
struct Scene {
    QString path;    // what the command is given
    QString folder;  // where nothing may be left behind
    QString oldFile; // must keep its bytes; empty when there is none
    bool asNobody = false;
    bool noFileDescriptors = false;
    // Set only for faults that rest on file modes. A mode may not bind this user, for example one
    // with special capabilities, and then the expected error cannot occur.
    std::function<QString()> unlessForbidden; // why to skip, checked as the user who runs it
    std::unique_ptr<Tmpfs> tmpfs;
    std::unique_ptr<Unlock> unlock;
    // Why the scene could not be built; when it is not empty, RunIn does not run the command.
    QString skip;
};

Scene Prepare(Fault fault, const QString& root, const QByteArray& oldBytes) {
    Scene scene;
    scene.folder = root;
    scene.oldFile = root + "/driver.txt";
    // By default the command gets the old file itself. The path is a copy, so a case that clears
    // oldFile still leaves the command a name to use.
    scene.path = scene.oldFile;
    const auto writeOld = [&] {
        if (!WriteBytes(scene.oldFile, oldBytes)) {
            scene.skip = "cannot write the old file";
        }
    };
    const auto chmod = [&](const QString& path, mode_t mode) {
        if (::chmod(QFile::encodeName(path).constData(), mode) != 0) {
            scene.skip = QString("cannot change the mode of %1").arg(path);
        }
    };
    const auto mount = [&](const QString& folder) {
        scene.tmpfs = std::make_unique<Tmpfs>(folder);
        scene.skip = scene.tmpfs->reason();
        scene.folder = folder;
        scene.oldFile = folder + "/driver.txt";
        scene.path = scene.oldFile;
    };
    // Whoever runs the command must reach the folder, but the mode must stop them.
    const auto mustNot = [&](const QString& path, int mode, const QString& why) {
        scene.asNobody = true;
        // The check is stored and runs after Prepare has returned, so it captures copies. It first
        // asks whether the folder can be reached at all, because a denial higher up would give the
        // right message for the wrong reason.
        scene.unlessForbidden = [root, path, mode, why]() -> QString {
            if (!Can(root, X_OK)) {
                return "this user cannot reach the test folder " + root;
            }
            return Can(path, mode) ? "this user " + why + " all the same" : QString();
        };
    };
    // QTemporaryDir makes its folder for the owner only. The unprivileged user needs at least the
    // right to pass through it to meet the intended fault.
    chmod(root, 0755);

    switch (fault) {
    case Fault::None:
        writeOld();
        break;
    case Fault::MissingFile:
        scene.oldFile.clear();
        break;
    case Fault::MissingFolder:
        scene.oldFile.clear();
        scene.path = root + "/no such folder/driver.txt";
        break;
    case Fault::FileAsFolder:
        writeOld();
        scene.path = scene.oldFile + "/driver.txt";
        break;
    case Fault::LongName:
        scene.oldFile.clear();
        // A name of 300 characters is longer than the 255 bytes that common Linux file systems
        // allow for one path component.
        scene.path = root + "/" + QString(300, 'x');
        break;
    case Fault::SymlinkLoop:
        scene.oldFile.clear();
        scene.path = root + "/loop";
        // The link points to itself, so following it never reaches a file and the system gives up
        // with ELOOP.
        if (!QFile::link(scene.path, scene.path)) {
            scene.skip = "cannot make a symbolic link";
        }
        break;
    case Fault::Directory:
        // The path given to the command is now a folder. The old file lies inside it, to show that
        // the folder's contents survive as well.
        QDir(root).mkdir("driver.txt");
        scene.oldFile = root + "/driver.txt/inside.txt";
        writeOld();
        break;
    case Fault::FolderNotWritable:
        scene.folder = root + "/locked";
        scene.oldFile = scene.path = scene.folder + "/driver.txt";
        QDir(root).mkdir("locked");
        // The file is written before the folder is locked, since mode 555 would stop an ordinary
        // user from creating it.
        writeOld();
        chmod(scene.oldFile, 0666); // the file itself could be written
        chmod(scene.folder, 0555);
        scene.unlock = std::make_unique<Unlock>(QFile::encodeName(scene.folder));
        mustNot(scene.folder, W_OK, "may write into a folder of mode 555");
        break;
    case Fault::FileNotWritable:
        writeOld();
        // With the folder writable, a save could still swap in a new file by renaming. This scene
        // demands that the old file's own mode be respected.
        chmod(scene.oldFile, 0444);
        chmod(root, 0777); // the folder could be written
        mustNot(scene.oldFile, W_OK, "may write a file of mode 444");
        break;
    case Fault::FileNotReadable:
        writeOld();
        // Mode 200 leaves the owner only the right to write, so opening for reading is what fails.
        chmod(scene.oldFile, 0200);
        mustNot(scene.oldFile, R_OK, "may read a file of mode 200");
        break;
    case Fault::TooManyOpenFiles:
        writeOld();
        // Only noted here. RunIn lowers the limit just before the command, because the test itself
        // still needs descriptors to build and check the scene.
        scene.noFileDescriptors = true;
        break;
    case Fault::ReadOnlyMount:
        mount(root + "/mnt");
        if (scene.skip.isEmpty()) {
            // The old file must be written first, while the mount still accepts writes.
            writeOld();
            scene.skip = scene.tmpfs->makeReadOnly();
        }
        break;
    case Fault::ReadOnlyMountNewFile:
        mount(root + "/mnt");
        if (scene.skip.isEmpty()) {
            scene.skip = scene.tmpfs->makeReadOnly();
        }
        // Nothing was written to the mount, so there is no old file to compare; the path stays and
        // names a file the save would have to create.
        scene.oldFile.clear();
        break;
    case Fault::FullDisk:
        mount(root + "/mnt");
        if (scene.skip.isEmpty()) {
            writeOld();
            // The filler takes what is left after the old file was written, so the save finds no
            // free block for its new bytes.
            scene.skip = Fill(scene.folder + "/filler");
        }
        break;
    }
    return scene;
}

// What a command did in a scene: its failure, or why the scene cannot be made here.
struct Outcome {
    QString failure{};
    QString skip{};
};

// Runs the command in the scene: as its user and with its file descriptors, where it asks for
// them.
Outcome RunIn(const Scene& scene, const std::function<void()>& command) {
    if (!scene.skip.isEmpty()) {
        return {.skip = scene.skip};
    }
    // Lives until the function returns, after FailureOf has finished. The caller therefore
    // compares files with its own user and descriptor limit back in place.
    const Circumstances circumstances(scene.asNobody, scene.noFileDescriptors);
    if (circumstances.failed()) {
        // Reported as a failure, not a skip: the text matches no expected message, so the test
        // fails visibly.
        return {.failure = "(the scene's user or file descriptor limit could not be set)"};
    }
    if (scene.unlessForbidden) {
        // Checked only now because the answer depends on the user that Circumstances has just
        // switched to.
        if (QString skip = scene.unlessForbidden(); !skip.isEmpty()) {
            return {.skip = skip};
        }
    }
    return {.failure = FailureOf(command)};
}

} // namespace

// Lets QtTest keep a Fault in a data column and fetch it back by type.
Q_DECLARE_METATYPE(Fault)

class TestFileCommands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void saveRecordsTheFieldsAndWritesTheRecord_data();
    void saveRecordsTheFieldsAndWritesTheRecord();
    void openFillsTheInputsOnly();
    void saveThenOpenGivesBackTheInputs_data();
    void saveThenOpenGivesBackTheInputs();
    void savingAgainReplacesTheFile();
    void saveThroughALinkWritesItsFile();
    void cancelChangesNothing();
    void saveRefusesBeforeTouchingTheFile_data();
    void saveRefusesBeforeTouchingTheFile();
    void failedOpenChangesNothing_data();
    void failedOpenChangesNothing();
    void saveFaults_data();
    void saveFaults();
    void saveToAFullDevice();

private:
    // The bytes of a valid saved file, made anew by init; tests put them on disk and later check
    // that they are still the same.
    QByteArray oldBytes_;
};

// QtTest calls this before every test function and every data row. It makes the sample file with
// the save command itself, so a broken save shows up here first; the folder goes away on return
// and only the bytes are kept.
void TestFileCommands::init() {
    SpeakerRecord old = OldRecord();
    old.ModelName = "the file before";
    FieldTable fields;
    QTemporaryDir folder;
    const QString path = folder.filePath("old.txt");
    fields.setText(field::ModelName, old.ModelName);
    for (const std::string_view name : {field::F1, field::F2, field::AddedMass, field::FsLoaded}) {
        fields.setText(name, "1");
    }
    QCOMPARE(FailureOf([&] { SaveParameterFile(old, fields, Answer(path)); }), QString());
    oldBytes_ = ReadBytes(path);
    QVERIFY(oldBytes_.startsWith("the file before\r\n"));
}

void TestFileCommands::saveRecordsTheFieldsAndWritesTheRecord_data() {
    QTest::addColumn<char32_t>("separator");
    QTest::newRow("point") << U'.';
    QTest::newRow("comma") << U',';
}

void TestFileCommands::saveRecordsTheFieldsAndWritesTheRecord() {
    QFETCH(char32_t, separator);
    SpeakerRecord record = OldRecord();
    FieldTable fields = FieldsToSave();
    fields.setSeparator(separator);
    // The text uses the row's separator and has spaces around it. Both must be accepted and give
    // 45.5, while the text in the window stays as typed.
    fields.setText(field::F1, separator == U',' ? "  45,5 " : "  45.5 ");
    const FieldTable shown = fields;
    QTemporaryDir folder;
    const QString path = folder.filePath("driver.txt");

    QCOMPARE(FailureOf([&] { SaveParameterFile(record, fields, Answer(path)); }), QString());

    QCOMPARE(record.ModelName, "Динамик 10ГД-36");
    QCOMPARE(record.F1, 45.5);
    QCOMPARE(record.F2, 120.0);
    QCOMPARE(record.AddedMass, 5.0);
    QCOMPARE(record.FsLoaded, 38.0);
    QCOMPARE(fields.texts(), shown.texts());

    // The other values are the record's; the file always has a point.
    const QList<QByteArray> lines = LinesOf(ReadBytes(path));
    QCOMPARE(lines.size(), 19);
    QCOMPARE(lines[0], QByteArray("\xC4\xE8\xED\xE0\xEC\xE8\xEA 10\xC3\xC4-36"));
    QCOMPARE(lines[1], QByteArray(" 1.00000000000000E+0000"));  // Re
    QCOMPARE(lines[5], QByteArray(" 5.00000000000000E+0000"));  // Z1k
    QCOMPARE(lines[6], QByteArray(" 4.55000000000000E+0001"));  // F1
    QCOMPARE(lines[7], QByteArray(" 1.20000000000000E+0002"));  // F2
    QCOMPARE(lines[8], QByteArray(" 5.00000000000000E+0000"));  // AddedMass
    QCOMPARE(lines[9], QByteArray(" 3.80000000000000E+0001"));  // FsLoaded
    QCOMPARE(lines[10], QByteArray(" 1.00000000000000E+0001")); // Qms
    QCOMPARE(lines[18], QByteArray(" 1.80000000000000E+0001")); // Mmd
    QCOMPARE(Listing(folder.path()), QStringList{"driver.txt"});
}

void TestFileCommands::openFillsTheInputsOnly() {
    QTemporaryDir folder;
    const QString path = folder.filePath("driver.txt");
    // Odd but acceptable input: text after a number is ignored, the blank line is skipped, 1E5200
    // becomes infinity, and reading stops after nine numbers, so the last line does no harm.
    QVERIFY(WriteBytes(path, "\xC4\xE8\xED\xE0\xEC\xE8\xEA\r\n"
                             "8.5 Ohm\r\n"
                             "45\r\n"
                             "\r\n"
                             "1E5200\r\n"
                             " 1.70000000000000E-0001\r\n"
                             "-0\r\n"
                             "1.5E-5\r\n"
                             "1E15\r\n"
                             "0.333333333333333\r\n"
                             "5e-1\r\n"
                             "not read\r\n"));
    SpeakerRecord record = OldRecord();
    FieldTable fields = OldFields();
    // The file has points whatever the window uses, so 8.5 from the file must appear as "8,5"
    // here.
    fields.setSeparator(U',');
    const SpeakerRecord old = record;
    const FieldTable oldFields = fields;

    QCOMPARE(FailureOf([&] { OpenParameterFile(record, fields, Answer(path)); }), QString());

    QCOMPARE(record.ModelName, "Динамик");
    // The comparison treats -0.0 and 0.0 as equal, so it does not check the sign; the shown text
    // is expected to be plain "0".
    QCOMPARE(Numbers(record).mid(0, 9),
             QList<double>({8.5, 45, HUGE_VAL, 0.17, -0.0, 1.5e-5, 1e15, 0.333333333333333, 0.5}));
    QCOMPARE(Numbers(record).mid(9), Numbers(old).mid(9)); // results untouched

    std::map<std::string, std::string, std::less<>> expected = oldFields.texts();
    ShowOpened(expected, "Динамик",
               {"8,5", "45", "INF", "0,17", "0", "1,5E-5", "1E15", "0,333333333333333", "0,5"});
    QCOMPARE(fields.texts(), expected);
}

void TestFileCommands::saveThenOpenGivesBackTheInputs_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("Cyrillic") << "Динамик 10ГД-36 «Ё»";
    QTest::newRow("beyond Windows-1251") << "Größe ✓";
    // In Windows-1251 these two letters are the bytes D0 90, which are also valid UTF-8 for one
    // Cyrillic letter. The name must come back as two letters, so a reader cannot simply prefer
    // UTF-8 whenever the bytes allow it.
    QTest::newRow("Windows-1251 bytes that read as UTF-8") << "Рђ";
}

void TestFileCommands::saveThenOpenGivesBackTheInputs() {
    QFETCH(QString, name);
    QTemporaryDir folder;
    const QString path = folder.filePath("driver.txt");
    SpeakerRecord record;
    record.Re = 6.2;
    record.Fs = 1.0 / 3;
    // The file keeps 15 significant digits, so this value comes back as 12.3456789012346 and a
    // third as 0.333333333333333. The expected texts below are therefore rounded, not the exact
    // originals.
    record.Rmax = 12.3456789012345678;
    record.Diameter = 0.21;
    record.Z1k = 1e-7;
    FieldTable fields;
    fields.setText(field::ModelName, name.toStdString());
    fields.setText(field::F1, "0.1");
    fields.setText(field::F2, "1e300");
    fields.setText(field::AddedMass, "-5");
    fields.setText(field::FsLoaded, "37.7");
    QCOMPARE(FailureOf([&] { SaveParameterFile(record, fields, Answer(path)); }), QString());

    SpeakerRecord opened;
    FieldTable shown;
    QCOMPARE(FailureOf([&] { OpenParameterFile(opened, shown, Answer(path)); }), QString());
    std::map<std::string, std::string, std::less<>> expected;
    ShowOpened(expected, name.toStdString(),
               {"6.2", "0.333333333333333", "12.3456789012346", "0.21", "1E-7", "0.1", "1E300",
                "-5", "37.7"});
    QCOMPARE(shown.texts(), expected);
    QCOMPARE(QString::fromStdString(opened.ModelName), name);
    QCOMPARE(opened.F2, 1e300);
}

void TestFileCommands::savingAgainReplacesTheFile() {
    QTemporaryDir folder;
    const QString path = folder.filePath("driver.txt");
    SpeakerRecord record;
    FieldTable fields = FieldsToSave();
    QCOMPARE(FailureOf([&] { SaveParameterFile(record, fields, Answer(path)); }), QString());
    // An unusual mode is set between the two saves, so that a new file created with default rights
    // would be noticed.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);

    fields.setText(field::ModelName, "second");
    fields.setText(field::F1, "77");
    QCOMPARE(FailureOf([&] { SaveParameterFile(record, fields, Answer(path)); }), QString());
    QVERIFY(ReadBytes(path).startsWith("second\r\n"));
    QCOMPARE(LinesOf(ReadBytes(path))[6], QByteArray(" 7.70000000000000E+0001"));
    struct stat replaced {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &replaced), 0);
    // The mask drops the file type bits and leaves the permissions with the set-id and sticky
    // bits.
    QCOMPARE(replaced.st_mode & 07777, 0640u); // the old file's mode stays
    QCOMPARE(Listing(folder.path()), QStringList{"driver.txt"});

    SpeakerRecord opened;
    FieldTable shown;
    QCOMPARE(FailureOf([&] { OpenParameterFile(opened, shown, Answer(path)); }), QString());
    QCOMPARE(shown.text(field::ModelName), "second");
    QCOMPARE(shown.text(field::F1), "77");
}

void TestFileCommands::saveThroughALinkWritesItsFile() {
    QTemporaryDir folder;
    const QString file = folder.filePath("driver.txt");
    const QString link = folder.filePath("link.txt");
    QVERIFY(WriteBytes(file, oldBytes_));
    QVERIFY(QFile::link(file, link));
    SpeakerRecord record;
    FieldTable fields = FieldsToSave();
    QCOMPARE(FailureOf([&] { SaveParameterFile(record, fields, Answer(link)); }), QString());
    // A save that renamed a new file onto the link's path would turn the link into a regular file
    // and leave the target old. The link must survive and the new name must be in the file it
    // points to.
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(ReadBytes(file).startsWith("\xC4\xE8\xED\xE0\xEC\xE8\xEA 10"));
}

void TestFileCommands::cancelChangesNothing() {
    SpeakerRecord record = OldRecord();
    // These texts differ from the record's values, for example 45.5 against 6 for F1, so recording
    // the fields before a cancel would be noticed.
    FieldTable fields = FieldsToSave();
    const FieldTable before = fields;
    int asked = 0;
    const AskFileName cancel = [&] {
        ++asked;
        return Cancel();
    };
    QCOMPARE(FailureOf([&] { SaveParameterFile(record, fields, cancel); }), QString());
    QCOMPARE(FailureOf([&] { OpenParameterFile(record, fields, cancel); }), QString());
    QCOMPARE(asked, 2);
    QCOMPARE(record.ModelName, OldRecord().ModelName);
    QCOMPARE(Numbers(record), Numbers(OldRecord()));
    QCOMPARE(fields.texts(), before.texts());
}

void TestFileCommands::saveRefusesBeforeTouchingTheFile_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // What the record's F1 must be after the refusal. Fields are recorded one by one, so a bad
    // later field leaves F1 already changed to 45.5, while a bad F1 leaves the old 6.
    QTest::addColumn<double>("F1");

    QTest::newRow("empty F1") << Name(field::F1) << ""
                              << "'' is not a valid floating point value" << OldRecord().F1;
    QTest::newRow("unit in F2, F1 recorded before it")
        << Name(field::F2) << "120 Hz"
        << "'120 Hz' is not a valid floating point value" << 45.5;
    // The largest double is about 1.8E308, so the text is a well-formed number that does not fit.
    QTest::newRow("FsLoaded beyond a double") << Name(field::FsLoaded) << "1e499"
                                              << "Floating point overflow" << 45.5;
    QTest::newRow("line break in the name") << Name(field::ModelName) << "two\nlines"
                                            << "The model name cannot contain a line break" << 45.5;
    QTest::newRow("Ctrl-Z in the name")
        << Name(field::ModelName) << "a\x1A"
        << "The model name cannot contain the character Ctrl+Z" << 45.5;
}

void TestFileCommands::saveRefusesBeforeTouchingTheFile() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(double, F1);
    QTemporaryDir folder;
    const QString path = folder.filePath("driver.txt");
    QVERIFY(WriteBytes(path, oldBytes_));
    SpeakerRecord record = OldRecord();
    FieldTable fields = FieldsToSave();
    fields.setText(field.toStdString(), text.toStdString());
    const FieldTable before = fields;

    QCOMPARE(FailureOf([&] { SaveParameterFile(record, fields, Answer(path)); }), message);
    // The file keeps its bytes and the folder has no second entry, even though the record may
    // already have taken some values.
    QCOMPARE(ReadBytes(path), oldBytes_);
    QCOMPARE(Listing(folder.path()), QStringList{"driver.txt"});
    QCOMPARE(record.F1, F1);
    QCOMPARE(fields.texts(), before.texts());
}

void TestFileCommands::failedOpenChangesNothing_data() {
    QTest::addColumn<Fault>("fault");
    // The rows for a missing folder, a long name and a link loop pass contents that Prepare never
    // writes, because those scenes have no old file.
    QTest::addColumn<QByteArray>("contents"); // of the file, where the fault leaves one
    QTest::addColumn<QString>("message");

    const QByteArray good = "Model\r\n1\r\n2\r\n";
    QTest::newRow("8,5 in Fs") << Fault::None << QByteArray("Model\r\n1\r\n8,5\r\n3\r\n")
                               << "Invalid numeric input";
    // Eight inputs are read well before the bad one, so the test shows that none of them reaches
    // the record or the window until all nine are valid.
    QTest::newRow("bad ninth input")
        << Fault::None << QByteArray("M\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\nx\r\n")
        << "Invalid numeric input";
    // 1E400 is refused as an overflow, whereas the far larger 1E5200 in openFillsTheInputsOnly is
    // taken as infinity. Keep both cases when changing the number parser.
    QTest::newRow("1E400 in Z1k") << Fault::None << QByteArray("M\r\n1\r\n2\r\n3\r\n4\r\n1E400\r\n")
                                  << "Floating point overflow";
    QTest::newRow("missing file") << Fault::MissingFile << QByteArray() << "File not found";
    QTest::newRow("missing folder") << Fault::MissingFolder << good << "File not found";
    QTest::newRow("file as a folder") << Fault::FileAsFolder << good << "Invalid filename";
    QTest::newRow("name too long") << Fault::LongName << good << "Invalid filename";
    QTest::newRow("symbolic link loop")
        << Fault::SymlinkLoop << good << QString("I/O error %1").arg(ELOOP);
    QTest::newRow("directory") << Fault::Directory << good << "File access denied";
    QTest::newRow("file the user cannot read")
        << Fault::FileNotReadable << good << "File access denied";
    QTest::newRow("no file descriptor left")
        << Fault::TooManyOpenFiles << good << "Too many open files";
}

void TestFileCommands::failedOpenChangesNothing() {
    QFETCH(Fault, fault);
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    QTemporaryDir root;
    // Declared after the temporary folder, so it is destroyed first: the mount and the lock are
    // gone before the folder is removed.
    const Scene scene = Prepare(fault, root.path(), contents);
    SpeakerRecord record = OldRecord();
    FieldTable fields = OldFields();

    const Outcome outcome =
        RunIn(scene, [&] { OpenParameterFile(record, fields, Answer(scene.path)); });
    if (!outcome.skip.isEmpty()) {
        QSKIP(qPrintable(outcome.skip));
    }
    QCOMPARE(outcome.failure, message);
    QCOMPARE(record.ModelName, OldRecord().ModelName);
    QCOMPARE(Numbers(record), Numbers(OldRecord()));
    QCOMPARE(fields.texts(), OldFields().texts());
}

void TestFileCommands::saveFaults_data() {
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("message");

    // A missing file is not among these rows, because saving to a new name in a writable folder is
    // an ordinary success.
    QTest::newRow("missing folder") << Fault::MissingFolder << "File not found";
    QTest::newRow("file as a folder") << Fault::FileAsFolder << "Invalid filename";
    QTest::newRow("name too long") << Fault::LongName << "Invalid filename";
    QTest::newRow("symbolic link loop") << Fault::SymlinkLoop << QString("I/O error %1").arg(ELOOP);
    QTest::newRow("directory") << Fault::Directory << "File access denied";
    QTest::newRow("folder the user cannot write")
        << Fault::FolderNotWritable << "File access denied";
    QTest::newRow("file the user cannot write") << Fault::FileNotWritable << "File access denied";
    QTest::newRow("no file descriptor left") << Fault::TooManyOpenFiles << "Too many open files";
    QTest::newRow("read-only mount") << Fault::ReadOnlyMount << "File access denied";
    QTest::newRow("read-only mount, new file")
        << Fault::ReadOnlyMountNewFile << "File access denied";
    QTest::newRow("full disk") << Fault::FullDisk << "Disk full";
}

void TestFileCommands::saveFaults() {
    QFETCH(Fault, fault);
    QFETCH(QString, message);
    QTemporaryDir root;
    const Scene scene = Prepare(fault, root.path(), oldBytes_);
    // Taken after the scene is built, so the filler and the locked folder's file count as already
    // there. Any temporary file left by the failed save then shows as a difference.
    const QStringList before = Listing(scene.folder);
    SpeakerRecord record = OldRecord();
    FieldTable fields = FieldsToSave();

    const Outcome outcome =
        RunIn(scene, [&] { SaveParameterFile(record, fields, Answer(scene.path)); });
    if (!outcome.skip.isEmpty()) {
        QSKIP(qPrintable(outcome.skip));
    }
    QCOMPARE(outcome.failure, message);
    // Scenes without an old file have no bytes to compare; for them the listing alone shows that
    // nothing was created.
    if (!scene.oldFile.isEmpty()) {
        QCOMPARE(ReadBytes(scene.oldFile), oldBytes_);
    }
    QCOMPARE(Listing(scene.folder), before);
    QCOMPARE(record.F1, 45.5); // the fields were recorded before the file was touched
}

// A device cannot be replaced; it is written in place and stays a device.
void TestFileCommands::saveToAFullDevice() {
    if (!QFileInfo::exists("/dev/full")) {
        QSKIP("this system has no /dev/full");
    }
    SpeakerRecord record;
    FieldTable fields = FieldsToSave();
    // Every write to /dev/full fails with ENOSPC, so the message must be the same as for a full
    // file system, without needing a mount.
    QCOMPARE(FailureOf([&] { SaveParameterFile(record, fields, Answer("/dev/full")); }),
             "Disk full");
    struct stat device {};
    QCOMPARE(::stat("/dev/full", &device), 0);
    // Had the save renamed a new file over the path, a regular file would now stand here instead
    // of a character device.
    QVERIFY(S_ISCHR(device.st_mode));
}

// Provides a main without a graphical application, so the tests run with no display. The moc
// output is included after it because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(TestFileCommands)
#include "tst_file_commands.moc"
