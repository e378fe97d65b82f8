#include "base/Clock.h"
#include "base/JsonCoding.h"
#include "base/Speichermangel.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"

#include "StoreTestFiles.h"
#include "support/Gelesen.h"
#include "support/HeapKarte.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "TestOrte.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

Project projekt(const QString& id, double createdAt, const QString& name)
{
    Project p;
    p.id = id;
    p.name = name;
    p.createdAt = Date{createdAt};
    p.kuerzel = name.left(3).toUpper();
    return p;
}

Session sitzung(const QString& id, double createdAt, SessionStatus status)
{
    Session s;
    s.id = id;
    s.title = QStringLiteral("Jour fixe ") + id;
    s.createdAt = Date{createdAt};
    s.status = status;
    return s;
}

Person person(const QString& name, qint64 nummer)
{
    Person p;
    p.id = QUuid::createUuid();
    p.name = name;
    p.nummer = nummer;
    return p;
}

// Waits until the store has taken its file over (or a few seconds went by).
bool geladen(Store& store)
{
    QSignalSpy spy(&store, &Store::geladen);
    store.ladenImHintergrund();
    return spy.count() == 1 || (spy.wait(10000) && spy.count() == 1);
}

class StoreLadenTest : public IsolatedTest {
protected:
    QString pfad(const char* name) const { return QDir(dataDir()).filePath(QString::fromLatin1(name)); }
    void schreiben(const char* name, const QByteArray& bytes) { ASSERT_TRUE(writeFileBytes(pfad(name), bytes)); }

    // Files as an earlier run left them: projects out of order, a meeting
    // twice and one interrupted while recording.
    void dateienAnlegen()
    {
        schreiben("projects.json", *encodeJson(std::vector<Project>{projekt("p-alt", 100, "Altbau"),
                                                                    projekt("p-neu", 300, "Neubau"),
                                                                    projekt("p-mitte", 200, "Mitte")}));
        schreiben("sessions.json",
                  *encodeJson(std::vector<Session>{sitzung("20260101-090000", 10, SessionStatus::transcribed),
                                                   sitzung("20260102-090000", 20, SessionStatus::recording),
                                                   sitzung("20260101-090000", 10, SessionStatus::analyzed)}));
        PersonStore::Datei pool;
        pool.personen = {person(QStringLiteral("Ada"), 1), person(QStringLiteral("Bert"), 2)};
        schreiben("personen.json", *encodeJson(pool));
    }
};

TEST_F(StoreLadenTest, BackgroundReadGivesWhatAReadAtOnceGives)
{
    dateienAnlegen();
    const ProjectStore projekteSofort;
    SessionStore sitzungenSofort;
    sitzungenSofort.flush(); // it writes the healed meetings; the second read finds them healed as well
    const PersonStore personenSofort;

    ProjectStore projekte(Store::Laden::spaeter);
    SessionStore sitzungen(Store::Laden::spaeter);
    PersonStore personen(Store::Laden::spaeter);
    for (Store* s : std::initializer_list<Store*>{&projekte, &sitzungen, &personen})
        EXPECT_TRUE(s->laedt());
    EXPECT_TRUE(projekte.projects().empty());
    ASSERT_TRUE(geladen(projekte));
    ASSERT_TRUE(geladen(sitzungen));
    ASSERT_TRUE(geladen(personen));

    for (Store* s : std::initializer_list<Store*>{&projekte, &sitzungen, &personen}) {
        EXPECT_FALSE(s->laedt());
        EXPECT_FALSE(s->ladeFehler().has_value());
        EXPECT_EQ(s->changeCounter(), 0) << "a load is no change";
    }
    EXPECT_EQ(projekte.projects(), projekteSofort.projects());
    EXPECT_EQ(projekte.projects()[0].id, QStringLiteral("p-neu")) << "newest first";
    EXPECT_EQ(sitzungen.sessions(), sitzungenSofort.sessions());
    ASSERT_EQ(sitzungen.sessions().size(), 2u) << "the duplicate went";
    EXPECT_EQ(sitzungen.sessions()[0].status, SessionStatus::recorded) << "the interrupted recording is healed";
    EXPECT_EQ(sitzungen.sessions()[1].status, SessionStatus::analyzed);
    EXPECT_EQ(personen.datei(), personenSofort.datei());
    EXPECT_FALSE(personen.abrechnungsarten().empty()) << "the base set of billing types";

    // A second request reads nothing again.
    QSignalSpy spy(&projekte, &Store::geladen);
    projekte.ladenImHintergrund();
    projekte.laden();
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(StoreLadenTest, NothingIsWrittenBeforeTheReadAndWhatWasMadeMeanwhileStays)
{
    dateienAnlegen();
    const QByteArray projekteVorher = fileBytes(pfad("projects.json"));
    const QByteArray sitzungenVorher = fileBytes(pfad("sessions.json"));
    const QByteArray personenVorher = fileBytes(pfad("personen.json"));

    ProjectStore projekte(Store::Laden::spaeter);
    SessionStore sitzungen(Store::Laden::spaeter);
    PersonStore personen(Store::Laden::spaeter);
    // What a user (or a recording) does in the first moment, before the files are read.
    const Project neu = projekte.create(QStringLiteral("Brücke"));
    Project unbekannt = projekt("p-alt", 100, "Umbenannt");
    projekte.update(unbekannt); // not in memory yet: changes nothing
    Session aufnahme = sitzung("20260101-090000", 10, SessionStatus::recorded);
    aufnahme.title = QStringLiteral("Läuft gerade");
    sitzungen.add(aufnahme); // the same id as a stored meeting
    const Person clara = person(QStringLiteral("Clara"), 0);
    personen.update(clara);
    for (Store* s : std::initializer_list<Store*>{&projekte, &sitzungen, &personen})
        s->flush();
    EXPECT_EQ(fileBytes(pfad("projects.json")), projekteVorher) << "an unread store never writes";
    EXPECT_EQ(fileBytes(pfad("sessions.json")), sitzungenVorher);
    EXPECT_EQ(fileBytes(pfad("personen.json")), personenVorher);
    EXPECT_FALSE(personen.syncDirty()) << "a pool not read yet is not offered to the sync";

    ASSERT_TRUE(geladen(projekte));
    ASSERT_TRUE(geladen(sitzungen));
    ASSERT_TRUE(geladen(personen));
    QStringList ids;
    for (const Project& p : projekte.projects())
        ids << p.id;
    EXPECT_EQ(ids, (QStringList{neu.id, "p-neu", "p-mitte", "p-alt"}));
    EXPECT_EQ(projekte.project(QStringLiteral("p-alt"))->name, QStringLiteral("Altbau"));
    ASSERT_EQ(sitzungen.sessions().size(), 2u);
    EXPECT_EQ(sitzungen.session(aufnahme.id)->title, QStringLiteral("Läuft gerade")) << "the newer record wins";
    ASSERT_EQ(personen.personen().size(), 3u);
    EXPECT_EQ(personen.personen()[2].name, QStringLiteral("Clara"));
    EXPECT_EQ(personen.personen()[2].nummer, 3) << "numbered after the stored ones";
    EXPECT_TRUE(personen.syncDirty());

    // All of it reaches the files once they were read.
    for (Store* s : std::initializer_list<Store*>{&projekte, &sitzungen, &personen})
        s->flush();
    EXPECT_EQ(ProjectStore().projects(), projekte.projects());
    EXPECT_EQ(SessionStore().sessions(), sitzungen.sessions());
    EXPECT_EQ(PersonStore().datei(), personen.datei());
}

// The start takes over what was read by the time the window is shown, before
// the event loop runs; the watcher that reports the same read later takes nothing again.
TEST_F(StoreLadenTest, AReadThatHasEndedIsTakenOverAtOnceAndOnlyOnce)
{
    dateienAnlegen();
    ProjectStore projekte(Store::Laden::spaeter);
    QSignalSpy spy(&projekte, &Store::geladen);
    projekte.fertigeLesungUebernehmen();
    EXPECT_TRUE(projekte.laedt()) << "no read started: nothing to take over";

    projekte.ladenImHintergrund();
    // No event is handled meanwhile: only the early take-over can fill the store.
    const QDeadlineTimer frist(10000);
    while (!projekte.lesungFertig() && !frist.hasExpired())
        QThread::msleep(1);
    ASSERT_TRUE(projekte.lesungFertig());
    EXPECT_TRUE(projekte.laedt()) << "an ended read waits to be taken over";
    projekte.fertigeLesungUebernehmen();
    EXPECT_FALSE(projekte.laedt());
    EXPECT_FALSE(projekte.lesungFertig());
    EXPECT_EQ(spy.count(), 1);
    ASSERT_EQ(projekte.projects().size(), 3u);

    // A change made after the take-over is not overwritten by the same read again.
    const Project neu = projekte.create(QStringLiteral("Brücke"));
    projekte.fertigeLesungUebernehmen();
    const QPointer<QFutureWatcherBase> watcher = projekte.findChild<QFutureWatcherBase*>();
    ASSERT_NE(watcher, nullptr);
    ASSERT_TRUE(warteBis([&] { return watcher.isNull(); }, 10000)) << "the watcher reports and goes";
    EXPECT_EQ(spy.count(), 1) << "the watcher's report takes nothing over again";
    EXPECT_EQ(projekte.projects().size(), 4u);
    EXPECT_NE(projekte.project(neu.id), nullptr);
}

TEST_F(StoreLadenTest, ADamagedFileLocksTheStoreAfterABackgroundReadAsAfterAnyRead)
{
    schreiben("projects.json", "{kaputt");
    ProjectStore projekte(Store::Laden::spaeter);
    ASSERT_TRUE(geladen(projekte));
    ASSERT_TRUE(projekte.ladeFehler().has_value());
    EXPECT_TRUE(projekte.ladeFehler()->startsWith(QStringLiteral("projects.json konnte nicht gelesen werden. Gesichert: "
                                                                 "projects.beschaedigt-")))
        << projekte.ladeFehler()->toStdString();
    const QStringList kopien = QDir(dataDir()).entryList({QStringLiteral("projects.beschaedigt-*.json")});
    ASSERT_EQ(kopien.size(), 1);
    EXPECT_EQ(fileBytes(pfad("projects.json")), QByteArray("{kaputt"));
    EXPECT_EQ(fileBytes(QDir(dataDir()).filePath(kopien[0])), QByteArray("{kaputt"));

    projekte.create(QStringLiteral("Neu"));
    projekte.flush();
    EXPECT_EQ(fileBytes(pfad("projects.json")), QByteArray("{kaputt")) << "still locked";
}

// A store that goes while it still reads a long damaged file (the
// program ends at a signal) does not wait for the read: the read ends soon,
// and the file is neither judged nor set aside.
TEST_F(StoreLadenTest, AStoreThatGoesEndsItsLongReadSoonAndLeavesTheFile)
{
    Project p = projekt(QStringLiteral("p"), 100, QStringLiteral("Bau"));
    p.notes = QString(2000, u'n');
    const QByteArray element = *encodeJson(p);
    QByteArray datei = "[";
    for (int i = 0; i < 40000; ++i)
        datei += element + ',';
    datei += R"({"id":5}])"; // the last record is no project
    schreiben("projects.json", datei);

    // The whole read is timed without a copy of the damaged file: an earlier
    // start's copy is there already. Written to a slow disk, the copy alone
    // can take longer than the read, and a tenth of both would then come
    // after the read.
    const QString kopie = pfad("projects.beschaedigt-1700000000.json");
    ASSERT_TRUE(writeFileBytes(kopie, datei));
    QElapsedTimer uhr;
    uhr.start();
    {
        ProjectStore ganz(Store::Laden::spaeter);
        ASSERT_TRUE(geladen(ganz));
        ASSERT_TRUE(ganz.ladeFehler().has_value());
    }
    const qint64 ganzMs = uhr.elapsed();
    ASSERT_EQ(QDir(dataDir()).entryList({QStringLiteral("projects.beschaedigt-*.json")}),
              QStringList{QFileInfo(kopie).fileName()})
        << "the read was judged, and the earlier copy found";
    ASSERT_TRUE(QFile::remove(kopie));
    ASSERT_GT(ganzMs, 200) << "a read too short to stop in";

    uhr.restart();
    {
        ProjectStore geht(Store::Laden::spaeter);
        geht.ladenImHintergrund();
        QThread::msleep(ganzMs / 10);
    }
    EXPECT_LT(uhr.elapsed(), ganzMs / 2) << "a whole read took " << ganzMs << " ms";
    EXPECT_EQ(QDir(dataDir()).entryList({QStringLiteral("projects.beschaedigt-*.json")}), QStringList());
    EXPECT_EQ(fileBytes(pfad("projects.json")).size(), datei.size());
}

// Every store file goes through the size bound: a sparse file of 2 GB
// (no block on the disk) is refused by each store at once, with its name,
// and nothing is copied or written.
TEST_F(StoreLadenTest, EveryStoreRefusesAFileAboveTheSizeBoundUnread)
{
    const qint64 gross = qint64(2) << 30;
    for (const char* name : {"projects.json", "sessions.json", "personen.json"}) {
        schreiben(name, "");
        ASSERT_TRUE(QFile::resize(pfad(name), gross));
    }
    const qint64 vorher = gelesenBytes();
    ASSERT_GE(vorher, 0);
    ProjectStore projekte(Store::Laden::spaeter);
    SessionStore sitzungen(Store::Laden::spaeter);
    PersonStore personen(Store::Laden::spaeter);
    for (Store* s : std::initializer_list<Store*>{&projekte, &sitzungen, &personen}) {
        ASSERT_TRUE(geladen(*s));
        const QString name = QFileInfo(s->filePath()).fileName();
        EXPECT_EQ(s->ladeFehlerText(), name + QStringLiteral(" ist mit 2148 MB zu groß zum Laden (höchstens %1 MB). "
                                                             "Bearbeitung gesperrt, damit die Datei nicht überschrieben wird.")
                                                  .arg(StoreFile::maxFileSize() / 1000000));
    }
    EXPECT_LT(gelesenBytes() - vorher, 1 << 20) << "never read";

    projekte.create(QStringLiteral("Neu"));
    projekte.flush();
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("personen.json"), QStringLiteral("projects.json"), QStringLiteral("sessions.json")}));
    EXPECT_EQ(QFileInfo(pfad("projects.json")).size(), gross) << "still locked";
}

// A load that runs out of memory, or cannot start its thread, ends in a load
// error that says so: no crash, no load that never ends, no damaged file set
// aside; the file stays as it was and nothing is written over it. Limited in
// a child, relative to what it holds before the load: the address space (the
// file's image fits, its records do not), the data (the file's image does
// not fit, or its records do not) and room too small for a thread's stack.
TEST_F(StoreLadenTest, ALoadWithoutEnoughMemoryLocksTheStoreAndSaysSo)
{
    std::vector<Project> projekte;
    for (int i = 0; i < 300; ++i) {
        projekte.push_back(projekt(QStringLiteral("p-%1").arg(i), i, QStringLiteral("Projekt %1").arg(i)));
        projekte.back().notes = QString(50000, QChar(u'a' + i % 26));
    }
    const QByteArray bytes = *encodeJson(projekte);
    schreiben("projects.json", bytes);
    const qint64 dateiMb = bytes.size() >> 20;
    ASSERT_GT(dateiMb, 12);

    const struct {
        const char* fall;
        const char* art;
        qint64 mb;
    } faelle[] = {
        {"Adressraum für die Datei, nicht für die Datensätze", "adressraum", dateiMb + 16},
        {"Daten zu knapp für die Datei", "daten", dateiMb / 2},
        {"Daten für die Datei, nicht für die Datensätze", "daten", dateiMb + 8},
        {"kein Platz für einen Faden", "adressraum", 4},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        // The sanitizer's allocator ends the process when its own mapping
        // fails, which a limit on the data meets before the load does.
        if (!test::glibcsAllokator && std::string_view(f.art) == "daten")
            continue;
        QProcess kind;
        kind.setProcessEnvironment(processEnvironment());
        kind.start(QStringLiteral(KX_KNAPPER_SPEICHER_HELPER), {QString::fromLatin1(f.art), QString::number(f.mb)});
        if (!kind.waitForFinished(40000)) {
            kind.kill();
            kind.waitForFinished();
            ADD_FAILURE() << "the helper never ended: its load, or the end of its thread pool, waited for ever";
            continue;
        }
        const QString out = QString::fromUtf8(kind.readAllStandardOutput());
        EXPECT_EQ(kind.exitStatus(), QProcess::NormalExit) << out.toStdString();
        EXPECT_EQ(kind.exitCode(), 0) << out.toStdString() << kind.readAllStandardError().toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("geladen=ja\n"))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("ladeFehler=projects.json konnte nicht geladen werden: "
                                                "Der Arbeitsspeicher reicht nicht.")))
            << out.toStdString();
        EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files), QStringList{QStringLiteral("projects.json")});
        EXPECT_TRUE(fileBytes(pfad("projects.json")) == bytes) << "the file stays as it was";
    }
}

// Memory that runs out where nothing expects it ends the program with the
// message, never with an abort, and before anything is written; where a
// failure is expected, the code that expects it gets it.
TEST_F(StoreLadenTest, MemoryThatRunsOutUnexpectedlyEndsTheProgramWithTheMessage)
{
    // The sanitizer's operator new ends the process on a refused allocation
    // instead of throwing, so the program's own handling cannot be seen there.
    if (!test::glibcsAllokator)
        GTEST_SKIP() << "the sanitizer's allocator never throws std::bad_alloc";
    const struct {
        const char* weg;
        int status;
        bool meldung;
    } faelle[] = {
        {"neu", Speichermangel::status, true},
        {"qt", Speichermangel::status, true},
        {"pool", Speichermangel::status, true},
        // Thrown again where the result is taken, by Qt wrapped in its own exception.
        {"concurrent", Speichermangel::status, true},
        {"zukunft", Speichermangel::status, true},
        // Before any frame is left: no step on the way out writes half-made state.
        {"irgendwo", Speichermangel::status, true},
        // A library whose allocator ends the process itself (SIGQUIT, then exit 1).
        {"pulse", Speichermangel::status, true},
        // Code that writes to malloc's null with no memory left, as Qt does in places.
        {"nullzeiger", Speichermangel::status, true},
        {"erwartet", 0, false},
        // A helper of a parallel run fails as its caller would: for a load, a load error.
        {"helfer", 0, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.weg);
        QProcess kind;
        kind.setProcessEnvironment(processEnvironment());
        kind.start(QStringLiteral(KX_KNAPPER_SPEICHER_HELPER), {QStringLiteral("riesig"), QString::fromLatin1(f.weg)});
        ASSERT_TRUE(kind.waitForFinished(20000));
        const QString err = QString::fromUtf8(kind.readAllStandardError());
        EXPECT_EQ(kind.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_EQ(kind.exitCode(), f.status) << err.toStdString();
        EXPECT_EQ(err.contains(Speichermangel::meldung()), f.meldung) << err.toStdString();
        const QString out = QString::fromUtf8(kind.readAllStandardOutput());
        EXPECT_FALSE(out.contains(QStringLiteral("geschrieben"))) << out.toStdString();
        if (f.status == 0)
            EXPECT_TRUE(out.contains(QStringLiteral("abgefangen"))) << out.toStdString();
    }
}

// A crash while memory is left is no shortage: it stays a crash, with no
// word of memory.
TEST_F(StoreLadenTest, ACrashWithMemoryLeftStaysACrash)
{
    if (!test::glibcsAllokator)
        GTEST_SKIP() << "the sanitizer reports a crash itself";
    QProcess kind;
    kind.setProcessEnvironment(processEnvironment());
    kind.start(QStringLiteral(KX_KNAPPER_SPEICHER_HELPER), {QStringLiteral("riesig"), QStringLiteral("absturz")});
    ASSERT_TRUE(kind.waitForFinished(20000));
    const QString err = QString::fromUtf8(kind.readAllStandardError());
    EXPECT_EQ(kind.exitStatus(), QProcess::CrashExit) << kind.exitCode() << err.toStdString();
    EXPECT_FALSE(err.contains(Speichermangel::meldung())) << err.toStdString();
}

// Under limits from too little for the file to room for all, while the
// event loop keeps reading as the window does: the program either runs, its
// store loaded or locked with the load's message, or ends with the message.
// Never an abort, and the file stays as it was.
TEST_F(StoreLadenTest, UnderAnyLimitTheProgramRunsOrEndsWithTheMessageAndLeavesTheFile)
{
    // The sanitizer's operator new ends the process on a refused allocation
    // instead of throwing, so the program's own handling cannot be seen there.
    if (!test::glibcsAllokator)
        GTEST_SKIP() << "the sanitizer's allocator never throws std::bad_alloc";
    std::vector<Project> projekte;
    for (int i = 0; i < 200; ++i) {
        projekte.push_back(projekt(QStringLiteral("p-%1").arg(i), i, QStringLiteral("Projekt %1").arg(i)));
        projekte.back().notes = QString(50000, QChar(u'a' + i % 26));
    }
    const QByteArray bytes = *encodeJson(projekte);
    schreiben("projects.json", bytes);
    const qint64 dateiMb = bytes.size() >> 20;
    for (const qint64 mb : {dateiMb / 2, dateiMb + 4, dateiMb * 2, dateiMb * 3, dateiMb * 5, dateiMb * 8}) {
        SCOPED_TRACE(mb);
        QProcess kind;
        kind.setProcessEnvironment(processEnvironment());
        kind.start(QStringLiteral(KX_KNAPPER_SPEICHER_HELPER), {QStringLiteral("adressraum"), QString::number(mb), QStringLiteral("ui")});
        ASSERT_TRUE(kind.waitForFinished(40000));
        const QString out = QString::fromUtf8(kind.readAllStandardOutput());
        const QString err = QString::fromUtf8(kind.readAllStandardError());
        ASSERT_EQ(kind.exitStatus(), QProcess::NormalExit) << err.toStdString();
        if (kind.exitCode() == Speichermangel::status)
            EXPECT_TRUE(err.contains(Speichermangel::meldung())) << err.toStdString();
        else {
            EXPECT_EQ(kind.exitCode(), 0) << err.toStdString();
            EXPECT_TRUE(out.contains(QStringLiteral("geladen=ja\n"))) << out.toStdString();
            const bool ganz = out.contains(QStringLiteral("projekte=200\n"));
            EXPECT_TRUE(ganz || out.contains(QStringLiteral("Der Arbeitsspeicher reicht nicht."))) << out.toStdString();
        }
        EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files), QStringList{QStringLiteral("projects.json")});
        EXPECT_TRUE(fileBytes(pfad("projects.json")) == bytes) << "the file stays as it was";
    }
}

// Which file a name holds and when it was last written.
struct Stand {
    ino_t inode = 0;
    timespec geschrieben{};
    bool operator==(const Stand& o) const
    {
        return inode == o.inode && geschrieben.tv_sec == o.geschrieben.tv_sec && geschrieben.tv_nsec == o.geschrieben.tv_nsec;
    }
};

Stand standVon(const QString& pfad)
{
    struct stat st {};
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0)
        return {};
    return {st.st_ino, st.st_mtim};
}

TEST_F(StoreLadenTest, AnOpenWithoutAChangeEncodesAndWritesNothingAndTheFirstChangeWritesOnce)
{
    schreiben("projects.json", *encodeJson(std::vector<Project>{projekt("p-2", 90, "Zwei"), projekt("p-1", 100, "Eins")}));
    schreiben("sessions.json", *encodeJson(std::vector<Session>{sitzung("20260101-090000", 10, SessionStatus::analyzed),
                                                                sitzung("20260102-090000", 20, SessionStatus::transcribed)}));
    PersonStore::Datei pool;
    pool.personen = {person(QStringLiteral("Ada"), 1)};
    schreiben("personen.json", *encodeJson(pool));
    const QByteArray projekteVorher = fileBytes(pfad("projects.json"));
    const char* namen[] = {"projects.json", "sessions.json", "personen.json"};
    std::vector<Stand> vorher;
    for (const char* name : namen)
        vorher.push_back(standVon(pfad(name)));

    // As the program opens its window: all three read side by side.
    ProjectStore projekte(Store::Laden::spaeter);
    SessionStore sitzungen(Store::Laden::spaeter);
    PersonStore personen(Store::Laden::spaeter);
    const std::initializer_list<Store*> alle{&projekte, &sitzungen, &personen};
    for (Store* s : alle)
        ASSERT_TRUE(geladen(*s));
    QCoreApplication::processEvents();
    for (Store* s : alle) {
        s->flush();
        SCOPED_TRACE(s->filePath().toStdString());
        EXPECT_EQ(s->writer().finishedCount(), 0);
        EXPECT_EQ(s->kopierbareDatensaetze(), 0u) << "no record encoded before a change asks for a save";
    }
    for (std::size_t i = 0; i < std::size(namen); ++i)
        EXPECT_TRUE(standVon(pfad(namen[i])) == vorher[i]) << namen[i] << " written without a change";
    EXPECT_EQ(QDir(dataDir()).entryList({QStringLiteral("*.bak.json")}, QDir::Files), QStringList());

    Project geaendert = *projekte.project(QStringLiteral("p-1"));
    geaendert.name = QStringLiteral("Eins geändert");
    projekte.update(geaendert);
    projekte.flush();
    EXPECT_EQ(projekte.writer().finishedCount(), 1);
    EXPECT_EQ(projekte.kopierbareDatensaetze(), 2u) << "the next save copies from the file this one wrote";
    EXPECT_EQ(fileBytes(pfad("projects.bak.json")), projekteVorher);
    EXPECT_EQ(ProjectStore().projects(), projekte.projects());
    EXPECT_EQ(sitzungen.writer().finishedCount(), 0);
    EXPECT_EQ(personen.writer().finishedCount(), 0);
}

} // namespace
} // namespace kx::test
