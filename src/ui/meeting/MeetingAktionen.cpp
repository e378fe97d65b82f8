/*
 * Carries out what the page of one meeting offers: project assignment, menus, exports, deletion,
 * playback, transcription, the AI analysis and the handing over of to-dos as loose tasks. Menu
 * entries read the meeting through current() when they are triggered, not when the menu was
 * filled, so they work on its latest state. Exports and the analysis are coroutines that can
 * outlast this object; they hold it in a QPointer and test that after waiting. Outcomes reach the
 * page as signals for the error line, the hint, a file to show or the deletion.
 */
#include "ui/meeting/MeetingAktionen.h"

#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "base/Fadenpool.h"
#include "base/Isoliert.h"
#include "documents/Export.h"
#include "documents/ExportDatei.h"
#include "meetings/AudioPlayer.h"
#include "meetings/NameFix.h"
#include "meetings/RecordingController.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "ui/kit/KIHinweis.h"
#include "ui/kit/Kit.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/NichtUebernommen.h"
#include "ui/kit/SpeicherQuittung.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/meeting/AnalyseStand.h"
#include "ui/meeting/MeetingUebernahmeView.h"
#include "ui/meeting/NameFixView.h"
#include "ui/meeting/TranscriptView.h"
#include "ui/meeting/WordProtokoll.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace kx {

// Trims tabs and Unicode space separators, among them the no-break space, but unlike
// QString::trimmed no line breaks. From tab, "Alpha", space, newline just the tab goes: the
// newline stops the search from the end at once. Text of blanks alone gives an empty string, as
// the first loop runs up to b.
QString MeetingAktionen::ohneRand(const QString& text)
{
    qsizetype a = 0;
    qsizetype b = text.size();
    const auto leer = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    while (a < b && leer(text.at(a)))
        ++a;
    while (b > a && leer(text.at(b - 1)))
        --b;
    return text.mid(a, b - a);
}

MeetingAktionen::MeetingAktionen(const SessionHandle& handle, ProjectStore& projects, PersonStore& personen,
                                 RecordingController& controller, QWidget* seite)
    : QObject(seite)
    , m_handle(handle)
    , m_projects(projects)
    , m_personen(personen)
    , m_controller(controller)
    , m_seite(seite)
    , m_audio(new AudioPlayer(this))
    , m_word(new WordProtokoll(handle, projects, personen))
    , m_projektMenu(new QMenu(seite))
    , m_aktionenMenu(new QMenu(seite))
    , m_exportMenu(new QMenu(seite))
{
    setObjectName(u"aktionen"_s);
    m_aktionenMenu->setToolTipsVisible(true);
    m_audio->stop();
    // The menus are filled anew right before they open, so icons, enabled entries and the project
    // list show the state of that moment.
    connect(m_projektMenu, &QMenu::aboutToShow, this, &MeetingAktionen::projektMenuFuellen);
    connect(m_aktionenMenu, &QMenu::aboutToShow, this, &MeetingAktionen::aktionenMenuFuellen);
    connect(m_exportMenu, &QMenu::aboutToShow, this, [this] { exportMenuFuellen(m_exportMenu); });
    connect(m_word, &WordProtokoll::gestartet, this, [this] { setErrorText(std::nullopt); });
    connect(m_word, &WordProtokoll::fehler, this, [this](const QString& text) { setErrorText(text); });
    connect(m_word, &WordProtokoll::fehlerBehoben, this, [this](const QString& gesagt, const QString& bleibt) {
        // Withdraws the message only while the line still shows that very text; an error reported
        // by other work since then stays. A non-empty bleibt takes its place, an empty one clears
        // the line.
        if (m_errorText == gesagt)
            setErrorText(bleibt.isEmpty() ? std::nullopt : std::optional(bleibt));
    });
    connect(m_word, &WordProtokoll::hinweis, this, [this](const QString& text) { setHinweis(text, false); });
    connect(m_word, &WordProtokoll::dateiZeigen, this, &MeetingAktionen::dateiZeigen);
}

MeetingAktionen::~MeetingAktionen()
{
    // The player still exists in this body, as members and child objects are destroyed only after
    // it.
    m_audio->stop();
}

std::optional<QString> MeetingAktionen::projectName() const
{
    if (const Project* p = m_projects.project(current().projectId))
        return p->name;
    return std::nullopt;
}

QString MeetingAktionen::audioFile() const
{
    const QString pfad = RecordingController::meetingFolder(m_handle.id()) + u"/audio.wav"_s;
    // An empty string stands for "no recording"; the actions menu and playFrom test for it.
    return QFileInfo::exists(pfad) ? pfad : QString();
}

// ---- project ----

void MeetingAktionen::assignProject(const std::optional<QString>& projectId)
{
    // The lambda refers to projectId by reference, so it may only run while this call lasts.
    m_handle.writeBack(m_seite, [&](Session& s) { NameFix::zuordnen(s, projectId, m_projects); });
}

void MeetingAktionen::neuesProjektZuordnen(const QString& name)
{
    QString n = ohneRand(name);
    if (n.isEmpty())
        n = tr("Neues Projekt");
    // Created first: the assignment hands over just the id together with the store, where the
    // project must already be found.
    const Project p = m_projects.create(n);
    assignProject(p.id);
}

void MeetingAktionen::neuesProjektFragen()
{
    QInputDialog dialog(m_seite);
    dialog.setWindowTitle(tr("Neues Projekt"));
    dialog.setLabelText(tr("Projektname"));
    dialog.setOkButtonText(Kit::woertlich(tr("Anlegen & zuordnen")));
    dialog.setCancelButtonText(tr("Abbrechen"));
    if (dialog.exec() == QDialog::Accepted)
        neuesProjektZuordnen(dialog.textValue());
}

// ---- menus ----

void MeetingAktionen::projektMenuFuellen()
{
    // Clearing deletes the menu's own actions and their connections with them, so repeated
    // openings don't pile up entries.
    m_projektMenu->clear();
    const Session s = current();
    // The tick marks the present choice: here when no project is assigned, otherwise at the
    // project with the matching id below.
    QAction* kein = m_projektMenu->addAction(symbolIcon(s.projectId ? u"folder.badge.minus"_s : u"checkmark"_s),
                                             tr("Kein Projekt"));
    connect(kein, &QAction::triggered, this, [this] { assignProject(std::nullopt); });
    if (!m_projects.projects().empty())
        m_projektMenu->addSeparator();
    for (const Project& p : m_projects.projects()) {
        // Qt reads an & in an action's text as a shortcut mark, and project names are free text,
        // hence the detour through Kit::woertlich.
        QAction* a = m_projektMenu->addAction(symbolIcon(p.id == s.projectId ? u"checkmark"_s : u"folder"_s),
                                              Kit::woertlich(p.name));
        // The id is captured by value because p refers into the store's list, which may have
        // changed by the time the entry is clicked.
        connect(a, &QAction::triggered, this, [this, id = p.id] { assignProject(id); });
    }
    m_projektMenu->addSeparator();
    QAction* neu = m_projektMenu->addAction(symbolIcon(u"plus"_s), tr("Neues Projekt …"));
    connect(neu, &QAction::triggered, this, &MeetingAktionen::neuesProjektFragen);
}

void MeetingAktionen::aktionenMenuFuellen()
{
    m_aktionenMenu->clear();
    const Session s = current();
    if (!s.segments.empty()) {
        QAction* a = m_aktionenMenu->addAction(symbolIcon(u"doc.on.doc"_s), tr("Transkript kopieren"));
        connect(a, &QAction::triggered, this, [this] {
            QApplication::clipboard()->setText(TranscriptView::transcriptText(current().segments));
        });
    }
    if (s.status == SessionStatus::analyzed) {
        QAction* a = m_aktionenMenu->addAction(symbolIcon(u"doc.on.clipboard"_s), tr("Protokoll kopieren"));
        connect(a, &QAction::triggered, this, [this] { QApplication::clipboard()->setText(Export::markdown(current())); });
        QMenu* unter = m_aktionenMenu->addMenu(symbolIcon(u"square.and.arrow.up"_s), tr("Exportieren"));
        exportMenuFuellen(unter);
    }
    // Offered as a repeat only: it needs a transcript to replace and the audio file to work from.
    // While the controller is busy the entry stays visible but disabled.
    if (!s.segments.empty() && !audioFile().isEmpty()) {
        QAction* a = m_aktionenMenu->addAction(symbolIcon(u"arrow.clockwise"_s), tr("Neu transkribieren"));
        a->setEnabled(!m_controller.busy());
        connect(a, &QAction::triggered, this, &MeetingAktionen::transkribieren);
    }
    if (!s.segments.empty() && KI::aktiv()) {
        QAction* a = m_aktionenMenu->addAction(symbolIcon(u"person.text.rectangle"_s), tr("Namen korrigieren (KI) …"));
        // With AI switched off the entry is missing altogether; with AI on but no model configured
        // it is there, greyed out.
        a->setEnabled(LLMEinstellungen::shared().konfiguriert());
        kiHinweis(a);
        connect(a, &QAction::triggered, this, &MeetingAktionen::namenKorrigieren);
    }
    QAction* zeigen = m_aktionenMenu->addAction(symbolIcon(u"folder"_s), tr("Im Dateimanager zeigen"));
    connect(zeigen, &QAction::triggered, this, &MeetingAktionen::revealInFinder);
    m_aktionenMenu->addSeparator();
    QAction* weg = m_aktionenMenu->addAction(symbolIcon(u"trash"_s), tr("Löschen"));
    connect(weg, &QAction::triggered, this, &MeetingAktionen::loeschen);
}

void MeetingAktionen::exportMenuFuellen(QMenu* menu)
{
    menu->clear();
    // Several menus are filled through here, the submenu of the actions menu among them.
    // m_wordAktion therefore belongs to the one filled last.
    m_wordAktion = m_word->menuEintraege(menu);
    menu->addSeparator();
    struct Eintrag {
        QString titel;
        QString icon;
        QString datei;
        QString (*inhalt)(const Session&);
    };
    // One row per export: menu title, icon, file name in the meeting's folder and the function
    // that makes the content. A further text export needs just another row.
    const Eintrag eintraege[] = {
        {tr("Protokoll (Markdown)"), u"doc.text"_s, u"protokoll.md"_s, &Export::markdown},
        {tr("Aktionsplan (Markdown)"), u"list.bullet.rectangle"_s, u"aktionsplan.md"_s, &Export::aktionsplan},
        {tr("Aufgaben (Checkliste)"), u"checklist"_s, u"aufgaben.md"_s, &Export::aufgaben},
        {tr("Aufgaben (CSV)"), u"tablecells"_s, u"aufgaben.csv"_s, &Export::aufgabenCSV},
        {tr("Aufgaben → Kalender/Erinnerungen (.ics)"), u"calendar"_s, u"aufgaben.ics"_s, &Export::ics},
    };
    for (const Eintrag& e : eintraege) {
        QAction* a = menu->addAction(symbolIcon(e.icon), e.titel);
        // The row is copied into the lambda since the table ends with this call. The content is
        // made from the meeting as it is at the click.
        connect(a, &QAction::triggered, this, [this, e] { exportDoc(e.datei, e.inhalt(current())); });
    }
    menu->addSeparator();
    QAction* alles = menu->addAction(symbolIcon(u"shippingbox"_s), tr("Alles (md · ics · E-Mail)"));
    connect(alles, &QAction::triggered, this, &MeetingAktionen::exportAlles);
}

// ---- exports ----

void MeetingAktionen::exportWord(bool force)
{
    m_word->exportieren(force);
}

bool MeetingAktionen::wordBusy() const
{
    return m_word->busy();
}

QAction* MeetingAktionen::wordExportAktion()
{
    // Filled anew so the action returned is a current one. The next filling clears the menu again,
    // so callers should fetch the action when they need it and not keep it.
    exportMenuFuellen(m_exportMenu);
    return m_wordAktion;
}

void MeetingAktionen::setWerBinIch(std::function<QString()> quelle)
{
    m_word->setWerBinIch(std::move(quelle));
}

FehlerZeile::Melder MeetingAktionen::fehlerMelder()
{
    // The reporter may be called after this object is gone and then does nothing. An empty report
    // is ignored and doesn't clear the line. With "A" shown, a report of "B" gives "A B".
    return [self = QPointer(this)](const std::optional<QString>& fehler) {
        // Joined to a failure already shown, such as the export's own.
        if (self && fehler)
            self->setErrorText(self->m_errorText ? *self->m_errorText + u' ' + *fehler : *fehler);
    };
}

void MeetingAktionen::revealInFinder()
{
    // Not created first: the file manager shows what is there.
    Q_EMIT dateiZeigen(RecordingController::meetingFolder(m_handle.id()));
}

void MeetingAktionen::exportDoc(const QString& name, const QString& inhalt)
{
    const QString pfad = RecordingController::meetingFolder(m_handle.id()) + u'/' + name;
    // Path and bytes are worked out before the pool takes over, so the task there uses its own
    // copies and doesn't touch the meeting or this object.
    const QByteArray bytes = inhalt.toUtf8();
    exportLauf(
        this,
        [pfad, bytes] {
            const std::optional<QString> fehler = ExportDatei::schreiben(pfad, bytes);
            return fehler ? QStringList{*fehler} : QStringList{};
        },
        [pfad] { return pfad; });
}

void MeetingAktionen::exportAlles()
{
    const QString ordner = RecordingController::meetingFolder(m_handle.id());
    // Shared by both lambdas: the pool task writes the first file's path, and it is read only
    // after that task has been awaited, so no lock is needed. With no file written it stays empty
    // and nothing is shown.
    auto erste = std::make_shared<QString>();
    exportLauf(
        this,
        [session = current(), ordner, erste] {
            const Export::Geschrieben g = Export::writeAll(session, ordner);
            *erste = g.dateien.value(0);
            return g.fehler;
        },
        [erste] { return *erste; });
}

// Parameters are taken by value because the coroutine keeps them in its frame during the wait;
// references to the caller's locals would dangle. If the page closes meanwhile, the files are
// still written and only the report is dropped.
QCoro::Task<> MeetingAktionen::exportLauf(QPointer<MeetingAktionen> aktionen, std::function<QStringList()> schreiben,
                                          std::function<QString()> ersteDatei)
{
    const QStringList fehler = co_await Fadenpool::allgemein().zukunft(std::move(schreiben));
    if (!aktionen)
        co_return;
    if (!fehler.isEmpty())
        aktionen->setErrorText(tr("Export fehlgeschlagen: ") + fehler.join(u' '));
    // Reached after a failure too: exportAlles can fail in part, and then the error and the first
    // file that was written are both reported.
    const QString datei = ersteDatei();
    if (!datei.isEmpty() && QFileInfo::exists(datei))
        Q_EMIT aktionen->dateiZeigen(datei);
}

// ---- deletion, sheets, playback ----

void MeetingAktionen::loeschen()
{
    const Session s = current();
    const QString text = tr("„%1“ wird dauerhaft gelöscht – inkl. Audio und Transkript.").arg(isoliert(s.titelAnzeige()));
    if (ModalQuestion::ask(m_seite, {.title = tr("Aufnahme löschen?"), .text = text, .confirmText = tr("Löschen"),
                                     .destructive = true})
        != ModalQuestion::Answer::confirm)
        return;
    // Playback ends before the meeting goes, as the player may have its audio file loaded.
    // geloescht follows last, when the removal has been requested from the store.
    m_audio->stop();
    m_handle.store().remove(s);
    Q_EMIT geloescht();
}

MeetingUebernahmeView* MeetingAktionen::uebernahmeOeffnen()
{
    auto* sheet = new MeetingUebernahmeView(m_handle.id(), m_handle.store(), m_projects, m_seite);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    // open returns at once and the sheet blocks only its parent window. It deletes itself on
    // closing, so the returned pointer is good only until then.
    sheet->open();
    return sheet;
}

NameFixView* MeetingAktionen::namenKorrigieren()
{
    auto* sheet = new NameFixView(m_handle.id(), m_handle.store(), m_projects, m_seite);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
    return sheet;
}

void MeetingAktionen::playFrom(double seconds)
{
    const QString datei = audioFile();
    if (datei.isEmpty())
        return;
    // The order matters: the file is loaded before the position is set in it, and playback starts
    // from there. toggle serves play and pause alike, so it is called only when nothing is
    // playing; otherwise a jump during playback would pause it.
    m_audio->load(datei);
    m_audio->setCurrentTime(seconds);
    if (!m_audio->isPlaying())
        m_audio->toggle(datei);
}

void MeetingAktionen::transkribieren()
{
    m_controller.retranscribe(current(), m_handle.store());
}

// ---- AI analysis ----

void MeetingAktionen::setErrorText(std::optional<QString> text)
{
    // The same text again emits nothing, so listeners hear of real changes only.
    if (text == m_errorText)
        return;
    m_errorText = std::move(text);
    Q_EMIT errorTextChanged();
}

void MeetingAktionen::runAnalyze()
{
    // One run at a time for this object; a further call is dropped, not queued.
    if (m_analyzing)
        return;
    const Session s = current();
    // The question comes up only if a stored analysis counts as edited by hand. It stands before
    // any change of state, so declining leaves the error line and m_analyzing as they were.
    if (s.analysis && AnalyseStand::bearbeitet(s.id, *s.analysis)
        && ModalQuestion::ask(m_seite, {.title = tr("Auswertung ersetzen?"),
                                        .text = tr("Die KI-Auswertung wurde seit dem letzten Lauf von Hand bearbeitet. "
                                                   "Eine neue Auswertung ersetzt sie ganz, auch die Korrekturen und ToDos."),
                                        .confirmText = tr("Ersetzen"),
                                        .destructive = true})
               != ModalQuestion::Answer::confirm)
        return;
    m_analyzing = true;
    setErrorText(std::nullopt);
    Q_EMIT analyzingChanged();
    // The run gets its own transcript and people, so later edits don't reach into it. Without an
    // assigned project beteiligte stays empty.
    LLMClient::Analyze args{.transcript = TranscriptView::transcriptText(s.segments), .personen = m_personen.personen(), .beteiligte = {}};
    if (const Project* p = m_projects.project(s.projectId))
        args.beteiligte = p->beteiligte;
    // Not kept: the run finishes and stores its answer even when the page is gone.
    analyseLauf(this, m_handle, &m_handle.store(), std::move(args));
}

// The handle is a copy and the store a guarded pointer, so the answer can be stored after the page
// has closed. If the store is gone too, the answer is dropped.
QCoro::Task<> MeetingAktionen::analyseLauf(QPointer<MeetingAktionen> aktionen, SessionHandle handle,
                                           QPointer<SessionStore> store, LLMClient::Analyze args)
{
    std::optional<Analysis> antwort;
    std::optional<QString> fehler;
    try {
        auto lauf = LLMClient().analyze(std::move(args));
        antwort = co_await std::move(lauf);
    } catch (...) {
        // Any exception becomes text here. Nobody awaits this task, so one that got out would not
        // reach the user.
        fehler = tr("Auswertung fehlgeschlagen: ") + aiFehlerMeldung(std::current_exception());
    }
    if (antwort && store) {
        const bool genommen = handle.writeBack([&](Session& s) {
            s.analysis = *antwort;
            s.status = SessionStatus::analyzed;
            // The suggested title replaces a default one only; a title given by the user stays,
            // and an empty suggestion changes nothing.
            if (!antwort->titel.isEmpty() && s.hasDefaultTitle())
                s.title = antwort->titel;
        });
        if (genommen)
            AnalyseStand::merken(handle.id(), *antwort);
        else if (store->session(handle.id()))
            // A meeting deleted meanwhile is gone with its page; a refused one says so.
            fehler = tr("Auswertung fehlgeschlagen: ") + NichtUebernommen::text(*store);
    }
    if (aktionen)
        aktionen->analyseFertig(fehler);
}

void MeetingAktionen::analyseFertig(const std::optional<QString>& fehler)
{
    // Reset before any signal goes out, so listeners of errorTextChanged already find the run
    // finished.
    m_analyzing = false;
    // The start cleared the line; what it shows now came from other work meanwhile.
    if (fehler)
        setErrorText(fehler);
    Q_EMIT analyzingChanged();
}

// ---- loose to-dos ----

void MeetingAktionen::offeneAlsFreie()
{
    std::vector<Todo> offen;
    if (const auto& a = current().analysis)
        std::copy_if(a->todos.begin(), a->todos.end(), std::back_inserter(offen), [](const Todo& t) { return !t.done; });
    freieAusMeeting(offen);
}

void MeetingAktionen::freieAusMeeting(const std::vector<Todo>& todos)
{
    // Nothing to take over means no confirmation either, for instance when all to-dos are done.
    if (todos.empty())
        return;
    for (const Todo& t : todos) {
        const Session s = current();
        LoseAufgabe a = LoseAufgabe::neu();
        a.titel = t.aufgabe;
        if (t.owner && !t.owner->isEmpty())
            a.notiz = u"Genannt: "_s + *t.owner;
        // The origin goes into the task's history: a meeting "Planung" with the time mark 12:30
        // gives "Aus Meeting: Planung (12:30)", without a mark the brackets are left out.
        QString herkunft = u"Aus Meeting: "_s + s.title;
        if (t.zeitmarke)
            herkunft += u" ("_s + *t.zeitmarke + u')';
        a.verlauf.push_back(NotizEintrag::neu(herkunft));
        a.kontext = AufgabenKontext::intern;
        a.faellig = t.fristDatum;
        std::vector<LoseAufgabe> liste = m_personen.loseAufgaben();
        // Each task goes to the front of the list, so several end up in reverse: from A, B the
        // list begins with B, A.
        liste.insert(liste.begin(), std::move(a));
        m_personen.setLoseAufgaben(std::move(liste));
        m_personen.save();
    }
    bestaetige(todos.size() == 1 ? tr("1 freie Aufgabe übernommen — im Bereich Aufgaben.")
                                 : tr("%1 freie Aufgaben übernommen — im Bereich Aufgaben.").arg(todos.size()),
               m_personen);
}

void MeetingAktionen::bestaetige(const QString& text, const Store& store)
{
    SpeicherQuittung::quittieren(store, this, text,
                                 {.zeigen = [this](const QString& zeile, bool fehler) { setHinweis(zeile, fehler); },
                                  .zuruecknehmen =
                                      [this](const QString& zeile) {
                                          // Only a failure line that still shows the same text is
                                          // taken back; a confirmation or a newer hint stays.
                                          if (m_hinweisFehler && m_hinweis == zeile)
                                              setHinweis(std::nullopt, false);
                                      }});
}

void MeetingAktionen::setHinweis(std::optional<QString> text, bool fehler)
{
    // Text and flag are both set before the signal, so a listener never sees a new text with the
    // old flag. Unlike setErrorText this also signals when the text is the same, so a repeated
    // confirmation is announced again.
    m_hinweis = std::move(text);
    m_hinweisFehler = fehler;
    Q_EMIT hinweisChanged();
}

} // namespace kx
