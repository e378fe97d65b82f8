/*
 * Computes a status report from the project's data, lets the user edit it or have the AI reword
 * it, and files it in the project. m_entwurf is the one text behind editor, preview and filing.
 * neuBerechnen() fills it on entering the draft or release step and leaves it alone once
 * m_handverlesen is set by typing or by an AI text. folgen() only displays the state, so whoever
 * changes the draft calls it afterwards. The AI request runs as a coroutine that can outlast the
 * sheet and checks for that after each wait.
 */
#include "ui/wizards/StatusberichtWizard.h"

#include "ai/AIError.h"
#include "ai/KI.h"
#include "ai/LLMClient.h"
#include "ai/LLMEinstellungen.h"
#include "ai/LLMSettingsStore.h"
#include "base/Tageswechsel.h"
#include "rules/StatusberichtAblage.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/wizards/WizardSeite.h"
#include "ui/kit/NichtUebernommen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace kx {

using namespace Qt::StringLiterals;

namespace {

// Limits the list on the recipients' page: of 15 people involved, the first 12 are shown.
constexpr int maxBeteiligte = 12;

} // namespace

StatusberichtWizard::StatusberichtWizard(ProjectStore& projects, PersonStore& personen, SessionStore& sessions, QString projectId,
                                         QWidget* parent)
    : WizardChrome({.titel = tr("Statusbericht"),
                    .untertitel = {},
                    .icon = QStringLiteral("doc.badge.clock"),
                    .schritte = {tr("Umfang"), tr("Empfänger"), tr("Entwurf"), tr("Freigabe")},
                    .abschlussTitel = tr("Ablegen")},
                   [this] { return anwenden(); }, parent)
    , m_projects(projects)
    , m_personen(personen)
    , m_sessions(sessions)
    , m_projectId(std::move(projectId))
{
    setWindowModality(Qt::WindowModal);
    // The order matters beyond the titles: the handlers below take index 2 for the draft and 3 for
    // the release.
    addSeite(baueUmfang());
    addSeite(baueEmpfaenger());
    addSeite(baueEntwurf());
    addSeite(baueFreigabe());
    // Entering the draft or the release step computes the draft, unless it was chosen by hand.
    connect(this, &WizardChrome::indexChanged, this, [this](int i) {
        // Steps count from zero. Period, sections and audience are set on pages 0 and 1, so
        // computing on entering page 2 picks up their latest values.
        if (i >= 2)
            neuBerechnen();
        folgen();
    });
    // A change in the store refreshes name, people and buttons but does not recompute the draft,
    // so the text does not change under the reader.
    connect(&m_projects, &ProjectStore::projectsChanged, this, &StatusberichtWizard::folgen);
    // The period, the overdue tasks and the file's name are the day's: a draft
    // already computed is computed again for the new day, as on entering its step.
    connect(&Tageswechsel::programm(), &Tageswechsel::neuerTag, this, [this] {
        // On the first two pages nothing is computed, since entering the draft step does that
        // anyway. The argument says that the user did not ask for it.
        if (index() >= 2)
            neuBerechnen(true);
        folgen();
    });
    connect(&LLMEinstellungen::shared(), &LLMEinstellungen::geaendert, this, &StatusberichtWizard::folgen);
    folgen();
}

StatusberichtWizard* StatusberichtWizard::oeffnen(QWidget* parent, ProjectStore& projects, PersonStore& personen,
                                                  SessionStore& sessions, const QString& projectId)
{
    // The sheet deletes itself on closing, while an AI request may still be under way;
    // kiGlaetten() therefore holds it through a QPointer.
    auto* wizard = new StatusberichtWizard(projects, personen, sessions, projectId, parent);
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    wizard->open();
    return wizard;
}

// Looked up anew each time, because the project can change or vanish while the sheet is open. The
// result is null when it is gone, and callers have to check.
const Project* StatusberichtWizard::current() const
{
    return m_projects.project(m_projectId);
}

QWidget* StatusberichtWizard::baueUmfang()
{
    auto* seite = new WizardSeite(Kit::space::large);
    auto* zeitraum = new QButtonGroup(this);
    QLabel* label = seite->addNotiz(tr("Zeitraum"), Kit::Text::callout, Kit::Role::secondary);
    label->setWordWrap(false);
    // The button ids are the days themselves, so the handler stores the id as it comes.
    seite->addSegmente(zeitraum, {{tr("7 Tage"), 7}, {tr("14 Tage"), 14}, {tr("30 Tage"), 30}}, m_umfang.tage);
    connect(zeitraum, &QButtonGroup::idClicked, this, [this](int tage) { m_umfang.tage = tage; });
    seite->addNotiz(tr("Der Zeitraum bestimmt nur, was als „im Zeitraum abgenommen“ zählt. Offene Punkte und Fristen stehen unabhängig "
                       "davon im Bericht."),
                    Kit::Text::caption, Kit::Role::secondary);
    seite->addTrenner();
    seite->addUeberschrift(tr("Abschnitte"));
    // Each row ties a label to its switch in m_umfang through a member pointer. Another section
    // needs only another row; the loop makes and connects the box.
    const std::pair<QString, bool Statusbericht::Umfang::*> abschnitte[] = {
        {tr("Gates"), &Statusbericht::Umfang::gates},
        {tr("Überfällige Aufgaben"), &Statusbericht::Umfang::fristen},
        {tr("Risiken / Abstimmungsbedarfe"), &Statusbericht::Umfang::risiken},
        {tr("Nächste Schritte"), &Statusbericht::Umfang::naechsteSchritte},
    };
    for (const auto& [text, schalter] : abschnitte) {
        auto* haken = new QCheckBox(text, seite->flaeche());
        haken->setAccessibleName(text);
        haken->setChecked(m_umfang.*schalter);
        connect(haken, &QCheckBox::toggled, this, [this, schalter](bool an) { m_umfang.*schalter = an; });
        seite->add(haken);
    }
    seite->ende();
    return seite;
}

QWidget* StatusberichtWizard::baueEmpfaenger()
{
    auto* seite = new WizardSeite(Kit::space::large);
    m_zielgruppe = new QButtonGroup(this);
    // Id 1 stands for internal, 0 for external. The preselection is fixed here and not read from
    // m_umfang.intern, so the two must start alike.
    seite->addSegmente(m_zielgruppe, {{tr("Intern"), 1}, {tr("Extern"), 0}}, 1);
    connect(m_zielgruppe, &QButtonGroup::idClicked, this, [this](int intern) {
        m_umfang.intern = intern == 1;
        folgen();
    });
    m_empfaengerHinweis = new WizardPlatz;
    seite->add(m_empfaengerHinweis);
    m_beteiligte = new WizardPlatz(Kit::space::small);
    seite->add(m_beteiligte);
    seite->ende();
    return seite;
}

QWidget* StatusberichtWizard::baueEntwurf()
{
    auto* seite = new WizardSeite(Kit::space::medium);
    auto* reihe = new QHBoxLayout;
    m_neu = new QPushButton(tr("Neu aus Daten"), seite->flaeche());
    // Push buttons in a dialog are auto-default; without this, Enter could press this one and
    // discard the user's edits.
    m_neu->setAutoDefault(false);
    connect(m_neu, &QPushButton::clicked, this, [this] {
        // The mark has to go first, otherwise neuBerechnen() would return at once and keep the
        // edited text.
        m_handverlesen = false;
        neuBerechnen();
        folgen();
    });
    m_ki = new QPushButton(symbolIcon(QStringLiteral("sparkles")), tr("KI: Text glätten"), seite->flaeche());
    m_ki->setAutoDefault(false);
    connect(m_ki, &QPushButton::clicked, this, &StatusberichtWizard::kiStarten);
    m_laeuft = new QProgressBar(seite->flaeche());
    // A range from 0 to 0 shows a busy bar without a percentage, as the length of the request is
    // not known.
    m_laeuft->setRange(0, 0);
    m_laeuft->setTextVisible(false);
    m_laeuft->setFixedWidth(60);
    m_laeuft->setAccessibleName(tr("KI formuliert …"));
    reihe->addWidget(m_neu);
    reihe->addWidget(m_ki);
    reihe->addStretch(1);
    reihe->addWidget(m_laeuft);
    seite->add(reihe);
    m_fehler = seite->addNotiz({}, Kit::Text::caption, Kit::Role::red);
    m_fehler->setObjectName(QStringLiteral("kiFehler"));
    m_editor = new QPlainTextEdit(seite->flaeche());
    m_editor->setFont(Kit::monospaced(Kit::font(Kit::Text::callout, font())));
    m_editor->setMinimumHeight(220);
    m_editor->setAccessibleName(tr("Entwurf"));
    // Tab moves on to the next control instead of typing a tab, so the keyboard can leave the
    // editor.
    m_editor->setTabChangesFocus(true);
    // Only the user's typing marks the draft as chosen by hand; the wizard's own settings are silent.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        // A draft put in by neuBerechnen() is already in m_entwurf when the editor reports it. The
        // texts are then equal and the change does not count as typing.
        if (m_editor->toPlainText() == m_entwurf)
            return;
        m_entwurf = m_editor->toPlainText();
        m_handverlesen = true;
        // A count, not a flag: m_handverlesen may already be set when the AI starts, so it could
        // not show that more was typed since.
        ++m_bearbeitungen;
        folgen();
    });
    seite->add(m_editor);
    m_kiHinweis = new WizardHinweis(tr("Der Entwurf stammt aus den Projektdaten, nicht aus der KI. „Glätten“ formuliert nur um — "
                                       "Zahlen und Aufzählungen bleiben, wie sie berechnet wurden."),
                                    QStringLiteral("info.circle"), Kit::Role::secondary);
    m_kiHinweis->setObjectName(QStringLiteral("kiHinweis"));
    seite->add(m_kiHinweis);
    seite->ende();
    return seite;
}

QWidget* StatusberichtWizard::baueFreigabe()
{
    auto* seite = new WizardSeite(Kit::space::large);
    // Filled by folgen() from m_entwurf, the same text that anwenden() files.
    m_vorschau = new QPlainTextEdit(seite->flaeche());
    m_vorschau->setReadOnly(true);
    m_vorschau->setMinimumHeight(200);
    m_vorschau->setAccessibleName(tr("Bericht"));
    m_vorschau->setBackgroundVisible(false);
    seite->add(m_vorschau);
    seite->addTrenner();
    m_wirkung = new WizardPlatz;
    seite->add(m_wirkung);
    seite->ende();
    return seite;
}

// Puts in a text that the user did not type, without marking it as chosen by hand. The preview
// follows only with the caller's folgen().
void StatusberichtWizard::entwurfSetzen(const QString& text)
{
    m_entwurf = text;
    // An equal text is left in place, because setPlainText() would lose the cursor position and
    // the undo history.
    if (m_editor->toPlainText() != text) {
        const QSignalBlocker still(m_editor);
        m_editor->setPlainText(text);
    }
    // So that a new day's draft held back while the editor is in use knows this was not typed.
    Eingabeschutz::gespeichert(m_editor);
}

// Does nothing when the project is gone or the draft was chosen by hand; the text so far then
// stays.
void StatusberichtWizard::neuBerechnen(bool vonSelbst)
{
    const Project* p = current();
    if (!p || m_handverlesen)
        return;
    const QString text = Statusbericht::erzeugen(*p, m_personen.personen(), m_umfang, Date::now());
    if (vonSelbst) {
        // Not asked for: the editor the user is in shows it once left, unless typed in meanwhile.
        m_entwurf = text;
        // m_entwurf already holds the new text, so preview and filing use it even while the editor
        // still waits to show it.
        Eingabeschutz::zeige(m_editor, text);
    } else {
        entwurfSetzen(text);
    }
}

void StatusberichtWizard::kiStarten()
{
    kiGlaetten(this);
}

// Static and with a QPointer by value, because the sheet may be deleted while the request runs.
// The pointer then turns null, where a plain this would dangle.
QCoro::Task<> StatusberichtWizard::kiGlaetten(QPointer<StatusberichtWizard> self)
{
    const Project* gefunden = self->current();
    if (!gefunden || !KI::aktiv() || !LLMSettingsStore::load().isConfigured())
        co_return;
    // Set and shown before the wait: folgen() disables the button while this is true, so a second
    // request cannot be started from it.
    self->m_kiLaeuft = true;
    self->m_kiFehler.reset();
    self->folgen();

    const Date bis = Date::now();
    // The period reaches back from now by the chosen days: with 14, it starts 14 days ago. If no
    // valid time comes out, it starts and ends now.
    const QDateTime vonZeit = bis.toDateTime().addDays(-self->m_umfang.tage);
    const Date von = vonZeit.isValid() ? Date::fromDateTime(vonZeit) : bis;
    // Copies, so the list does not depend on the store during the wait. Sessions without a project
    // are left out; those of this project are taken whatever their age, and the period goes along
    // separately.
    std::vector<Session> meetings;
    for (const Session& s : self->m_sessions.sessions())
        if (s.projectId && *s.projectId == self->m_projectId)
            meetings.push_back(s);
    // Oldest first; sessions of the same time keep the order of the store.
    std::ranges::stable_sort(meetings, {}, &Session::createdAt);
    // Remembered before the wait for comparison afterwards: 3 now and 5 later means that the user
    // typed in between.
    const quint64 bearbeitungen = self->m_bearbeitungen;

    std::optional<QString> antwort;
    std::optional<QString> fehler;
    try {
        // Project, people and settings are read here, before the wait. After it the project
        // pointer may be stale, so it is not used again.
        auto lauf = LLMClient().statusReport({.projekt = *gefunden,
                                              .meetings = std::move(meetings),
                                              .intern = self->m_umfang.intern,
                                              .von = von,
                                              .bis = bis,
                                              .personen = self->m_personen.personen(),
                                              .skills = self->m_personen.skills()});
        antwort = co_await std::move(lauf);
    } catch (...) {
        fehler = aiFehlerMeldung(std::current_exception());
    }
    // A closed sheet drops the answer: nothing of it is kept or stored.
    if (!self || self->m_geschlossen)
        co_return;
    // Cleared before the paths divide, so that whichever folgen() comes next stops the busy bar
    // and frees the button.
    self->m_kiLaeuft = false;
    if (fehler) {
        self->m_kiFehler = tr("KI-Entwurf fehlgeschlagen: ") + *fehler + tr(" — der berechnete Entwurf bleibt erhalten.");
        self->folgen();
        co_return;
    }
    // An edit made while the AI wrote is not replaced without asking.
    if (self->m_bearbeitungen != bearbeitungen) {
        // Ends the busy display before the question opens, since the AI has finished by then.
        self->folgen();
        const auto wahl = ModalQuestion::ask(self, {.title = tr("KI-Text übernehmen?"),
                                                    .text = tr("Du hast den Entwurf geändert, während die KI geschrieben hat. Soll der "
                                                               "KI-Text deine Änderungen ersetzen?"),
                                                    .confirmText = tr("Ersetzen"),
                                                    .destructive = true});
        // The sheet may have gone while the question was open, so it is checked again. Any answer
        // but confirming keeps the user's text and drops the AI's.
        if (!self || self->m_geschlossen || wahl != ModalQuestion::Answer::confirm)
            co_return;
    }
    self->entwurfSetzen(*antwort);
    // entwurfSetzen() is silent, so the mark is set here. Without it, the next change between
    // draft and release would replace the AI text with the computed one.
    self->m_handverlesen = true;
    self->folgen();
}

void StatusberichtWizard::folgen()
{
    const Project* p = current();
    setUntertitel(p ? p->name : QString());
    // A draft of blanks alone counts as empty and cannot be filed.
    setAbschlussMoeglich(!m_entwurf.trimmed().isEmpty());

    m_empfaengerHinweis->zeigen(
        {m_umfang.intern ? WizardPlatz::hinweis(tr("Vollbild: Eskalationen, Risiko-Bewertung und interne Vermerke sind enthalten."),
                                                QStringLiteral("person.2"), Kit::Role::secondary)
                         : WizardPlatz::hinweis(tr("Für Kunden und Stakeholder: Eskalationen, Risiko-Scores und interne Vermerke "
                                                   "entfallen. Der Stand wird dabei nicht beschönigt — Überfälliges bleibt drin."),
                                                QStringLiteral("building.2"), Kit::Role::orange)});
    std::vector<WizardPlatz::Eintrag> beteiligte;
    if (p && !p->beteiligte.empty()) {
        beteiligte.push_back(WizardPlatz::linie());
        beteiligte.push_back(WizardPlatz::ueberschrift(tr("Beteiligte im Projekt")));
    }
    // p is tested before its list is read, so a vanished project gives no rows rather than a null
    // access.
    for (std::size_t i = 0; p && i < std::min<std::size_t>(maxBeteiligte, p->beteiligte.size()); ++i) {
        const Beteiligter& b = p->beteiligte[i];
        const QString text = b.organisation.isEmpty() ? b.name : b.name + QStringLiteral(" · ") + b.organisation;
        // The key is built from the shown text, so a changed name or organisation makes a new row;
        // the prefix sets these keys apart from other entries.
        beteiligte.push_back({u"beteiligter\n"_s + text, [text] {
                                  QLabel* zeile = Kit::textLabel(text, Kit::Text::callout, nullptr);
                                  zeile->setObjectName(QStringLiteral("beteiligter"));
                                  Kit::setTextRole(zeile, Kit::Role::secondary);
                                  return zeile;
                              }});
    }
    m_beteiligte->zeigen(std::move(beteiligte));

    const bool kiAn = KI::aktiv();
    m_ki->setVisible(kiAn);
    m_ki->setText(m_kiLaeuft ? tr("KI formuliert …") : tr("KI: Text glätten"));
    // Needs three things: no request under way, a configured AI and a draft. The draft is empty
    // until its step is first entered.
    m_ki->setEnabled(!m_kiLaeuft && LLMEinstellungen::shared().konfiguriert() && !m_entwurf.isEmpty());
    m_ki->setToolTip(LLMEinstellungen::shared().konfiguriert() ? QString() : KI::hinweis().value_or(QString()));
    m_laeuft->setVisible(m_kiLaeuft);
    m_fehler->setText(m_kiFehler.value_or(QString()));
    m_fehler->setVisible(m_kiFehler.has_value());
    m_kiHinweis->setVisible(kiAn);

    m_vorschau->setPlainText(m_entwurf);
    m_wirkung->zeigen({WizardPlatz::wirkung(StatusberichtAblage::wirkung(m_umfang.intern, Date::now()))});
}

bool StatusberichtWizard::anwenden()
{
    const Date jetzt = Date::now();
    // melden() is asked only after the store refused. Its answer is turned round: true from it
    // makes this false, false makes it count as done.
    return m_projects.aendern(m_projectId, [&](Project& p) { return StatusberichtAblage::ablegen(p, m_entwurf, m_umfang, jetzt); })
        || !NichtUebernommen::melden(this, m_projects, m_projectId);
}

void StatusberichtWizard::done(int ergebnis)
{
    // Set before the base class closes the sheet. A sheet deleted on closing can exist a little
    // longer, with the QPointer not yet null; this flag lets a late AI answer be dropped in that
    // time too.
    m_geschlossen = true;
    WizardChrome::done(ergebnis);
}

} // namespace kx
