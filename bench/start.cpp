// Start-up on an empty data folder: time from starting the program to its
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
//   start [RUNDEN] [PROGRAMM]   rounds of one start each (default 11); another
//                               build of the program to time instead of this one
#include "support/BenchUmgebung.h"
#include "support/Zahlen.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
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

std::optional<Lauf> starten(const QString& programm, const QStringList& argumente)
{
    QTemporaryDir ordner;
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
    const int runden = argc > 1 ? bench::anzahlLesen(argv[1], "Runden") : 11;
    const QString programm = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(KX_PROGRAMM);
    const QString minimal = QStringLiteral(KX_MINIMAL);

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
        auto a = starten(programm, {QStringLiteral("--startmessung")});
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
    std::printf("Plattform: %s, %d Runden\n", plattform.constData(), runden);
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
