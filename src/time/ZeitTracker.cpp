#include "time/ZeitTracker.h"

#include "base/AtomicFile.h"
#include "base/Clock.h"
#include "base/Paths.h"
#include "base/SafePath.h"
#include "base/SystemFehler.h"
#include "stores/ProjectStore.h"
#include "time/SchlafWaechter.h"
#include "time/Zeitbuchung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <utility>

namespace kx {

Q_LOGGING_CATEGORY(zeitLog, "kontorix.zeit")

namespace {

// Local days come from the system's zone, asked afresh at every use.
QTimeZone zone()
{
    return QTimeZone::systemTimeZone();
}

double gearbeitet(const ZeitLauf& lauf, Date jetzt)
{
    return Zeitlogik::gearbeitet(lauf.abschnitte, jetzt);
}

// Where an unreadable run file goes before a new run takes its name; a
// number follows where that is taken.
QString beiseiteName(int nummer)
{
    const QString zeit = Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (nummer < 2)
        return ZeitTracker::datei() + QStringLiteral(".defekt-") + zeit;
    return ZeitTracker::datei() + QStringLiteral(".defekt-%1-%2").arg(zeit).arg(nummer);
}

QString schreibFehlerText(const QString& grund)
{
    return ZeitTracker::tr("Die laufende Zeiterfassung lässt sich nicht sichern (%1: %2). Sie läuft nur im Speicher "
                           "weiter; jede Änderung versucht es erneut.")
        .arg(QDir::toNativeSeparators(ZeitTracker::datei()), grund);
}

} // namespace

ZeitTracker::ZeitTracker(ProjectStore& projekte, QObject* parent)
    : QObject(parent)
    , m_projekte(projekte)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &ZeitTracker::tick);
    connect(&m_projekte.writer(), &StoreWriter::written, this, &ZeitTracker::abschlussPruefen);
    // Restoring asks the projects whether a stop had booked already: only once they are read.
    if (m_projekte.laedt())
        connect(&m_projekte, &Store::geladen, this, [this] { wiederherstellen(Date::now()); },
                Qt::SingleShotConnection);
    else
        wiederherstellen(Date::now());
}

ZeitTracker::~ZeitTracker()
{
    m_schreiber.warten();
}

void ZeitTracker::beobachteSchlaf(const QDBusConnection& bus)
{
    m_schlaf = std::make_unique<SchlafWaechter>(bus);
    connect(m_schlaf.get(), &SchlafWaechter::schlafKommt, this, &ZeitTracker::schlafKommt);
}

bool ZeitTracker::haeltSchlafsperre() const
{
    return m_schlaf && m_schlaf->haeltSperre();
}

QString ZeitTracker::datei()
{
    return QDir(Paths::dataFolder()).filePath(QStringLiteral("zeitlauf.json"));
}

void ZeitTracker::setDeckelGegriffen(bool gegriffen)
{
    m_deckelGeschlossen = !gegriffen && m_lauf.has_value();
    if (m_deckelGegriffen == gegriffen)
        return;
    m_deckelGegriffen = gegriffen;
    Q_EMIT deckelGegriffenChanged(gegriffen);
}

double ZeitTracker::pausenDauer(Date jetzt) const
{
    if (!m_lauf)
        return 0.0;
    const double wand = jetzt.secondsSince2001 - m_lauf->start(jetzt).secondsSince2001;
    return std::max(0.0, wand - gearbeitet(*m_lauf, jetzt));
}

void ZeitTracker::starte(const QString& projektId, const QString& projektName, Date jetzt)
{
    abschlussAbwarten();
    setAutoPause(std::nullopt);
    Lauf lauf;
    lauf.projektId = projektId;
    lauf.projektName = projektName;
    lauf.abschnitte = {{jetzt, std::nullopt}};
    m_deckelGeschlossen = false;
    setLauf(std::move(lauf));
    sichern();
    starteTicken();
}

void ZeitTracker::aendereLauf(const std::function<void(Lauf&)>& aenderung)
{
    if (!m_lauf)
        return;
    Lauf lauf = *m_lauf;
    aenderung(lauf);
    setLauf(std::move(lauf));
    sichern();
}

void ZeitTracker::pause(Date jetzt)
{
    if (!m_lauf || m_lauf->pausiert() || m_lauf->abschnitte.empty())
        return;
    Lauf lauf = *m_lauf;
    lauf.abschnitte.back().bis = jetzt;
    setLauf(std::move(lauf));
    setVergangen(gearbeitet(*m_lauf, jetzt));
    sichern();
}

void ZeitTracker::weiter(Date jetzt)
{
    setAutoPause(std::nullopt);
    if (!m_lauf || !m_lauf->pausiert())
        return;
    Lauf lauf = *m_lauf;
    lauf.abschnitte.push_back({jetzt, std::nullopt});
    setLauf(std::move(lauf));
    sichern();
    starteTicken();
}

std::optional<ZeitTracker::Ergebnis> ZeitTracker::stopp(Date jetzt)
{
    if (!m_lauf)
        return std::nullopt;
    Ergebnis ergebnis{*m_lauf, Zeitlogik::tagesSummen(Zeitlogik::gekappt(m_lauf->abschnitte, jetzt), jetzt, zone())};
    beende();
    loescheDatei();
    return ergebnis;
}

// The order makes a crash at any point harmless: first the file records
// which entries are about to be booked, then the store takes them, and the
// file goes only once the store has written them (abschlussPruefen). A
// restart that finds the file checks the store for those entries.
ZeitTracker::Abschluss ZeitTracker::stoppeUndBuche(Date jetzt, const std::optional<QUuid>& personId)
{
    if (!m_lauf)
        return {};
    if (const auto& sperre = m_projekte.ladeFehler())
        return {false, *sperre};
    if (m_projekte.laedt())
        return {false, tr("Die Projekte werden noch geladen — bitte gleich noch einmal versuchen.")};
    const Lauf lauf = *m_lauf;
    const auto tage = Zeitlogik::tagesSummen(Zeitlogik::gekappt(lauf.abschnitte, jetzt), jetzt, zone());
    const Project* projekt = m_projekte.project(lauf.projektId);
    if (!projekt) {
        double stunden = 0.0;
        for (const auto& tag : tage)
            stunden += tag.stunden;
        beende();
        loescheDatei();
        return {.beendet = true, .meldung = {}, .ungebucht = Ungebucht{lauf.projektName, stunden}};
    }

    const auto eintraege = lauf.eintraege(tage, personId, Date::now());

    // The record holds the run paused at the stop, so that a restart books the same hours.
    Lauf vermerk = lauf;
    if (!vermerk.abschnitte.empty() && !vermerk.pausiert())
        vermerk.abschnitte.back().bis = jetzt;
    vermerk.zuletztGesehen = jetzt;
    vermerk.buchungIds.clear();
    for (const auto& t : eintraege)
        vermerk.buchungIds.push_back(t.id);
    QDir().mkpath(Paths::dataFolder());
    if (!schreibe(vermerk))
        return {false, tr("Die Zeit wurde nicht gebucht, weil sich %1 nicht schreiben lässt. "
                          "Die Zeiterfassung läuft weiter.")
                           .arg(QDir::toNativeSeparators(datei()))};

    const QString projektId = projekt->id;
    beende();
    m_abschlussOffen = true;
    // The project was found above on this thread and the hours are finite,
    // so the change is taken; the record file covers a crash meanwhile.
    (void)m_projekte.aendern(projektId, [&](Project& p) {
        for (const auto& t : eintraege)
            Zeitbuchung::lege(t, lauf.aufgabeId, p);
    });
    abschlussPruefen();
    return {true, {}};
}

void ZeitTracker::verwerfen()
{
    abschlussAbwarten();
    beende();
    loescheDatei();
}

std::optional<Zeitlogik::Bereich> ZeitTracker::startGrenzen(Date jetzt) const
{
    if (!m_lauf)
        return std::nullopt;
    return Zeitlogik::startGrenzen(m_lauf->abschnitte, jetzt, zone());
}

std::optional<Zeitlogik::Bereich> ZeitTracker::endeGrenzen(Date jetzt) const
{
    if (!m_lauf)
        return std::nullopt;
    return Zeitlogik::endeGrenzen(m_lauf->abschnitte, jetzt);
}

bool ZeitTracker::korrigiereStart(Date neu, Date jetzt)
{
    if (!m_lauf)
        return false;
    auto abschnitte = Zeitlogik::verschiebeStart(m_lauf->abschnitte, neu, jetzt, zone());
    if (!abschnitte)
        return false;
    aendereLauf([&](Lauf& lauf) { lauf.abschnitte = std::move(*abschnitte); });
    setVergangen(gearbeitet(*m_lauf, jetzt));
    m_deckelGeschlossen = false; // corrected times are asked about afresh
    pruefeDeckel();
    return true;
}

bool ZeitTracker::korrigiereLetztesEnde(Date neu, Date jetzt)
{
    if (!m_lauf)
        return false;
    auto abschnitte = Zeitlogik::verschiebeLetztesEnde(m_lauf->abschnitte, neu, jetzt);
    if (!abschnitte)
        return false;
    aendereLauf([&](Lauf& lauf) { lauf.abschnitte = std::move(*abschnitte); });
    setVergangen(gearbeitet(*m_lauf, jetzt));
    m_deckelGeschlossen = false; // corrected times are asked about afresh
    pruefeDeckel();
    return true;
}

void ZeitTracker::tick()
{
    if (!m_lauf || m_lauf->pausiert())
        return;
    const Date jetzt = Date::now();
    const std::optional<Date> vorher = std::exchange(m_letzterTick, jetzt);
    // A clock that moved too far since the last tick means a sleep nobody
    // announced, a frozen machine or a changed clock: the work ends at the last tick.
    if (vorher && !m_lauf->abschnitte.empty()
        && std::abs(jetzt.secondsSince2001 - vorher->secondsSince2001) > toleranzSekunden) {
        Lauf lauf = *m_lauf;
        lauf.abschnitte.back().bis = *vorher;
        setLauf(std::move(lauf));
        setVergangen(gearbeitet(*m_lauf, jetzt));
        setAutoPause(AutoPause::ruhezustand);
        sichern();
        return;
    }
    setVergangen(gearbeitet(*m_lauf, jetzt));
    pruefeDeckel();
    // Only the file needs the moment last seen; no view shows it.
    if (++m_tick % sicherungsTakt == 0) {
        m_lauf->zuletztGesehen = jetzt;
        sichernImHintergrund();
    }
}

void ZeitTracker::wiederherstellen(Date jetzt)
{
    // A folder there holds no run: a write fails on it and says so.
    const QFileInfo info(datei());
    if ((!info.exists() && !info.isSymLink()) || (info.isDir() && !info.isSymLink()))
        return;
    // Never opened as it is: a FIFO there would hold the start.
    QString grund;
    const auto bytes = SafePath::readRegularFile(datei(), &grund);
    if (!bytes) {
        m_dateiDefekt = true;
        qCInfo(zeitLog).noquote() << "zeitlauf.json ist nicht lesbar:" << grund;
        return;
    }
    auto lauf = decodeJson<ZeitLauf>(*bytes, &grund);
    if (!lauf) {
        m_dateiDefekt = true;
        qCInfo(zeitLog).noquote() << "zeitlauf.json wird nicht übernommen:" << grund;
        return;
    }
    // A locked store cannot tell whether an interrupted stop has booked; the record stays.
    if (!lauf->buchungIds.empty() && !m_projekte.ladeFehler()) {
        if (laengstGebucht(*lauf)) {
            loescheDatei();
            return;
        }
        lauf->buchungIds.clear();
    }
    auto luecke = Zeitlogik::schliesseLuecke(lauf->abschnitte, lauf->zuletztGesehen, jetzt, toleranzSekunden);
    lauf->abschnitte = std::move(luecke.abschnitte);
    if (luecke.gekappt)
        setAutoPause(AutoPause::appWarZu);
    setLauf(std::move(lauf));
    if (gearbeitet(*m_lauf, Date::now()) > Zeitlogik::deckelSekunden)
        setDeckelGegriffen(true);
    starteTicken();
}

bool ZeitTracker::laengstGebucht(const Lauf& lauf) const
{
    const Project* projekt = m_projekte.project(lauf.projektId);
    if (!projekt)
        return false;
    const auto vermerkt = [&](const Taetigkeit& t) {
        return std::find(lauf.buchungIds.begin(), lauf.buchungIds.end(), t.id) != lauf.buchungIds.end();
    };
    if (std::any_of(projekt->zeitEingang.begin(), projekt->zeitEingang.end(), vermerkt))
        return true;
    return std::any_of(projekt->aufgaben.begin(), projekt->aufgaben.end(), [&](const ProjektAufgabe& a) {
        return std::any_of(a.taetigkeiten.begin(), a.taetigkeiten.end(), vermerkt);
    });
}

void ZeitTracker::sichern()
{
    if (m_lauf)
        schreibe(*m_lauf);
}

void ZeitTracker::sichernImHintergrund()
{
    const auto bytes = m_lauf ? encodeJson(*m_lauf) : std::nullopt;
    if (!bytes)
        return;
    if (m_dateiDefekt) {
        schreibe(*m_lauf);
        return;
    }
    // A periodic write that fails is made again at the next period; the run
    // lives on in memory, and every change of it saves at once (sichern).
    // Its outcome counts only while no later write has been made.
    const quint64 nummer = ++m_schreibNummer;
    m_schreiber.starten([this, nummer, bytes = *bytes, pfad = datei()] {
        QString grund;
        const bool geschrieben = AtomicFile::write(pfad, bytes, AtomicFile::Access::standard, &grund);
        QMetaObject::invokeMethod(this, [this, nummer, geschrieben, grund] {
            if (nummer == m_schreibNummer)
                setSpeicherFehler(geschrieben ? std::nullopt : std::optional(schreibFehlerText(grund)));
        });
    });
}

bool ZeitTracker::schreibe(const Lauf& lauf)
{
    m_schreiber.warten();
    ++m_schreibNummer;
    QString grund;
    const auto bytes = encodeJson(lauf, &grund);
    if (!bytes) {
        setSpeicherFehler(schreibFehlerText(grund));
        return false;
    }
    if (m_dateiDefekt) {
        // What the file holds stays whole under another name; while it cannot move, nothing replaces it.
        if (!beiseitelegen(&grund)) {
            setSpeicherFehler(tr("%1 lässt sich nicht lesen und nicht beiseitelegen (%2); sie wird nicht überschrieben. "
                                 "Die Zeiterfassung läuft nur im Speicher.")
                                  .arg(QDir::toNativeSeparators(datei()), grund));
            return false;
        }
        m_dateiDefekt = false;
    }
    const bool geschrieben = AtomicFile::write(datei(), *bytes, AtomicFile::Access::standard, &grund);
    setSpeicherFehler(geschrieben ? std::nullopt : std::optional(schreibFehlerText(grund)));
    return geschrieben;
}

bool ZeitTracker::beiseitelegen(QString* grund)
{
    // Gone meanwhile (ENOENT): nothing to keep.
    return SafePath::zumFreienNamen(datei(), beiseiteName, grund).has_value() || errno == ENOENT;
}

void ZeitTracker::setSpeicherFehler(std::optional<QString> fehler)
{
    if (m_speicherFehler == fehler)
        return;
    m_speicherFehler = std::move(fehler);
    Q_EMIT speicherFehlerChanged();
}

void ZeitTracker::loescheDatei()
{
    m_schreiber.warten();
    QFile::remove(datei());
}

void ZeitTracker::starteTicken()
{
    m_timer.start();
    const Date jetzt = Date::now();
    m_letzterTick = jetzt;
    setVergangen(m_lauf ? gearbeitet(*m_lauf, jetzt) : 0.0);
}

void ZeitTracker::beende()
{
    ++m_schreibNummer;
    setSpeicherFehler(std::nullopt); // a run that ended has nothing left to save
    setLauf(std::nullopt);
    setVergangen(0.0);
    m_timer.stop();
    m_letzterTick.reset();
}

void ZeitTracker::schlafKommt()
{
    if (!m_lauf || m_lauf->pausiert())
        return;
    pause(Date::now());
    setAutoPause(AutoPause::ruhezustand);
}

// A new run must not overwrite the record of a booking the store has not written yet.
void ZeitTracker::abschlussAbwarten()
{
    if (!m_abschlussOffen)
        return;
    m_projekte.flush();
    abschlussPruefen();
    m_abschlussOffen = false;
}

void ZeitTracker::abschlussPruefen()
{
    if (!m_abschlussOffen || !m_projekte.writer().idle() || m_projekte.speicherFehler())
        return;
    m_abschlussOffen = false;
    if (!m_lauf)
        loescheDatei();
}

void ZeitTracker::setLauf(std::optional<Lauf> lauf)
{
    m_lauf = std::move(lauf);
    Q_EMIT laufChanged();
}

void ZeitTracker::setAutoPause(std::optional<AutoPause> grund)
{
    if (m_autoPause == grund)
        return;
    m_autoPause = grund;
    Q_EMIT autoPauseChanged();
}

void ZeitTracker::setVergangen(double sekunden)
{
    if (m_vergangen == sekunden)
        return;
    m_vergangen = sekunden;
    Q_EMIT vergangenChanged(sekunden);
}

void ZeitTracker::pruefeDeckel()
{
    if (!m_deckelGeschlossen && m_vergangen > Zeitlogik::deckelSekunden)
        setDeckelGegriffen(true);
}

} // namespace kx
