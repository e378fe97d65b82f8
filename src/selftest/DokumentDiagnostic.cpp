/*
 * Exercises the life of a generated document inside a project: filing, late filing, check-out,
 * check-in, lock, size cap and JSON round trip. DokumentDiagnostic::run first redirects the data
 * folder, then hands over to DokumentLauf, whose sections report through one SelbsttestBericht.
 * Apart from the lock and the size cap, which use projects of their own, the sections work on the
 * shared project doku and build on what the previous ones left there, so their order is fixed. A
 * section that returns false could not be set up, and that ends the run early.
 */
#include "selftest/DokumentDiagnostic.h"

#include "model/Project.h"
#include "selftest/ErzeugtesDokument.h"
#include "selftest/SelbsttestBericht.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace kx {

namespace {

// bearbeiter checks out in the sections that work on doku; halter and fremder compete for one
// document in sperre().
const QString bearbeiter = QStringLiteral("Anna");
const QString halter = QStringLiteral("Bernd");
const QString fremder = QStringLiteral("Clara");

// Points the data folder at a private temporary folder for the run and back
// afterwards, so the working copies never land among the user's files. The
// folder lies in the cache folder, not in the system's temporary folder,
// where the check-out must never write.
class TemporaererDatenordner {
public:
    // The old value has to be read in the initialiser list, before the body overwrites the
    // variable; the destructor restores from it.
    TemporaererDatenordner()
        : m_basis(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)).filePath(QStringLiteral("kontorix")))
        , m_vorher(qEnvironmentVariable("XDG_DATA_HOME"))
        , m_hatteVorher(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
    {
        // QTemporaryDir does not create missing parent folders, so the base folder must exist
        // first.
        QDir().mkpath(m_basis);
        m_ordner = std::make_unique<QTemporaryDir>(QDir(m_basis).filePath(QStringLiteral("dokumenttest-XXXXXX")));
        // With an invalid folder the environment stays as it was; the caller then stops at
        // gueltig() before anything is checked out.
        if (m_ordner->isValid())
            qputenv("XDG_DATA_HOME", QFile::encodeName(m_ordner->path()));
    }
    ~TemporaererDatenordner()
    {
        // The temporary folder must go first, with all its contents: while it still lies in the
        // base folder, the base folder cannot be removed.
        m_ordner.reset();
        QDir().rmdir(m_basis); // only when nothing else lies there
        // The flag separates a variable that was unset from one set to an empty value, since
        // m_vorher is empty in both cases.
        if (m_hatteVorher)
            qputenv("XDG_DATA_HOME", QFile::encodeName(m_vorher));
        else
            qunsetenv("XDG_DATA_HOME");
    }
    TemporaererDatenordner(const TemporaererDatenordner&) = delete;
    TemporaererDatenordner& operator=(const TemporaererDatenordner&) = delete;

    bool gueltig() const { return m_ordner->isValid(); }

private:
    QString m_basis;
    QString m_vorher;
    bool m_hatteVorher;
    std::unique_ptr<QTemporaryDir> m_ordner;
};

Project leeresProjekt(const QString& id, const QString& name)
{
    Project p;
    p.id = id;
    p.name = name;
    return p;
}

// Passes on the result of ErzeugtesDokument::ablegen: false for content above the cap, in which
// case p stays unchanged.
bool ablegen(Project& p, const QByteArray& inhalt, const QString& name, const QString& mime, DokumentArt art,
             const QString& session)
{
    return ErzeugtesDokument{.inhalt = inhalt, .dateiname = name, .mimeTyp = mime, .art = art, .sessionId = session}.ablegen(p);
}

// Searches by kind and not by position, because filing puts new entries at the front: once the
// action plan is filed, the minutes come second. The pointer leads into p and must not be kept
// across a change to its list.
const ProjektDokument* erstesProtokoll(const Project& p)
{
    const auto it = std::find_if(p.dokumente.begin(), p.dokumente.end(),
                                 [](const ProjektDokument& d) { return d.art == DokumentArt::protokoll; });
    return it == p.dokumente.end() ? nullptr : &*it;
}

const ProjektDokument* dokument(const Project& p, const QUuid& id)
{
    const auto it = std::find_if(p.dokumente.begin(), p.dokumente.end(), [&](const ProjektDokument& d) { return d.id == id; });
    return it == p.dokumente.end() ? nullptr : &*it;
}

// The register keeps content as Base64 text, so the expected content is encoded the same way
// before it is compared.
QByteArray base64(const char* text)
{
    return QByteArray(text).toBase64();
}

// nullopt keeps an unreadable file apart from an empty one; it never equals the expected bytes, so
// a missing file fails the comparison.
std::optional<QByteArray> lies(const QString& pfad)
{
    QFile file(pfad);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// A failed open is not reported here; the sections compare the content after each call, and the
// failure shows there.
void schreib(const QString& pfad, const QByteArray& inhalt)
{
    QFile file(pfad);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(inhalt);
}

// Removes the folder that holds the file together with everything in it, so the file must lie in a
// folder of its own.
void entferneOrdnerVon(const QString& pfad)
{
    QDir(QFileInfo(pfad).path()).removeRecursively();
}

bool istOk(const Project::AuscheckErgebnis& e)
{
    return e.art == Project::AuscheckErgebnis::Art::ok;
}

class DokumentLauf {
public:
    explicit DokumentLauf(std::ostream& out) : b(QStringLiteral("Dokumente"), out) {}

    int run()
    {
        ablegenAbschnitt();
        nachtragen();
        const ProjektDokument* protokoll = erstesProtokoll(doku);
        if (!protokoll)
            return b.vorbereitungFehlgeschlagen(QStringLiteral("kein Protokoll angelegt"));
        // Taken only now because each filing creates a new id: after the replacement in
        // ablegenAbschnitt() the first id is no longer in the register.
        id = protokoll->id;
        if (!auschecken())
            return b.vorbereitungFehlgeschlagen(QStringLiteral("Auschecken fehlgeschlagen"));
        eincheckenMitAenderung();
        if (!eincheckenOhneAenderung())
            return b.vorbereitungFehlgeschlagen(QStringLiteral("zweites Auschecken fehlgeschlagen"));
        if (!auscheckenAufheben())
            return b.vorbereitungFehlgeschlagen(QStringLiteral("drittes Auschecken fehlgeschlagen"));
        if (!sperre())
            return b.vorbereitungFehlgeschlagen(QStringLiteral("Vorbereitung der Sperrprüfung fehlgeschlagen"));
        deckel();
        if (!ueberlebt())
            return b.vorbereitungFehlgeschlagen(QStringLiteral("Projekt nicht serialisierbar"));
        return b.abschluss(QStringLiteral("Ablegen, Auschecken und Einchecken tragen."));
    }

    // Public so that the caller can report a missing data folder before any section starts.
    SelbsttestBericht b;

private:
    // The three helpers below go through this lookup each time, so they see the state left by the
    // latest call on doku; if the entry is gone they give false.
    const ProjektDokument* aktuell() const { return dokument(doku, id); }
    bool ausgecheckt() const { return aktuell() && aktuell()->ausgechecktVon.has_value(); }
    bool fassung(int wert) const { return aktuell() && aktuell()->fassung == wert; }
    bool inhalt(const char* text) const { return aktuell() && aktuell()->dateiBase64 == base64(text); }

    void ablegenAbschnitt()
    {
        b.zeile(QStringLiteral("Ablegen:"));
        const QString word = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document");
        const bool abgelegt = ablegen(doku, "erste Fassung", QStringLiteral("protokoll.docx"), word, DokumentArt::protokoll,
                                      QStringLiteral("s1"));
        // Valid only up to the next filing: an insertion at the front can move the entries, so d
        // is not used after the first block of checks.
        const ProjektDokument* d = doku.dokumente.empty() ? nullptr : &doku.dokumente.front();
        b.pruefe(QStringLiteral("Dokument wird abgelegt"), abgelegt, true);
        b.pruefe(QStringLiteral("liegt im Register"), doku.dokumente.size() == 1, true);
        b.pruefe(QStringLiteral("mit Art Protokoll"), d && d->art == DokumentArt::protokoll, true);
        b.pruefe(QStringLiteral("Herkunft vermerkt"), d && d->herkunftSessionId == QStringLiteral("s1"), true);
        b.pruefe(QStringLiteral("Fassung 1"), d && d->fassung == 1, true);
        b.pruefe(QStringLiteral("nicht ausgecheckt"), d && d->ausgechecktVon.has_value(), false);

        // Same kind and same meeting as before, so the entry is replaced and the count stays 1.
        // This second content is what auschecken() later expects in the working copy.
        ablegen(doku, "zweite Erzeugung", QStringLiteral("protokoll.docx"), QStringLiteral("x"), DokumentArt::protokoll,
                QStringLiteral("s1"));
        b.pruefe(QStringLiteral("erneutes Erzeugen ersetzt"), doku.dokumente.size() == 1, true);
        // Same meeting but another kind gives a second entry, which goes in front of the minutes.
        ablegen(doku, "plan", QStringLiteral("plan.docx"), QStringLiteral("x"), DokumentArt::aktionsplan, QStringLiteral("s1"));
        b.pruefe(QStringLiteral("andere Art kommt dazu"), doku.dokumente.size() == 2, true);
    }

    // Checks when a document of a given kind from a given meeting still has to be filed. The cases
    // vary one thing at a time: the meeting, the file name and the kind.
    void nachtragen()
    {
        b.abschnitt(QStringLiteral("Nachtragen:"));
        b.pruefe(QStringLiteral("bereits abgelegtes Protokoll wird NICHT angeboten"),
                 doku.nachtragNoetig(QStringLiteral("s1"), DokumentArt::protokoll), false);
        b.pruefe(QStringLiteral("fremde Sitzung wird angeboten"), doku.nachtragNoetig(QStringLiteral("s2"), DokumentArt::protokoll),
                 true);
        // Works on a copy so that the new name does not reach doku. The answer must stay false,
        // since the origin and the kind are unchanged.
        Project umbenannt = doku;
        const auto protokoll = std::find_if(umbenannt.dokumente.begin(), umbenannt.dokumente.end(),
                                            [](const ProjektDokument& d) { return d.art == DokumentArt::protokoll; });
        if (protokoll != umbenannt.dokumente.end())
            protokoll->name = QStringLiteral("2026-08-04 Protokoll — anderer Titel.docx");
        b.pruefe(QStringLiteral("umbenanntes Meeting ändert daran nichts"),
                 umbenannt.nachtragNoetig(QStringLiteral("s1"), DokumentArt::protokoll), false);
        // Only an action plan from s9 is filed here, so minutes from the same meeting must still
        // be offered.
        Project nurPlan = leeresProjekt(QStringLiteral("np"), QStringLiteral("NurPlan"));
        ablegen(nurPlan, "plan", QStringLiteral("plan.docx"), QStringLiteral("x"), DokumentArt::aktionsplan, QStringLiteral("s9"));
        b.pruefe(QStringLiteral("Aktionsplan deckt kein Protokoll ab"),
                 nurPlan.nachtragNoetig(QStringLiteral("s9"), DokumentArt::protokoll), true);
    }

    // Leaves the document checked out and the path of its working copy in arbeitskopie;
    // eincheckenMitAenderung() needs both.
    bool auschecken()
    {
        b.abschnitt(QStringLiteral("Auschecken:"));
        const auto ergebnis = doku.dokumentAuschecken(id, bearbeiter);
        if (!istOk(ergebnis))
            return false;
        arbeitskopie = ergebnis.pfad;
        b.pruefe(QStringLiteral("Arbeitsdatei existiert"), QFileInfo::exists(arbeitskopie), true);
        // The added slash keeps a neighbouring folder such as /tmpx from counting as inside /tmp.
        b.pruefe(QStringLiteral("liegt NICHT unter /tmp"), arbeitskopie.startsWith(QDir::tempPath() + u'/'), false);
        b.pruefe(QStringLiteral("als ausgecheckt markiert"), ausgecheckt(), true);
        b.pruefe(QStringLiteral("mit Namen"), aktuell() && aktuell()->ausgechecktVon == bearbeiter, true);
        b.pruefe(QStringLiteral("Inhalt entspricht dem Register"), lies(arbeitskopie) == QByteArray("zweite Erzeugung"), true);
        return true;
    }

    // Overwrites the file on disk as a word processor would; the check-in has to notice the new
    // bytes, store them, raise the version from 1 to 2, release the lock and delete the file.
    void eincheckenMitAenderung()
    {
        b.abschnitt(QStringLiteral("Einchecken mit Änderung:"));
        schreib(arbeitskopie, "BEARBEITET in Word");
        const auto ergebnis = doku.dokumentEinchecken(id, std::nullopt);
        b.pruefe(QStringLiteral("Einchecken gelingt"), ergebnis.ok, true);
        b.pruefe(QStringLiteral("Änderung erkannt"), ergebnis.geaendert, true);
        b.pruefe(QStringLiteral("neue Bytes im Register"), inhalt("BEARBEITET in Word"), true);
        b.pruefe(QStringLiteral("Fassung auf 2"), fassung(2), true);
        b.pruefe(QStringLiteral("Sperre wieder frei"), ausgecheckt(), false);
        b.pruefe(QStringLiteral("Arbeitsdatei aufgeräumt"), QFileInfo::exists(arbeitskopie), false);
    }

    bool eincheckenOhneAenderung()
    {
        b.abschnitt(QStringLiteral("Einchecken ohne Änderung:"));
        if (!istOk(doku.dokumentAuschecken(id, bearbeiter)))
            return false;
        // The working copy comes back untouched, so the version has to stay at 2: a check-in alone
        // does not count it up.
        const auto ergebnis = doku.dokumentEinchecken(id, std::nullopt);
        b.pruefe(QStringLiteral("Einchecken gelingt"), ergebnis.ok, true);
        b.pruefe(QStringLiteral("keine Änderung gemeldet"), ergebnis.geaendert, false);
        b.pruefe(QStringLiteral("Fassung bleibt 2"), fassung(2), true);
        return true;
    }

    bool auscheckenAufheben()
    {
        b.abschnitt(QStringLiteral("Auschecken aufheben:"));
        const auto ergebnis = doku.dokumentAuschecken(id, bearbeiter);
        if (!istOk(ergebnis))
            return false;
        // This text goes to the file only; the register must keep the content of the last changed
        // check-in.
        schreib(ergebnis.pfad, "halbfertig");
        const auto liegtNoch = doku.dokumentAuscheckenAufheben(id);
        b.pruefe(QStringLiteral("Sperre frei"), ausgecheckt(), false);
        b.pruefe(QStringLiteral("Register unverändert"), inhalt("BEARBEITET in Word"), true);
        b.pruefe(QStringLiteral("Arbeitsdatei bleibt liegen"), liegtNoch.has_value(), true);
        b.pruefe(QStringLiteral("und ist noch lesbar"), liegtNoch && lies(*liegtNoch) == QByteArray("halbfertig"), true);
        // Lifting the check-out leaves the file behind, so the test clears it away itself.
        entferneOrdnerVon(ergebnis.pfad);
        return true;
    }

    bool sperre()
    {
        b.abschnitt(QStringLiteral("Sperre gegen fremden Zugriff:"));
        // A separate project keeps this lock away from doku, which is still needed for the JSON
        // round trip.
        Project r = leeresProjekt(QStringLiteral("r"), QStringLiteral("R"));
        ablegen(r, "gemeinsam", QStringLiteral("team.docx"), QStringLiteral("x"), DokumentArt::protokoll, QStringLiteral("s9"));
        if (r.dokumente.empty())
            return false;
        const QUuid teamId = r.dokumente.front().id;
        if (!istOk(r.dokumentAuschecken(teamId, halter)))
            return false;
        // Reads the holder from the entry anew on each call, so it shows the state after each
        // attempt; front() is enough because r holds a single document.
        const auto inhaber = [&] { return r.dokumente.front().ausgechecktVon; };

        const auto fremd = r.dokumentAuschecken(teamId, fremder);
        // The holder's name in the result is looked at only when the answer is belegt.
        const bool belegt = fremd.art == Project::AuscheckErgebnis::Art::belegt;
        b.pruefe(fremder + QStringLiteral(" darf NICHT auschecken"), belegt, true);
        b.pruefe(QStringLiteral("und erfährt, wer es hat"), belegt && fremd.von == halter, true);
        b.pruefe(QStringLiteral("Sperre bleibt bei ") + halter, inhaber() == halter, true);
        // A refused attempt must not touch the lock either, hence the look at the holder after
        // both refusals.
        b.pruefe(fremder + QStringLiteral(" darf NICHT einchecken"), r.dokumentEinchecken(teamId, fremder).ok, false);
        b.pruefe(QStringLiteral("Sperre danach immer noch bei ") + halter, inhaber() == halter, true);
        // The order matters: the holder may check out a second time, the holder's check-in then
        // frees the document, and only after that may fremder take it.
        b.pruefe(halter + QStringLiteral(" darf erneut auschecken"), istOk(r.dokumentAuschecken(teamId, halter)), true);
        b.pruefe(QStringLiteral("und einchecken"), r.dokumentEinchecken(teamId, halter).ok, true);
        b.pruefe(QStringLiteral("nach dem Einchecken darf ") + fremder, istOk(r.dokumentAuschecken(teamId, fremder)), true);
        // The last check-out is not checked in, so its working copy is still there; the path is
        // derived from the id and the file name, which must match the name used for filing.
        entferneOrdnerVon(Project::arbeitsPfad(teamId, QStringLiteral("team.docx")));
        return true;
    }

    void deckel()
    {
        b.abschnitt(QStringLiteral("Deckel:"));
        Project q = leeresProjekt(QStringLiteral("q"), QStringLiteral("Q"));
        // The smallest size that is refused: the cap is 10 * 1024 * 1024 = 10485760 bytes, which
        // itself still passes, and this is 10485761.
        const QByteArray zuGross(ErzeugtesDokument::maxBytes + 1, 'x');
        b.pruefe(QStringLiteral("zu große Datei wird abgelehnt"),
                 ablegen(q, zuGross, QStringLiteral("gross.docx"), QStringLiteral("x"), DokumentArt::protokoll, QStringLiteral("s1")),
                 false);
        b.pruefe(QStringLiteral("und landet NICHT im Register"), q.dokumente.empty(), true);
    }

    // Expects the state the earlier sections left in doku: version 2 and the content of the
    // changed check-in, not the text discarded in auscheckenAufheben().
    bool ueberlebt()
    {
        b.abschnitt(QStringLiteral("Überlebt Speichern und Laden:"));
        const auto bytes = encodeJson(doku);
        const auto geladen = bytes ? decodeJson<Project>(*bytes) : std::nullopt;
        if (!geladen)
            return false;
        const ProjektDokument* d = erstesProtokoll(*geladen);
        b.pruefe(QStringLiteral("Art erhalten"), d && d->art == DokumentArt::protokoll, true);
        b.pruefe(QStringLiteral("Herkunft erhalten"), d && d->herkunftSessionId == QStringLiteral("s1"), true);
        b.pruefe(QStringLiteral("Fassung erhalten"), d && d->fassung == 2, true);
        b.pruefe(QStringLiteral("Bytes erhalten"), d && d->dateiBase64 == base64("BEARBEITET in Word"), true);
        return true;
    }

    Project doku = leeresProjekt(QStringLiteral("d"), QStringLiteral("Doku"));
    // Null until run() has found the filed minutes; the sections from auschecken() on depend on
    // it.
    QUuid id;
    QString arbeitskopie;
};

} // namespace

int DokumentDiagnostic::run(std::ostream& out)
{
    // The report has to exist before the folder is tested, since it also announces that failure.
    // The folder object outlives lauf.run(), and its destructor cleans up and restores the
    // environment on both ways out.
    DokumentLauf lauf(out);
    const TemporaererDatenordner datenordner;
    if (!datenordner.gueltig())
        return lauf.b.vorbereitungFehlgeschlagen(QStringLiteral("kein temporärer Datenordner"));
    return lauf.run();
}

void DokumentDiagnostic::runAndExit()
{
    SelbsttestBericht::runAndExit(run);
}

} // namespace kx
