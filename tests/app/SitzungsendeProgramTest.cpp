#include "app/Einzelstart.h"
#include "base/AtomicFile.h"
#include "base/JsonCoding.h"
#include "model/Project.h"
#include "stores/StoreFile.h"

#include "support/ProgramRun.h"
#include "support/Sitzungsverwalter.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

// An X server of the test's own, ended under the program as a logout ends
// the session's.
class EigeneAnzeige {
public:
    EigeneAnzeige()
    {
        const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
        if (xvfb.isEmpty())
            return;
        m_server.start(xvfb, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1024x768x24"_s, u"-nolisten"_s, u"tcp"_s});
        QByteArray nummer;
        while (m_server.waitForStarted() && !nummer.endsWith('\n') && m_server.waitForReadyRead(10000))
            nummer += m_server.readAllStandardOutput();
        if (!nummer.trimmed().isEmpty())
            m_anzeige = u':' + QString::fromLatin1(nummer.trimmed());
    }
    ~EigeneAnzeige() { beenden(); }

    // ":N", empty when no X server could be started.
    const QString& anzeige() const { return m_anzeige; }
    void beenden()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }

private:
    QProcess m_server;
    QString m_anzeige;
};

// What the program read and wrote so far, by the system's count (a process gone counts nothing).
struct EinAus {
    qint64 gelesen = -1;
    qint64 geschrieben = -1;
};

EinAus einAus(qint64 pid)
{
    QFile io(u"/proc/%1/io"_s.arg(pid));
    EinAus zahlen;
    if (!io.open(QIODevice::ReadOnly))
        return zahlen;
    for (const QByteArray& zeile : io.readAll().split('\n')) {
        if (zeile.startsWith("rchar: "))
            zahlen.gelesen = zeile.mid(7).toLongLong();
        else if (zeile.startsWith("wchar: "))
            zahlen.geschrieben = zeile.mid(7).toLongLong();
    }
    return zahlen;
}

// How far the process has read the file at `pfad` through a descriptor of its own; -1 while it has none open.
qint64 leseStelle(qint64 pid, const QString& pfad)
{
    const QString fds = u"/proc/%1/fd"_s.arg(pid);
    for (const QString& fd : QDir(fds).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFileInfo(fds + u'/' + fd).symLinkTarget() != pfad)
            continue;
        QFile info(u"/proc/%1/fdinfo/%2"_s.arg(pid).arg(fd));
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& zeile : info.readAll().split('\n'))
            if (zeile.startsWith("pos:"))
                return zeile.mid(4).trimmed().toLongLong();
    }
    return -1;
}

// Stops the process and waits until it is stopped; false if it is gone or never stops.
bool anhalten(qint64 pid)
{
    if (::kill(pid_t(pid), SIGSTOP) != 0)
        return false;
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < 30000) {
        QFile stat(u"/proc/%1/stat"_s.arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray zeile = stat.readAll();
        // The state follows the name in brackets, which may itself hold brackets.
        const qsizetype ende = zeile.lastIndexOf(')');
        if (ende >= 0 && zeile.mid(ende + 2, 1) == "T")
            return true;
        QThread::usleep(100);
    }
    return false;
}

class Sitzungsende : public test::IsolatedTest {
protected:
    QByteArray projekte() const
    {
        QFile f(QDir(dataDir()).filePath(u"projects.json"_s));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The program holds a change not yet written (a batch of the sync
    // stays open): up once it says so. A program that registers with a
    // session manager waits for its answer meanwhile.
    bool haeltAenderung(QProcess& programm, const QProcessEnvironment& umgebung, test::Sitzungsverwalter* sitzung = nullptr)
    {
        programm.setProcessEnvironment(umgebung);
        programm.start(test::programPath(), {u"--gehaltene-aenderung"_s, m_name});
        if (!programm.waitForStarted(30000))
            return false;
        QByteArray ausgabe;
        const auto oben = [&] {
            ausgabe += programm.readAllStandardOutput();
            return programm.state() != QProcess::Running || ausgabe.contains("gehalten");
        };
        if (sitzung)
            sitzung->warteBis(oben, 60000);
        else
            (void)test::warteBis(oben, 60000);
        return programm.state() == QProcess::Running && ausgabe.contains("gehalten")
            && QFileInfo::exists(Einzelstart::socketPfad(dataDir())) && !projekte().contains(m_name.toUtf8());
    }

    // Ended in order: the change on the disk, the folder given up.
    void endetGesichert(QProcess& programm)
    {
        ASSERT_TRUE(programm.state() == QProcess::NotRunning || programm.waitForFinished(30000));
        const QByteArray fehler = programm.readAllStandardError();
        EXPECT_EQ(programm.exitStatus(), QProcess::NormalExit) << fehler.toStdString();
        EXPECT_EQ(programm.exitCode(), 0) << fehler.toStdString();
        EXPECT_TRUE(projekte().contains(m_name.toUtf8())) << fehler.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Einzelstart::sperrDatei(dataDir())));
        EXPECT_FALSE(QFileInfo::exists(Einzelstart::socketPfad(dataDir())));
    }

    const QString m_name = u"Gehalten bis zum Ende"_s;
};

// A signal of the system (logout, shutdown, kill, Strg+C in a terminal)
// ends the program as "Beenden" does.
TEST_F(Sitzungsende, ASignalEndsTheProgramWithItsHeldChangeWritten)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        QProcess programm;
        QProcessEnvironment umgebung = processEnvironment();
        umgebung.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        ASSERT_TRUE(haeltAenderung(programm, umgebung)) << programm.readAllStandardError().toStdString();
        ::kill(pid_t(programm.processId()), signal);
        endetGesichert(programm);
        QFile::remove(QDir(dataDir()).filePath(u"projects.json"_s));
    }
}

// A signal while the program still decodes a long damaged projects file
// stops the read at once, whatever the event loop is busy with: the program
// ends with its status 0 and the file stays as it is, neither set aside nor
// named damaged (its end was never read). A whole load of the same file,
// which does set it aside, is timed first.
TEST_F(Sitzungsende, ASignalDuringALongLoadOfADamagedFileEndsTheProgramSoonAndLeavesTheFile)
{
    Project p;
    p.name = u"Umbau"_s;
    p.notes = QString(2000, u'n');
    QByteArray datei = "[";
    for (int i = 0; i < 60000; ++i) {
        p.id = u"p-"_s + QString::number(i);
        datei += *encodeJson(p) + ',';
    }
    datei += R"({"id":5}])"; // the last record is no project: only a whole read finds out
    ASSERT_TRUE(QDir().mkpath(dataDir()));
    const QString pfad = QDir(dataDir()).filePath(u"projects.json"_s);
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(datei) == datei.size());
    }
    const auto beiseite = [&] { return QDir(dataDir()).entryList({u"projects.beschaedigt-*.json"_s}); };
    QProcessEnvironment umgebung = processEnvironment();
    umgebung.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    QElapsedTimer uhr;

    qint64 ganz = 0;
    {
        QProcess programm;
        programm.setProcessEnvironment(umgebung);
        uhr.start();
        programm.start(test::programPath(), QStringList());
        ASSERT_TRUE(programm.waitForStarted(30000));
        while (beiseite().isEmpty() && programm.state() == QProcess::Running && uhr.elapsed() < 300000)
            QThread::msleep(20);
        ganz = uhr.elapsed();
        ::kill(pid_t(programm.processId()), SIGTERM);
        ASSERT_TRUE(programm.waitForFinished(60000));
        ASSERT_EQ(beiseite().size(), 1) << programm.readAllStandardError().toStdString();
        ASSERT_TRUE(QFile::remove(QDir(dataDir()).filePath(beiseite().constFirst())));
    }
    ASSERT_TRUE(projekte() == datei) << "a damaged file is kept where it is";

    QProcess programm;
    programm.setProcessEnvironment(umgebung);
    programm.start(test::programPath(), QStringList());
    ASSERT_TRUE(programm.waitForStarted(30000));
    // The file's bytes are in (the process has read as many, or holds them
    // all in its mapping of the file), its records are being made.
    const QString ein = u"/proc/%1/io"_s.arg(programm.processId());
    const QString karten = u"/proc/%1/smaps"_s.arg(programm.processId());
    if (!QFile(ein).open(QIODevice::ReadOnly)) {
        programm.kill();
        programm.waitForFinished();
        GTEST_SKIP() << "this kernel counts no reads per process";
    }
    const auto abgebildet = [&] {
        QFile smaps(karten);
        if (!smaps.open(QIODevice::ReadOnly))
            return qint64(0);
        static const QRegularExpression kopf(u"^[0-9a-f]+-[0-9a-f]+ "_s);
        qint64 rss = 0;
        bool imProjekte = false;
        for (const QByteArray& zeile : smaps.readAll().split('\n')) {
            const QString text = QString::fromUtf8(zeile);
            if (kopf.match(text).hasMatch())
                imProjekte = text.endsWith(u"/projects.json"_s);
            else if (imProjekte && text.startsWith(u"Rss:"_s))
                rss += text.mid(4).trimmed().section(u' ', 0, 0).toLongLong() * 1024;
        }
        return rss;
    };
    const auto gelesen = [&] {
        QFile io(ein);
        if (!io.open(QIODevice::ReadOnly))
            return qint64(0);
        qint64 rchar = 0;
        for (const QByteArray& zeile : io.readAll().split('\n'))
            if (zeile.startsWith("rchar: "))
                rchar = zeile.mid(7).toLongLong();
        return std::max(rchar, abgebildet());
    };
    uhr.restart();
    while (gelesen() < datei.size() && programm.state() == QProcess::Running && uhr.elapsed() < 300000)
        QThread::msleep(5);
    ASSERT_EQ(programm.state(), QProcess::Running);
    ASSERT_TRUE(beiseite().isEmpty()) << "the load was over before the signal";
    uhr.restart();
    ::kill(pid_t(programm.processId()), SIGTERM);
    ASSERT_TRUE(programm.waitForFinished(60000));
    const qint64 bisZumEnde = uhr.elapsed();
    const QByteArray fehler = programm.readAllStandardError();
    EXPECT_EQ(programm.exitStatus(), QProcess::NormalExit) << fehler.toStdString();
    EXPECT_EQ(programm.exitCode(), 0) << fehler.toStdString();
    EXPECT_LT(bisZumEnde, ganz) << "the whole load took " << ganz << " ms";
    EXPECT_TRUE(beiseite().isEmpty()) << beiseite().join(u' ').toStdString();
    EXPECT_TRUE(projekte() == datei) << "the damaged file changed";
    EXPECT_FALSE(QFileInfo::exists(Einzelstart::sperrDatei(dataDir())));
}

// A damaged projects file that stays in its place is copied aside once per
// content, however often the program starts and is ended by a signal: a start
// finds the copy an earlier one made (of another second) and makes none, and
// only another content of the same size gives a second copy.
TEST_F(Sitzungsende, ADamagedFileIsCopiedOnceOverStartsEndedBySignals)
{
    const auto kopien = [&] { return QDir(dataDir()).entryList({u"projects.beschaedigt-*.json"_s}, QDir::Files, QDir::Name); };
    const auto genannt = [&] { return kopien().join(u' ').toStdString(); };
    const auto datei = [&](const QString& name) {
        QFile f(QDir(dataDir()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto starten = [&](const QByteArray& inhalt) {
        ASSERT_TRUE(QDir().mkpath(dataDir()));
        QFile f(QDir(dataDir()).filePath(u"projects.json"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(inhalt) == inhalt.size());
        f.close();
        QProcess programm;
        QProcessEnvironment umgebung = processEnvironment();
        umgebung.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        // Up once the load is over: then the copy is made, or found.
        ASSERT_TRUE(haeltAenderung(programm, umgebung)) << programm.readAllStandardError().toStdString();
        ::kill(pid_t(programm.processId()), SIGTERM);
        ASSERT_TRUE(programm.waitForFinished(60000));
        EXPECT_EQ(programm.exitCode(), 0) << programm.readAllStandardError().toStdString();
        EXPECT_EQ(datei(u"projects.json"_s), inhalt) << "a damaged file is kept where it is";
    };
    QByteArray a = "[{\"id\":" + QByteArray(4 << 20, ' ');
    QByteArray b = a;
    b[2] = 'x';

    ASSERT_NO_FATAL_FAILURE(starten(a));
    ASSERT_EQ(kopien().size(), 1) << genannt();
    EXPECT_EQ(datei(kopien().constFirst()), a);
    // As a start of another second left it.
    const QString frueher = u"projects.beschaedigt-1700000000.json"_s;
    ASSERT_TRUE(QDir(dataDir()).rename(kopien().constFirst(), frueher));
    for (int i = 0; i < 2; ++i) {
        ASSERT_NO_FATAL_FAILURE(starten(a));
        EXPECT_EQ(genannt(), frueher.toStdString());
    }
    for (int i = 0; i < 2; ++i) {
        ASSERT_NO_FATAL_FAILURE(starten(b));
        ASSERT_EQ(kopien().size(), 2) << genannt();
        EXPECT_EQ(datei(frueher), a);
        EXPECT_EQ(datei(kopien().constLast()), b);
    }
}

// A signal while a large damaged projects file is copied aside, or compared
// with an earlier copy of its size, ends the program soon: after the signal
// it reads and writes little more than a piece, not the rest of the file,
// and no part of a copy is left behind.
TEST_F(Sitzungsende, ASignalDuringTheCopyOfADamagedFileEndsItSoonAndLeavesNoPart)
{
    const qint64 gross = std::min(qint64(512) << 20, StoreFile::maxFileSize());
    const QString pfad = QDir(dataDir()).filePath(u"projects.json"_s);
    const QString frueher = QDir(dataDir()).filePath(u"projects.beschaedigt-1700000000.json"_s);
    // The projects file, its copies and what a writer leaves under a temporary name.
    const auto dateien = [&] {
        QStringList da;
        for (const QString& name : QDir(dataDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            if (name.startsWith(u"projects"_s) || AtomicFile::isTemporaryName(name))
                da << name;
        return da;
    };
    const auto teilkopie = [&]() -> qint64 {
        for (const QFileInfo& info : QDir(dataDir()).entryInfoList(QDir::Files | QDir::Hidden))
            if (AtomicFile::isTemporaryName(info.fileName()))
                return info.size();
        return -1;
    };
    const struct Fall {
        const char* was;
        bool frueheKopie; // an earlier copy of the same size and another content
    } faelle[] = {{"copy", false}, {"comparison", true}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        ASSERT_TRUE(QDir(dataDir()).removeRecursively() && QDir().mkpath(dataDir()));
        // Sparse: zeros, which are no list, from the first byte.
        for (const QString& name : fall.frueheKopie ? QStringList{pfad, frueher} : QStringList{pfad}) {
            QFile f(name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(gross));
        }
        if (fall.frueheKopie) {
            QFile f(frueher);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(gross - 1) && f.write("x") == 1);
        }
        const QStringList vorher = dateien();

        QProcessEnvironment umgebung = processEnvironment();
        umgebung.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        QProcess programm;
        programm.setProcessEnvironment(umgebung);
        programm.start(test::programPath(), QStringList());
        ASSERT_TRUE(programm.waitForStarted(30000));
        const qint64 pid = programm.processId();
        // Well into its work, far from its end.
        const qint64 stueck = qint64(8) << 20;
        const auto dabei = [&] { return fall.frueheKopie ? leseStelle(pid, frueher) : teilkopie(); };
        QElapsedTimer uhr;
        uhr.start();
        while (dabei() < stueck && !programm.waitForFinished(0) && uhr.elapsed() < 120000)
            QThread::usleep(200);
        // Held still while counted and signalled: a test descheduled between
        // its count and its signal would charge the program's reads before it.
        ASSERT_TRUE(anhalten(pid));
        const EinAus beimSignal = einAus(pid);
        const qint64 soWeit = dabei();
        ::kill(pid_t(pid), SIGTERM);
        ::kill(pid_t(pid), SIGCONT);
        ASSERT_GE(soWeit, stueck) << "the copy was over, or never began";
        // Counted until the process is gone: the last count comes close to its end.
        EinAus amEnde = beimSignal;
        uhr.restart();
        do {
            if (const EinAus jetzt = einAus(pid); jetzt.gelesen >= 0)
                amEnde = jetzt;
        } while (!programm.waitForFinished(1) && uhr.elapsed() < 60000);
        ASSERT_EQ(programm.state(), QProcess::NotRunning);
        const QByteArray fehler = programm.readAllStandardError();
        EXPECT_EQ(programm.exitStatus(), QProcess::NormalExit) << fehler.toStdString();
        EXPECT_EQ(programm.exitCode(), 0) << fehler.toStdString();
        EXPECT_LT(amEnde.gelesen - beimSignal.gelesen, gross / 4) << (amEnde.gelesen - beimSignal.gelesen) / (1 << 20) << " MiB read after the signal";
        EXPECT_LT(amEnde.geschrieben - beimSignal.geschrieben, gross / 4)
            << (amEnde.geschrieben - beimSignal.geschrieben) / (1 << 20) << " MiB written after the signal";
        EXPECT_EQ(dateien().join(u' ').toStdString(), vorher.join(u' ').toStdString());
        EXPECT_EQ(QFileInfo(pfad).size(), gross);
    }
}

// A logout on X, whichever comes first: the display may go before any
// signal, or the session manager asks the program to save, then ends the
// display or tells it to end. What it held is on the disk once it has
// answered the request, before the display goes.
TEST_F(Sitzungsende, ALogoutWritesTheHeldChangeWhicheverStepComesFirst)
{
    const struct Fall {
        const char* name;
        bool fragtErst;
        bool anzeigeGeht;
    } faelle[] = {
        {"the display goes first", false, true},
        {"the session asks, then the display goes", true, true},
        {"the session asks, then says end", true, false},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EigeneAnzeige x;
        if (x.anzeige().isEmpty())
            GTEST_SKIP() << "kein Xvfb";
        test::Sitzungsverwalter sitzung;
        ASSERT_EQ(sitzung.fehler(), QString());
        QProcessEnvironment umgebung = processEnvironment();
        umgebung.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        umgebung.insert(u"DISPLAY"_s, x.anzeige());
        umgebung.insert(u"SESSION_MANAGER"_s, sitzung.adresse());
        QProcess programm;
        ASSERT_TRUE(haeltAenderung(programm, umgebung, &sitzung)) << programm.readAllStandardError().toStdString();
        ASSERT_TRUE(sitzung.warteAufAnmeldung(20000));
        if (fall.fragtErst) {
            ASSERT_TRUE(sitzung.speichernLassen(20000));
            EXPECT_EQ(programm.state(), QProcess::Running);
            EXPECT_TRUE(projekte().contains(m_name.toUtf8())) << "not written when the session asked";
        }
        if (fall.anzeigeGeht)
            x.beenden();
        else
            sitzung.endenLassen();
        sitzung.warteBis([&] { return programm.state() != QProcess::Running; }, 30000);
        endetGesichert(programm);
        QFile::remove(QDir(dataDir()).filePath(u"projects.json"_s));
    }
}

} // namespace
} // namespace kx
