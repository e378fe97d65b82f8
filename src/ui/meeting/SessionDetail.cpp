#include "ui/meeting/SessionDetail.h"

#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "base/Clock.h"
#include "base/DateText.h"
#include "documents/Export.h"
#include "documents/ExportDatei.h"
#include "meetings/AudioPlayer.h"
#include "meetings/AufnahmeHinweise.h"
#include "meetings/NameFix.h"
#include "meetings/RecordingController.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/KIHinweis.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SpeicherQuittung.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/StatusBadge.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/meeting/AnalyseStand.h"
#include "ui/meeting/AnalysisEditor.h"
#include "ui/meeting/AudioPlayerView.h"
#include "ui/meeting/MeetingUebernahmeView.h"
#include "ui/meeting/NameFixView.h"
#include "ui/meeting/RecordingCard.h"
#include "ui/meeting/TranscriptView.h"
#include "ui/meeting/WordProtokoll.h"

#include <QApplication>
#include <algorithm>
#include <iterator>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kx {

namespace {

constexpr int projektNameBreite = 240;

QString ohneRandLeerzeichen(const QString& text)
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

} // namespace

SessionDetail::SessionDetail(const Session& session, SessionStore& store, ProjectStore& projects, PersonStore& personen,
                             RecordingController& controller, QWidget* parent)
    : QWidget(parent)
    , m_handle(session, store)
    , m_projects(projects)
    , m_personen(personen)
    , m_controller(controller)
    , m_audio(new AudioPlayer(this))
    , m_titel(new QLineEdit)
    , m_meta(new QLabel)
    , m_aufnahmeHinweis(new QLabel)
    , m_badge(new StatusBadge(session.status))
    , m_projektKnopf(new QToolButton)
    , m_projektMenu(new QMenu(this))
    , m_aktionenKnopf(new QToolButton)
    , m_aktionenMenu(new QMenu(this))
    , m_notizen(new QPlainTextEdit)
    , m_aktionsZeile(new QWidget)
    , m_freieKnopf(new QPushButton)
    , m_uebernahmeKnopf(new QPushButton)
    , m_exportKnopf(new QToolButton)
    , m_exportMenu(new QMenu(this))
    , m_freieHinweisLabel(new QLabel)
    , m_flow(new FlowCard)
    , m_fehler(new QLabel)
    , m_editor(new AnalysisEditor(m_handle))
    , m_aufnahmeKarte(new RecordingCard(controller, store))
    , m_player(new AudioPlayerView(*m_audio))
    , m_transkript(new TranscriptView(*m_audio, [this](double s) { playFrom(s); }))
{
    aufbauen();
    verbinden();
    m_editor->setPersonen(m_personen, [this] {
        const Project* p = m_projects.project(current().projectId);
        return p ? p->beteiligte : std::vector<Beteiligter>{};
    });
    m_audio->stop();
    m_titel->setText(current().title);
    m_titel->setCursorPosition(0);
    refresh();
}

SessionDetail::~SessionDetail()
{
    m_audio->stop();
    saveTitle();
}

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
    ohneGrund.setColor(QPalette::Base, Qt::transparent);
    m_titel->setPalette(ohneGrund);
    m_aktionenKnopf->setIcon(symbolIcon(QStringLiteral("ellipsis.circle")));
    m_aktionenKnopf->setToolTip(tr("Aktionen"));
    m_aktionenKnopf->setAccessibleName(tr("Aktionen"));
    m_aktionenKnopf->setMenu(m_aktionenMenu);
    m_aktionenMenu->setToolTipsVisible(true);
    m_aktionenKnopf->setPopupMode(QToolButton::InstantPopup);
    m_aktionenKnopf->setAutoRaise(true);
    auto* titelZeile = new QHBoxLayout;
    titelZeile->addWidget(m_titel, 1);
    titelZeile->addWidget(m_aktionenKnopf);
    spalte->addLayout(titelZeile);

    m_meta->setTextFormat(Qt::PlainText);
    Kit::setTextRole(m_meta, Kit::Role::secondary);
    m_projektKnopf->setMenu(m_projektMenu);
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
    m_exportKnopf->setMenu(m_exportMenu);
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
    m_word = new WordProtokoll(m_handle, m_projects, m_personen);
    spalte->addWidget(m_word);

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
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* rahmen = new QVBoxLayout(this);
    rahmen->setContentsMargins({});
    rahmen->addWidget(scroll);
}

void SessionDetail::verbinden()
{
    SessionStore& store = m_handle.store();
    connect(&store, &SessionStore::sessionsChanged, this, &SessionDetail::refresh);
    connect(&m_projects, &ProjectStore::projectsChanged, this, &SessionDetail::refresh);
    connect(&m_controller, &RecordingController::busyChanged, this, &SessionDetail::refresh);
    connect(&m_controller, &RecordingController::statusChanged, this, &SessionDetail::refresh);
    connect(m_titel, &QLineEdit::editingFinished, this, &SessionDetail::saveTitle);
    connect(m_notizen, &QPlainTextEdit::textChanged, this, &SessionDetail::notizenGeaendert);
    connect(m_projektMenu, &QMenu::aboutToShow, this, &SessionDetail::projektMenuFuellen);
    connect(m_aktionenMenu, &QMenu::aboutToShow, this, &SessionDetail::aktionenMenuFuellen);
    connect(m_exportMenu, &QMenu::aboutToShow, this, [this] { exportMenuFuellen(m_exportMenu); });
    connect(m_word, &WordProtokoll::gestartet, this, [this] { setErrorText(std::nullopt); });
    connect(m_word, &WordProtokoll::fehler, this, [this](const QString& text) { setErrorText(text); });
    connect(m_word, &WordProtokoll::hinweis, this, [this](const QString& text) {
        m_freieHinweis = text;
        m_freieHinweisFehler = false;
        refresh();
    });
    connect(m_word, &WordProtokoll::dateiZeigen, this, &SessionDetail::dateiZeigen);
    connect(m_flow, &FlowCard::transkribieren, this, &SessionDetail::transkribieren);
    connect(m_flow, &FlowCard::analysieren, this, &SessionDetail::runAnalyze);
    connect(m_editor, &AnalysisEditor::freieAufgaben, this, &SessionDetail::freieAusMeeting);
    connect(m_uebernahmeKnopf, &QPushButton::clicked, this, &SessionDetail::uebernahmeOeffnen);
    connect(m_freieKnopf, &QPushButton::clicked, this, [this] {
        std::vector<Todo> offen;
        if (const auto& a = current().analysis)
            std::copy_if(a->todos.begin(), a->todos.end(), std::back_inserter(offen), [](const Todo& t) { return !t.done; });
        freieAusMeeting(offen);
    });
}

QString SessionDetail::dauerText(double sekunden)
{
    const qint64 ganz = sekunden > 0 ? qint64(sekunden) : 0;
    return QString::asprintf("%lld:%02lld min", ganz / 60, ganz % 60);
}

QString SessionDetail::meta() const
{
    const Session s = current();
    return DateText().humanized(s.createdAt, Clock::now()) + u" · "_s + dauerText(s.duration);
}

std::optional<QString> SessionDetail::projectName() const
{
    if (const Project* p = m_projects.project(current().projectId))
        return p->name;
    return std::nullopt;
}

QString SessionDetail::audioFile() const
{
    const QString pfad = RecordingController::meetingFolder(m_handle.id()) + u"/audio.wav"_s;
    return QFileInfo::exists(pfad) ? pfad : QString();
}

FlowCard::Stand SessionDetail::flowStand(const Session& s) const
{
    return {
        .hatAudio = !audioFile().isEmpty(),
        .hatSegmente = !s.segments.empty(),
        .status = s.status,
        .hatAnalyse = s.analysis.has_value(),
        .busy = m_controller.busy(),
        .controllerStatus = m_controller.status(),
        .analyzing = m_analyzing,
        .kiAktiv = KI::aktiv(),
        .llmKonfiguriert = LLMEinstellungen::shared().konfiguriert(),
    };
}

void SessionDetail::refresh()
{
    const Session s = current();
    m_fuellt = true;
    if (!m_titel->hasFocus() && m_titel->text() != s.title) {
        m_titel->setText(s.title);
        m_titel->setCursorPosition(0); // a long title shows its beginning
    }
    if (m_notizen->toPlainText() != s.notes)
        m_notizen->setPlainText(s.notes);
    m_fuellt = false;

    m_meta->setText(meta());
    m_badge->zeigeStatus(s.status);
    // The recorder writes its notes before the meeting's status changes: read again on each change.
    if (m_hinweiseZu != s.status) {
        m_hinweiseZu = s.status;
        hinweiseLesen(this, RecordingController::meetingFolder(s.id));
    }
    const std::optional<QString> name = projectName();
    // A long project name is shortened so the meta row never widens the page; the tooltip has it whole.
    const QString knopfText = name.value_or(tr("Projekt zuordnen"));
    m_projektKnopf->setText(
        Kit::woertlich(QFontMetrics(m_projektKnopf->font()).elidedText(knopfText, Qt::ElideRight, projektNameBreite)));
    m_projektKnopf->setToolTip(name.value_or(QString()));
    // The role colour is derived from the palette it is set on: start from the page's each time.
    m_projektKnopf->setPalette(palette());
    Kit::setTextRole(m_projektKnopf, name ? Kit::Role::accent : Kit::Role::secondary);

    const bool analysiert = s.status == SessionStatus::analyzed;
    const bool offeneTodos = s.analysis && std::ranges::any_of(s.analysis->todos, [](const Todo& t) { return !t.done; });
    m_aktionsZeile->setVisible(analysiert);
    m_uebernahmeKnopf->setVisible(s.projectId.has_value());
    m_freieKnopf->setVisible(offeneTodos);
    m_freieHinweisLabel->setVisible(m_freieHinweis.has_value());
    m_freieHinweisLabel->setText((m_freieHinweisFehler ? u"⚠ "_s : u"✓ "_s) + m_freieHinweis.value_or(QString()));
    Kit::setTextRole(m_freieHinweisLabel, m_freieHinweisFehler ? Kit::Role::red : Kit::Role::green);

    m_flow->setVisible(s.status != SessionStatus::recording);
    m_flow->zeigen(flowStand(s));
    m_fehler->setVisible(m_errorText.has_value());
    m_fehler->setText(m_errorText.value_or(QString()));

    m_aufnahmeKarte->setVisible(s.status == SessionStatus::recording);
    m_aufnahmeKarte->setStart(s.createdAt);
    const QString datei = audioFile();
    m_player->setVisible(!datei.isEmpty());
    if (!datei.isEmpty())
        m_player->setDatei(datei);
    m_transkript->setVisible(!s.segments.empty());
    m_transkript->zeigen(s.segments, !datei.isEmpty());

    m_editor->setVisible(analysiert && s.analysis);
    if (analysiert && s.analysis)
        m_editor->zeigen(*s.analysis);
}

void SessionDetail::saveTitle()
{
    QString titel = ohneRandLeerzeichen(m_titel->text());
    if (titel.isEmpty())
        titel = u"Aufnahme "_s + m_handle.id();
    if (titel == current().title)
        return;
    m_handle.writeBack([&](Session& s) { s.title = titel; });
}

void SessionDetail::notizenGeaendert()
{
    if (m_fuellt)
        return;
    const QString text = m_notizen->toPlainText();
    m_handle.writeBack([&](Session& s) { s.notes = text; });
}

void SessionDetail::assignProject(const std::optional<QString>& projectId)
{
    m_handle.writeBack([&](Session& s) { NameFix::zuordnen(s, projectId, m_projects); });
}

void SessionDetail::neuesProjektZuordnen(const QString& name)
{
    QString n = ohneRandLeerzeichen(name);
    if (n.isEmpty())
        n = tr("Neues Projekt");
    const Project p = m_projects.create(n);
    assignProject(p.id);
}

void SessionDetail::neuesProjektFragen()
{
    QInputDialog dialog(this);
    dialog.setWindowTitle(tr("Neues Projekt"));
    dialog.setLabelText(tr("Projektname"));
    dialog.setOkButtonText(tr("Anlegen & zuordnen"));
    dialog.setCancelButtonText(tr("Abbrechen"));
    if (dialog.exec() == QDialog::Accepted)
        neuesProjektZuordnen(dialog.textValue());
}

void SessionDetail::projektMenuFuellen()
{
    m_projektMenu->clear();
    const Session s = current();
    QAction* kein = m_projektMenu->addAction(symbolIcon(s.projectId ? u"folder.badge.minus"_s : u"checkmark"_s),
                                             tr("Kein Projekt"));
    connect(kein, &QAction::triggered, this, [this] { assignProject(std::nullopt); });
    if (!m_projects.projects().empty())
        m_projektMenu->addSeparator();
    for (const Project& p : m_projects.projects()) {
        QAction* a = m_projektMenu->addAction(symbolIcon(p.id == s.projectId ? u"checkmark"_s : u"folder"_s),
                                              Kit::woertlich(p.name));
        connect(a, &QAction::triggered, this, [this, id = p.id] { assignProject(id); });
    }
    m_projektMenu->addSeparator();
    QAction* neu = m_projektMenu->addAction(symbolIcon(u"plus"_s), tr("Neues Projekt …"));
    connect(neu, &QAction::triggered, this, &SessionDetail::neuesProjektFragen);
}

void SessionDetail::aktionenMenuFuellen()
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
    if (!s.segments.empty() && !audioFile().isEmpty()) {
        QAction* a = m_aktionenMenu->addAction(symbolIcon(u"arrow.clockwise"_s), tr("Neu transkribieren"));
        a->setEnabled(!m_controller.busy());
        connect(a, &QAction::triggered, this, &SessionDetail::transkribieren);
    }
    if (!s.segments.empty() && KI::aktiv()) {
        QAction* a = m_aktionenMenu->addAction(symbolIcon(u"person.text.rectangle"_s), tr("Namen korrigieren (KI) …"));
        a->setEnabled(LLMEinstellungen::shared().konfiguriert());
        kiHinweis(a);
        connect(a, &QAction::triggered, this, &SessionDetail::namenKorrigieren);
    }
    QAction* zeigen = m_aktionenMenu->addAction(symbolIcon(u"folder"_s), tr("Im Dateimanager zeigen"));
    connect(zeigen, &QAction::triggered, this, &SessionDetail::revealInFinder);
    m_aktionenMenu->addSeparator();
    QAction* weg = m_aktionenMenu->addAction(symbolIcon(u"trash"_s), tr("Löschen"));
    connect(weg, &QAction::triggered, this, &SessionDetail::loeschen);
}

void SessionDetail::exportMenuFuellen(QMenu* menu)
{
    menu->clear();
    m_wordAktion = m_word->menuEintraege(menu);
    menu->addSeparator();
    struct Eintrag {
        QString titel;
        QString icon;
        QString datei;
        QString (*inhalt)(const Session&);
    };
    const Eintrag eintraege[] = {
        {tr("Protokoll (Markdown)"), u"doc.text"_s, u"protokoll.md"_s, &Export::markdown},
        {tr("Aktionsplan (Markdown)"), u"list.bullet.rectangle"_s, u"aktionsplan.md"_s, &Export::aktionsplan},
        {tr("Aufgaben (Checkliste)"), u"checklist"_s, u"aufgaben.md"_s, &Export::aufgaben},
        {tr("Aufgaben (CSV)"), u"tablecells"_s, u"aufgaben.csv"_s, &Export::aufgabenCSV},
        {tr("Aufgaben → Kalender/Erinnerungen (.ics)"), u"calendar"_s, u"aufgaben.ics"_s, &Export::ics},
    };
    for (const Eintrag& e : eintraege) {
        QAction* a = menu->addAction(symbolIcon(e.icon), e.titel);
        connect(a, &QAction::triggered, this, [this, e] { exportDoc(e.datei, e.inhalt(current())); });
    }
    menu->addSeparator();
    QAction* alles = menu->addAction(symbolIcon(u"shippingbox"_s), tr("Alles (md · ics · E-Mail)"));
    connect(alles, &QAction::triggered, this, &SessionDetail::exportAlles);
}

void SessionDetail::exportWord(bool force)
{
    m_word->exportieren(force);
}

bool SessionDetail::wordBusy() const
{
    return m_word->busy();
}

QAction* SessionDetail::wordExportAktion()
{
    exportMenuFuellen(m_exportMenu);
    return m_wordAktion;
}

void SessionDetail::setWerBinIch(std::function<QString()> quelle)
{
    m_word->setWerBinIch(std::move(quelle));
}

void SessionDetail::revealInFinder()
{
    // Not created first: the file manager shows what is there.
    Q_EMIT dateiZeigen(RecordingController::meetingFolder(m_handle.id()));
}

void SessionDetail::exportDoc(const QString& name, const QString& inhalt)
{
    const QString pfad = RecordingController::meetingFolder(m_handle.id()) + u'/' + name;
    const QByteArray bytes = inhalt.toUtf8();
    exportLauf(
        this,
        [pfad, bytes] {
            const std::optional<QString> fehler = ExportDatei::schreiben(pfad, bytes);
            return fehler ? QStringList{*fehler} : QStringList{};
        },
        [pfad] { return pfad; });
}

void SessionDetail::exportAlles()
{
    const QString ordner = RecordingController::meetingFolder(m_handle.id());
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

QCoro::Task<> SessionDetail::hinweiseLesen(QPointer<SessionDetail> seite, QString ordner)
{
    const QStringList hinweise = co_await QtConcurrent::run([ordner] { return AufnahmeHinweise::lesen(ordner); });
    if (seite)
        seite->zeigeHinweise(hinweise);
}

void SessionDetail::zeigeHinweise(const QStringList& hinweise)
{
    m_aufnahmeHinweis->setVisible(!hinweise.isEmpty());
    m_aufnahmeHinweis->setText(u"⚠️ "_s + hinweise.join(u"\n⚠️ "_s));
}

QCoro::Task<> SessionDetail::exportLauf(QPointer<SessionDetail> seite, std::function<QStringList()> schreiben,
                                        std::function<QString()> ersteDatei)
{
    const QStringList fehler = co_await QtConcurrent::run(std::move(schreiben));
    if (!seite)
        co_return;
    if (!fehler.isEmpty())
        seite->setErrorText(tr("Export fehlgeschlagen: ") + fehler.join(u' '));
    const QString datei = ersteDatei();
    if (!datei.isEmpty() && QFileInfo::exists(datei))
        Q_EMIT seite->dateiZeigen(datei);
}

void SessionDetail::loeschen()
{
    const Session s = current();
    const QString text = tr("„%1“ wird dauerhaft gelöscht – inkl. Audio und Transkript.").arg(s.title);
    if (ModalQuestion::ask(this, {.title = tr("Aufnahme löschen?"), .text = text, .confirmText = tr("Löschen"),
                                  .destructive = true})
        != ModalQuestion::Answer::confirm)
        return;
    m_audio->stop();
    m_handle.store().remove(s);
    Q_EMIT geloescht();
}

MeetingUebernahmeView* SessionDetail::uebernahmeOeffnen()
{
    auto* sheet = new MeetingUebernahmeView(m_handle.id(), m_handle.store(), m_projects, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
    return sheet;
}

NameFixView* SessionDetail::namenKorrigieren()
{
    auto* sheet = new NameFixView(m_handle.id(), m_handle.store(), m_projects, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
    return sheet;
}

void SessionDetail::playFrom(double seconds)
{
    const QString datei = audioFile();
    if (datei.isEmpty())
        return;
    m_audio->load(datei);
    m_audio->setCurrentTime(seconds);
    if (!m_audio->isPlaying())
        m_audio->toggle(datei);
}

void SessionDetail::transkribieren()
{
    m_controller.retranscribe(current(), m_handle.store());
}

void SessionDetail::setAnalyzing(bool on)
{
    m_analyzing = on;
    refresh();
}

void SessionDetail::setErrorText(std::optional<QString> text)
{
    m_errorText = std::move(text);
    refresh();
}

void SessionDetail::runAnalyze()
{
    if (m_analyzing)
        return;
    const Session s = current();
    if (s.analysis && AnalyseStand::bearbeitet(s.id, *s.analysis)
        && ModalQuestion::ask(this, {.title = tr("Auswertung ersetzen?"),
                                     .text = tr("Die KI-Auswertung wurde seit dem letzten Lauf von Hand bearbeitet. "
                                                "Eine neue Auswertung ersetzt sie ganz, auch die Korrekturen und ToDos."),
                                     .confirmText = tr("Ersetzen"),
                                     .destructive = true})
               != ModalQuestion::Answer::confirm)
        return;
    m_analyzing = true;
    setErrorText(std::nullopt);
    LLMClient::Analyze args{.transcript = TranscriptView::transcriptText(s.segments), .personen = m_personen.personen(), .beteiligte = {}};
    if (const Project* p = m_projects.project(s.projectId))
        args.beteiligte = p->beteiligte;
    // Not kept: the run finishes and stores its answer even when the page is gone.
    analyseLauf(this, m_handle, &m_handle.store(), std::move(args));
}

QCoro::Task<> SessionDetail::analyseLauf(QPointer<SessionDetail> seite, SessionHandle handle,
                                         QPointer<SessionStore> store, LLMClient::Analyze args)
{
    std::optional<Analysis> antwort;
    std::optional<QString> fehler;
    try {
        auto lauf = LLMClient().analyze(std::move(args));
        antwort = co_await std::move(lauf);
    } catch (...) {
        fehler = tr("Auswertung fehlgeschlagen: ") + aiFehlerMeldung(std::current_exception());
    }
    if (antwort && store) {
        handle.writeBack([&](Session& s) {
            s.analysis = *antwort;
            s.status = SessionStatus::analyzed;
            if (!antwort->titel.isEmpty() && s.hasDefaultTitle())
                s.title = antwort->titel;
        });
        AnalyseStand::merken(handle.id(), *antwort);
    }
    if (seite)
        seite->analyseFertig(fehler);
}

void SessionDetail::analyseFertig(const std::optional<QString>& fehler)
{
    m_analyzing = false;
    m_errorText = fehler;
    refresh();
}

void SessionDetail::freieAusMeeting(const std::vector<Todo>& todos)
{
    if (todos.empty())
        return;
    for (const Todo& t : todos) {
        const Session s = current();
        LoseAufgabe a = LoseAufgabe::neu();
        a.titel = t.aufgabe;
        if (t.owner && !t.owner->isEmpty())
            a.notiz = u"Genannt: "_s + *t.owner;
        QString herkunft = u"Aus Meeting: "_s + s.title;
        if (t.zeitmarke)
            herkunft += u" ("_s + *t.zeitmarke + u')';
        a.verlauf.push_back(NotizEintrag::neu(herkunft));
        a.kontext = AufgabenKontext::intern;
        a.faellig = t.fristDatum;
        std::vector<LoseAufgabe> liste = m_personen.loseAufgaben();
        liste.insert(liste.begin(), std::move(a));
        m_personen.setLoseAufgaben(std::move(liste));
        m_personen.save();
    }
    bestaetige(todos.size() == 1 ? tr("1 freie Aufgabe übernommen — im Bereich Aufgaben.")
                                 : tr("%1 freie Aufgaben übernommen — im Bereich Aufgaben.").arg(todos.size()),
               m_personen);
}

void SessionDetail::bestaetige(const QString& text, const Store& store)
{
    SpeicherQuittung::abwarten(store, this, [this, text](const std::optional<QString>& fehler) {
        m_freieHinweis = fehler ? tr("Nicht gespeichert — %1").arg(*fehler) : text;
        m_freieHinweisFehler = fehler.has_value();
        refresh();
    });
}

} // namespace kx
