/*
 * Shows one task of a project as a column of titled sections and lets the user delete it or create
 * a status link for it. The constructor builds the sections once; folgen then re-reads the live
 * record when the project, the account or the person pool changes, and shows, hides and refills
 * them. Deletion goes through m_pfad and ends in m_onClose. The link runs as a coroutine from
 * statusLinkErzeugen over statusLinkLauf to statusLinkFertig, with m_linkLaeuft barring a second
 * run meanwhile.
 */
#include "ui/inspector/AufgabenInspektor.h"

#include "base/Isoliert.h"
#include "model/InspektorRegeln.h"
#include "model/ProjektPlanung.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "sync/ServerClient.h"
#include "sync/ServerFehler.h"
#include "sync/SyncEngine.h"
#include "ui/inspector/ChecklisteBlock.h"
#include "ui/inspector/DokumenteBlock.h"
#include "ui/inspector/KontextBlock.h"
#include "ui/inspector/MeldenBlock.h"
#include "ui/inspector/NotizenBlock.h"
#include "ui/inspector/RueckmeldungenBlock.h"
#include "ui/inspector/TaetigkeitenBlock.h"
#include "ui/inspector/InspektorKopf.h"
#include "ui/inspector/InspektorSektion.h"
#include "ui/inspector/PlanungsBlock.h"
#include "ui/inspector/StatusStepper.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/Kit.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/Nachzug.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/NichtUebernommen.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kx {

namespace {

using S = InspektorRegeln::Sektion;

} // namespace

// Most blocks start without a parent and get one when a layout takes them in. The callbacks
// capture this and read members such as m_dokumente only when called, so a block must not invoke
// them while the panel is still being constructed.
AufgabenInspektor::AufgabenInspektor(Umgebung u, QString projectId, QUuid aufgabeId, std::function<void()> onClose,
                                     QWidget* parent)
    : QWidget(parent)
    , m_u(u)
    , m_pfad(u.projects, std::move(projectId), aufgabeId)
    , m_onClose(std::move(onClose))
    , m_scroll(new QScrollArea(this))
    , m_nichtGefunden(Kit::textLabel(tr("Aufgabe nicht gefunden."), Kit::Text::body, this))
    , m_kopf(new InspektorKopf(m_pfad, [this] { m_onClose(); }))
    , m_stepper(new StatusStepper)
    , m_planung(new PlanungsBlock(m_pfad, u.personen, u.sync, [this] { statusLinkErzeugen(); }))
    , m_checkliste(new ChecklisteBlock(m_pfad))
    , m_taetigkeiten(new TaetigkeitenBlock(m_pfad, u.personen, u.sync,
                                           [this](const QUuid& taetigkeitId) { m_dokumente->anhaengen(taetigkeitId); }))
    , m_kontext(new KontextBlock(m_pfad, u.sessions, u.onOpenMeeting, u.ordnerZeigen))
    , m_dokumente(new DokumenteBlock(m_pfad))
    , m_notizen(new NotizenBlock(m_pfad))
    , m_rueckmeldungen(new RueckmeldungenBlock)
    , m_melden(new MeldenBlock(m_pfad))
    , m_loeschen(new QPushButton(symbolIcon(QStringLiteral("trash")), tr("Aufgabe löschen")))
{
    setAccessibleName(tr("Aufgaben-Inspektor"));
    // A task gone is shown as gone when the inspector follows the store.
    m_pfad.beiNichtUebernommen([this] { NichtUebernommen::melden(this, m_u.projects, m_pfad.projectId()); });
    m_nichtGefunden->setObjectName(QStringLiteral("nichtGefunden"));
    Kit::setTextRole(m_nichtGefunden, Kit::Role::secondary);

    auto* inhalt = new QWidget;
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(Kit::margins(Kit::space::panel));
    spalte->setSpacing(Kit::space::panel);
    spalte->addWidget(m_nichtGefunden);
    // Sections stand in the order of these calls, and m_sektionen pairs each with its kind for
    // folgen. A new kind needs a call here, or it stays absent even if InspektorRegeln::sektionen
    // names it.
    const auto neu = [&](S art, const QString& titel, int abstand, QWidget* block) {
        auto* s = new InspektorSektion(titel, abstand);
        if (block)
            s->inhalt()->addWidget(block);
        m_sektionen.emplace_back(int(art), s);
        spalte->addWidget(s);
    };
    neu(S::statusmodell, tr("Statusmodell"), 0, m_stepper);
    neu(S::planung, tr("Planung"), Kit::space::medium, m_planung);
    neu(S::taetigkeiten, tr("Tätigkeiten"), Kit::space::row, m_taetigkeiten);
    neu(S::arbeitskontext, tr("Arbeitskontext — Rüstkasten"), Kit::space::row, m_kontext);
    neu(S::dokumente, tr("Dokumente"), Kit::space::row, m_dokumente);
    neu(S::checkliste, tr("Checkliste / DoD"), Kit::space::small, m_checkliste);
    neu(S::notizen, tr("Notizen"), Kit::space::row, m_notizen);
    neu(S::rueckmeldungen, tr("Rückmeldungen"), Kit::space::row, m_rueckmeldungen);
    neu(S::melden, tr("Melden"), Kit::space::row, m_melden);

    m_loeschen->setFlat(true);
    m_loeschen->setFont(Kit::font(Kit::Text::caption));
    Kit::setTextRole(m_loeschen, Kit::Role::red);
    connect(m_loeschen, &QPushButton::clicked, this, &AufgabenInspektor::loeschen);
    spalte->addSpacing(Kit::space::small);
    spalte->addWidget(m_loeschen, 0, Qt::AlignLeft);
    spalte->addStretch(1);

    // The panel never scrolls sideways: its rows wrap or give way at the panel's width.
    inhalt->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // QScrollArea needs the content's layout in place before setWidget, which also takes ownership
    // of the content.
    m_scroll->setWidget(inhalt);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The head stays above the scrolling blocks, its close button in reach.
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins({});
    aussen->setSpacing(0);
    auto* kopfRand = new QVBoxLayout;
    kopfRand->setContentsMargins(Kit::space::panel, Kit::space::panel, Kit::space::panel, 0);
    kopfRand->addWidget(m_kopf);
    aussen->addLayout(kopfRand);
    aussen->addWidget(m_scroll);

    m_planung->setStatusLink(false, std::nullopt);
    // Only a new record of this project redraws, once per turn; other projects' changes cost nothing.
    Beobachter::projekt(m_u.projects, m_pfad.projectId(), this, [this] { folgen(); });
    connect(&m_u.sync, &SyncEngine::kontoChanged, this, &AufgabenInspektor::folgen);
    // The person pickers and the bookings' names read the pool as well.
    auto* pool = new Nachzug(this, [this] { folgen(); });
    connect(&m_u.personen, &PersonStore::poolChanged, pool, &Nachzug::anstossen);
    folgen();
    const ProjektAufgabe* a = m_pfad.liveAufgabe();
    m_titelFokus = a && a->titel.isEmpty();
}

void AufgabenInspektor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The exchange spends the flag on the first show, so hiding and showing the panel again does
    // not pull the keyboard back to the title. It is spent even if the head is hidden because the
    // task is gone.
    if (std::exchange(m_titelFokus, false) && !m_kopf->isHidden())
        m_kopf->titel()->setFocus(Qt::OtherFocusReason);
}

void AufgabenInspektor::folgen()
{
    const Project* p = m_pfad.liveProjekt();
    const ProjektAufgabe* a = m_pfad.liveAufgabe();
    // Asked before the sections go, which takes the keyboard with them.
    if (const QString getippt = a ? QString() : Eingabeschutz::inArbeit(this); !getippt.isEmpty())
        m_nichtGefunden->setText(
            tr("Die Aufgabe wurde gelöscht, während du sie bearbeitet hast: „%1“ ist nicht gespeichert.").arg(getippt));
    else if (a)
        m_nichtGefunden->setText(tr("Aufgabe nicht gefunden."));
    m_nichtGefunden->setVisible(!a);
    m_kopf->setVisible(a);
    m_loeschen->setVisible(a);
    if (!a) {
        for (auto& [art, s] : m_sektionen)
            s->hide();
        return;
    }
    // From here on p is used without a check of its own, relying on a found task to imply its
    // project. Feedback on other tasks of the project does not count for rueck.
    const bool rueck = std::any_of(p->rueckmeldungen.begin(), p->rueckmeldungen.end(),
                                   [&](const Rueckmeldung& r) { return r.aufgabeId == a->id; });
    const std::vector<S> sichtbar = InspektorRegeln::sektionen(*a, rueck);
    // Only membership in sichtbar counts, not its order: if it lists notizen before planung,
    // planung still stands higher, as built in the constructor.
    for (auto& [art, s] : m_sektionen)
        s->setVisible(std::find(sichtbar.begin(), sichtbar.end(), S(art)) != sichtbar.end());
    m_kopf->zeigen(*p, *a);
    m_stepper->setStatus(a->status);
    m_planung->zeigen(p, *a);
    m_checkliste->zeigen(*a);
    m_taetigkeiten->zeigen(p, *a);
    m_kontext->zeigen(p, *a);
    m_dokumente->zeigen(*a);
    m_notizen->zeigen(*a);
    m_rueckmeldungen->zeigen(p, a->id);
}

bool AufgabenInspektor::nichtGefunden() const
{
    // isHidden reports the notice's own state, whereas isVisible would also be false while the
    // panel itself is not on screen.
    return !m_nichtGefunden->isHidden();
}

QStringList AufgabenInspektor::sichtbareSektionen() const
{
    QStringList out;
    for (const auto& [art, s] : m_sektionen)
        if (!s->isHidden())
            out << s->titel();
    return out;
}

// Compares the translated title exactly and finds hidden sections too; an unknown title gives
// nullptr.
InspektorSektion* AufgabenInspektor::sektion(const QString& titel) const
{
    for (const auto& [art, s] : m_sektionen)
        if (s->titel() == titel)
            return s;
    return nullptr;
}

void AufgabenInspektor::loeschen()
{
    const ProjektAufgabe* a = m_pfad.liveAufgabe();
    // The title is copied before the question opens and the pointer is not used after it, since
    // the record can change while the user decides.
    const QString titel = a ? a->titel : QString();
    const auto antwort = ModalQuestion::ask(
        this, {.title = tr("Aufgabe löschen?"),
               .text = tr("„%1“ wird entfernt; Verweise anderer Aufgaben werden bereinigt.").arg(isoliert(titel)),
               .confirmText = tr("Löschen"),
               .destructive = true});
    if (antwort != ModalQuestion::Answer::confirm)
        return;
    const QUuid id = m_pfad.aufgabeId();
    m_pfad.projekt([&](Project& p) { p.removeAufgabe(id); });
    // Comes last, because the callback may dispose of this panel.
    m_onClose();
}

void AufgabenInspektor::statusLinkErzeugen()
{
    if (m_linkLaeuft)
        return;
    const auto& konto = m_u.sync.kontoAktuell();
    if (!konto)
        return;
    auto client = ServerClient::erstellen(konto->url, konto->token);
    const ProjektAufgabe* a = m_pfad.liveAufgabe();
    if (!client || !a)
        return;
    // Raised only after the last early return and lowered only in statusLinkFertig: a return added
    // between here and the start of the run would block every later click.
    m_linkLaeuft = true;
    m_planung->setStatusLink(true, std::nullopt);
    // The run keeps the ids it started with: closing or re-targeting the panel meanwhile cannot move the link.
    statusLinkLauf(this, std::move(*client), &m_u.projects, m_pfad.projectId(), a->id, a->titel,
                   InspektorRegeln::externName(m_pfad.liveProjekt(), *a));
}

// Works on parameters taken by value, which live in the coroutine frame across the wait. The panel
// is reached only through self, which turns null when it is destroyed; the store is a plain
// pointer and must outlive the run.
QCoro::Task<> AufgabenInspektor::statusLinkLauf(QPointer<AufgabenInspektor> self, ServerClient client,
                                                ProjectStore* store, QString projectId, QUuid aufgabeId, QString titel,
                                                QString externName)
{
    std::optional<QUrl> link;
    std::exception_ptr fehler;
    try {
        link = co_await client.statusLinkAnlegen(projectId, aufgabeId, titel, externName);
    } catch (...) {
        // The exception is kept and turned into a message below, so success and failure both reach
        // the one call that ends the run.
        fehler = std::current_exception();
    }
    QString hinweis;
    if (link) {
        const QString adresse = link->toString();
        // Copying comes before the project is touched: if aendern refuses the entry, the user
        // still holds the link, and the hint gives the reason after a dash. Both steps also happen
        // when the panel has been closed meanwhile.
        QApplication::clipboard()->setText(adresse);
        const KontextRef eintrag = InspektorRegeln::statusLinkEintrag(adresse, externName);
        hinweis = tr("Link kopiert: ") + adresse;
        if (!store->aendern(projectId, [&](Project& p) { return ProjektPlanung::kontextAnhaengen(p, aufgabeId, eintrag); }))
            hinweis += QStringLiteral(" — ") + NichtUebernommen::text(*store);
    } else {
        hinweis = tr("Fehler: ") + fehlerMeldung(fehler);
    }
    if (self)
        self->statusLinkFertig(hinweis);
}

void AufgabenInspektor::statusLinkFertig(const QString& hinweis)
{
    // Clearing the flag and the busy display together lets the next click start a new run, after a
    // failure as well.
    m_linkLaeuft = false;
    m_planung->setStatusLink(false, hinweis);
}

} // namespace kx
