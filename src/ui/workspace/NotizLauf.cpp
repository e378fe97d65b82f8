#include "ui/workspace/NotizLauf.h"

#include "ai/AIError.h"
#include "ai/LLMClient.h"
#include "base/AtomicFile.h"
#include "base/Fadenpool.h"
#include "base/Paths.h"
#include "documents/Docx.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/kit/NichtUebernommen.h"

#include <QCoroFuture>
#include <QDir>
#include <QHash>

#include <algorithm>
#include <memory>

namespace kx {

namespace {

// Builds and writes the minutes file; answers the reason of a failure, empty on success.
QString schreibeProtokoll(const ProtokollDoc& protokoll, const Date& datum, const QString& pfad)
{
    const QByteArray bytes = Docx::package(Docx::bodyTeile(protokoll, datum, 0));
    if (!QDir().mkpath(QFileInfo(pfad).absolutePath()))
        return QCoreApplication::translate("kx::NotizLauf", "Ordner %1 lässt sich nicht anlegen.")
            .arg(QFileInfo(pfad).absolutePath());
    QString grund;
    return AtomicFile::write(pfad, bytes, AtomicFile::Access::standard, &grund) ? QString() : grund;
}

} // namespace

NotizLauf::NotizLauf(ProjectStore& projects, PersonStore& personen, BenutzerStore& benutzer,
                     Oeffner zeigeDatei, QObject* parent)
    : QObject(parent)
    , m_projects(projects)
    , m_personen(personen)
    , m_benutzer(benutzer)
    , m_zeigeDatei(std::move(zeigeDatei))
{
    // What a release or withdrawal cut short between the two files left
    // behind is settled once the projects are read.
    if (m_projects.laedt())
        connect(&m_projects, &Store::geladen, this, &NotizLauf::doppelteAufloesen, Qt::SingleShotConnection);
    else
        doppelteAufloesen();
}

QString NotizLauf::protokollDatei(const QUuid& notizId)
{
    return QDir(Paths::dataFolder())
        .filePath(QStringLiteral("notiz-exports/notiz-") + notizId.toString(QUuid::WithoutBraces).toUpper()
                  + QStringLiteral(".docx"));
}

void NotizLauf::setLaueft(std::optional<QUuid> id)
{
    m_laueft = id;
    Q_EMIT laufGeaendert();
}

void NotizLauf::auswerten(const Project& projekt, const Notiz& notiz)
{
    if (m_laueft)
        return;
    setLaueft(notiz.id);
    [[maybe_unused]] auto lauf = auswertenLauf(this, projekt, notiz);
}

QCoro::Task<> NotizLauf::auswertenLauf(QPointer<NotizLauf> self, Project projekt, Notiz notiz)
{
    std::optional<NotizAnalyseResult> ergebnis;
    std::exception_ptr fehler;
    try {
        auto anfrage = LLMClient().notizAnalyse({.notiz = notiz, .projekt = projekt});
        ergebnis = co_await std::move(anfrage);
    } catch (...) {
        fehler = std::current_exception();
    }
    if (!self)
        co_return;
    if (fehler)
        Q_EMIT self->gemeldet(tr("Auswertung fehlgeschlagen: ") + aiFehlerMeldung(fehler), true);
    else
        self->auswertungAnwenden(projekt.id, notiz, *ergebnis);
    self->setLaueft(std::nullopt);
}

void NotizLauf::auswertungAnwenden(const QString& projektId, const Notiz& gesendet, const NotizAnalyseResult& ergebnis)
{
    std::vector<Project::NotizAktion> aktionen;
    for (const NotizHandlung& h : ergebnis.handlungen)
        aktionen.push_back({.titel = h.titel, .art = h.art, .owner = h.owner, .frist = h.frist, .beleg = h.beleg});
    std::optional<qint64> angelegt;
    const bool uebernommen
        = m_projects.aendern(projektId, [&](Project& p) { return (angelegt = p.notizAuswertungUebernehmen(gesendet, aktionen)).has_value(); });
    if (!uebernommen && angelegt)
        Q_EMIT gemeldet(NichtUebernommen::text(m_projects), true);
    else if (!angelegt)
        Q_EMIT gemeldet(tr("Notiz nicht mehr im Projekt — Ergebnis verworfen."), true);
    else if (aktionen.empty())
        Q_EMIT gemeldet(tr("Kein Satz enthielt eine Handlung — die Notiz bleibt als Nachweis."), false);
    else if (*angelegt > 0)
        Q_EMIT gemeldet(tr("%n Vorschläge im PL-Dialog — dort bestätigen.", nullptr, int(*angelegt)), false);
    else
        Q_EMIT gemeldet(tr("%1 Handlungen erkannt, alle bereits als Aufgabe oder Vorschlag vorhanden.")
                            .arg(qint64(aktionen.size())),
                        false);
}

void NotizLauf::protokollErzeugen(const Project& projekt, const Notiz& notiz)
{
    if (notiz.protokoll) {
        liefere(*notiz.protokoll, notiz);
        return;
    }
    if (m_laueft)
        return;
    setLaueft(notiz.id);
    [[maybe_unused]] auto lauf = protokollLauf(this, projekt, notiz);
}

QCoro::Task<> NotizLauf::protokollLauf(QPointer<NotizLauf> self, Project projekt, Notiz notiz)
{
    std::optional<ProtokollDoc> protokoll;
    std::exception_ptr fehler;
    try {
        auto anfrage = LLMClient().protokoll({.transcript = notiz.aktuelleFassung().text,
                                              .meetingDate = notiz.erstelltAm,
                                              .projektName = projekt.name,
                                              .personen = self->m_personen.personen(),
                                              .beteiligte = projekt.beteiligte});
        protokoll = co_await std::move(anfrage);
    } catch (...) {
        fehler = std::current_exception();
    }
    if (!self)
        co_return;
    if (fehler) {
        Q_EMIT self->gemeldet(tr("Protokoll fehlgeschlagen: ") + aiFehlerMeldung(fehler), true);
    } else {
        if (self->protokollAblegen(projekt.id, notiz.id, *protokoll))
            Q_EMIT self->gemeldet(tr("Protokoll erzeugt."), false);
        else
            Q_EMIT self->gemeldet(tr("Protokoll erzeugt, aber nicht an der Notiz gespeichert — die Notiz gibt es nicht mehr."), true);
        self->liefere(*protokoll, notiz);
    }
    self->setLaueft(std::nullopt);
}

bool NotizLauf::protokollAblegen(const QString& projektId, const QUuid& notizId, const ProtokollDoc& protokoll)
{
    // The minutes go onto the note wherever it lives now: its project, or the drafts after a withdrawal.
    return m_projects.aendern(projektId, [&](Project& p) { return notizProtokollSetzen(p, notizId, protokoll); })
        || m_benutzer.aendern(notizId, [&](Notiz& n) { n.protokoll = protokoll; });
}

void NotizLauf::liefere(const ProtokollDoc& protokoll, const Notiz& notiz)
{
    [[maybe_unused]] auto lauf = liefereLauf(this, protokoll, notiz);
}

QCoro::Task<> NotizLauf::liefereLauf(QPointer<NotizLauf> self, ProtokollDoc protokoll, Notiz notiz)
{
    const QString pfad = protokollDatei(notiz.id);
    const Date datum = notiz.erstelltAm;
    QFuture<QString> schreiben = Fadenpool::allgemein().zukunft([protokoll, datum, pfad] { return schreibeProtokoll(protokoll, datum, pfad); });
    const QString fehler = co_await schreiben;
    if (!self)
        co_return;
    if (!fehler.isEmpty()) {
        Q_EMIT self->gemeldet(tr("Protokoll gespeichert, Datei nicht geschrieben: ") + fehler, true);
        co_return;
    }
    if (self->m_zeigeDatei)
        self->m_zeigeDatei(QUrl::fromLocalFile(pfad), [self](const std::optional<QString>& fehler) {
            if (self && fehler)
                Q_EMIT self->gemeldet(*fehler, true);
        });
}

std::optional<NotizLauf::Freigabe> NotizLauf::insProjekt(const Notiz& entwurf)
{
    Freigabe freigabe;
    bool geschrieben = false;
    if (const Project* halter = m_projects.notizHalter(entwurf.id, entwurf.projektId)) {
        freigabe.herausgenommenAus = halter->name;
        geschrieben = m_projects.aendernBeide(halter->id, entwurf.projektId,
                                              [&](Project& von, Project& nach) { return notizUmziehen(von, nach, entwurf); });
    } else {
        geschrieben = m_projects.aendern(entwurf.projektId, [&](Project& p) { notizFreigeben(p, entwurf); });
    }
    if (!geschrieben)
        return std::nullopt;
    // The draft goes once the projects file holds the note, and only while
    // no withdrawal meanwhile made it a draft again.
    m_projects.nachErfolg(this, [this, projektId = entwurf.projektId, id = entwurf.id, zug = zugBeginnen(entwurf.id)] {
        if (letzterZug(id, zug) && imProjekt(projektId, id))
            m_benutzer.entfernen(id);
    });
    return freigabe;
}

void NotizLauf::inEntwuerfe(const QString& projektId, const Notiz& notiz)
{
    Notiz entwurf = notiz;
    entwurf.zustand = Notiz::Zustand::entwurf;
    // A draft of this id that the sync brought with work of its own is no
    // leftover: it stays beside, under a new id, instead of being replaced.
    m_benutzer.bereinigen([&](std::vector<Notiz>& entwuerfe) { return notizEntwurfBeiseite(entwuerfe, notiz); });
    m_benutzer.anlegen(entwurf);
    // The note leaves the project once the drafts file holds it, and only
    // while the drafts still hold this draft and no release took it back
    // meanwhile.
    m_benutzer.nachErfolg(this, [this, projektId, entwurf, zug = zugBeginnen(notiz.id)] {
        if (letzterZug(entwurf.id, zug) && entwurfDa(entwurf))
            // A project gone meanwhile needs no taking out; a refusal is named by the store's banner.
            (void)m_projects.aendern(projektId, [&](Project& p) { notizHerausnehmen(p, entwurf.id); });
    });
}

quint64 NotizLauf::zugBeginnen(const QUuid& notizId)
{
    m_zuege.insert(notizId, ++m_letzterZug);
    return m_letzterZug;
}

bool NotizLauf::entwurfDa(const Notiz& entwurf) const
{
    // Typing in a draft changes the text of its versions, never which they
    // are; a sync that took the server's drafts over may bring another draft
    // of the id (one set aside here) without the note.
    const std::vector<Notiz>& entwuerfe = m_benutzer.entwuerfe();
    const auto it = std::ranges::find(entwuerfe, entwurf.id, &Notiz::id);
    return it != entwuerfe.end() && std::ranges::equal(it->fassungen, entwurf.fassungen, {}, &NotizFassung::id, &NotizFassung::id);
}

bool NotizLauf::imProjekt(const QString& projektId, const QUuid& notizId) const
{
    const Project* p = m_projects.project(projektId);
    return p && std::ranges::find(p->notizen, notizId, &Notiz::id) != p->notizen.end();
}

void NotizLauf::doppelteAufloesen()
{
    QHash<QUuid, const Notiz*> freigegeben;
    for (const Project& p : m_projects.projects())
        for (const Notiz& n : p.notizen)
            freigegeben.insert(n.id, &n);
    m_benutzer.bereinigen([&](std::vector<Notiz>& entwuerfe) {
        return notizDoppelteAufloesen(entwuerfe, [&](const QUuid& id) { return freigegeben.value(id); });
    });
}

} // namespace kx
