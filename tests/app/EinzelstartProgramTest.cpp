#include "TestOrte.h"

#include "app/Einzelstart.h"
#include "base/AtomicFile.h"

#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

QByteArray bytesVon(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool schreiben(const QString& pfad, const QByteArray& bytes)
{
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class EinzelstartProgram : public test::IsolatedTest {
protected:
    QProcessEnvironment umgebung() const
    {
        QProcessEnvironment e = processEnvironment();
        e.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        return e;
    }

    // Every file of the data and config folders with its size and time, to see that nothing was written.
    QStringList stand()
    {
        QStringList out;
        for (const QString& wurzel : {env().dataHome(), env().configHome()}) {
            QDirIterator it(wurzel, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QFileInfo info(it.next());
                out << info.filePath() + u' ' + QString::number(info.size()) + u' '
                        + QString::number(info.lastModified().toMSecsSinceEpoch());
            }
        }
        out.sort();
        return out;
    }

    qint64 sperrProzess() const
    {
        qint64 pid = 0;
        QLockFile(Einzelstart::sperrDatei(dataDir())).getLockInfo(&pid, nullptr, nullptr);
        return pid;
    }

    // A program started in the background, up once it holds the folder and listens.
    bool laeuft(QProcess& programm)
    {
        programm.setProcessEnvironment(umgebung());
        programm.start(test::programPath(), {});
        if (!programm.waitForStarted(30000))
            return false;
        const bool oben = test::warteBis([&] {
            return programm.state() != QProcess::Running
                || (sperrProzess() == programm.processId() && QFileInfo::exists(Einzelstart::socketPfad(dataDir())));
        }, 60000);
        return oben && programm.state() == QProcess::Running;
    }

    // Damaged store files, one read as the window is built and one read
    // beside it: a start that holds the folder keeps them aside.
    bool beschaedigteDateien()
    {
        const QDir daten(dataDir());
        return daten.mkpath(u"."_s) && schreiben(daten.filePath(u"benutzer.json"_s), "{kaputt")
            && schreiben(daten.filePath(u"projects.json"_s), "{kaputt");
    }

    static void beenden(QProcess& programm)
    {
        programm.kill();
        programm.waitForFinished();
    }
};

TEST_F(EinzelstartProgram, SecondStartAsksTheRunningProgramForItsWindowAndWritesNothing)
{
    ASSERT_TRUE(beschaedigteDateien());
    Einzelstart erster(dataDir());
    ASSERT_EQ(erster.starten(), Einzelstart::Ergebnis::erster);
    QSignalSpy gezeigt(&erster, &Einzelstart::zeigenGewuenscht);
    const QStringList vorher = stand();

    const auto zweiter = test::runProgramServing({}, umgebung(), 60000);
    ASSERT_TRUE(zweiter.finished) << zweiter.err.toStdString();
    EXPECT_EQ(zweiter.exitCode, 0);
    EXPECT_TRUE(zweiter.err.contains(u"Kontorix läuft bereits mit diesem Datenordner — das offene Fenster wurde nach vorn geholt."_s))
        << zweiter.err.toStdString();
    EXPECT_EQ(gezeigt.count(), 1);
    EXPECT_EQ(stand(), vorher);
}

TEST_F(EinzelstartProgram, SecondStartThatGetsNoAnswerSaysWhyAndEnds)
{
    // The folder is held, but nothing listens. What looks like a killed
    // write's leftover may be the holder's write under way.
    ASSERT_TRUE(QDir().mkpath(dataDir()));
    QLockFile sperre(Einzelstart::sperrDatei(dataDir()));
    ASSERT_TRUE(sperre.tryLock(0));
    ASSERT_TRUE(schreiben(QDir(dataDir()).filePath(u".projects.json.Ab3xYz"_s), "halb"));
    ASSERT_TRUE(beschaedigteDateien());
    const QStringList vorher = stand();

    // Its window, built while the lock is tried, is never shown.
    const auto zweiter = test::runProgram({u"--startmessung"_s}, umgebung(), 60000);
    ASSERT_TRUE(zweiter.finished) << zweiter.err.toStdString();
    EXPECT_EQ(zweiter.exitCode, 1);
    EXPECT_FALSE(zweiter.out.contains(u"erstes-bild"_s));
    EXPECT_TRUE(zweiter.err.contains(u"Kontorix läuft bereits mit dem Datenordner "_s + dataDir() + u" (Prozess "_s
                                     + QString::number(QCoreApplication::applicationPid())))
        << zweiter.err.toStdString();
    EXPECT_TRUE(zweiter.err.contains(u"antwortet aber nicht. Dieser Start endet, damit keine Änderungen überschrieben werden."_s));
    EXPECT_EQ(stand(), vorher);
}

// The lock file's sync, held until the window's build has begun, is waited
// for off the UI thread: the window is built meanwhile, and the start goes
// on as the folder's holder.
TEST_F(EinzelstartProgram, TheWindowIsBuiltWhileTheLockFileIsSynced)
{
    QProcessEnvironment e = umgebung();
    e.insert(u"LD_PRELOAD"_s, QStringLiteral(KX_SPERR_SYNC_HALT));
    const auto lauf = test::runProgram({u"--startmessung"_s}, e, 60000);
    ASSERT_TRUE(lauf.finished) << lauf.err.toStdString();
    EXPECT_EQ(lauf.exitCode, 0) << lauf.err.toStdString();
    EXPECT_TRUE(lauf.err.contains(u"sperre-sync nach fensterbau"_s)) << lauf.err.toStdString();
    EXPECT_TRUE(lauf.out.contains(u"erstes-bild"_s));
}

TEST_F(EinzelstartProgram, RealProgramsShareTheFolderAndALockLeftByAKilledOneDoesNotBlock)
{
    QProcess erster;
    ASSERT_TRUE(laeuft(erster)) << erster.exitCode() << erster.readAllStandardError().toStdString();
    // A second real start reaches the first.
    const auto zweiter = test::runProgram({}, umgebung(), 60000);
    ASSERT_TRUE(zweiter.finished);
    EXPECT_EQ(zweiter.exitCode, 0) << zweiter.err.toStdString();
    EXPECT_TRUE(zweiter.err.contains(u"das offene Fenster wurde nach vorn geholt"_s)) << zweiter.err.toStdString();

    // Killed, the first leaves its lock and socket behind; the next start takes both over.
    beenden(erster);
    ASSERT_TRUE(QFileInfo::exists(Einzelstart::sperrDatei(dataDir())));
    QProcess dritter;
    EXPECT_TRUE(laeuft(dritter)) << dritter.exitCode() << dritter.readAllStandardError().toStdString();
    Einzelstart spaeter(dataDir());
    EXPECT_EQ(spaeter.starten(), Einzelstart::Ergebnis::weitergereicht);
    beenden(dritter);
}

// A holder older than any stale time is still alive: a later start hands
// over to it and leaves its lock alone. On a local disk the holder's lock
// on the open file alone would keep a removal out, whatever the age; the
// age decides where the file system keeps no such locks (some network and
// FUSE file systems), as here, where the holder's are dropped.
TEST_F(EinzelstartProgram, ALivingHolderKeepsTheFolderHoweverOldItsLock)
{
    Einzelstart erster(dataDir());
    ASSERT_EQ(erster.starten(), Einzelstart::Ergebnis::erster);
    const QString sperrDatei = Einzelstart::sperrDatei(dataDir());
    int offen = 0;
    for (const QFileInfo& fd : QDir(u"/proc/self/fd"_s).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget() != QFileInfo(sperrDatei).canonicalFilePath())
            continue;
        const int nummer = fd.fileName().toInt();
        struct flock frei {};
        frei.l_type = F_UNLCK;
        frei.l_whence = SEEK_SET;
        ASSERT_EQ(::flock(nummer, LOCK_UN), 0);
        ASSERT_EQ(::fcntl(nummer, F_SETLK, &frei), 0);
        ++offen;
    }
    ASSERT_EQ(offen, 1) << "the holder keeps its lock file open";
    // Three days old, as after a long week of work.
    const utimbuf alt{::time(nullptr) - 3 * 86400, ::time(nullptr) - 3 * 86400};
    ASSERT_EQ(::utime(QFile::encodeName(sperrDatei).constData(), &alt), 0);
    const QByteArray inhalt = bytesVon(sperrDatei);

    const auto zweiter = test::runProgramServing({}, umgebung(), 30000);
    ASSERT_TRUE(zweiter.finished) << "the later start took the folder: " << zweiter.err.toStdString();
    EXPECT_EQ(zweiter.exitCode, 0) << zweiter.err.toStdString();
    EXPECT_TRUE(zweiter.err.contains(u"das offene Fenster wurde nach vorn geholt"_s)) << zweiter.err.toStdString();
    EXPECT_EQ(sperrProzess(), QCoreApplication::applicationPid());
    EXPECT_EQ(bytesVon(sperrDatei), inhalt);
}

// The start clears what killed store writes left in the data folder it now
// holds, and nothing else: not the user's hidden files there, nothing in the
// working copies, exports or recordings below, even what the writer left there.
TEST_F(EinzelstartProgram, TheHolderClearsLeftoversOfKilledWritesAndNoFileOfTheUser)
{
    const QDir daten(dataDir());
    const auto alle = [&] {
        QStringList out;
        QDirIterator it(dataDir(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << daten.relativeFilePath(it.next());
        out.sort();
        return out;
    };
    const QStringList nutzer = {u".Notizen.Backup"_s,
                                u".htaccess.BACKUP"_s,
                                u".Lebenslauf.Final1"_s,
                                u".Protokoll2024"_s,
                                u".projects.json.Ab3xYz"_s,
                                u"auscheck/D1/.Angebot.Final2"_s,
                                u"auscheck/D1/.budget.xlsx.Q3Plan"_s,
                                u"project-exports/P1/.Bericht.Final1"_s,
                                u"recordings/S1/system.caf"_s};
    for (const QString& name : nutzer) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(daten.filePath(name)).path()));
        ASSERT_TRUE(schreiben(daten.filePath(name), "x"));
    }
    const QStringList nurNutzer = alle();
    // Writes killed half way, in the data folder and below it.
    for (const char* ziel : {"projects.json", "people.json", "auscheck/D1/Angebot.docx", "project-exports/P1/bericht.md",
                             "recordings/S1/notiz.txt"}) {
        const pid_t kind = ::fork();
        if (kind == 0) {
            AtomicFile datei(daten.filePath(QString::fromLatin1(ziel)));
            if (!datei.write("halb"))
                ::_exit(1);
            ::kill(::getpid(), SIGKILL);
        }
        int status = 0;
        ::waitpid(kind, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << ziel << ": the child's write failed";
    }
    const QStringList vorher = alle();
    ASSERT_EQ(vorher.size(), nurNutzer.size() + 5) << vorher.join(u' ').toStdString();

    Einzelstart erster(dataDir());
    ASSERT_EQ(erster.starten(), Einzelstart::Ergebnis::erster);
    QStringList erwartet = vorher;
    erwartet.removeIf([&](const QString& name) { return !name.contains(u'/') && !nurNutzer.contains(name); });
    erwartet << QFileInfo(Einzelstart::sperrDatei(dataDir())).fileName();
    erwartet.sort();
    EXPECT_EQ(alle(), erwartet);
}

// Idle connections to the socket, far more than the program may keep file
// handles for, neither use up its handles nor keep a second start from
// reaching it.
TEST_F(EinzelstartProgram, ManyIdleConnectionsDoNotKeepASecondStartFromTheFirst)
{
    Einzelstart erster(dataDir());
    ASSERT_EQ(erster.starten(), Einzelstart::Ergebnis::erster);
    const QByteArray pfad = QFile::encodeName(Einzelstart::socketPfad(dataDir()));
    ASSERT_FALSE(pfad.isEmpty());
    // Few handles, as when the rest of the program holds many.
    rlimit vorher{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &vorher), 0);
    const rlimit knapp{400, vorher.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &knapp), 0);
    std::vector<int> leerlauf;
    for (int i = 0; i < 300; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            break;
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        std::memcpy(adresse.sun_path, pfad.constData(), size_t(pfad.size()));
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0)
            leerlauf.push_back(fd);
        else
            ::close(fd);
        QCoreApplication::processEvents();
    }
    EXPECT_GE(leerlauf.size(), 250u);

    const auto zweiter = test::runProgramServing({}, umgebung(), 60000);
    ::setrlimit(RLIMIT_NOFILE, &vorher);
    for (const int fd : leerlauf)
        ::close(fd);
    ASSERT_TRUE(zweiter.finished) << zweiter.err.toStdString();
    EXPECT_EQ(zweiter.exitCode, 0) << zweiter.err.toStdString();
    EXPECT_TRUE(zweiter.err.contains(u"das offene Fenster wurde nach vorn geholt"_s)) << zweiter.err.toStdString();
}

// Without a private runtime folder there is no socket, not in the current
// folder either; the lock alone keeps a second program out.
TEST_F(EinzelstartProgram, WithoutAPrivateRuntimeFolderTheLockAloneHoldsTheFolder)
{
    const QDir wurzel(env().root());
    ASSERT_TRUE(wurzel.mkpath(u"privat"_s));
    ASSERT_TRUE(QFile::setPermissions(wurzel.filePath(u"privat"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(QFile::link(wurzel.filePath(u"privat"_s), wurzel.filePath(u"verweis"_s)));
    ASSERT_TRUE(schreiben(wurzel.filePath(u"keinOrdner"_s), "x"));
    EXPECT_TRUE(Einzelstart::privaterOrdner(wurzel.filePath(u"privat"_s)));
    EXPECT_FALSE(Einzelstart::privaterOrdner(wurzel.filePath(u"verweis"_s)));
    EXPECT_FALSE(Einzelstart::privaterOrdner(wurzel.filePath(u"keinOrdner"_s)));
    EXPECT_FALSE(Einzelstart::privaterOrdner(u"privat"_s)) << "relative";
    EXPECT_FALSE(Einzelstart::privaterOrdner(QString()));
    ASSERT_TRUE(wurzel.mkpath(u"offen"_s));
    ASSERT_TRUE(QFile::setPermissions(wurzel.filePath(u"offen"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                                       | QFile::ReadGroup | QFile::ExeGroup));
    EXPECT_FALSE(Einzelstart::privaterOrdner(wurzel.filePath(u"offen"_s)));

    const QByteArray laufzeit = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray temp = qgetenv("TMPDIR");
    const QString arbeitsOrdner = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(env().root()));
    const struct Fall {
        const char* name;
        QString laufzeit;
        QString temp;
    } faelle[] = {
        // Qt finds no runtime folder and answers an empty path.
        {"none to be had", QString(), wurzel.filePath(u"keinOrdner"_s)},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        qputenv("XDG_RUNTIME_DIR", fall.laufzeit.toLocal8Bit());
        qputenv("TMPDIR", fall.temp.toLocal8Bit());
        EXPECT_EQ(Einzelstart::socketPfad(dataDir()), QString());
        {
            Einzelstart erster(dataDir());
            ASSERT_EQ(erster.starten(), Einzelstart::Ergebnis::erster);
            Einzelstart zweiter(dataDir());
            EXPECT_EQ(zweiter.starten(), Einzelstart::Ergebnis::gesperrt);
        }
        EXPECT_EQ(QDir(env().root()).entryList({u"kontorix-*"_s}, QDir::System | QDir::Files), QStringList());
        EXPECT_EQ(QDir(wurzel.filePath(u"privat"_s)).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList());
    }
    QDir::setCurrent(arbeitsOrdner);
    qputenv("XDG_RUNTIME_DIR", laufzeit);
    qputenv("TMPDIR", temp);
    EXPECT_EQ(QFileInfo(Einzelstart::socketPfad(dataDir())).path(), env().runtimeDir());
}

} // namespace
} // namespace kx
