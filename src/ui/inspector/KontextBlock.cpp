/*
 * Shows a task's context references as rows and turns clicks on them into changes of the stored
 * task. zeigen() copies the references and derives row data from them, and the row list reads both
 * back by key. Confirming, removing and attaching write through m_pfad and leave those copies
 * alone, so a row changes with the next zeigen(). The AI search runs as a coroutine with its own
 * ids and references, can therefore finish after the widget is gone, and reports back through
 * sucheEnde(). m_sucht is set for the length of a run and keeps a second one from starting.
 */
#include "ui/inspector/KontextBlock.h"

#include "ai/KI.h"
#include "ai/LLMClient.h"
#include "ai/LLMEinstellungen.h"
#include "base/Isoliert.h"
#include "model/InspektorRegeln.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/FehlerZeile.h"
#include "ui/kit/KIHinweis.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Kit.h"
#include "ui/kit/NichtUebernommen.h"
#include "ui/kit/Oeffner.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

namespace R = InspektorRegeln;
using RefArt = KontextRef::Art;

namespace {

QString wissenIcon(WissensEintrag::Art art)
{
    // There is no default case, so a compiler can warn about an Art added later; the return below
    // covers values outside the enumerators.
    switch (art) {
    case WissensEintrag::Art::system: return QStringLiteral("display");
    case WissensEintrag::Art::ablage: return QStringLiteral("folder");
    case WissensEintrag::Art::uebersicht: return QStringLiteral("map");
    case WissensEintrag::Art::glossar: return QStringLiteral("character.book.closed");
    }
    return QStringLiteral("books.vertical");
}

QString kontextIcon(const Project* project, const KontextRef& ref)
{
    switch (ref.art) {
    case RefArt::snippet: return QStringLiteral("film");
    case RefArt::link: return QStringLiteral("link");
    case RefArt::person: return QStringLiteral("person");
    // A knowledge reference borrows the icon of the entry it points to. Without a project, without
    // an id, or when the entry has been removed, it falls back to the books icon.
    case RefArt::wissen:
        if (project && ref.wissenId)
            for (const WissensEintrag& w : project->wissen)
                if (w.id == *ref.wissenId)
                    return wissenIcon(w.art);
        return QStringLiteral("books.vertical");
    }
    return QStringLiteral("link");
}

QString kontextQuelle(const KontextRef& ref)
{
    // An AI reference changes its label once confirmed, from the question to the tick. A manual
    // one is named after the knowledge base if it is a knowledge reference, so a manual link reads
    // "manuell".
    switch (ref.quelle) {
    case KontextRef::Quelle::ki:
        return ref.bestaetigt ? KontextBlock::tr("KI-Vorschlag ✓") : KontextBlock::tr("KI-Vorschlag — bestätigen?");
    case KontextRef::Quelle::automatisch: return KontextBlock::tr("automatisch verknüpft");
    case KontextRef::Quelle::manuell:
        return ref.art == RefArt::wissen ? KontextBlock::tr("Wissensbasis") : KontextBlock::tr("manuell");
    }
    return QString();
}

QToolButton* zeilenKnopf(const QString& symbol, const QString& hilfe, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setAutoRaise(true);
    b->setIcon(symbolIcon(symbol));
    b->setIconSize(QSize(14, 14));
    b->setToolTip(hilfe);
    // The button shows a symbol without text, so the tooltip doubles as the name for screen
    // readers.
    b->setAccessibleName(hilfe);
    return b;
}

std::vector<R::SnippetAntwort> antwortVon(const SnippetVorschlaege& v)
{
    std::vector<R::SnippetAntwort> out;
    // The braces fill SnippetAntwort by position, so the order of the four values has to match
    // what that type expects.
    for (const SnippetVorschlaege::Snippet& s : v.snippets)
        out.push_back({s.meeting, s.zeitmarke, s.titel, s.zitat});
    return out;
}

} // namespace

// One reference: symbol, title, quote and source, and its buttons; the
// buttons a reference does not offer are hidden.
class KontextBlock::ZeilenWidget : public QWidget {
public:
    // Creates each label and button once; zeigen() then fills and hides them, so a row can be
    // updated in place.
    explicit ZeilenWidget(QWidget* parent)
        : QWidget(parent)
        , icon(new QLabel(this))
        , titel(new QLabel(this))
        , zitat(Kit::textLabel(QString(), Kit::Text::caption2, this))
        , quelle(Kit::textLabel(QString(), Kit::Text::caption2, this))
        , bestaetigen(zeilenKnopf(QStringLiteral("checkmark.circle"), KontextBlock::tr("KI-Vorschlag übernehmen"), this))
        , oeffnen(zeilenKnopf(QStringLiteral("arrow.up.right.square"), KontextBlock::tr("Öffnen"), this))
        , meeting(zeilenKnopf(QStringLiteral("play.circle"), KontextBlock::tr("Zur Stelle im Meeting"), this))
        , entfernen(zeilenKnopf(QStringLiteral("xmark.circle.fill"), KontextBlock::tr("Entfernen"), this))
    {
        auto* reihe = new QHBoxLayout(this);
        reihe->setContentsMargins({});
        reihe->setSpacing(Kit::space::row);
        icon->setFixedWidth(16);
        reihe->addWidget(icon, 0, Qt::AlignVCenter);
        auto* text = new QVBoxLayout;
        text->setSpacing(1);
        // Titles are stored data; as plain text, a title like "<b>x</b>" shows its characters
        // instead of turning bold.
        titel->setTextFormat(Qt::PlainText);
        titel->setFont(Kit::font(Kit::Text::caption));
        // An explicit minimum replaces the label's own one, which would be the full text width, so
        // a long title cannot force the inspector wider.
        titel->setMinimumWidth(40);
        text->addWidget(titel);
        QFont f = zitat->font();
        f.setItalic(true);
        zitat->setFont(f);
        Kit::setTextRole(zitat, Kit::Role::secondary);
        // At most three lines.
        zitat->setMaximumHeight(QFontMetrics(f).lineSpacing() * 3 + 2);
        text->addWidget(zitat);
        Kit::setTextRole(quelle, Kit::Role::tertiary);
        text->addWidget(quelle);
        reihe->addLayout(text, 1);
        Kit::setTextRole(bestaetigen, Kit::Role::green);
        reihe->addWidget(bestaetigen);
        reihe->addWidget(oeffnen);
        reihe->addWidget(meeting);
        entfernen->setIconSize(QSize(12, 12));
        reihe->addWidget(entfernen);
    }

    // Runs on new and on existing rows, so it also hides what the new data lacks. The remove
    // button is not touched, since a reference can be removed in any state.
    void zeigen(const Zeile& z, bool bestaetigt)
    {
        const int px = Kit::symbolPixels(11);
        icon->setPixmap(symbolIcon(z.icon).pixmap(px, px));
        // Roles derive from the palette: start from the inherited one.
        icon->setPalette(QPalette());
        // The symbol is orange while a reference waits for confirmation and takes the accent
        // colour afterwards.
        Kit::setTextRole(icon, bestaetigt ? Kit::Role::accent : Kit::Role::orange);
        titel->setText(z.titel);
        titel->setToolTip(z.titel.toHtmlEscaped());
        zitat->setText(z.zitat);
        zitat->setVisible(!z.zitat.isEmpty());
        quelle->setText(z.quelle);
        bestaetigen->setVisible(z.bestaetigen);
        oeffnen->setVisible(z.oeffnen);
        meeting->setVisible(z.meeting);
    }

    QLabel* icon;
    QLabel* titel;
    QLabel* zitat;
    QLabel* quelle;
    QToolButton* bestaetigen;
    QToolButton* oeffnen;
    QToolButton* meeting;
    QToolButton* entfernen;
};

// The pfad and the session store are kept by reference, so both must outlive this widget.
KontextBlock::KontextBlock(const InspektorPfad& pfad, SessionStore& sessions, std::function<void(const QString&)> onOpenMeeting,
                           Oeffner ordnerZeigen, QWidget* parent)
    : QWidget(parent)
    , m_pfad(pfad)
    , m_sessions(sessions)
    , m_onOpenMeeting(std::move(onOpenMeeting))
    , m_ordnerZeigen(std::move(ordnerZeigen))
    , m_leer(Kit::textLabel(tr("Noch kein Kontext — Referenzen aus der Wissensbasis oder Links anhängen."), Kit::Text::caption2, this))
    , m_liste(new ZeilenListe([this](const QString& s) { return machZeile(s); },
                              [this](QWidget* w, const QString& s) {
                                  // The list passes back widgets that machZeile() made, which is
                                  // what makes the static_cast valid.
                                  static_cast<ZeilenWidget*>(w)->zeigen(zeile(s), ref(s).bestaetigt);
                              },
                              this))
    , m_wissenChip(new AktionsChip(tr("Wissensbasis"), QStringLiteral("books.vertical"), Kit::Role::accent, true, this))
    , m_wissenMenu(new QMenu(this))
    , m_linkChip(new AktionsChip(tr("Link"), QStringLiteral("plus.circle"), Kit::Role::accent, false, this))
    , m_kiChip(new AktionsChip(tr("KI-Snippets"), QStringLiteral("sparkles"), Kit::Role::accent, false, this))
    , m_hinweis(Kit::textLabel(QString(), Kit::Text::caption2, this))
    , m_fehler(FehlerZeile::neu(QStringLiteral("kontextFehler"), this))
{
    Kit::setTextRole(m_leer, Kit::Role::tertiary);
    Kit::setTextRole(m_hinweis, Kit::Role::secondary);
    m_hinweis->hide();
    m_liste->setAbstand(Kit::space::small);
    m_wissenChip->setMenu(m_wissenMenu);
    connect(m_linkChip, &AktionsChip::clicked, this, &KontextBlock::linkDialogOeffnen);
    connect(m_kiChip, &AktionsChip::clicked, this, &KontextBlock::snippetsVorschlagen);

    // A narrow inspector puts the buttons on further lines rather than cutting them.
    auto* knopfFeld = new QWidget(this);
    auto* knoepfe = new FlowLayout(knopfFeld, Kit::space::row);
    knoepfe->setContentsMargins({});
    knoepfe->addWidget(m_wissenChip);
    knoepfe->addWidget(m_linkChip);
    knoepfe->addWidget(m_kiChip);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins({});
    spalte->setSpacing(Kit::space::row);
    spalte->addWidget(m_leer);
    spalte->addWidget(m_liste);
    spalte->addWidget(knopfFeld);
    spalte->addWidget(m_fehler);
    spalte->addWidget(m_hinweis);

    // Both signals matter to the AI button: the settings decide whether AI is on and configured,
    // the sessions whether there is a transcript to search.
    connect(&LLMEinstellungen::shared(), &LLMEinstellungen::geaendert, this, &KontextBlock::kiFolgen);
    connect(&m_sessions, &SessionStore::sessionsChanged, this, &KontextBlock::kiFolgen);
}

// The project may be null; its knowledge then counts as empty, and knowledge references keep the
// generic icon.
void KontextBlock::zeigen(const Project* project, const ProjektAufgabe& aufgabe)
{
    m_leer->setVisible(aufgabe.kontext.empty());
    zeilenZeigen(project, aufgabe.kontext);
    // The menu is filled anew only when the knowledge changed, so an open one stays as it is.
    const std::vector<WissensEintrag> wissen = project ? project->wissen : std::vector<WissensEintrag>{};
    // The flag is needed for the first call: without knowledge both vectors are empty and equal,
    // and the menu would never get its "ist leer" entry.
    if (!m_wissenGefuellt || wissen != m_wissenGezeigt) {
        m_wissenGefuellt = true;
        m_wissenGezeigt = wissen;
        wissenMenuFuellen(project);
    }
    kiFolgen();
}

void KontextBlock::zeilenZeigen(const Project* project, const std::vector<KontextRef>& kontext)
{
    m_refs = kontext;
    m_zeilenDaten.clear();
    std::vector<QUuid> ids;
    for (const KontextRef& ref : kontext) {
        // The last three values are the offers to confirm, to open and to go to the meeting; the
        // latter two are settled below, once the target is known.
        Zeile z{ref.id, kontextIcon(project, ref), ref.titel, QString(), kontextQuelle(ref), !ref.bestaetigt, false, false};
        if (ref.art == RefArt::snippet && !ref.text.isEmpty())
            z.zitat = QStringLiteral("„") + ref.text + QStringLiteral("“");
        const auto ziel = R::kontextZiel(project, ref);
        // An address takes precedence over the meeting. A snippet with a target gets the open
        // button, one without a target but with a session gets the meeting button, so the two
        // never show together.
        z.oeffnen = ziel.has_value();
        z.meeting = !ziel && ref.art == RefArt::snippet && ref.sessionId;
        m_zeilenDaten.push_back(z);
        ids.push_back(ref.id);
    }
    // The keys go to the list, while the places stay here to lead a key back to its index.
    auto [schluessel, stellen] = ZeilenListe::schluesselVon(ids);
    m_stellen = std::move(stellen);
    // Comes last because the list's callbacks look up the new keys in m_refs, m_zeilenDaten and
    // m_stellen, which have to match by then.
    m_liste->setZeilen(std::move(schluessel));
}

// The key must be known: value() gives 0 for a missing one, which would select the first row. Code
// that may hold an outdated key asks m_stellen.contains() first.
const KontextBlock::Zeile& KontextBlock::zeile(const QString& schluessel) const
{
    return m_zeilenDaten[std::size_t(m_stellen.value(schluessel))];
}

// Needs a known key, just as zeile() does.
const KontextRef& KontextBlock::ref(const QString& schluessel) const
{
    return m_refs[std::size_t(m_stellen.value(schluessel))];
}

// Builds the widget for one key and fills it at once. The row can outlast later refreshes, so its
// handlers capture the id or the key and no reference into m_refs, whose contents zeilenZeigen()
// replaces.
QWidget* KontextBlock::machZeile(const QString& schluessel)
{
    auto* w = new ZeilenWidget(m_liste);
    w->zeigen(zeile(schluessel), ref(schluessel).bestaetigt);
    // The buttons act on the reference as the row shows it when clicked.
    const QUuid id = ref(schluessel).id;
    // Confirming sets the flag in the stored task; the tick disappears when the next zeigen()
    // brings the changed reference back.
    connect(w->bestaetigen, &QToolButton::clicked, this, [this, id] { aendern(id, [](KontextRef& r) { r.bestaetigt = true; }); });
    // The reference is looked up at the click, so the handler sees the latest copy; a key that has
    // gone meanwhile does nothing.
    connect(w->oeffnen, &QToolButton::clicked, this, [this, schluessel] {
        if (m_stellen.contains(schluessel))
            oeffnen(ref(schluessel));
    });
    connect(w->meeting, &QToolButton::clicked, this, [this, schluessel] {
        if (m_stellen.contains(schluessel) && ref(schluessel).sessionId && m_onOpenMeeting)
            m_onOpenMeeting(*ref(schluessel).sessionId);
    });
    connect(w->entfernen, &QToolButton::clicked, this, [this, id] { entfernen(id); });
    return w;
}

void KontextBlock::wissenMenuFuellen(const Project* project)
{
    // Clearing deletes the menu's own actions and with them their connections, so no handler of an
    // earlier fill remains.
    m_wissenMenu->clear();
    const std::vector<WissensEintrag> wissen = project ? project->wissen : std::vector<WissensEintrag>{};
    if (wissen.empty())
        m_wissenMenu->addAction(Kit::woertlich(tr("Wissensbasis ist leer (Tab „Wissen“)")))->setEnabled(false);
    for (const WissensEintrag& w : wissen) {
        QAction* a = m_wissenMenu->addAction(symbolIcon(wissenIcon(w.art)), Kit::woertlich(w.name));
        // The entry is captured by copy, since the vector it comes from is local and ends with
        // this function.
        connect(a, &QAction::triggered, this, [this, w] {
            const KontextRef ref = R::wissenEintrag(w);
            m_pfad.aufgabe([&](ProjektAufgabe& a) { a.kontext.push_back(ref); });
        });
    }
}

// Works out the AI button from scratch, so it can be called after any change. KI::aktiv() decides
// whether it shows; a running search, a project without transcripts or a missing configuration
// disables it.
void KontextBlock::kiFolgen()
{
    const bool aktiv = KI::aktiv();
    m_kiChip->setVisible(aktiv);
    if (!aktiv)
        return;
    const QString projectId = m_pfad.projectId();
    const auto& sessions = m_sessions.sessions();
    // A session counts if it belongs to this project and has segments; one that is assigned but
    // still has none leaves the button disabled.
    const bool meetings = std::any_of(sessions.begin(), sessions.end(), [&](const Session& s) {
        return s.projectId == projectId && !s.segments.empty();
    });
    m_kiChip->setEnabled(!m_sucht && meetings && LLMEinstellungen::shared().konfiguriert());
    std::vector<Kapsel::Teil> teile = m_kiChip->teile();
    // Index 1 presumes that the chip has at least two parts, the second being its text.
    teile[1].text = m_sucht ? tr("KI sucht …") : tr("KI-Snippets");
    // Unchanged parts are not set again, because this runs with each refresh and with each session
    // or settings signal.
    if (teile != m_kiChip->teile())
        m_kiChip->setTeile(std::move(teile));
    m_kiChip->setToolTip(meetings ? tr("Relevante Transkript-Stellen vorschlagen (unbestätigt — du hakst ab)")
                                  : tr("Keine Meetings mit Transkript in diesem Projekt"));
    kiHinweis(m_kiChip);
}

KontextBlock::ZeilenWidget* KontextBlock::zeilenWidget(const QUuid& id) const
{
    // The key is the id without braces and has to match the form in which
    // ZeilenListe::schluesselVon() writes it. The callers take null as "no such row".
    return static_cast<ZeilenWidget*>(m_liste->zeile(id.toString(QUuid::WithoutBraces)));
}

QToolButton* KontextBlock::bestaetigenKnopf(const QUuid& id) const
{
    const ZeilenWidget* w = zeilenWidget(id);
    // isHidden() tells whether the button itself was hidden, so the answer does not depend on the
    // inspector being on screen; isVisible() would.
    return w && !w->bestaetigen->isHidden() ? w->bestaetigen : nullptr;
}

// Covers both ways of opening: the address button if it is offered, else the meeting button, else
// null.
QToolButton* KontextBlock::oeffnenKnopf(const QUuid& id) const
{
    const ZeilenWidget* w = zeilenWidget(id);
    if (!w)
        return nullptr;
    return !w->oeffnen->isHidden() ? w->oeffnen : !w->meeting->isHidden() ? w->meeting : nullptr;
}

QToolButton* KontextBlock::entfernenKnopf(const QUuid& id) const
{
    const ZeilenWidget* w = zeilenWidget(id);
    return w ? w->entfernen : nullptr;
}

// Finds the reference by id in the stored task instead of using the copy in m_refs, because the
// task may have changed since the row was drawn. An id that has gone leaves the references as they
// are, and f runs at most once.
void KontextBlock::aendern(const QUuid& id, const std::function<void(KontextRef&)>& f)
{
    m_pfad.aufgabe([&](ProjektAufgabe& a) {
        for (KontextRef& r : a.kontext)
            if (r.id == id) {
                f(r);
                break;
            }
    });
}

void KontextBlock::entfernen(const QUuid& id)
{
    // Removal goes by id, so clicking again on a reference that is already gone removes nothing
    // further.
    m_pfad.aufgabe([&](ProjektAufgabe& a) { std::erase_if(a.kontext, [&](const KontextRef& r) { return r.id == id; }); });
}

void KontextBlock::oeffnen(const KontextRef& ref)
{
    // The target is derived anew from the live project, because a knowledge entry may have changed
    // since the row was drawn. Without a target nothing opens, and the error line stays as it was.
    const auto ziel = R::kontextZiel(m_pfad.liveProjekt(), ref);
    if (!ziel)
        return;
    const auto melden = FehlerZeile::melder(m_fehler);
    // Clears the message of an earlier attempt, so the line speaks of this one.
    melden(std::nullopt);
    switch (ziel->art) {
    case R::Ziel::direkt:
        melden(Kit::imDesktopOeffnen(ziel->url));
        break;
    case R::Ziel::mail:
        mailZeigen(ref);
        break;
    case R::Ziel::dateimanager:
        // Calling an empty std::function would throw, hence the test. The callback receives melden
        // and can report into the same error line.
        if (m_ordnerZeigen)
            m_ordnerZeigen(ziel->url, melden);
        break;
    }
}

// Keeps to one mail window: an open one is closed before the next is made.
void KontextBlock::mailZeigen(const KontextRef& ref)
{
    // The mail as the take-over saved it with the reference: origin and text.
    if (m_mail)
        m_mail->close();
    auto* fenster = new QDialog(window());
    // Closing deletes the window, and the QPointer m_mail then turns null without further code.
    fenster->setAttribute(Qt::WA_DeleteOnClose);
    fenster->setWindowTitle(isoliert(ref.titel));
    auto* text = new QPlainTextEdit(fenster);
    text->setReadOnly(true);
    // Set as plain text, so HTML in a mail shows as its characters.
    text->setPlainText(ref.text);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Close, fenster);
    // The button box reports its Close button as rejected, so this connection is what closes the
    // window.
    connect(knoepfe, &QDialogButtonBox::rejected, fenster, &QDialog::reject);
    auto* spalte = new QVBoxLayout(fenster);
    auto* titel = Kit::textLabel(ref.titel, Kit::Text::headline, fenster);
    spalte->addWidget(titel);
    spalte->addWidget(text, 1);
    spalte->addWidget(knoepfe);
    fenster->resize(520, 420);
    m_mail = fenster;
    fenster->open();
}

void KontextBlock::linkDialogOeffnen()
{
    // A second call brings the open dialog to the front, so what has been typed there is kept.
    if (m_linkDialog) {
        m_linkDialog->raise();
        return;
    }
    auto* dialog = new QDialog(window());
    // The dialog is deleted on closing together with its fields. m_linkTitel, m_linkAdresse and
    // m_linkHinzufuegen are plain pointers and usable only while the QPointer m_linkDialog is not
    // null.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Link hinzufügen"));
    m_linkTitel = new QLineEdit(dialog);
    m_linkTitel->setPlaceholderText(tr("Titel"));
    m_linkAdresse = new QLineEdit(dialog);
    m_linkAdresse->setPlaceholderText(tr("https://…"));
    auto* knoepfe = new QDialogButtonBox(dialog);
    knoepfe->addButton(tr("Abbrechen"), QDialogButtonBox::RejectRole);
    m_linkHinzufuegen = knoepfe->addButton(tr("Hinzufügen"), QDialogButtonBox::AcceptRole);
    // textChanged fires with the first edit, so the state for the still empty field has to be set
    // by hand.
    m_linkHinzufuegen->setEnabled(false);
    connect(m_linkAdresse, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_linkHinzufuegen->setEnabled(R::linkAdresseGueltig(t)); });
    // Accepting leads to linkHinzufuegen() and not straight to the dialog, which closes there
    // after the address has been checked.
    connect(knoepfe, &QDialogButtonBox::accepted, this, &KontextBlock::linkHinzufuegen);
    connect(knoepfe, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto* spalte = new QVBoxLayout(dialog);
    spalte->addWidget(m_linkTitel);
    spalte->addWidget(m_linkAdresse);
    spalte->addWidget(knoepfe);
    dialog->resize(380, dialog->sizeHint().height());
    m_linkDialog = dialog;
    // open() returns at once, so the dialog lives on the heap and its outcome arrives through the
    // connections above.
    dialog->open();
}

void KontextBlock::linkHinzufuegen()
{
    // The dialog is tested first, because the address field exists only as long as it does.
    if (!m_linkDialog || !R::linkAdresseGueltig(m_linkAdresse->text()))
        return;
    const KontextRef ref = R::linkEintrag(m_linkTitel->text(), m_linkAdresse->text());
    m_pfad.aufgabe([&](ProjektAufgabe& a) { a.kontext.push_back(ref); });
    m_linkDialog->accept();
}

// Starts a search unless one is running, the task is gone, AI is off or there is no meeting to
// search. The outcome arrives later through snippetLauf().
void KontextBlock::snippetsVorschlagen()
{
    const ProjektAufgabe* a = m_pfad.liveAufgabe();
    if (m_sucht || !a || !KI::aktiv())
        return;
    std::vector<Session> meetings = R::snippetMeetings(m_sessions.sessions(), m_pfad.projectId());
    if (meetings.empty())
        return;
    // Must be set before kiFolgen(), which reads it to disable the button and show "KI sucht …";
    // sucheEnde() takes it back.
    m_sucht = true;
    m_hinweis->hide();
    m_hinweis->clear();
    kiFolgen();
    auto anfrage = LLMClient().ruestkastenSnippets({.aufgabe = *a, .meetings = meetings});
    // The run keeps the ids and the references it started with: its results
    // go to that task also when the panel closes or switches meanwhile.
    snippetLauf(this, std::move(anfrage), m_pfad.fuerLauf(), a->kontext, std::move(meetings));
}

// A static coroutine that takes its arguments by value: it goes on after the caller has returned,
// when references to the caller's locals would dangle. The widget is reached through the QPointer
// self, and only at the very end.
QCoro::Task<> KontextBlock::snippetLauf(QPointer<KontextBlock> self, QCoro::Task<SnippetVorschlaege> anfrage,
                                        InspektorPfad pfad, std::vector<KontextRef> vorher, std::vector<Session> meetings)
{
    std::optional<SnippetVorschlaege> antwort;
    std::exception_ptr fehler;
    try {
        antwort = co_await std::move(anfrage);
    } catch (...) {
        // The exception is kept for later, so that success and failure meet again below and
        // sucheEnde() runs in both cases. Otherwise m_sucht would stay set and block further
        // searches.
        fehler = std::current_exception();
    }
    QString hinweis;
    if (antwort) {
        // New entries are worked out against the references from the start of the run, but
        // appended to the task as it is stored now, so references added or removed meanwhile are
        // not undone.
        const std::vector<KontextRef> neu = R::snippetEintraege(vorher, meetings, antwortVon(*antwort));
        if (neu.empty()) {
            hinweis = tr("Keine (neuen) relevanten Stellen gefunden.");
        } else if (!pfad.aufgabeGeprueft([&](ProjektAufgabe& a) { a.kontext.insert(a.kontext.end(), neu.begin(), neu.end()); })) {
            // This pfad comes from fuerLauf() and has no hook, so a change that was not taken has
            // to be told in the hint.
            hinweis = NichtUebernommen::text(pfad.store());
        } else {
            hinweis = tr("%n Vorschläge — mit ✓ bestätigen oder ✕ verwerfen.", nullptr, int(neu.size()));
        }
    } else {
        hinweis = tr("KI-Suche fehlgeschlagen: ") + aiFehlerMeldung(fehler);
    }
    // If the block is gone, just the hint is lost; accepted results are already in the store.
    if (self)
        self->sucheEnde(hinweis);
}

void KontextBlock::sucheEnde(const QString& hinweis)
{
    // Has to fall before kiFolgen(), or the button would stay disabled with its "KI sucht …" text.
    // The signal comes last, when the block is back at rest.
    m_sucht = false;
    m_hinweis->setText(hinweis);
    m_hinweis->show();
    kiFolgen();
    Q_EMIT sucheFertig();
}

} // namespace kx
