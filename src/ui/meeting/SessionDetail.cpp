/*
 * Shows one meeting as a scrolling page and keeps its parts in step with the store. The
 * constructor builds the widgets, fills them through folgen() and connects the signals last. From
 * then on the observer calls folgen(), which compares the stored record with m_gezeigt field by
 * field and refreshes the parts concerned. Signals from the recorder, the project store, the
 * settings and MeetingAktionen refresh their parts directly, because those changes need not touch
 * the record. Edits of title and notes are stored through m_handle.
 */
#include "ui/meeting/SessionDetail.h"

#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Fadenpool.h"
#include "base/UserDefaults.h"
#include "meetings/AufnahmeHinweise.h"
#include "meetings/RecordingController.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/GekuerzterKnopf.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Nachzug.h"
#include "ui/kit/StatusBadge.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/UngelesenerText.h"
#include "ui/meeting/AnalysisEditor.h"
#include "ui/meeting/AudioPlayerView.h"
#include "ui/meeting/MeetingAktionen.h"
#include "ui/meeting/RecordingCard.h"
#include "ui/meeting/TranscriptView.h"
#include "ui/meeting/WordProtokoll.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kx {

namespace {

// The widest a project name may get on its button, in logical pixels, before projektZeigen()
// shortens it.
constexpr int projektNameBreite = 240;

QString metaText(const Session& s)
{
    return DateText().humanized(s.createdAt, Clock::now()) + u" · "_s + SessionDetail::dauerText(s.duration);
}

} // namespace

// The widgets start without a parent and get one when aufbauen() puts them into layouts. Members
// are initialised in the order the header declares them: m_handle and m_aktionen have to stay
// ahead of the editor, the player and the transcript, which use them here.
SessionDetail::SessionDetail(const Session& session, SessionStore& store, ProjectStore& projects, PersonStore& personen,
                             RecordingController& controller, QWidget* parent)
    : QWidget(parent)
    , m_handle(session, store)
    , m_projects(projects)
    , m_controller(controller)
    , m_aktionen(new MeetingAktionen(m_handle, projects, personen, controller, this))
    , m_projektNachzug(new Nachzug(this, [this] { projektFolgen(); }))
    , m_titel(new QLineEdit)
    , m_meta(new QLabel)
    , m_aufnahmeHinweis(new QLabel)
    , m_badge(new StatusBadge(session.status))
    , m_projektKnopf(new GekuerzterKnopf)
    , m_aktionenKnopf(new QToolButton)
    , m_notizen(new QPlainTextEdit)
    , m_aktionsZeile(new QWidget)
    , m_freieKnopf(new QPushButton)
    , m_uebernahmeKnopf(new QPushButton)
    , m_exportKnopf(new QToolButton)
    , m_freieHinweisLabel(new QLabel)
    , m_flow(new FlowCard)
    , m_fehler(new QLabel)
    , m_editor(new AnalysisEditor(m_handle))
    , m_aufnahmeKarte(new RecordingCard(controller, store))
    , m_player(new AudioPlayerView(m_aktionen->audio()))
    , m_transkript(new TranscriptView(m_aktionen->audio(), [this](double s) { m_aktionen->playFrom(s); }))
{
    aufbauen();
    benennen();
    // The project is looked up at each call, so the editor gets the participants of the project
    // linked at that moment. A meeting without a known project gives an empty list.
    m_editor->setPersonen(personen, [this] {
        const Project* p = m_projects.project(current().projectId);
        return p ? p->beteiligte : std::vector<Beteiligter>{};
    });
    m_titel->setText(current().titelAnzeige());
    // setText() leaves the cursor at the end, which would scroll a long title to its tail.
    m_titel->setCursorPosition(0);
    // MeetingAktionen signals changes alone, so the starting state of its error and hint lines is
    // drawn here.
    fehlerZeigen();
    hinweisZeigen();
    // Comes before verbinden(): filling the notes field emits textChanged, which would otherwise
    // write the notes straight back to the store.
    folgen();
    verbinden();
}

SessionDetail::~SessionDetail()
{
    // Stores a title that was typed but not yet finished with Return or a change of focus. The
    // child widgets still exist in this body, and the store has to outlive the page for this.
    saveTitle();
    // The base's close takes the focus from the title: its editingFinished
    // must not reach this page, of which only the widget is left by then.
    disconnect(m_titel, nullptr, this, nullptr);
}

// The parts stack from top to bottom in the order they are added. Hidden ones take no room in the
// layout, so the recording card, the player and the transcript can all have their fixed place here
// and be switched by setVisible() alone.
void SessionDetail::aufbauen()
{
    auto* inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(Kit::margins(Kit::space::page));
    spalte->setSpacing(Kit::space::section);

    m_titel->setPlaceholderText(tr("Titel"));
    m_titel->setFrame(false);
    m_titel->setFont(Kit::bold(Kit::font(Kit::Text::title2, font())));
    m_titel->setAccessibleName(tr("Titel"));
    QPalette ohneGrund = m_titel->palette();
    // Lets the page show through, so that the frameless field reads as a heading and not as an
    // input box.
    ohneGrund.setColor(QPalette::Base, Qt::transparent);
    m_titel->setPalette(ohneGrund);
    m_aktionenKnopf->setIcon(symbolIcon(QStringLiteral("ellipsis.circle")));
    m_aktionenKnopf->setToolTip(tr("Aktionen"));
    m_aktionenKnopf->setAccessibleName(tr("Aktionen"));
    m_aktionenKnopf->setMenu(m_aktionen->aktionenMenu());
    // The button has no action of its own: a press anywhere on it opens the menu.
    m_aktionenKnopf->setPopupMode(QToolButton::InstantPopup);
    m_aktionenKnopf->setAutoRaise(true);
    auto* titelZeile = new QHBoxLayout;
    titelZeile->addWidget(m_titel, 1);
    titelZeile->addWidget(m_aktionenKnopf);
    spalte->addLayout(titelZeile);

    m_meta->setTextFormat(Qt::PlainText);
    Kit::setTextRole(m_meta, Kit::Role::secondary);
    m_projektKnopf->setMenu(m_aktionen->projektMenu());
    m_projektKnopf->setPopupMode(QToolButton::InstantPopup);
    m_projektKnopf->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_projektKnopf->setIcon(symbolIcon(QStringLiteral("folder")));
    m_projektKnopf->setFont(Kit::font(Kit::Text::callout, font()));
    auto* metaZeile = new QHBoxLayout;
    metaZeile->setSpacing(Kit::space::large);
    metaZeile->addWidget(m_meta);
    metaZeile->addWidget(m_badge);
    metaZeile->addStretch(1);
    metaZeile->addWidget(m_projektKnopf);
    spalte->addLayout(metaZeile);
    m_aufnahmeHinweis->setTextFormat(Qt::PlainText);
    m_aufnahmeHinweis->setWordWrap(true);
    m_aufnahmeHinweis->setFont(Kit::font(Kit::Text::callout, font()));
    Kit::setTextRole(m_aufnahmeHinweis, Kit::Role::orange);
    m_aufnahmeHinweis->hide(); // until the folder notes have been read
    spalte->addWidget(m_aufnahmeHinweis);
    spalte->addWidget(m_aufnahmeKarte);
    spalte->addWidget(m_player);

    auto* notizKopf = new QLabel(tr("Notizen"));
    notizKopf->setFont(Kit::font(Kit::Text::headline, font()));
    m_notizen->setMinimumHeight(70);
    // Tab moves on to the next field instead of putting a tab character into the notes.
    m_notizen->setTabChangesFocus(true);
    m_notizen->setMaximumHeight(160);
    m_notizen->setAccessibleName(tr("Notizen"));
    auto* notizBlock = new QVBoxLayout;
    notizBlock->setSpacing(Kit::space::small);
    notizBlock->addWidget(notizKopf);
    notizBlock->addWidget(m_notizen);
    spalte->addLayout(notizBlock);

    m_freieKnopf->setText(tr("Als freie Aufgaben"));
    m_freieKnopf->setIcon(symbolIcon(QStringLiteral("tray.and.arrow.down")));
    m_freieKnopf->setToolTip(tr("Offene ToDos als projektfreie Aufgaben in den Aufgaben-Bereich übernehmen"));
    // Wraps in a narrow window instead of widening the page.
    auto* zeile = new FlowLayout(nullptr, Kit::space::large);
    zeile->setContentsMargins({});
    m_exportKnopf->setText(tr("Exportieren: Protokoll · Aktionsplan · Aufgaben"));
    m_exportKnopf->setIcon(symbolIcon(u"square.and.arrow.up"_s));
    m_exportKnopf->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_exportKnopf->setPopupMode(QToolButton::InstantPopup);
    m_exportKnopf->setMenu(m_aktionen->exportMenu());
    m_uebernahmeKnopf->setText(tr("Ins Projekt übernehmen …"));
    m_uebernahmeKnopf->setIcon(symbolIcon(u"arrow.right.doc.on.clipboard"_s));
    zeile->addWidget(m_exportKnopf);
    zeile->addWidget(m_uebernahmeKnopf);
    zeile->addWidget(m_freieKnopf);
    m_freieHinweisLabel->setFont(Kit::font(Kit::Text::caption, font()));
    Kit::setTextRole(m_freieHinweisLabel, Kit::Role::green);
    auto* aktionsSpalte = new QVBoxLayout(m_aktionsZeile);
    aktionsSpalte->setContentsMargins({});
    aktionsSpalte->setSpacing(Kit::space::small);
    aktionsSpalte->addLayout(zeile);
    aktionsSpalte->addWidget(m_freieHinweisLabel);
    spalte->addWidget(m_aktionsZeile);
    spalte->addWidget(m_aktionen->wordProtokoll());

    spalte->addWidget(m_flow);
    m_fehler->setWordWrap(true);
    m_fehler->setTextFormat(Qt::PlainText);
    m_fehler->setFont(Kit::font(Kit::Text::callout, font()));
    Kit::setTextRole(m_fehler, Kit::Role::red);
    spalte->addWidget(m_fehler);
    spalte->addWidget(m_editor);
    spalte->addWidget(m_transkript);
    spalte->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setWidget(inhalt);
    // The content takes the width of the viewport. Without this the wrapping labels and the flow
    // row would keep their own width and not follow the window.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A bar that came and went would change the viewport's width, and with it every line break,
    // whenever the content grew past the page.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* rahmen = new QVBoxLayout(this);
    rahmen->setContentsMargins({});
    rahmen->addWidget(scroll);
}

void SessionDetail::benennen()
{
    // The names tests and the window find the parts by.
    m_titel->setObjectName(u"meetingTitel"_s);
    m_meta->setObjectName(u"meetingMeta"_s);
    m_aufnahmeHinweis->setObjectName(u"aufnahmeHinweis"_s);
    m_badge->setObjectName(u"meetingStatus"_s);
    m_projektKnopf->setObjectName(u"projektKnopf"_s);
    m_aktionenKnopf->setObjectName(u"aktionenKnopf"_s);
    m_aktionen->projektMenu()->setObjectName(u"projektMenu"_s);
    m_aktionen->aktionenMenu()->setObjectName(u"aktionenMenu"_s);
    m_aktionen->exportMenu()->setObjectName(u"exportMenu"_s);
    m_notizen->setObjectName(u"notizen"_s);
    m_aktionsZeile->setObjectName(u"aktionsZeile"_s);
    m_freieKnopf->setObjectName(u"freieKnopf"_s);
    m_uebernahmeKnopf->setObjectName(u"uebernahmeKnopf"_s);
    m_exportKnopf->setObjectName(u"exportKnopf"_s);
    m_freieHinweisLabel->setObjectName(u"freieHinweis"_s);
    m_flow->setObjectName(u"ablauf"_s);
    m_fehler->setObjectName(u"fehlerZeile"_s);
    m_editor->setObjectName(u"auswertung"_s);
    m_aufnahmeKarte->setObjectName(u"aufnahmeKarte"_s);
    m_player->setObjectName(u"player"_s);
    m_transkript->setObjectName(u"transkript"_s);
}

void SessionDetail::verbinden()
{
    m_beobachter = Beobachter::meeting(m_handle.store(), m_handle.id(), this, [this] { folgen(); });
    connect(&m_projects, &ProjectStore::projectsChanged, m_projektNachzug, &Nachzug::anstossen);
    // The recorder mixes the file and moves the pipeline on for any meeting.
    const auto aufnahmeFolgen = [this] {
        // The false says that the segments are unchanged: a recorder event redraws the transcript
        // only if the audio file differs as well.
        if (m_gezeigt) {
            audioZeigen(*m_gezeigt, false);
            flowZeigen();
        }
    };
    connect(&m_controller, &RecordingController::busyChanged, this, aufnahmeFolgen);
    connect(&m_controller, &RecordingController::statusChanged, this, aufnahmeFolgen);
    connect(&LLMEinstellungen::shared(), &LLMEinstellungen::geaendert, this, &SessionDetail::flowZeigen);
    connect(&UserDefaults::shared(), &UserDefaults::changed, this, [this](const QString& key) {
        // The signal comes with the key of the setting that changed. Of these, the flow card
        // depends on the AI switch, which flowStand() reads through KI::aktiv().
        if (key == KI::aktivDefault.key)
            flowZeigen();
    });
    connect(m_titel, &QLineEdit::editingFinished, this, &SessionDetail::saveTitle);
    // Fires on each edit, so notes are stored while typing and need no save in the destructor,
    // unlike the title.
    connect(m_notizen, &QPlainTextEdit::textChanged, this, &SessionDetail::notizenGeaendert);
    connect(m_aktionen, &MeetingAktionen::analyzingChanged, this, &SessionDetail::flowZeigen);
    connect(m_aktionen, &MeetingAktionen::errorTextChanged, this, &SessionDetail::fehlerZeigen);
    connect(m_aktionen, &MeetingAktionen::hinweisChanged, this, &SessionDetail::hinweisZeigen);
    connect(m_aktionen, &MeetingAktionen::geloescht, this, &SessionDetail::geloescht);
    connect(m_aktionen, &MeetingAktionen::dateiZeigen, this, &SessionDetail::dateiZeigen);
    connect(m_flow, &FlowCard::transkribieren, m_aktionen, &MeetingAktionen::transkribieren);
    connect(m_flow, &FlowCard::analysieren, m_aktionen, &MeetingAktionen::runAnalyze);
    connect(m_editor, &AnalysisEditor::freieAufgaben, m_aktionen, &MeetingAktionen::freieAusMeeting);
    connect(m_uebernahmeKnopf, &QPushButton::clicked, m_aktionen, &MeetingAktionen::uebernahmeOeffnen);
    connect(m_freieKnopf, &QPushButton::clicked, m_aktionen, &MeetingAktionen::offeneAlsFreie);
    // Both carry the action items on with their deadlines as stored: a date
    // typed at an item that does not read is shown first.
    UngelesenerText::schuetzen(m_uebernahmeKnopf, m_editor);
    UngelesenerText::schuetzen(m_freieKnopf, m_editor);
}

QString SessionDetail::dauerText(double sekunden)
{
    // Minutes are not folded into hours: 3725 seconds give "62:05 min". Fractions are cut off, so
    // 59.9 gives "0:59 min", and zero or a negative value gives "0:00 min".
    const qint64 ganz = sekunden > 0 ? qint64(sekunden) : 0;
    return QString::asprintf("%lld:%02lld min", ganz / 60, ganz % 60);
}

QString SessionDetail::meta() const
{
    return metaText(current());
}

FehlerZeile::Melder SessionDetail::fehlerMelder() const
{
    return m_aktionen->fehlerMelder();
}

void SessionDetail::setWerBinIch(std::function<QString()> quelle)
{
    m_aktionen->setWerBinIch(std::move(quelle));
}

// Works in two stages: the same record pointer on the same day ends the run at once, otherwise
// single fields decide which parts are redrawn. The shortcut relies on a changed meeting arriving
// as a new record, not as the old one altered in place.
void SessionDetail::folgen()
{
    RecordList<Session>::Ptr jetzt = m_handle.store().geteilt(m_handle.id());
    if (!jetzt) {
        // Not stored (yet, or no more): the page shows the meeting it was opened with.
        if (m_gezeigt)
            return;
        // Reached on a first run alone. Later runs without a stored record have returned above, so
        // a meeting that leaves the store stays on the page as last shown, date line included.
        jetzt = std::make_shared<const Session>(m_handle.current());
    }
    // The date line says "Heute" or "Gestern": it changes with the day as well.
    const QDate heute = Clock::now().toLocalTime().date();
    // exchange() stores today and hands back the day before it. m_tag starts as a null date, so
    // the first run counts as a new day.
    const bool neuerTag = std::exchange(m_tag, heute) != heute;
    if (jetzt == m_gezeigt && !neuerTag)
        return;
    // m_gezeigt is replaced before the parts are refreshed because flowZeigen() reads it. The old
    // record stays alive in alt for the comparisons below.
    const RecordList<Session>::Ptr alt = std::exchange(m_gezeigt, jetzt);
    const Session& s = *jetzt;
    // Takes a pointer to a Session member and compares that field in both records. With no old
    // record everything counts as different, which fills the whole page on the first run.
    const auto anders = [&](auto feld) { return !alt || !((*alt).*feld == s.*feld); };
    // These four each decide about several parts, so they are compared once here; the other fields
    // are compared where they are used.
    const bool status = anders(&Session::status);
    const bool segmente = anders(&Session::segments);
    const bool analyse = anders(&Session::analysis);
    const bool projekt = anders(&Session::projectId);

    if (anders(&Session::title))
        titelZeigen(s);
    if (anders(&Session::notes))
        notizenZeigen(s);
    if (neuerTag || anders(&Session::createdAt) || anders(&Session::duration))
        m_meta->setText(metaText(s));
    if (status) {
        m_badge->zeigeStatus(s.status);
        // The recorder writes its notes before the meeting's status changes: read again on each change.
        hinweiseLesen(this, RecordingController::meetingFolder(s.id));
    }
    if (projekt)
        projektZeigen();
    // The status decides about the whole row, the project about the take-over button and the
    // analysis about the one for open items.
    if (status || projekt || analyse)
        aktionsZeileZeigen(s);
    // The card's clock reads the program's clock, which a new day may have set anew.
    if (neuerTag || status || anders(&Session::createdAt)) {
        m_aufnahmeKarte->setVisible(s.status == SessionStatus::recording);
        m_aufnahmeKarte->setStart(s.createdAt);
    }
    // Has to run before flowZeigen(): flowStand() derives hatAudio from m_audioDatei, which
    // audioZeigen() sets.
    if (status || segmente)
        audioZeigen(s, segmente);
    if (status || segmente || analyse)
        flowZeigen();
    // The person hints look in the project's participants.
    if (status || analyse || projekt)
        editorZeigen(s);
}

// A renamed or deleted project, or a change of its participants, leaves the Session record as it
// is, and folgen() would see no difference. The parts that look into the project are therefore
// redrawn without a comparison.
void SessionDetail::projektFolgen()
{
    projektZeigen();
    if (m_gezeigt) {
        editorZeigen(*m_gezeigt);
        aktionsZeileZeigen(*m_gezeigt);
    }
}

void SessionDetail::titelZeigen(const Session& s)
{
    // Goes through Eingabeschutz and not through setText(), because saveTitle() later asks the
    // same helper whether the text in the field was typed.
    Eingabeschutz::zeige(m_titel, s.titelAnzeige());
}

void SessionDetail::notizenZeigen(const Session& s)
{
    Eingabeschutz::zeige(m_notizen, s.notes);
}

void SessionDetail::projektZeigen()
{
    const std::optional<QString> name = m_aktionen->projectName();
    // A long project name is shortened so the meta row never widens the page; the tooltip has it whole.
    // In a narrow column it gives way further, down to "…", and the row stays within the page.
    const QString knopfText = name.value_or(tr("Projekt zuordnen"));
    m_projektKnopf->setVoll(QFontMetrics(m_projektKnopf->font()).elidedText(knopfText, Qt::ElideRight, projektNameBreite));
    // Screen readers get the full name, not the shortened text on the button.
    m_projektKnopf->setAccessibleName(knopfText);
    m_projektKnopf->setToolTip(name.value_or(QString()));
    // An empty m_projektRolle equals neither true nor false, so the colour is set on the first
    // call and after a palette change. Otherwise it is set when a project is linked or removed,
    // and a change from one project to another keeps it.
    if (m_projektRolle == name.has_value())
        return;
    m_projektRolle = name.has_value();
    // The role colour is derived from the palette it is set on: start from the page's.
    m_projektKnopf->setPalette(palette());
    Kit::setTextRole(m_projektKnopf, name ? Kit::Role::accent : Kit::Role::secondary);
}

void SessionDetail::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // The button's colour was derived from the old palette. Clearing the remembered role makes
        // projektZeigen() derive it again even though the project is the same.
        m_projektRolle.reset();
        projektZeigen();
    }
}

void SessionDetail::aktionsZeileZeigen(const Session& s)
{
    // False without an analysis, with an empty list and when all items are done.
    const bool offeneTodos = s.analysis && std::ranges::any_of(s.analysis->todos, [](const Todo& t) { return !t.done; });
    // The row's visibility wins over that of its buttons: what is set on them below takes effect
    // once the row itself is shown. The export button has no condition of its own.
    m_aktionsZeile->setVisible(s.status == SessionStatus::analyzed);
    // A link that names no project (one a stop left while its project was deleted) offers nothing to take over into.
    m_uebernahmeKnopf->setVisible(m_projects.project(s.projectId) != nullptr);
    m_freieKnopf->setVisible(offeneTodos);
}

void SessionDetail::hinweisZeigen()
{
    const std::optional<QString>& hinweis = m_aktionen->hinweis();
    const bool fehler = m_aktionen->hinweisFehler();
    m_freieHinweisLabel->setVisible(hinweis.has_value());
    // Without a hint the text is the bare mark, which stays unseen because the label is hidden in
    // that case.
    m_freieHinweisLabel->setText((fehler ? u"⚠ "_s : u"✓ "_s) + hinweis.value_or(QString()));
    Kit::setTextRole(m_freieHinweisLabel, fehler ? Kit::Role::red : Kit::Role::green);
}

// Gathers what the flow card needs from the record, the recorder, the running actions and the
// settings. Most of these values change without a new record, so a value added here also needs a
// signal in verbinden() that leads to flowZeigen().
FlowCard::Stand SessionDetail::flowStand(const Session& s) const
{
    // The language requires these initialisers to keep the order in which Stand declares its
    // members.
    return {
        .hatAudio = !m_audioDatei.isEmpty(),
        .hatSpuren = RecordingController::hatSpuren(s.id),
        .hatSegmente = !s.segments.empty(),
        .status = s.status,
        .hatAnalyse = s.analysis.has_value(),
        .busy = m_controller.busy(),
        .controllerStatus = m_controller.status(),
        .fehlschlag = m_controller.fehlschlag(s.id),
        .analyzing = m_aktionen->analyzing(),
        .kiAktiv = KI::aktiv(),
        .llmKonfiguriert = LLMEinstellungen::shared().konfiguriert(),
    };
}

void SessionDetail::flowZeigen()
{
    if (!m_gezeigt)
        return;
    // The counterpart of the recording card, which folgen() shows for exactly this status: one of
    // the two is visible at a time.
    m_flow->setVisible(m_gezeigt->status != SessionStatus::recording);
    m_flow->zeigen(flowStand(*m_gezeigt));
}

void SessionDetail::fehlerZeigen()
{
    const std::optional<QString>& text = m_aktionen->errorText();
    m_fehler->setVisible(text.has_value());
    m_fehler->setText(text.value_or(QString()));
}

void SessionDetail::audioZeigen(const Session& s, bool segmenteNeu)
{
    const QString datei = m_aktionen->audioFile();
    // m_audioDatei starts empty, so a first call without audio would look unchanged and leave the
    // empty player visible. m_audioGeprueft makes that first call count as new. Later calls with
    // the same path do not load the player again.
    const bool dateiNeu = !m_audioGeprueft || datei != m_audioDatei;
    m_audioGeprueft = true;
    m_audioDatei = datei;
    if (dateiNeu) {
        m_player->setVisible(!datei.isEmpty());
        if (!datei.isEmpty())
            m_player->setDatei(datei);
    }
    // The transcript is also told whether there is audio, so a new or vanished file redraws it
    // even when the segments are the same.
    if (dateiNeu || segmenteNeu) {
        m_transkript->setVisible(!s.segments.empty());
        m_transkript->zeigen(s.segments, !datei.isEmpty());
    }
}

void SessionDetail::editorZeigen(const Session& s)
{
    // Both are needed: a meeting that still has an analysis but is in another status hides the
    // editor, and the status alone does not guarantee that there is an analysis to dereference
    // below.
    const bool analysiert = s.status == SessionStatus::analyzed && s.analysis;
    m_editor->setVisible(analysiert);
    if (analysiert)
        m_editor->zeigen(*s.analysis);
}

void SessionDetail::saveTitle()
{
    // A title only passed through, or stored with Return already, must not
    // store over a rename the store brought meanwhile.
    if (!Eingabeschutz::getippt(m_titel))
        return;
    const QString titel = MeetingAktionen::ohneRand(m_titel->text());
    // titelSetzen() works on a copy, and just the resulting title is carried into the stored
    // record, so changes made to other fields in the meantime survive.
    Session neu = current();
    // The field is marked as stored in two cases: titelSetzen() returned false and there is
    // nothing to write, or the store took the change. After a refused write the mark is left out
    // and the typed text is not passed off as saved.
    if (!titelSetzen(neu, titel, neu.titelAnzeige()) || m_handle.writeBack(this, [&](Session& s) { s.title = neu.title; }))
        Eingabeschutz::gespeichert(m_titel);
}

void SessionDetail::notizenGeaendert()
{
    const QString text = m_notizen->toPlainText();
    // The result can be dropped, as this overload itself tells the user at the page what the store
    // did not take. The lambda holds the text by reference, so it has to run within the call.
    m_handle.writeBack(this, [&](Session& s) { s.notes = text; });
}

// Static and with its arguments by value, because the page may be deleted while the read is under
// way. The coroutine keeps its own copies of the folder and of the guarded pointer and does not
// touch `this`.
QCoro::Task<> SessionDetail::hinweiseLesen(QPointer<SessionDetail> seite, QString ordner)
{
    // Runs on a pool thread, hence its own copy of the folder and no access to widgets.
    auto lesen = [ordner] { return AufnahmeHinweise::lesen(ordner); };
    const QStringList hinweise = co_await Fadenpool::allgemein().zukunft(lesen);
    // Null once the page was destroyed during the wait; the notes are then dropped.
    if (seite)
        seite->zeigeHinweise(hinweise);
}

void SessionDetail::zeigeHinweise(const QStringList& hinweise)
{
    m_aufnahmeHinweis->setVisible(!hinweise.isEmpty());
    // The prefix marks the first note and the separator the rest: A and B become "⚠️ A" and "⚠️ B"
    // on two lines. An empty list leaves a lone mark in the hidden label.
    m_aufnahmeHinweis->setText(u"⚠️ "_s + hinweise.join(u"\n⚠️ "_s));
}

} // namespace kx
