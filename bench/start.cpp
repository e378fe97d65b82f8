// Start-up on an empty data folder (or a user's, --daten): time from starting the program to its
// first painted window (its own paint event, before its children paint) and
// to the whole first picture (children painted, window flushed), against the
// smallest Qt Widgets program with a main window showing a line of text
// (start_fenster, timed the same way), both started in turn in the same run. The yardstick
// shows a window of the program's own first size, since filling a larger
// window costs any program more (each fresh page of its picture is a page
// fault); its 400x300 run is printed beside it. Each start gets a fresh data
// and settings folder. Prints the medians, the median of the pairwise ratios
// against the bound of its platform (1.4 offscreen, 1.15 under X, where both
// programs also wait for the display server), and the shared libraries
// mapped at the first paint.
//
//   start [--daten] [RUNDEN] [PROGRAMM]
//       rounds of one start each (default 11); another build of the program to
//       time instead of this one. --daten: each start finds the folder a user
//       has, 50 projects, 300 meetings and a signed-in sync account (whose
//       server the start does not ask before its first paint), against the
//       same yardstick
//   start --ordner DIR
//       only writes those folders below DIR (data/, config/), to start the
//       program on them by hand (callgrind)
#include "base/JsonCoding.h"
#include "base/UserDefaults.h"
#include "support/BenchUmgebung.h"
#include "support/BesprechungsDaten.h"
#include "support/ProjectGenerator.h"
#include "support/Zahlen.h"
#include "sync/ServerKontoStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

namespace {

using namespace kx;

constexpr double grenzeOffscreen = 1.4;
constexpr double grenzeX = 1.15;

qint64 monotonNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

struct Lauf {
    double bisBildMs = 0;
    double bisFertigMs = 0;
    double uiProzessorMs = 0;
    double ganzMs = 0;
    QStringList bibliotheken;
    QStringList fenster; // width and height of the first painted window
};

// A user's folders below `ordner`: data (data/kontorix) and settings
// (config/kontorix) as the program finds them after a sign-in.
bool nutzerOrdnerAnlegen(const QString& ordner)
{
    const QString daten = ordner + QStringLiteral("/data/kontorix");
    QDir().mkpath(daten);
    bench::ProjectGenerator generator;
    std::vector<Project> projekte;
    for (int i = 0; i < 50; ++i) {
        // As the program saved them: its start repairs nothing then.
        Project p = generator.project(i);
        p.firmenAbgleichen();
        p.nummerierungAbgleichen();
        for (Beteiligter& b : p.beteiligte)
            b.personId.reset(); // no persons file: the start's link repair would clear them
        projekte.push_back(std::move(p));
    }
    const std::vector<Session> sessions = bench::besprechungen(300, projekte);
    const ServerKonto konto{.url = QStringLiteral("http://127.0.0.1:9"), .tenant = QStringLiteral("firma"),
                            .username = QStringLiteral("user0"), .token = QStringLiteral("token"),
                            .anzeigeName = QStringLiteral("Nutzer"), .benutzerId = QStringLiteral("user0"),
                            .istTenantAdmin = false, .darfProjekteAnlegen = true};
    UserDefaults defaults(ordner + QStringLiteral("/config/kontorix/defaults.json"));
    defaults.setBool(QStringLiteral("hatteServerKonto"), true);
    return bench::speichern(daten + QStringLiteral("/projects.json"), *encodeJson(projekte))
        && bench::speichern(daten + QStringLiteral("/sessions.json"), *encodeJson(sessions))
        && !ServerKontoStore::save(konto, daten) && QFile::exists(ordner + QStringLiteral("/config/kontorix/defaults.json"));
}

bool kopieren(const QString& von, const QString& nach)
{
    QDirIterator it(von, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString datei = it.next();
        const QString ziel = nach + datei.mid(von.size());
        if (!QDir().mkpath(QFileInfo(ziel).path()) || !QFile::copy(datei, ziel))
            return false;
    }
    return true;
}

std::optional<Lauf> starten(const QString& programm, const QStringList& argumente, const QString& vorlage = {})
{
    QTemporaryDir ordner;
    if (!vorlage.isEmpty() && !kopieren(vorlage, ordner.path())) {
        std::printf("Nutzerordner nicht kopiert\n");
        return std::nullopt;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), ordner.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), ordner.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), ordner.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), ordner.path() + QStringLiteral("/cache"));
    QProcess p;
    p.setProcessEnvironment(env);
    const qint64 start = monotonNs();
    p.start(programm, argumente);
    p.waitForFinished(60000);
    const qint64 ende = monotonNs();
    const QList<QByteArray> zeilen = p.readAllStandardOutput().split('\n');
    Lauf lauf;
    lauf.ganzMs = double(ende - start) / 1e6;
    for (const QByteArray& zeile : zeilen) {
        if (zeile.startsWith("erstes-bild "))
            lauf.bisBildMs = double(zeile.mid(12).toLongLong() - start) / 1e6;
        else if (zeile.startsWith("ui-prozessorzeit "))
            lauf.uiProzessorMs = double(zeile.mid(17).toLongLong()) / 1e6;
        else if (zeile.startsWith("bild-fertig "))
            lauf.bisFertigMs = double(zeile.mid(12).toLongLong() - start) / 1e6;
        else if (zeile.startsWith("bibliothek "))
            lauf.bibliotheken << QString::fromLocal8Bit(zeile.mid(11));
        else if (zeile.startsWith("fenster "))
            lauf.fenster = QString::fromLatin1(zeile.mid(8)).split(u' ');
    }
    lauf.bibliotheken.removeDuplicates();
    if (p.exitStatus() != QProcess::NormalExit || lauf.bisBildMs <= 0) {
        std::printf("%s: kein Fenster gezeichnet (%s)\n", qPrintable(programm), p.readAllStandardError().constData());
        return std::nullopt;
    }
    return lauf;
}

double median(std::vector<double> v)
{
    std::ranges::sort(v);
    return v[v.size() / 2];
}

QStringList mitName(const QStringList& bibliotheken, const QStringList& namen)
{
    QStringList treffer;
    for (const QString& b : bibliotheken)
        for (const QString& n : namen)
            if (b.section(u'/', -1).startsWith(n))
                treffer << b.section(u'/', -1);
    return treffer;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "--ordner") == 0)
        return nutzerOrdnerAnlegen(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    const bool mitDaten = argc > 1 && std::strcmp(argv[1], "--daten") == 0;
    const int erstes = mitDaten ? 2 : 1;
    const int runden = argc > erstes ? bench::anzahlLesen(argv[erstes], "Runden") : 11;
    const QString programm = argc > erstes + 1 ? QString::fromLocal8Bit(argv[erstes + 1]) : QStringLiteral(KX_PROGRAMM);
    const QString minimal = QStringLiteral(KX_MINIMAL);
    QTemporaryDir vorlage;
    if (mitDaten && !nutzerOrdnerAnlegen(vorlage.path())) {
        std::printf("Nutzerordner nicht angelegt\n");
        return 1;
    }

    std::vector<double> bild;
    std::vector<double> bildMinimal;
    std::vector<double> fertig;
    std::vector<double> fertigMinimal;
    std::vector<double> fertigVerhaeltnis;
    std::vector<double> prozessor;
    std::vector<double> prozessorMinimal;
    std::vector<double> ganz;
    std::vector<double> ganzMinimal;
    std::vector<double> verhaeltnis;
    std::vector<double> bildKlein;
    std::vector<double> verhaeltnisKlein;
    QStringList groesse;
    std::optional<Lauf> letzter;
    std::optional<Lauf> letzterMinimal;
    // One warm-up round, not counted: the files are in the page cache after it.
    for (int i = 0; i <= runden; ++i) {
        auto a = starten(programm, {QStringLiteral("--startmessung")}, mitDaten ? vorlage.path() : QString());
        if (a && groesse.isEmpty())
            groesse = a->fenster;
        auto b = starten(minimal, groesse);
        auto klein = starten(minimal, {});
        if (!a || !b || !klein)
            return 1;
        if (i == 0)
            continue;
        bildKlein.push_back(klein->bisBildMs);
        verhaeltnisKlein.push_back(a->bisBildMs / klein->bisBildMs);
        bild.push_back(a->bisBildMs);
        bildMinimal.push_back(b->bisBildMs);
        prozessor.push_back(a->uiProzessorMs);
        prozessorMinimal.push_back(b->uiProzessorMs);
        fertig.push_back(a->bisFertigMs);
        fertigMinimal.push_back(b->bisFertigMs);
        fertigVerhaeltnis.push_back(b->bisFertigMs > 0 ? a->bisFertigMs / b->bisFertigMs : 0);
        ganz.push_back(a->ganzMs);
        ganzMinimal.push_back(b->ganzMs);
        verhaeltnis.push_back(a->bisBildMs / b->bisBildMs);
        letzter = std::move(a);
        letzterMinimal = std::move(b);
    }
    const double v = median(verhaeltnis);
    const QByteArray plattform = qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArrayLiteral("xcb") : qgetenv("QT_QPA_PLATFORM");
    const double grenze = plattform == "offscreen" ? grenzeOffscreen : grenzeX;
    std::printf("Plattform: %s, %d Runden, %s\n", plattform.constData(), runden,
                mitDaten ? "50 Projekte, 300 Besprechungen, Sync-Konto" : "leerer Datenordner");
    std::printf("Fenster: %s (Minimalprogramm gleich groß)\n", qPrintable(groesse.join(u'x')));
    std::printf("bis zum ersten Bild:   Kontorix %s ms, Minimalprogramm %s ms\n", bench::zahl(median(bild), 1).constData(),
                bench::zahl(median(bildMinimal), 1).constData());
    std::printf("ganzes erstes Bild:    Kontorix %s ms, Minimalprogramm %s ms (Verhältnis %s)\n",
                bench::zahl(median(fertig), 1).constData(), bench::zahl(median(fertigMinimal), 1).constData(),
                bench::zahl(median(fertigVerhaeltnis), 2).constData());
    std::printf("UI-Thread-Prozessorzeit bis zum ersten Bild: Kontorix %s ms, Minimalprogramm %s ms\n",
                bench::zahl(median(prozessor), 1).constData(), bench::zahl(median(prozessorMinimal), 1).constData());
    std::printf("ganzer Prozess:        Kontorix %s ms, Minimalprogramm %s ms\n", bench::zahl(median(ganz), 1).constData(),
                bench::zahl(median(ganzMinimal), 1).constData());
    std::printf("Verhältnis (Median der Paare): %s, Grenze %s (offscreen %s, unter X %s): %s\n", bench::zahl(v, 2).constData(),
                bench::zahl(grenze, 2).constData(), bench::zahl(grenzeOffscreen, 2).constData(),
                bench::zahl(grenzeX, 2).constData(), v <= grenze ? "eingehalten" : "überschritten");
    std::printf("Spannweite der Verhältnisse: %s bis %s\n",
                bench::zahl(*std::ranges::min_element(verhaeltnis), 2).constData(),
                bench::zahl(*std::ranges::max_element(verhaeltnis), 2).constData());
    std::printf("Minimalprogramm mit 400x300: %s ms bis zum ersten Bild, Verhältnis %s\n",
                bench::zahl(median(bildKlein), 1).constData(), bench::zahl(median(verhaeltnisKlein), 2).constData());
    std::printf("Bibliotheken beim ersten Bild: Kontorix %lld, Minimalprogramm %lld\n",
                static_cast<long long>(letzter->bibliotheken.size()), static_cast<long long>(letzterMinimal->bibliotheken.size()));
    const QStringList spaet = mitName(letzter->bibliotheken, {QStringLiteral("libpocketsphinx"), QStringLiteral("libsphinxbase"),
                                                              QStringLiteral("libpoppler"), QStringLiteral("libpulse"),
                                                              QStringLiteral("libsndfile"), QStringLiteral("libsoxr")});
    std::printf("Sprach-, PDF- und Audiobibliotheken beim ersten Bild: %s\n",
                spaet.isEmpty() ? "keine" : qPrintable(spaet.join(QStringLiteral(", "))));
    return 0;
}
