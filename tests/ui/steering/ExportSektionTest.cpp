/*
 * Exports the staffing data to files by clicking the card's buttons, then checks the files, the
 * reveal in the file manager and the message bar. The data goes from the fixture's stores through
 * the view's SteuerungsRechner into the files, so the expected contents are built from the same
 * input and the workload and absence files are also read back by Python. Exports end some time
 * after the click, so the tests wait with warteBis for a reveal, a changed message or the fertig
 * signal. Two tests send the reveal through Dateimanager over a private bus; the others only
 * record the URL.
 */
#include "base/Fadenpool.h"
#include "base/Isoliert.h"
#include "SteuerungFixture.h"

#include "app/Dateimanager.h"
#include "documents/Export.h"
#include "support/PrivaterBus.h"
#include "support/Warten.h"
#include "ui/kit/MessageBar.h"
#include "ui/steering/ExportSektion.h"
#include "ui/steering/SteuerungsRechner.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QPushButton>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

// Stands in for the desktop's file manager on the private bus.
class ExportFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // One entry per call, so the size tells how many reveals have arrived.
    QList<QStringList> gezeigt;

public Q_SLOTS:
    // ExportAllSlots publishes this slot under its own C++ name, so the name and the two parameter
    // types are part of the bus interface. Renaming it would leave the caller without an answer.
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId);
        gezeigt.append(uris);
    }
};

// A file that cannot be opened reads as an empty text, so a missing export fails the comparison
// with the builder's output. It is opened without the Text flag, so line ends are compared exactly
// as written.
QString exportInhalt(const QString& name)
{
    QFile f(QDir(ExportSektion::ordner()).filePath(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The rows of a CSV file as Python's csv module reads them.
QJsonArray csvZeilen(const QString& pfad)
{
    QProcess python;
    // The path goes in as an argument, not into the script text, so spaces or quotes in it do no
    // harm. With newline='' the csv module sees the line ends itself, and JSON carries the rows
    // back without a second CSV parser here.
    python.start(u"python3"_s, {u"-c"_s, u"import csv,json,sys\n"
                                         "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                         "    print(json.dumps(list(csv.reader(f))))"_s,
                                pfad});
    // A missing python3, a run of over 20 seconds and a script error all give an empty array,
    // which then fails the callers' size checks.
    if (!python.waitForFinished(20000) || python.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

class ExportSektionTest : public SteuerungFixture {
protected:
    // Planned work, a team, a person whose team is gone, an absence and an agent.
    void pool()
    {
        const QString id = projekt(u"Nordwerk"_s);
        const Team backend = team(u"Backend"_s);
        // The comma in the name forces the CSV to quote the field; an unquoted one would shift
        // each later column of the row.
        Person anna = person(u"Anna, Dr."_s, 5, backend.id);
        // A fresh id matches no stored team: Ben has a team id set, but the lookup finds nothing.
        person(u"Ben"_s, 4, QUuid::createUuid());
        person(u"Kira"_s, 3, std::nullopt, Person::Typ::kiAgent);
        EXPECT_TRUE(personen->aendern(anna.id, [](Person& p) {
            Verfuegbarkeit v;
            v.id = QUuid::createUuid();
            // Monday to Friday of one week, which must come out as one absence row and not one per
            // day.
            v.von = Date::fromDateTime(QDateTime(QDate(2026, 3, 9), QTime(0, 0)));
            v.bis = Date::fromDateTime(QDateTime(QDate(2026, 3, 13), QTime(0, 0)));
            v.notiz = u"Skiurlaub"_s;
            p.verfuegbarkeit.push_back(v);
        }));
        plane(id, anna, 6);
    }
};

TEST_F(ExportSektionTest, TheThreeFilesHoldWhatTheBuildersGiveAndEachIsRevealed)
{
    PrivaterBus bus(env().runtimeDir());
    ASSERT_FALSE(bus.adresse.isEmpty()) << "dbus-daemon did not start";
    // Service and caller get connections of their own, so the reveal really crosses the bus as it
    // would between two programs.
    QDBusConnection dienst = QDBusConnection::connectToBus(bus.adresse, u"kx-export-fm"_s);
    QDBusConnection programm = QDBusConnection::connectToBus(bus.adresse, u"kx-export-programm"_s);
    ExportFileManager ersatz;
    // The name and the object must be on the bus before the first click, or the reveal finds
    // nobody to answer.
    ASSERT_TRUE(dienst.registerService(u"org.freedesktop.FileManager1"_s));
    ASSERT_TRUE(dienst.registerObject(u"/org/freedesktop/FileManager1"_s, &ersatz, QDBusConnection::ExportAllSlots));

    pool();
    SteuerungView& v = zeige(SteuerungsBereich::reporting,
                             {.ordnerZeigen = [&](const QUrl& datei, const FehlerZeile::Melder& melden) { Dateimanager::zeigen(datei, programm, melden); }});
    // Horizon and region are set through the view, while the expected values below use 9 and BY as
    // literals. A setting that did not reach the export would show as a difference.
    v.setWochenHorizont(9);
    v.setRegion(u"BY"_s);
    ExportSektion* ex = teil<ExportSektion>(v, "exportSektion");
    // All three are started without waiting in between, so they may end in any order.
    for (auto d : {ExportSektion::Datei::auslastung, ExportSektion::Datei::abwesenheiten, ExportSektion::Datei::report})
        ex->knopf(d)->click();
    ASSERT_TRUE(warteBis([&] { return ersatz.gezeigt.size() == 3; }, 10000));
    QStringList gezeigt;
    for (const QStringList& uris : ersatz.gezeigt)
        gezeigt << QUrl(uris.value(0)).toLocalFile();
    // Sorted because the order of arrival is open; the expected list below is alphabetical.
    gezeigt.sort();
    const QDir ordner(ExportSektion::ordner());
    EXPECT_EQ(ordner.absolutePath(), env().dataDir() + u"/ressourcen-exports"_s);
    EXPECT_EQ(gezeigt, (QStringList{ordner.filePath(u"abwesenheiten.csv"_s), ordner.filePath(u"auslastung.csv"_s),
                                    ordner.filePath(u"ressourcen-report.md"_s)}));
    EXPECT_EQ(ex->meldung()->kind(), MessageBar::Kind::info);
    EXPECT_TRUE(ex->meldung()->text().startsWith(u"Exportiert nach "_s)) << ex->meldung()->text().toStdString();

    // The builders over the data of now: nine weeks, Bavaria.
    const auto e = v.rechner().eingabe();
    // Makes sure the input used for the comparison already carries the new horizon.
    ASSERT_EQ(e.wochen, 9);
    // A person without a team and a team id that finds nothing both end up as "Ohne Team".
    const Export::TeamName teamName = [&](const std::optional<QUuid>& id) {
        const auto t = personen->team(id);
        return t ? t->name : u"Ohne Team"_s;
    };
    // The calculator's own heute is passed on, so both sides start from the same day.
    const auto a = Arbeitspool::auslastung(e.projekte.toVector(), e.personen, u"BY"_s, 9, e.heute);
    EXPECT_EQ(exportInhalt(u"auslastung.csv"_s), Export::auslastungCSV(a.wochenStart, a.zeilen, teamName));
    EXPECT_EQ(exportInhalt(u"abwesenheiten.csv"_s), Export::abwesenheitCSV(e.personen, teamName));
    EXPECT_EQ(exportInhalt(u"ressourcen-report.md"_s),
              Export::teamReportMarkdown(a.wochenStart, a.zeilen, Arbeitspool::teamRollup(a.zeilen, e.teams, 9), u"BY"_s));

    // Read back independently: one row per person and week, the team by name.
    const QJsonArray zeilen = csvZeilen(ordner.filePath(u"auslastung.csv"_s));
    // The header plus 3 persons times 9 weeks, 28 rows; the agent counts as a person here.
    ASSERT_EQ(zeilen.size(), 1 + 3 * 9);
    // Row 0 is the header and row 1 Anna's first week. Her name coming back whole shows that the
    // comma was quoted.
    EXPECT_EQ(zeilen[1].toArray()[1].toString(), u"Anna, Dr."_s);
    EXPECT_EQ(zeilen[1].toArray()[2].toString(), u"Backend"_s);
    EXPECT_EQ(zeilen[1].toArray()[4].toString(), u"6.00"_s);
    // Anna's nine weeks fill rows 1 to 9, so Ben begins at row 10.
    EXPECT_EQ(zeilen[10].toArray()[1].toString(), u"Ben"_s);
    EXPECT_EQ(zeilen[10].toArray()[2].toString(), u"Ohne Team"_s) << "a team that is gone reads as none";
    const QJsonArray abwesend = csvZeilen(ordner.filePath(u"abwesenheiten.csv"_s));
    // The header and the one absence; column 6 holds its note.
    ASSERT_EQ(abwesend.size(), 2);
    EXPECT_EQ(abwesend[1].toArray()[6].toString(), u"Skiurlaub"_s);

    // A second export replaces the file; no numbered copies appear.
    v.setWochenHorizont(4);
    // Waits until the computed state has four weeks before the next export is started.
    ASSERT_TRUE(warteBis([&] { return v.rechner().stand().wochen == 4; }));
    ex->knopf(ExportSektion::Datei::auslastung)->click();
    ASSERT_TRUE(warteBis([&] { return ersatz.gezeigt.size() == 4; }, 10000));
    // 13 rows, so nothing of the earlier 28 is left behind the shorter content.
    EXPECT_EQ(csvZeilen(ordner.filePath(u"auslastung.csv"_s)).size(), 1 + 3 * 4);
    EXPECT_EQ(ordner.entryList(QDir::Files).size(), 3);

    // Qt keeps a named connection until it is disconnected by name; without this both would
    // outlast the private bus.
    QDBusConnection::disconnectFromBus(u"kx-export-fm"_s);
    QDBusConnection::disconnectFromBus(u"kx-export-programm"_s);
}

TEST_F(ExportSektionTest, AnExportThatCannotWriteSaysWhyAndRevealsNothing)
{
    pool();
    QList<QUrl> gezeigt;
    SteuerungView& v = zeige(SteuerungsBereich::reporting, {.ordnerZeigen = [&](const QUrl& d, const FehlerZeile::Melder&) { gezeigt << d; }});
    // A file where the folder should be: no folder can be made there, not even by root.
    ASSERT_TRUE(QDir().mkpath(env().dataDir()));
    QFile sperre(ExportSektion::ordner());
    // Opening for writing is what creates the file; its content does not matter.
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.close();

    ExportSektion* ex = teil<ExportSektion>(v, "exportSektion");
    int fertig = 0;
    // The signal comes after failed exports as well as successful ones, so it can be waited for
    // where no reveal will follow.
    QObject::connect(ex, &ExportSektion::fertig, [&] { ++fertig; });
    ex->knopf(ExportSektion::Datei::report)->click();
    // A running export blocks its own button only; the other files can still be asked for.
    EXPECT_FALSE(ex->knopf(ExportSektion::Datei::report)->isEnabled());
    EXPECT_TRUE(ex->knopf(ExportSektion::Datei::auslastung)->isEnabled());
    ASSERT_TRUE(warteBis([&] { return fertig == 1; }));
    EXPECT_TRUE(gezeigt.isEmpty());
    EXPECT_EQ(ex->meldung()->kind(), MessageBar::Kind::error);
    EXPECT_TRUE(ex->meldung()->text().startsWith(u"„ressourcen-report.md“ konnte nicht geschrieben werden: der Ordner"_s))
        << ex->meldung()->text().toStdString();
    EXPECT_TRUE(ex->meldung()->isVisible());
    EXPECT_TRUE(ex->knopf(ExportSektion::Datei::report)->isEnabled());

    // Once the way is clear, the next export writes and reveals; the failure gives way to the file's
    // path, the one sign of success when no file manager answers (this one shows nothing).
    QFile::remove(ExportSektion::ordner());
    // This is another file than the one that failed: a later success clears the error although the
    // report was never written.
    ex->knopf(ExportSektion::Datei::abwesenheiten)->click();
    ASSERT_TRUE(warteBis([&] { return fertig == 2; }));
    const QString pfad = QDir(ExportSektion::ordner()).filePath(u"abwesenheiten.csv"_s);
    ASSERT_EQ(gezeigt.size(), 1);
    EXPECT_EQ(gezeigt[0].toLocalFile(), pfad);
    EXPECT_EQ(ex->meldung()->kind(), MessageBar::Kind::info);
    // The zero-width spaces in the shown text are taken out first, since the expected path has
    // none.
    EXPECT_EQ(ex->meldung()->text().remove(QChar(0x200B)), u"Exportiert nach "_s + isoliert(pfad));
    EXPECT_TRUE(ex->meldung()->isVisible());
}

// A file manager that shows nothing is named beside the path: the file is written all the same.
TEST_F(ExportSektionTest, AFileManagerThatShowsNothingIsNamedBesideThePath)
{
    PrivaterBus bus(env().runtimeDir());
    ASSERT_FALSE(bus.adresse.isEmpty()) << "dbus-daemon did not start";
    // No file manager on this bus, and the offscreen desktop opens no folder either.
    QDBusConnection programm = QDBusConnection::connectToBus(bus.adresse, u"kx-export-leer"_s);
    pool();
    // Here melden is passed on, so a reveal that fails can report back to the card.
    SteuerungView& v = zeige(SteuerungsBereich::reporting, {.ordnerZeigen = [&](const QUrl& d, const FehlerZeile::Melder& melden) {
                                 Dateimanager::zeigen(d, programm, melden);
                             }});
    ExportSektion* ex = teil<ExportSektion>(v, "exportSektion");
    ex->knopf(ExportSektion::Datei::abwesenheiten)->click();
    // The reveal fails only after the file has been written, so the test waits for the message to
    // turn into an error.
    ASSERT_TRUE(warteBis([&] { return ex->meldung()->kind() == MessageBar::Kind::error; }, 10000)) << ex->meldung()->text().toStdString();
    const QString pfad = QDir(ExportSektion::ordner()).filePath(u"abwesenheiten.csv"_s);
    const QString text = ex->meldung()->text().remove(QChar(0x200B));
    EXPECT_TRUE(text.startsWith(u"Kein Dateimanager konnte „"_s + isoliert(pfad) + u"“ zeigen."_s)) << text.toStdString();
    // Both lines stand in one message: the failed reveal first, then where the file is.
    EXPECT_TRUE(text.contains(u"Exportiert nach "_s + isoliert(pfad))) << text.toStdString();
    EXPECT_TRUE(QFile::exists(pfad));
    QDBusConnection::disconnectFromBus(u"kx-export-leer"_s);
}

// Exports started together all have their say: one that succeeds after
// another failed keeps the failure on screen and adds its own line.
TEST_F(ExportSektionTest, AFailureStaysWhenAnExportStartedBeforeItSucceedsLater)
{
    pool();
    QList<QUrl> gezeigt;
    SteuerungView& v = zeige(SteuerungsBereich::reporting, {.ordnerZeigen = [&](const QUrl& d, const FehlerZeile::Melder&) { gezeigt << d; }});
    // A folder where the report belongs: only that export fails.
    ASSERT_TRUE(QDir().mkpath(QDir(ExportSektion::ordner()).filePath(u"ressourcen-report.md"_s)));
    ExportSektion* ex = teil<ExportSektion>(v, "exportSektion");
    int fertig = 0;
    QObject::connect(ex, &ExportSektion::fertig, [&] { ++fertig; });
    // One thread: the exports end in the order they were started.
    Fadenpool& threads = Fadenpool::allgemein();
    // The pool is shared, so its limit is remembered and put back after the two exports.
    const int vorher = threads.hoechstens();
    threads.setHoechstens(1);
    ex->knopf(ExportSektion::Datei::report)->click();
    ex->knopf(ExportSektion::Datei::auslastung)->click();
    // The result is kept instead of asserted here: a failing ASSERT leaves the function at once
    // and would skip restoring the thread limit.
    const bool beide = warteBis([&] { return fertig == 2; });
    threads.setHoechstens(vorher);
    ASSERT_TRUE(beide);
    // Only the workload file was written, so only that one is revealed.
    ASSERT_EQ(gezeigt.size(), 1);
    const QString text = ex->meldung()->text().remove(QChar(0x200B));
    // The last export to end succeeded, yet the bar keeps the kind of the worse result.
    EXPECT_EQ(ex->meldung()->kind(), MessageBar::Kind::error) << text.toStdString();
    EXPECT_TRUE(text.startsWith(u"„ressourcen-report.md“ konnte nicht geschrieben werden"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Exportiert nach "_s + isoliert(gezeigt[0].toLocalFile()))) << text.toStdString();

    // The next export on its own starts a clean slate.
    ex->knopf(ExportSektion::Datei::abwesenheiten)->click();
    ASSERT_TRUE(warteBis([&] { return fertig == 3; }));
    EXPECT_EQ(ex->meldung()->kind(), MessageBar::Kind::info);
    EXPECT_TRUE(ex->meldung()->text().startsWith(u"Exportiert nach "_s)) << ex->meldung()->text().toStdString();
}

} // namespace
} // namespace kx::test

#include "ExportSektionTest.moc"
