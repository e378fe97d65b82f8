/*
 * Exports a meeting's minutes as a Word document. A menu entry calls exportieren, which gathers
 * everything into a Lauf and starts the coroutine laufen. That takes the cached minutes or asks
 * the LLM, writes the file on a worker thread, has ablegen put the document into the project and
 * reports back through fertig, which turns the outcome into signals. The coroutine is static and
 * holds the page and the stores through QPointer, because any of them may disappear while it
 * waits.
 */
#include "ui/meeting/WordProtokoll.h"

#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "base/Fadenpool.h"
#include "base/Isoliert.h"
#include "documents/Bearbeiter.h"
#include "documents/ExportDatei.h"
#include "meetings/RecordingController.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "ui/kit/KIHinweis.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SpeicherQuittung.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/meeting/TranscriptView.h"
#include "ui/kit/NichtUebernommen.h"

#include <QCoroFuture>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>

using namespace Qt::StringLiterals;

namespace kx {

// The default for m_werBinIch looks the user up among the known persons; setWerBinIch can replace
// it.
WordProtokoll::WordProtokoll(SessionHandle handle, ProjectStore& projects, PersonStore& personen, QWidget* parent)
    : QWidget(parent)
    , m_handle(std::move(handle))
    , m_projects(projects)
    , m_personen(personen)
    , m_werBinIch([this] { return Bearbeiter::werBinIch(std::nullopt, m_personen.personen()); })
{
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins({});
    zeile->setSpacing(Kit::space::medium);
    auto* balken = new QProgressBar;
    // An empty range makes the bar run without showing a percentage, as the duration is unknown.
    balken->setRange(0, 0);
    balken->setMaximumSize(60, 8);
    balken->setTextVisible(false);
    auto* text = new QLabel(tr("Word-Protokoll wird von der KI erzeugt …"));
    text->setFont(Kit::font(Kit::Text::callout, font()));
    Kit::setTextRole(text, Kit::Role::secondary);
    zeile->addWidget(balken, 0, Qt::AlignVCenter);
    zeile->addWidget(text, 0, Qt::AlignVCenter);
    zeile->addStretch(1);
    setVisible(false);
}

// Cached minutes can be exported even with the AI off. With the AI on but not configured and
// nothing cached, the first entry appears disabled. With neither cache nor AI nothing is added and
// the result is null.
QAction* WordProtokoll::menuEintraege(QMenu* menu)
{
    const bool zwischengespeichert = m_handle.current().protokoll.has_value();
    const bool ki = KI::aktiv();
    const bool konfiguriert = LLMEinstellungen::shared().konfiguriert();
    // QMenu does not show the tooltips of its actions by default.
    menu->setToolTipsVisible(true);
    QAction* word = nullptr;
    if (zwischengespeichert || ki) {
        word = menu->addAction(symbolIcon(u"doc.richtext"_s), tr("Protokoll (Word)"));
        word->setEnabled(!m_busy && (zwischengespeichert || (ki && konfiguriert)));
        kiHinweis(word);
        connect(word, &QAction::triggered, this, [this] { exportieren(false); });
    }
    // Making new minutes is offered only if there are some to replace; otherwise the first entry
    // already asks the LLM.
    if (zwischengespeichert && ki) {
        QAction* neu = menu->addAction(symbolIcon(u"arrow.clockwise"_s), tr("Word-Protokoll neu erzeugen (KI)"));
        neu->setEnabled(!m_busy && konfiguriert);
        kiHinweis(neu);
        connect(neu, &QAction::triggered, this, [this] { exportieren(true); });
    }
    return word;
}

void WordProtokoll::exportieren(bool neu)
{
    // One request per page at a time; the menu entries say so by being disabled.
    if (m_busy)
        return;
    const Session s = m_handle.current();
    // Collected while the page surely exists. The user's name is asked for here because laufen has
    // no page it could rely on later.
    Lauf lauf{.seite = this,
              .handle = m_handle,
              .sessions = &m_handle.store(),
              .projects = &m_projects,
              .frage = std::nullopt,
              .werBinIch = m_werBinIch()};
    // Without a question in the Lauf the cached minutes are used, and the busy line stays as it
    // is.
    if (neu || !s.protokoll) {
        LLMClient::Protokoll frage{.transcript = TranscriptView::transcriptText(s.segments),
                                   .meetingDate = s.createdAt,
                                   .projektName = std::nullopt,
                                   .personen = m_personen.personen(),
                                   .beteiligte = {}};
        // A meeting without a known project is still sent, with no project name and no
        // participants.
        if (const Project* p = m_projects.project(s.projectId)) {
            frage.projektName = p->name;
            frage.beteiligte = p->beteiligte;
        }
        lauf.frage = std::move(frage);
        // Comes before laufen, which runs at once up to its first co_await and could already
        // report an end.
        setBusy(true);
        Q_EMIT gestartet();
    }
    laufen(std::move(lauf));
}

// Takes the Lauf by value so that it lives in the coroutine's frame; a reference would dangle once
// exportieren returns. Failures are collected in fehlerTexte, and only missing minutes or a
// vanished session store end the run early.
QCoro::Task<> WordProtokoll::laufen(Lauf lauf)
{
    QStringList fehlerTexte;
    std::optional<ProtokollDoc> protokoll;
    // If the new minutes cannot be written back to a meeting that still exists, this is noted as a
    // failure, but the export goes on with the minutes in memory. For a meeting deleted in the
    // meantime nothing is said.
    if (lauf.frage) {
        try {
            LLMClient::Protokoll& f = *lauf.frage;
            // The fields are moved out, so lauf.frage must not be read for its contents
            // afterwards.
            auto anfrage = LLMClient().protokoll({.transcript = std::move(f.transcript),
                                                  .meetingDate = f.meetingDate,
                                                  .projektName = std::move(f.projektName),
                                                  .personen = std::move(f.personen),
                                                  .beteiligte = std::move(f.beteiligte)});
            protokoll = co_await std::move(anfrage);
        } catch (...) {
            fehlerTexte << tr("Word-Protokoll fehlgeschlagen: ") + aiFehlerMeldung(std::current_exception());
        }
        // Into the meeting as it is now, so edits made meanwhile stay.
        if (protokoll && lauf.sessions && !lauf.handle.writeBack([&](Session& s) { s.protokoll = *protokoll; })
            && lauf.sessions->session(lauf.handle.id()))
            fehlerTexte << tr("Word-Protokoll: ") + NichtUebernommen::text(*lauf.sessions);
    } else if (lauf.sessions) {
        protokoll = lauf.handle.current().protokoll;
    }
    // Reached without minutes after a failed request, whose text is already in the list.
    if (!protokoll || !lauf.sessions) {
        if (lauf.seite)
            lauf.seite->fertig(std::nullopt, fehlerTexte, {});
        co_return;
    }

    // Read again after the wait, so the document carries the meeting's current data.
    const Session meeting = lauf.handle.current();
    const QString pfad = RecordingController::meetingFolder(meeting.id) + u"/protokoll.docx"_s;
    // The worker gets copies of the minutes, the meeting and the path, so it shares no data with
    // the stores on the UI thread.
    auto schreiben = Fadenpool::allgemein().zukunft([p = *protokoll, meeting, pfad] {
        ProtokollAblage::Dokument dokument = ProtokollAblage::wordProtokoll(p, meeting);
        // The content is written before the document is moved into the result, which ablegen needs
        // afterwards.
        std::optional<QString> schreibFehler = ExportDatei::schreiben(pfad, dokument.inhalt);
        return std::pair{std::move(dokument), std::move(schreibFehler)};
    });
    // The page or a store may have gone during this wait, so each pointer is checked again below.
    const auto geschrieben = co_await std::move(schreiben);
    if (geschrieben.second)
        fehlerTexte << tr("Export fehlgeschlagen: ") + *geschrieben.second;

    // Filed also when the file could not be written: the project gets the bytes in memory.
    std::optional<QString> hinweisText;
    const bool imProjekt = lauf.sessions && ablegen(lauf, geschrieben.first, hinweisText, fehlerTexte);
    // An empty path keeps fertig from asking to show a file that was not written.
    const QString datei = geschrieben.second ? QString() : pfad;
    // The document is filed by now; without a page there is nobody left to tell.
    if (!lauf.seite)
        co_return;
    // Nothing was filed or the project store is gone, so there is no save to wait for. The hint
    // may still say that the file is in the folder.
    if (!imProjekt || !lauf.projects) {
        lauf.seite->fertig(hinweisText, fehlerTexte, datei);
        co_return;
    }
    // Filed: said once the project file holds the minutes.
    SpeicherQuittung::abwarten(*lauf.projects, lauf.seite,
                               [seite = lauf.seite, projects = lauf.projects, hinweisText, fehlerTexte,
                                datei](const std::optional<QString>& fehler) mutable {
                                   // The callback can come after the page has been closed.
                                   if (!seite)
                                       return;
                                   if (!fehler || !projects)
                                       return seite->fertig(hinweisText, fehlerTexte, datei);
                                   // Said only while the project file cannot be written.
                                   const QString bleibt = fehlerTexte.join(u' ');
                                   // Added after bleibt was taken: with an earlier failure "A" and
                                   // this one "B", bleibt is "A" and gesagt is "A B".
                                   fehlerTexte << tr("Im Projekt nicht gespeichert — %1").arg(*fehler);
                                   const QString gesagt = fehlerTexte.join(u' ');
                                   // The success hint is dropped, since the project file does not
                                   // hold the document. fertig joins the texts the same way as
                                   // gesagt, so the page can recognise the line when fehlerBehoben
                                   // names it.
                                   seite->fertig(std::nullopt, fehlerTexte, datei);
                                   SpeicherQuittung::solangeFehler(*projects, seite, [seite, gesagt, bleibt] {
                                       Q_EMIT seite->fehlerBehoben(gesagt, bleibt);
                                   });
                               });
}

bool WordProtokoll::ablegen(const Lauf& lauf, const ProtokollAblage::Dokument& dokument,
                            std::optional<QString>& hinweisText, QStringList& fehlerTexte)
{
    // The project as it is now: changes made while the minutes were written stay.
    const Session meeting = lauf.handle.current();
    const Project* projekt = lauf.projects ? lauf.projects->project(meeting.projectId) : nullptr;
    // Also taken when the project store is gone. This counts as a hint, not a failure, because a
    // meeting need not belong to a project.
    if (!projekt) {
        hinweisText = tr("Im Ordner abgelegt — für das Team wäre eine Projektzuordnung nötig.");
        return false;
    }
    ProtokollAblage::Ergebnis e;
    constexpr auto abgelegt = ProtokollAblage::Ergebnis::Art::abgelegt;
    // The callback reports a change only when the document was really filed. If aendern still
    // returns false, the store did not take the change; a refusal by ProtokollAblage is told apart
    // by e.art and handled in the switch.
    if (!lauf.projects->aendern(projekt->id, [&](Project& p) { return (e = ProtokollAblage::ablegen(p, dokument, lauf.werBinIch)).art == abgelegt; })
        && e.art == abgelegt) {
        fehlerTexte << NichtUebernommen::text(*lauf.projects);
        return false;
    }
    switch (e.art) {
    case ProtokollAblage::Ergebnis::Art::zuGross:
        fehlerTexte << tr("Zu groß für die Ablage im Projekt (über 10 MB) — nur lokal gespeichert.");
        return false;
    case ProtokollAblage::Ergebnis::Art::belegt:
        fehlerTexte << tr("Ablage im Projekt abgelehnt: %1 hat das Word-Protokoll gerade ausgecheckt — die neue "
                          "Fassung liegt nur im Ordner der Aufnahme.")
                           .arg(isoliert(e.von));
        return false;
    case ProtokollAblage::Ergebnis::Art::abgelegt:
        hinweisText = e.ordner ? tr("Abgelegt unter Dokumente → ") + *e.ordner
                               : tr("Im Projekt abgelegt — unter „Dokumente“ für alle sichtbar.");
        return true;
    }
    return false;
}

// Hint, failure and file are independent. If the file could not be written but the project got the
// document, both hinweis and fehler go out and dateiZeigen does not.
void WordProtokoll::fertig(const std::optional<QString>& hinweisText, const QStringList& fehlerTexte, const QString& datei)
{
    // Cleared first, so slots of the signals below already see busy() as false.
    setBusy(false);
    if (hinweisText)
        Q_EMIT hinweis(*hinweisText);
    if (!fehlerTexte.isEmpty())
        Q_EMIT fehler(fehlerTexte.join(u' '));
    if (!datei.isEmpty())
        Q_EMIT dateiZeigen(datei);
}

void WordProtokoll::setBusy(bool on)
{
    // A repeated state emits nothing, for example at the end of a cached export while no request
    // is running.
    if (m_busy == on)
        return;
    m_busy = on;
    setVisible(on);
    Q_EMIT busyChanged(on);
}

} // namespace kx
