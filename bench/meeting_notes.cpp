// Typing in the notes of a meeting page while the store holds 2 000
// meetings: each keystroke until the page is repainted, beside the bare store
// change of the same edit in the same run, and the UI thread's processor time
// per keystroke (the wall time on a busy machine also holds waits for a core).
//
//   meeting_notes [keys]   prints the figures; keys per measurement (default 60)
//   meeting_notes --zeigen PNG   shows the page on the screen's size with a few
//                          notes typed and saves a screenshot of it as PNG
#include "base/JsonCoding.h"
#include "base/Ortszeit.h"
#include "base/Paths.h"
#include "model/Session.h"
#include "meetings/RecordingController.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/BenchUmgebung.h"
#include "support/NichtGemessen.h"
#include "support/Zahlen.h"
#include "ui/meeting/SessionDetail.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

using namespace kx;
using namespace Qt::StringLiterals;

// Builds a sessions file from generated meetings, loads it through the real stores and opens the
// newest meeting in a page. The id returned by datenErzeugen ties the steps together: it picks the
// meeting for the page and later the one changed directly in the store. Both measurements run
// through messen, so their figures are formed the same way. The order matters: the file is written
// before the stores are constructed, and the page is destroyed before the bare store change is
// timed.
constexpr int meetings = 2000;
constexpr int segmenteJeMeeting = 120;
constexpr int segmenteGeoeffnet = 600;

// Counts processor time of the calling thread only, so only the difference between two calls on
// the same thread means anything. Seconds and nanoseconds are joined into milliseconds: 2 s and
// 500,000 ns give 2000.5.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

Session meeting(int i, int segmente)
{
    static const QStringList saetze{u"Eva: Die Fassade ist im Verzug, das Muster liegt aber vor."_s,
                                    u"Jan: Das Gerüst kommt zwei Wochen später, die Statik klärt der Prüfingenieur."_s,
                                    u"Ole: Angebot für den Nachtrag bis Freitag einholen & an die Bauleitung."_s};
    Session s;
    // Starts lie seven hours apart, so the ids, which are formatted from the start to the second,
    // stay distinct, and a higher i is a later meeting.
    const QDateTime start = QDateTime(QDate(2024, 1, 8), QTime(9, 0)).addSecs(qint64(i) * 3600 * 7);
    s.id = start.toString(u"yyyyMMdd-HHmmss"_s);
    s.title = u"Baubesprechung "_s + QString::number(i);
    s.createdAt = Date::fromDateTime(start);
    s.status = SessionStatus::analyzed;
    s.duration = segmente * 6.0;
    // Segments start every 6 and last 5.5, leaving a gap of 0.5: k = 2 runs from 12.0 to 17.5 and
    // takes the third sentence, k = 3 begins with the first again. 600 segments therefore match a
    // duration of 3600.
    for (int k = 0; k < segmente; ++k)
        s.segments.push_back({.start = k * 6.0, .end = k * 6.0 + 5.5, .text = saetze[k % saetze.size()]});
    Analysis a;
    a.summary = u"Fassade, Gerüst und Nachträge besprochen; das Muster ist freigegeben."_s;
    a.teilnehmer = {u"Eva Roth"_s, u"Jan Meyer"_s, u"Ole Berg"_s};
    a.entscheidungen = {u"Muster B wird genommen"_s};
    a.offeneFragen = {u"Wer prüft die Statik?"_s};
    for (int k = 0; k < 6; ++k)
        a.todos.push_back({.id = QUuid::createUuid(), .aufgabe = u"Aufgabe "_s + QString::number(k), .owner = u"Eva Roth"_s});
    for (int k = 0; k < 4; ++k)
        a.themen.push_back({.id = QUuid::createUuid(), .titel = u"Thema "_s + QString::number(k),
                            .punkte = {u"Punkt eins"_s, u"Punkt zwei"_s}, .ergebnis = u"geklärt"_s,
                            .zeitmarke = u"03:10"_s});
    s.analysis = std::move(a);
    return s;
}

// Returns the id of the meeting with the long transcript, or an empty string if the file could not
// be opened, written or committed; main then stops without figures. The long one is made last (i =
// 1999), so after the reversal it is at the front.
QString datenErzeugen()
{
    std::vector<Session> alle;
    for (int i = 0; i < meetings; ++i)
        alle.push_back(meeting(i, i == meetings - 1 ? segmenteGeoeffnet : segmenteJeMeeting));
    std::ranges::reverse(alle); // newest first, as the store keeps them
    const QString ordner = Paths::dataFolder();
    QDir().mkpath(ordner);
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed write
    // leaves no half-written sessions.json for the store to load.
    QSaveFile f(ordner + u"/sessions.json"_s);
    if (!f.open(QIODevice::WriteOnly) || f.write(*encodeJson(alle)) < 0 || !f.commit())
        return {};
    return alle.front().id;
}

struct Messung {
    double medianMs = 0;
    double hoechstMs = 0;
    double cpuMs = 0; // per key
};

// Needs at least one key, since it divides by the count and reads the middle element. With 60 keys
// the median is element 30 of the sorted times, the upper of the two middle ones. Wall time is
// taken per key, but processor time once around the whole loop and then divided, so it is a mean
// that also holds the small cost of the timing itself.
Messung messen(int tasten, const std::function<void(int)>& taste)
{
    std::vector<double> zeiten;
    const double cpuStart = threadCpuMs();
    for (int i = 0; i < tasten; ++i) {
        QElapsedTimer t;
        t.start();
        taste(i);
        zeiten.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const double cpu = (threadCpuMs() - cpuStart) / tasten;
    std::ranges::sort(zeiten);
    return {zeiten[zeiten.size() / 2], zeiten.back(), cpu};
}

// Everything the key left to do: the follow of the next turn and the paint.
void bisGemalt()
{
    // Handling one pass can queue more work, such as a zero timer or a repaint request, which a
    // later pass picks up. The fixed count keeps the wait bounded.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

} // namespace

// Finds the notes field by its accessible name, as main does, and sets the whole text at once,
// because nothing is timed here. The result is the exit status: 0 if the PNG was saved, otherwise
// 1.
int zeigen(SessionDetail& seite, const QString& png)
{
    seite.setGeometry(QApplication::primaryScreen()->availableGeometry());
    seite.show();
    for (QPlainTextEdit* e : seite.findChildren<QPlainTextEdit*>())
        if (e->accessibleName() == u"Notizen"_s)
            e->setPlainText(u"Gerüst kommt zwei Wochen später; Statik klärt Eva."_s);
    bench::warten(1500);
    return QApplication::primaryScreen()->grabWindow(0).save(png) ? 0 : 1;
}

int main(int argc, char* argv[])
{
    Ortszeit::festlegen();
    // Declared before the application and the stores, so it is destroyed after them and the folder
    // outlasts everything that works in it.
    QTemporaryDir tmp;
    bench::privateUmgebung(tmp.path());
    const bool bild = argc == 3 && QByteArrayView(argv[1]) == "--zeigen";
    const int tasten = argc > 1 && !bild ? bench::anzahlLesen(argv[1], "Anzahl der Tasten") : 60;
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"kontorix"_s);
    const QString id = datenErzeugen();
    if (id.isEmpty())
        return bench::nichtGemessen("meeting_notes", "Daten nicht geschrieben");

    SessionStore sessions;
    ProjectStore projects;
    PersonStore personen;
    RecordingController controller;
    // Guards the dereference of the session below, and makes sure the figures belong to the full
    // number of meetings.
    if (int(sessions.sessions().size()) != meetings || !sessions.session(id))
        return bench::nichtGemessen("meeting_notes", "Besprechungen nicht geladen");

    // Declared after the stores and the controller, so the page goes first on every return path,
    // including the one through zeigen.
    auto seite = std::make_unique<SessionDetail>(*sessions.session(id), sessions, projects, personen, controller);
    if (bild)
        return zeigen(*seite, QString::fromLocal8Bit(argv[2]));
    seite->resize(1600, 1000);
    seite->show();
    bisGemalt();
    // Points into the page, which owns the field; it must not be used once the page is reset.
    QPlainTextEdit* notizen = nullptr;
    for (QPlainTextEdit* e : seite->findChildren<QPlainTextEdit*>())
        if (e->accessibleName() == u"Notizen"_s)
            notizen = e;
    if (!notizen)
        return bench::nichtGemessen("meeting_notes", "kein Notizfeld auf der Seite");
    notizen->setFocus();
    // Cycles through the alphabet: 0 gives a, 25 gives z, 26 gives a again. Each key is one UTF-16
    // unit, so the text's length equals the number of keys.
    const auto zeichen = [](int i) { return QString(QChar(u'a' + i % 26)); };

    const Messung taste = messen(tasten, [&](int i) {
        QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, zeichen(i));
        // sendEvent returns only after the key has been handled, so the time taken covers the
        // handling and then the event passes that paint it.
        QApplication::sendEvent(notizen->viewport(), &druck);
        bisGemalt();
    });
    // Read now because the field is destroyed with the page on the next line.
    const QString getippt = notizen->toPlainText();
    seite.reset();
    // Works off events still queued from the page, so they don't run into the next measurement.
    bisGemalt();
    // The bare change path of the same edit: no page follows it.
    const Messung update = messen(tasten, [&](int i) {
        // Appends the same letters as the typed run, one per call. No events are processed in
        // between, so anything the store defers to the event loop is not in these times.
        kx::bench::genommen(sessions.aendern(id, [&](Session& s) { s.notes += zeichen(i); }), "meeting_notes");
    });
    // Comes after the timing, so its cost is not part of the figures.
    sessions.flush();

    std::printf("Daten: %d Meetings, das geöffnete mit %d Segmenten\n", meetings, segmenteGeoeffnet);
    std::printf("Tastendruck in den Notizen bis gemalt: Median %s ms, höchstens %s ms (Grenze 16 ms)\n",
                bench::zahl(taste.medianMs, 2).constData(), bench::zahl(taste.hoechstMs, 2).constData());
    std::printf("  Prozessorzeit des UI-Threads je Taste: %s ms\n", bench::zahl(taste.cpuMs, 2).constData());
    std::printf("SessionStore::aendern derselben Änderung (ohne Seite): Median %s ms, höchstens %s ms, Prozessorzeit %s ms\n",
                bench::zahl(update.medianMs, 2).constData(), bench::zahl(update.hoechstMs, 2).constData(),
                bench::zahl(update.cpuMs, 2).constData());
    // A median of 4 ms against 0.5 ms prints 8.0; a store median of zero prints 0 instead of
    // dividing by it.
    std::printf("Verhältnis Tastendruck / Änderung: %s\n",
                bench::zahl(update.medianMs > 0 ? taste.medianMs / update.medianMs : 0, 1).constData());
    // The typed text must have arrived whole, or the figures measure something else.
    if (getippt.size() != tasten) {
        // The figures are already on standard output by now; the exit status of 1 is what marks
        // them as invalid.
        std::fprintf(stderr, "Fehler: %lld Zeichen in den Notizen statt %d\n", qint64(getippt.size()), tasten);
        return 1;
    }
    return 0;
}
