/*
 * Checks the mode that writes a demo workspace of two JSON files and prints a utilisation preview.
 * Most tests start the real program, read the files back with lesen, and let erwarteteVorschau
 * work out from the decoded data what the preview must say. A Python script judges the same files
 * independently of the C++ decoding, and the real stores load them once. Other tests cover the
 * target folder: relative, a regular file, or already holding data. The last one runs in-process
 * with a pinned clock.
 */
#include "base/Clock.h"
#include "base/JsonCoding.h"
#include "model/Abrechnungsart.h"
#include "planning/Auslastung.h"
#include "planning/Kalendertag.h"
#include "selftest/DemoSeed.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"
#include "TestOrte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <sstream>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

struct Workspace {
    PersonStore::Datei pool;
    std::vector<Project> projekte;
    QByteArray poolBytes;
    QByteArray projectBytes;
};

// Missing, unreadable and empty files all give empty bytes. A comparison of contents alone thus
// cannot tell that a file has appeared, which is why the overwrite test compares the folder
// listing as well.
QByteArray dateiInhalt(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::optional<Workspace> lesen(const QString& ordner)
{
    Workspace w;
    w.poolBytes = dateiInhalt(ordner + u"/personen.json"_s);
    w.projectBytes = dateiInhalt(ordner + u"/projects.json"_s);
    auto pool = decodeJson<PersonStore::Datei>(w.poolBytes);
    auto projekte = decodeJson<std::vector<Project>>(w.projectBytes);
    // It is both files or nothing: if one of them fails to decode, the caller gets no half-filled
    // workspace.
    if (!pool || !projekte)
        return std::nullopt;
    w.pool = std::move(*pool);
    w.projekte = std::move(*projekte);
    return w;
}

// Cuts as well as pads, so the columns stay aligned whatever the text: "KW13" gets three blanks at
// width 7, and a name of more than 20 characters loses its end.
QString feld(const QString& text, int breite)
{
    return text.left(breite).leftJustified(breite, u' ');
}

// The preview the written files imply at `jetzt`: the figures from the
// planning maths over the decoded files, the weeks from the calendar, the
// layout as the mode promises it.
QStringList erwarteteVorschau(const Workspace& w, const Date& jetzt)
{
    constexpr int wochen = 6;
    const auto a = Arbeitspool::auslastung(w.projekte, w.pool.personen, w.pool.region, wochen, jetzt);
    QStringList zeilen{QString(), u"Auslastung (geplante PT / Woche):"_s};
    QString kopf = feld(u"Person"_s, 20);
    const QDate tag = Kalendertag::von(jetzt);
    // Steps back to the Monday of the week: a Saturday is day 6, so 1 - 6 = -5 days, and 28 March
    // 2026 leads to 23 March. Each heading asks its own Monday for the ISO week instead of
    // counting up, which keeps the numbers right across a new year.
    const QDate montag = tag.addDays(1 - tag.dayOfWeek());
    for (int i = 0; i < wochen; ++i)
        kopf += feld(u"KW"_s + QString::number(montag.addDays(7 * i).weekNumber()), 7);
    zeilen.append(kopf);
    for (const auto& z : a.zeilen) {
        // Agents are part of the pool but get no line, so ten persons give nine rows.
        if (z.person.typ != Person::Typ::intern)
            continue;
        QString zeile = feld(z.person.name, 20);
        for (int i = 0; i < wochen; ++i) {
            const double geplant = z.geplantPT.at(i);
            const double kapazitaet = z.kapazitaetProWoche.at(i);
            QString zelle = QString::number(geplant, 'f', 1);
            // Overload is tested first and needs more than the full capacity: 4.0 PT on 4.0 stays
            // unmarked. The check for capacity above zero also prevents a division by zero in a
            // week of leave, which then falls through to "Url". The small threshold absorbs
            // rounding in the available share.
            if (kapazitaet > 0 && geplant / kapazitaet > 1.0)
                zelle += u'!';
            else if (z.verfuegbarAnteil.at(i) <= 0.001)
                zelle = u"Url"_s;
            zeile += feld(zelle, 7);
        }
        zeilen.append(zeile);
    }
    zeilen.append(QString());
    zeilen.append(u"Team-Auslastung (%):"_s);
    for (const auto& t : Arbeitspool::teamRollup(a.zeilen, w.pool.teams, wochen)) {
        // A roll-up row without a team collects under "Ohne Team", so the pointer has to be tested
        // before the name is read.
        QString zeile = feld(t.team ? t.team->name : u"Ohne Team"_s, 20);
        for (int i = 0; i < wochen; ++i) {
            const double kapazitaet = t.kapazitaetProWoche.at(i);
            // Without capacity there is no percentage to form, so a dash takes its place.
            zeile += feld(kapazitaet > 0 ? QString::number(t.geplantPT.at(i) / kapazitaet * 100, 'f', 0) + u'%' : u"—"_s, 7);
        }
        zeilen.append(zeile);
    }
    return zeilen;
}

QStringList ausgabeZeilen(const QString& out)
{
    QStringList zeilen = out.split(u'\n');
    // Output that ends in a line break splits into one empty element too many. Only that one is
    // removed; blank lines inside the preview have to remain.
    if (!zeilen.isEmpty() && zeilen.back().isEmpty())
        zeilen.removeLast();
    return zeilen;
}

QString zusammenfassung(const QString& ordner)
{
    return u"demoexport: 10 Personen, 3 Teams, 8 Skills, 5 Projekte -> "_s + ordner;
}

class DemoExport : public test::IsolatedTest {
protected:
    // Resolved to its canonical form because the program's messages are compared with paths built
    // from it; a symbolic link in the temporary path could make the two differ.
    QString root() { return QDir(env().root()).canonicalPath(); }

    test::ProgramResult demoexport(const QString& ordner, const QString& arbeitsordner = QString())
    {
        QProcessEnvironment environment = processEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"LANG"_s, u"de_DE.UTF-8"_s);
        environment.insert(u"LC_ALL"_s, u"de_DE.UTF-8"_s);
        auto result = test::runProgram({u"--demoexport"_s, ordner}, environment, 60000, arbeitsordner);
        EXPECT_TRUE(result.finished);
        EXPECT_EQ(result.err, QString());
        return result;
    }

    // The independent reader's verdict on the files in `ordner` ("ok" when they match the tables).
    QString pythonPruefung(const QString& ordner, const QDate& bezugstag)
    {
        QProcess python;
        python.setProcessEnvironment(processEnvironment());
        // The macro has to be a string literal, since it is joined to the file name at compile
        // time. The error channel is added to the answer, so a Python exception shows up in the
        // failed comparison instead of "ok". An interpreter that does not start also ends in the
        // message below.
        python.start(u"/usr/bin/python3"_s, {QStringLiteral(KX_TEST_DATA_DIR "/demoexport_pruefen.py"),
                                             ordner + u"/personen.json"_s, ordner + u"/projects.json"_s,
                                             bezugstag.toString(Qt::ISODate)});
        if (!python.waitForFinished(60000))
            return u"python3 did not finish"_s;
        return QString::fromUtf8(python.readAllStandardOutput() + python.readAllStandardError()).trimmed();
    }
};

TEST_F(DemoExport, WritesAnInterlinkedWorkspaceThatTheStoresLoadAndPrintsItsUtilisation)
{
    const QString ordner = root() + u"/demo"_s;
    const auto result = demoexport(ordner);
    ASSERT_EQ(result.exitCode, 0) << result.out.toStdString();
    const auto w = lesen(ordner);
    ASSERT_TRUE(w);
    EXPECT_EQ(QDir(ordner).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{u"personen.json"_s, u"projects.json"_s})) << "no backup, no temporary file";

    // The mode built its records at its "now"; the tasks' creation stamps hold that moment.
    const Date gebaut = w->projekte.front().aufgaben.front().createdAt;
    // Uses the moment recorded in the files and not the test's own clock, as midnight might pass
    // between the run and the check.
    EXPECT_EQ(pythonPruefung(ordner, Kalendertag::von(gebaut)), u"ok"_s);

    const QStringList zeilen = ausgabeZeilen(result.out);
    // One summary line, then blank line, title and week headings, nine persons, blank line and
    // team title, and three teams: 18 lines.
    ASSERT_EQ(zeilen.size(), 1 + 3 + 9 + 2 + 3) << result.out.toStdString();
    EXPECT_EQ(zeilen[0], zusammenfassung(ordner));
    EXPECT_EQ(zeilen.mid(1), erwarteteVorschau(*w, gebaut));
    EXPECT_FALSE(result.out.contains(u"KI-Assistent"_s)) << "the AI agent has no line";
    EXPECT_FALSE(result.out.contains(u"Ohne Team"_s));

    // QFile::copy neither creates folders nor replaces files, so the folder must exist before the
    // copies, and the stores are constructed only after both files are in place.
    QDir().mkpath(dataDir());
    ASSERT_TRUE(QFile::copy(ordner + u"/personen.json"_s, dataDir() + u"/personen.json"_s));
    ASSERT_TRUE(QFile::copy(ordner + u"/projects.json"_s, dataDir() + u"/projects.json"_s));
    PersonStore personen;
    ProjectStore projekte;
    EXPECT_EQ(personen.ladeFehler(), std::nullopt);
    EXPECT_EQ(projekte.ladeFehler(), std::nullopt);
    EXPECT_EQ(personen.personen().size(), 10u);
    EXPECT_EQ(personen.loseAufgaben().size(), 5u);
    EXPECT_EQ(projekte.projects().size(), 5u);
    ASSERT_GE(personen.abrechnungsarten().size(), 2u);
    EXPECT_EQ(personen.abrechnungsarten()[0].id, Abrechnungsart::idFakturierbar);
    EXPECT_EQ(personen.abrechnungsarten()[1].id, Abrechnungsart::idIntern);
}

TEST_F(DemoExport, RelativeFolderIsCreatedWithItsParentsAndShownAbsolute)
{
    const auto result = demoexport(u"relativ/tief/demo"_s, root());
    ASSERT_EQ(result.exitCode, 0) << result.out.toStdString();
    const QString ordner = root() + u"/relativ/tief/demo"_s;
    EXPECT_EQ(ausgabeZeilen(result.out).value(0), zusammenfassung(ordner));
    EXPECT_TRUE(lesen(ordner));
}

TEST_F(DemoExport, RegularFileAsFolderFailsWithoutWritingAnything)
{
    const QString datei = root() + u"/eine-datei"_s;
    {
        // The block closes the file, so its content is on disk before the program starts.
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bleibt");
    }
    const auto result = demoexport(datei);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, u"demoexport: Schreiben fehlgeschlagen: „"_s + datei + u"“ ist eine Datei, kein Ordner.\n"_s);
    EXPECT_EQ(dateiInhalt(datei), QByteArray("bleibt"));
    EXPECT_FALSE(QFileInfo::exists(datei + u"/personen.json"_s));
}

// Pointed at a real data folder, the mode must not wipe the user's data:
// where either file is there in any form, it writes nothing at all.
TEST_F(DemoExport, ExistingFilesAreNeverReplacedAndNothingIsWritten)
{
    struct Fall {
        const char* name;
        QString vorhanden; // the file whose presence is reported
        std::function<void(const QString& ordner)> anlegen;
    };
    const auto datei = [](const QString& pfad, const QByteArray& inhalt) {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size());
    };
    // In the first case both files exist and personen.json is the one reported. The others hold
    // only projects.json, as a file, a link to nothing and a folder. A plain existence test
    // follows links and would call the dangling one absent, so it needs its own case.
    const Fall faelle[] = {
        {"Daten eines Nutzers", u"personen.json"_s,
         [&](const QString& o) {
             datei(o + u"/personen.json"_s, R"({"personen":[{"name":"Echt"}]})");
             datei(o + u"/projects.json"_s, "[]");
         }},
        {"nur die Projekte", u"projects.json"_s, [&](const QString& o) { datei(o + u"/projects.json"_s, "[]"); }},
        {"ein Verweis ins Leere", u"projects.json"_s,
         [&](const QString& o) { ASSERT_TRUE(QFile::link(o + u"/fehlt.json"_s, o + u"/projects.json"_s)); }},
        {"ein Ordner", u"projects.json"_s, [&](const QString& o) { ASSERT_TRUE(QDir().mkpath(o + u"/projects.json"_s)); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The distance from the start of the array is the case's index, which gives each case its
        // own folder. This works only while f is a reference into the array.
        const QString ordner = root() + u"/daten-"_s + QString::number(&f - faelle);
        ASSERT_TRUE(QDir().mkpath(ordner));
        f.anlegen(ordner);
        const auto eintraege = [&] {
            // System is needed for the link to nothing to be listed; Hidden would reveal a
            // temporary file left behind.
            return QDir(ordner).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        };
        const QStringList vorher = eintraege();
        const QByteArray personen = dateiInhalt(ordner + u"/personen.json"_s);

        const auto result = demoexport(ordner);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, u"demoexport: Nichts geschrieben: „"_s + ordner + u"/"_s + f.vorhanden
                                  + u"“ ist schon vorhanden und wird nicht überschrieben.\n"_s);
        EXPECT_EQ(eintraege(), vorher);
        EXPECT_EQ(dateiInhalt(ordner + u"/personen.json"_s), personen);
    }
}

// Run in-process, where the clock can be pinned, on the day before each
// change of the clocks in Berlin: day 1 and day 2 start at local midnight,
// 23 or 25 hours apart.
TEST_F(DemoExport, DayBeforeTheClocksChangeCountsCalendarDays)
{
    struct Fall {
        QDate bezugstag;
        QString kopf;
        double stundenVonTag1BisTag2;
    };
    const Fall faelle[]{
        {QDate(2026, 3, 28), u"Person              KW13   KW14   KW15   KW16   KW17   KW18   "_s, 23},
        {QDate(2026, 10, 24), u"Person              KW43   KW44   KW45   KW46   KW47   KW48   "_s, 25},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.bezugstag.toString(Qt::ISODate).toStdString());
        // The pinned clock serves twice: the mode builds its records from it, and Date::now()
        // below gives the expected preview the same moment.
        Clock::setFixed(QDateTime(f.bezugstag, QTime(21, 15)));
        const QString ordner = root() + u"/"_s + f.bezugstag.toString(Qt::ISODate);
        std::ostringstream out;
        ASSERT_EQ(DemoSeed::run(ordner, out), 0);
        const auto w = lesen(ordner);
        ASSERT_TRUE(w);
        EXPECT_EQ(pythonPruefung(ordner, f.bezugstag), u"ok"_s);

        // Support tasks 3 and 2 are due on day 1 and day 2.
        const auto& support = w->projekte.at(4).aufgaben;
        // The index is one less than the task's number, so at(2) is due on day 1 and at(1) on day
        // 2. Adding a flat 24 hours per day would miss local midnight: from 29 to 30 March 2026
        // only 23 × 3600 = 82800 seconds pass, from 25 to 26 October 90000.
        EXPECT_EQ(support.at(2).faellig, Date::fromDateTime(f.bezugstag.addDays(1).startOfDay()));
        EXPECT_EQ(support.at(1).faellig->secondsSince2001 - support.at(2).faellig->secondsSince2001,
                  f.stundenVonTag1BisTag2 * 3600);

        const QStringList zeilen = ausgabeZeilen(QString::fromStdString(out.str()));
        EXPECT_EQ(zeilen.value(0), zusammenfassung(ordner));
        EXPECT_EQ(zeilen.value(3), f.kopf);
        EXPECT_EQ(zeilen.mid(1), erwarteteVorschau(*w, Date::now()));
        // Both reference days are Saturdays: Paul Kessler's leave from day 21
        // to day 30 covers the whole fifth week.
        const QStringList paul = zeilen.filter(QRegularExpression(u"^Paul Kessler"_s));
        ASSERT_EQ(paul.size(), 1);
        // Skips the name column of 20 and four weeks of 7, which is position 48. For 28 March the
        // leave runs from 18 to 27 April and the fifth week from 20 to 26 April, so no working day
        // is left in it.
        EXPECT_EQ(paul[0].mid(20 + 4 * 7, 7), u"Url    "_s);
    }
}

} // namespace
} // namespace kx
