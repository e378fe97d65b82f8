/*
 * Builds the notes page: a form that saves typed text as a private draft, a message line, and a
 * list of cards for drafts and released notes, newest first. Signals from the stores, the LLM run
 * and the settings lead to aktualisieren, which works out the keys of the list; the list then gets
 * its cards from baueKarte and karteZeigen, and both look the records up again through daten.
 * Changes confined to known projects take a shorter path through projekteGeaendert. Card buttons
 * come back by note id through verbinden and act on the stores or the run. Unsaved typing is kept
 * in m_eingabe.
 */
#include "ui/workspace/NotizenView.h"

#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "base/Clock.h"
#include "base/UserDefaults.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "sync/SyncEngine.h"
#include "time/Zuordnung.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/KeinAutoFokus.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SpeicherQuittung.h"
#include "ui/kit/SectionCard.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/workspace/NotizKarte.h"
#include "ui/workspace/NotizLauf.h"
#include "ui/kit/NichtUebernommen.h"

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

// Widest the page column gets, in Qt's device-independent pixels; a narrower window shrinks it.
constexpr int spaltenBreite = 900;

// The order is that of the choice in the form. m_eingabe.herkunft remembers a position in this
// list, not the enum value, so a new order changes what a remembered choice selects.
const std::array herkuenfte{Notiz::Herkunft::chat, Notiz::Herkunft::telefonat, Notiz::Herkunft::gespraech,
                            Notiz::Herkunft::sonstiges};

} // namespace

// The initializers read m_u, since the parameter has been moved from by then. The typed input
// comes from the environment when it brings some, otherwise from the view's own m_eigeneEingabe.
NotizenView::NotizenView(Umgebung umgebung, QWidget* parent)
    : QWidget(parent)
    , m_u(std::move(umgebung))
    , m_eingabe(m_u.eingabe ? *m_u.eingabe : m_eigeneEingabe)
    , m_neuText(new QPlainTextEdit)
    , m_herkunft(new QComboBox)
    , m_projekt(new QComboBox)
    , m_sichern(new QPushButton(symbolIcon(QStringLiteral("tray.and.arrow.down")), tr("Als Entwurf sichern")))
    , m_meldung(Kit::textLabel(QString(), Kit::Text::callout, nullptr))
    , m_sperre(Kit::textLabel(QString(), Kit::Text::callout, nullptr))
    , m_kopf(new QLabel)
    , m_zeigeAbgelegte(new QCheckBox(tr("Abgelegte zeigen")))
    , m_leer(Kit::textLabel(tr("Noch keine Notiz erfasst."), Kit::Text::callout, nullptr))
    , m_scroll(new QScrollArea(this))
    , m_liste(new ZeilenListe([this](const QString& s) { return baueKarte(s); },
                              [this](QWidget* karte, const QString& s) { karteZeigen(static_cast<NotizKarte*>(karte), s); }))
{
    m_herkunft->setObjectName(QStringLiteral("herkunftWahl"));
    m_projekt->setObjectName(QStringLiteral("projektWahl"));
    m_zeigeAbgelegte->setObjectName(QStringLiteral("abgelegteSchalter"));
    m_kopf->setObjectName(QStringLiteral("kopfZeile"));
    m_leer->setObjectName(QStringLiteral("leerZeile"));
    setWindowTitle(tr("Notizen"));
    setAccessibleName(tr("Notizen"));
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);

    auto* seite = new QWidget;
    auto* zentriert = new QHBoxLayout(seite);
    zentriert->setContentsMargins(Kit::margins(Kit::space::page));
    auto* spalte = new QWidget;
    spalte->setMaximumWidth(spaltenBreite);
    // The column takes up to its width; what is left is shared by both sides.
    zentriert->addStretch(1);
    // The factor 100 against 1 and 1 gives the column nearly all the room until its maximum stops
    // it. With 1300 pixels inside the margins its share would be about 1274, so it stops at 900
    // and each side gets 200.
    zentriert->addWidget(spalte, 100);
    zentriert->addStretch(1);
    auto* v = new QVBoxLayout(spalte);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(Kit::space::section);

    // Shown for the whole run: the drafts file is read once, at start.
    m_sperre->setObjectName(QStringLiteral("entwurfSperre"));
    Kit::setTextRole(m_sperre, Kit::Role::red);
    if (const auto& fehler = m_u.benutzer.ladeFehler())
        m_sperre->setText(*fehler);
    m_sperre->setVisible(m_u.benutzer.ladeFehler().has_value());
    v->addWidget(m_sperre);
    v->addWidget(erfassung());
    m_meldung->setObjectName(QStringLiteral("meldung"));
    m_meldung->hide();
    v->addWidget(m_meldung);

    auto* kopf = new QHBoxLayout;
    m_kopf->setFont(Kit::font(Kit::Text::headline, font()));
    m_kopf->setTextFormat(Qt::PlainText);
    m_zeigeAbgelegte->setFont(Kit::font(Kit::Text::caption, font()));
    kopf->addWidget(m_kopf);
    kopf->addStretch(1);
    kopf->addWidget(m_zeigeAbgelegte);
    v->addLayout(kopf);
    Kit::setTextRole(m_leer, Kit::Role::secondary);
    v->addWidget(m_leer);
    m_liste->setObjectName(QStringLiteral("notizen"));
    m_liste->setAbstand(Kit::space::section);
    // Cards are several lines tall.
    m_liste->setMindestZeilen(8);
    v->addWidget(m_liste);
    v->addStretch(1);
    // The scroll area takes ownership of the page, and with it of the widgets laid out in it.
    m_scroll->setWidget(seite);
    m_liste->beobachte(m_scroll);

    connect(m_zeigeAbgelegte, &QCheckBox::toggled, this, &NotizenView::aktualisieren);
    // A change of one project touches only its cards; a project that comes,
    // goes or is read with its file may change every place in the list.
    const auto alleNeu = [this] {
        projektWahlFuellen();
        aktualisieren();
    };
    connect(&m_u.projects, &Store::recordsChanged, this, &NotizenView::projekteGeaendert);
    connect(&m_u.projects, &Store::recordsInserted, this, alleNeu);
    connect(&m_u.projects, &Store::recordsRemoved, this, alleNeu);
    connect(&m_u.projects, &Store::geladen, this, alleNeu);
    connect(&m_u.benutzer, &BenutzerStore::entwuerfeChanged, this, &NotizenView::aktualisieren);
    // A card shows whether its draft is only in memory, which daten asks of the store, so a save
    // error that comes or goes has to reach the cards too.
    connect(&m_u.benutzer, &BenutzerStore::speicherFehlerChanged, this, &NotizenView::aktualisieren);
    connect(&m_u.personen, &PersonStore::poolChanged, this, &NotizenView::aktualisieren);
    connect(&m_u.lauf, &NotizLauf::laufGeaendert, this, &NotizenView::aktualisieren);
    connect(&m_u.lauf, &NotizLauf::gemeldet, this, &NotizenView::laufMeldung);
    connect(&LLMEinstellungen::shared(), &LLMEinstellungen::geaendert, this, &NotizenView::aktualisieren);
    // The signal comes with the key that changed; only the switch for the AI matters to the cards,
    // so other settings cause no rebuild.
    connect(&UserDefaults::shared(), &UserDefaults::changed, this, [this](const QString& key) {
        if (key == KI::aktivDefault.key)
            aktualisieren();
    });
    // erfassung has already connected the project choice, and this first fill puts the remembered
    // project back into it.
    projektWahlFuellen();
    aktualisieren();
}

QWidget* NotizenView::erfassung()
{
    auto* karte = new SectionCard(tr("Notiz erfassen"), QStringLiteral("square.and.pencil"),
                                  tr("Chat-Ausschnitt, Telefonnotiz, Gesprächsvermerk. Wird gespeichert — ausgewertet "
                                     "wird erst auf Knopfdruck."));
    m_neuText->setObjectName(QStringLiteral("neuText"));
    // Tab moves on to the next control instead of typing a tab character into the note.
    m_neuText->setTabChangesFocus(true);
    m_neuText->setFont(Kit::font(Kit::Text::callout, font()));
    m_neuText->setMinimumHeight(90);
    m_neuText->setMaximumHeight(220);
    KeinAutoFokus::anwenden(m_neuText);
    karte->inhalt()->addWidget(m_neuText);

    // A narrow page puts the button on a line of its own.
    auto* leiste = new QWidget(karte);
    auto* zeile = new FlowLayout(leiste, Kit::space::large);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setZeileFuellen(true);
    for (Notiz::Herkunft h : herkuenfte)
        m_herkunft->addItem(symbolIcon(NotizKarte::herkunftSymbol(h)), NotizKarte::herkunftLabel(h), int(h));
    m_herkunft->setAccessibleName(tr("Herkunft"));
    m_herkunft->setToolTip(tr("Herkunft"));
    m_herkunft->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_projekt->setAccessibleName(tr("Projekt"));
    m_projekt->setToolTip(tr("Projekt"));
    m_projekt->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_projekt->setMinimumContentsLength(16);
    m_sichern->setObjectName(QStringLiteral("alsEntwurfSichern"));
    m_sichern->setAutoDefault(false);
    zeile->addWidget(m_herkunft);
    zeile->addWidget(m_projekt);
    zeile->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    zeile->addWidget(m_sichern);
    karte->inhalt()->addWidget(leiste);

    // What was typed before comes back: a visit elsewhere loses nothing.
    m_neuText->setPlainText(m_eingabe.text);
    // A remembered position outside the list is pulled to its nearest end: with four entries, 7
    // becomes 3 and -1 becomes 0.
    m_herkunft->setCurrentIndex(std::clamp(m_eingabe.herkunft, 0, m_herkunft->count() - 1));
    // Text and origin are restored before their handlers are connected, so restoring them is not
    // taken for new input.
    connect(m_neuText, &QPlainTextEdit::textChanged, this, [this] {
        m_eingabe.text = m_neuText->toPlainText();
        sichernPruefen();
    });
    connect(m_herkunft, &QComboBox::currentIndexChanged, this, [this](int i) { m_eingabe.herkunft = i; });
    connect(m_projekt, &QComboBox::currentIndexChanged, this, [this] {
        m_eingabe.projektId = m_projekt->currentData().toString();
        // Kept by id: a list refresh held meanwhile keeps the choice.
        Eingabeschutz::gespeichert(m_projekt);
        sichernPruefen();
    });
    connect(m_sichern, &QPushButton::clicked, this, &NotizenView::speichern);
    return karte;
}

// An open list is not replaced under the pointer: the rebuild waits until the user is out of it.
void NotizenView::projektWahlFuellen()
{
    Eingabeschutz::auffrischen(m_projekt, [this] {
        // Read before clear(), because emptying and refilling can move the current index, and the
        // handler from erfassung then overwrites m_eingabe.projektId. On the first fill the box
        // has no entries yet, so the remembered id counts; later the current entry does.
        const QString gewaehlt = m_projekt->count() ? m_projekt->currentData().toString() : m_eingabe.projektId;
        std::vector<const Project*> projekte;
        for (const Project& p : m_u.projects.projects())
            projekte.push_back(&p);
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Sorted by name as the user's language orders it, ignoring case. Projects that compare
        // equal keep the order of the store.
        std::ranges::stable_sort(projekte,
                                 [&](const Project* a, const Project* b) { return collator.compare(a->name, b->name) < 0; });
        m_projekt->clear();
        m_projekt->addItem(tr("— Projekt wählen —"), QString());
        for (const Project* p : projekte)
            m_projekt->addItem(p->name, p->id);
        // When the chosen project is gone, findData returns -1 and the choice falls back to entry
        // 0, the prompt. Its empty id keeps the save button disabled.
        m_projekt->setCurrentIndex(std::max(0, m_projekt->findData(gewaehlt)));
    });
    // Stands outside the guarded rebuild, so the button is checked even when the rebuild has to
    // wait.
    sichernPruefen();
}

void NotizenView::sichernPruefen()
{
    // Text of blanks alone counts as empty. Trimming serves this check only; speichern stores the
    // text as typed.
    m_sichern->setEnabled(!m_projekt->currentData().toString().isEmpty() && !m_neuText->toPlainText().trimmed().isEmpty());
}

// The person behind the signed-in account. None without an account or when no person belongs to
// it; a note or version is then stored without an author.
std::optional<Person> NotizenView::ich() const
{
    const auto& konto = m_u.sync.kontoAktuell();
    if (!konto)
        return std::nullopt;
    return Zuordnung::person(konto->benutzerId, m_u.personen.personen());
}

void NotizenView::speichern()
{
    const QString projektId = m_projekt->currentData().toString();
    // The project may have been removed while an open list held back its refresh, so the choice
    // alone does not prove that it still exists.
    if (projektId.isEmpty() || !m_u.projects.project(projektId))
        return;
    const auto autor = ich();
    const std::optional<QUuid> autorId = autor ? std::optional<QUuid>(autor->id) : std::nullopt;
    Notiz n;
    n.id = QUuid::createUuid();
    n.projektId = projektId;
    n.herkunft = Notiz::Herkunft(m_herkunft->currentData().toInt());
    n.zustand = Notiz::Zustand::entwurf;
    n.erstelltAm = Date::now();
    n.autorId = autorId;
    // A note begins with version 1, which carries the same author as the note itself.
    n.fassungen.push_back(NotizFassung::neu(1, m_neuText->toPlainText(), autorId));
    m_u.benutzer.anlegen(n);
    // Clearing runs the textChanged handler, which empties m_eingabe.text and disables the button
    // again. Project and origin stay chosen for the next note.
    m_neuText->clear();
    quittieren(m_u.benutzer, tr("Als Entwurf gesichert — liegt in deinem privaten Bereich."));
}

// Hands the success text to SpeicherQuittung together with two callbacks, one to show a line and
// one to take it back. The store passed in must be the one whose write the text speaks of: the
// drafts for saving and withdrawing, the projects for releasing and for a new version.
template<class S> void NotizenView::quittieren(const S& store, const QString& text)
{
    SpeicherQuittung::quittieren(store, this, text,
                                 {.zeigen = [this](const QString& zeile, bool fehler) { melde(zeile, fehler); },
                                  .zuruecknehmen =
                                      [this](const QString& zeile) {
                                          // Takes back only the error line it was called for. If
                                          // another message has replaced that line since, the
                                          // newer one stays.
                                          if (m_fehlerZeile != zeile)
                                              return;
                                          m_fehlerZeile.clear();
                                          meldungZeigen();
                                      }});
}

// Messages of the page's own actions replace whatever stood there: one of the two lines is set and
// the other emptied.
void NotizenView::melde(const QString& text, bool fehler)
{
    m_fehlerZeile = fehler ? text : QString();
    m_notizZeile = fehler ? QString() : text;
    meldungZeigen();
}

// A run can finish long after the user has moved on to something else, so its good news must not
// wipe out an error still on show. With error A standing, success B gives A and B on two lines,
// still in red; an error from the run replaces both.
void NotizenView::laufMeldung(const QString& text, bool fehler)
{
    if (fehler || m_fehlerZeile.isEmpty())
        return melde(text, fehler);
    m_notizZeile = text;
    meldungZeigen();
}

void NotizenView::meldungZeigen()
{
    QStringList zeilen;
    for (const QString& zeile : {m_fehlerZeile, m_notizZeile})
        if (!zeile.isEmpty())
            zeilen << zeile;
    m_meldung->setText(zeilen.join(u'\n'));
    Kit::setTextRole(m_meldung, m_fehlerZeile.isEmpty() ? Kit::Role::secondary : Kit::Role::red);
    m_meldung->setVisible(!zeilen.isEmpty());
}

// None while no message is shown, true as soon as an error line is part of it, even with a success
// line below.
std::optional<bool> NotizenView::meldungIstFehler() const
{
    if (m_fehlerZeile.isEmpty() && m_notizZeile.isEmpty())
        return std::nullopt;
    return !m_fehlerZeile.isEmpty();
}

// The entries point into the projects and drafts passed in, so they hold only until one of these
// changes. A draft whose project is not in the list is kept, with a null project.
std::vector<NotizenView::Eintrag> NotizenView::alle(const std::vector<const Project*>& projekte,
                                                    const std::vector<Notiz>& entwuerfe, bool zeigeAbgelegte)
{
    std::vector<Eintrag> freigegebene;
    QSet<QUuid> imProjekt;
    for (const Project* p : projekte)
        for (const Notiz& n : p->notizen) {
            // Recorded before the filter: a draft sharing its id with a shelved note stays hidden
            // even while shelved notes are not shown.
            imProjekt.insert(n.id);
            if (n.zustand != Notiz::Zustand::abgelegt || zeigeAbgelegte)
                freigegebene.push_back({p, &n});
        }
    std::vector<Eintrag> liste;
    for (const Notiz& n : entwuerfe) {
        if (imProjekt.contains(n.id))
            continue;
        const auto p = std::ranges::find(projekte, n.projektId, &Project::id);
        liste.push_back({p == projekte.end() ? nullptr : *p, &n});
    }
    liste.insert(liste.end(), freigegebene.begin(), freigegebene.end());
    // Newest first. Drafts were put in ahead of released notes, and the stable sort keeps them
    // ahead when two times are equal.
    std::ranges::stable_sort(liste, [](const Eintrag& a, const Eintrag& b) { return b.notiz->erstelltAm < a.notiz->erstelltAm; });
    return liste;
}

// Finds the record afresh by id, in the place the last aktualisieren noted in m_orte, and copies
// it. None when the note is no longer in that place, for instance after it moved and before the
// next update.
std::optional<NotizKarte::Daten> NotizenView::daten(const QString& schluessel) const
{
    const Ort ort = m_orte.value(schluessel);
    const QUuid id = ZeilenListe::idVon(schluessel);
    const Project* projekt = nullptr;
    const Notiz* notiz = nullptr;
    if (ort.entwurf) {
        notiz = entwurf(id);
        if (notiz)
            projekt = m_u.projects.project(notiz->projektId);
    } else if ((projekt = m_u.projects.project(ort.projektId))) {
        const auto it = std::ranges::find(projekt->notizen, id, &Notiz::id);
        notiz = it == projekt->notizen.end() ? nullptr : &*it;
    }
    if (!notiz)
        return std::nullopt;
    NotizKarte::Daten d{.notiz = *notiz};
    if (projekt) {
        d.projektId = projekt->id;
        d.projektName = projekt->name;
        d.wirkung = projekt->notizWirkung(id);
    }
    d.laueft = m_u.lauf.laueft();
    d.kiAktiv = m_ki.aktiv;
    d.kiKonfiguriert = m_ki.konfiguriert;
    d.kiHinweis = m_ki.hinweis;
    d.nurImSpeicher = ort.entwurf && !m_u.benutzer.aufPlatte(id);
    return d;
}

QWidget* NotizenView::baueKarte(const QString& schluessel)
{
    const QUuid id = ZeilenListe::idVon(schluessel);
    // An optional keeps two cases apart: nothing typed for this note, and a correction the user
    // has emptied.
    const auto korrektur = m_eingabe.korrekturen.contains(id) ? std::optional<QString>(m_eingabe.korrekturen.value(id)) : std::nullopt;
    auto* karte = new NotizKarte(daten(schluessel).value_or(NotizKarte::Daten{}), korrektur, m_eingabe.korrekturOffen.contains(id),
                                 m_liste);
    // The card gets its data in its constructor, before verbinden, which takes the note id from
    // that data.
    karte->setObjectName(QStringLiteral("notiz-") + schluessel);
    verbinden(karte);
    return karte;
}

void NotizenView::karteZeigen(NotizKarte* karte, const QString& schluessel)
{
    auto d = daten(schluessel);
    // A card whose data is unchanged is left alone. One whose note can no longer be found keeps
    // its last content.
    if (!d || karte->daten() == *d)
        return;
    const QUuid id = ZeilenListe::idVon(schluessel);
    const auto korrektur = m_eingabe.korrekturen.contains(id) ? std::optional<QString>(m_eingabe.korrekturen.value(id)) : std::nullopt;
    karte->setDaten(std::move(*d), korrektur, m_eingabe.korrekturOffen.contains(id));
}

void NotizenView::verbinden(NotizKarte* karte)
{
    // The handlers hold the id, not a pointer to the note, because records can move or vanish
    // between building the card and a click. Each action looks the note up again.
    const QUuid id = karte->daten().notiz.id;
    connect(karte, &NotizKarte::freigeben, this, [this, id] { freigeben(id); });
    connect(karte, &NotizKarte::verwerfen, this, [this, id] { verwerfen(id); });
    connect(karte, &NotizKarte::neueFassung, this, [this, id] { neueFassung(id); });
    connect(karte, &NotizKarte::zurueckziehen, this, [this, id] { zurueckziehen(id); });
    connect(karte, &NotizKarte::ablegen, this, [this, id] { ablegen(id); });
    connect(karte, &NotizKarte::auswerten, this, [this, id] { auswerten(id); });
    connect(karte, &NotizKarte::protokoll, this, [this, id] { protokoll(id); });
    connect(karte, &NotizKarte::projektOeffnen, this, [this](const QString& projektId) {
        if (m_u.onOpenProjekt)
            m_u.onOpenProjekt(projektId);
    });
    connect(karte, &NotizKarte::korrekturGeaendert, this, [this, id](const QString& text) { m_eingabe.korrekturen.insert(id, text); });
    connect(karte, &NotizKarte::korrekturUmgeschaltet, this, [this, id](bool offen) {
        if (offen)
            m_eingabe.korrekturOffen.insert(id);
        else
            m_eingabe.korrekturOffen.remove(id);
    });
}

// Rebuilds the whole list state: entries, places, cards by project and the snapshots that
// projekteGeaendert compares against. The pointers collected here are used within this call only;
// what lasts is kept by key or id.
void NotizenView::aktualisieren()
{
    std::vector<const Project*> projekte;
    for (const Project& p : m_u.projects.projects())
        projekte.push_back(&p);
    const std::vector<Eintrag> eintraege = alle(projekte, m_u.benutzer.entwuerfe(), m_zeigeAbgelegte->isChecked());
    m_kopf->setText(tr("Eingang (%1)").arg(qint64(eintraege.size())));
    m_leer->setVisible(eintraege.empty());

    // The provider settings are read once per update, not once per card.
    m_ki = {KI::aktiv(), LLMEinstellungen::shared().konfiguriert(), KI::hinweis()};
    auto [schluessel, stellen] = ZeilenListe::schluesselVon(eintraege, [](const Eintrag& e) { return e.notiz->id; });
    // Drafts are told apart by address, since the entries point straight at the stored drafts.
    // This needs the store to stay unchanged between the call of alle and this loop.
    const QSet<const Notiz*> entwuerfe = [&] {
        QSet<const Notiz*> out;
        for (const Notiz& n : m_u.benutzer.entwuerfe())
            out.insert(&n);
        return out;
    }();
    m_orte.clear();
    m_kartenVon.clear();
    for (auto it = stellen.cbegin(); it != stellen.cend(); ++it) {
        const Eintrag& e = eintraege[std::size_t(it.value())];
        const bool entwurf = entwuerfe.contains(e.notiz);
        // A draft gets no project id here, because daten reads the project from the draft itself.
        m_orte.insert(it.key(), {entwurf, entwurf || !e.projekt ? QString() : e.projekt->id});
        // Drafts are listed under their project too, as their cards also show its name and must
        // follow when it changes.
        if (e.projekt)
            m_kartenVon[e.projekt->id].append(it.key());
    }
    m_staende.clear();
    for (const Project* p : projekte)
        m_staende.insert(p->id, standVon(*p));
    // Comes last: the list asks for cards through callbacks that read m_orte and m_ki, so both
    // must be up to date by now.
    m_liste->setZeilen(std::move(schluessel));
}

// Holds just what decides the project choice and the list: the name, and for each note its id, its
// time for the sorting and whether it is shelved. A new version of a text leaves the snapshot
// equal, so only cards need refreshing.
NotizenView::ProjektStand NotizenView::standVon(const Project& projekt)
{
    ProjektStand stand{projekt.name, {}};
    stand.notizen.reserve(projekt.notizen.size());
    for (const Notiz& n : projekt.notizen)
        stand.notizen.emplace_back(n.id, n.erstelltAm, n.zustand == Notiz::Zustand::abgelegt);
    return stand;
}

// Compares each changed project with its last snapshot to find the least work. A new name refills
// the project choice, a change in notes, times or shelving rebuilds the list, and otherwise only
// the cards of these projects are refreshed.
void NotizenView::projekteGeaendert(const QStringList& ids)
{
    bool neuerName = false;
    bool neuGelistet = false;
    QStringList karten;
    for (const QString& id : ids) {
        const Project* p = m_u.projects.project(id);
        const auto alt = m_staende.find(id);
        // Without a record or a snapshot there is nothing to compare, so both the choice and the
        // list are renewed. aktualisieren then rebuilds the snapshots as well.
        if (!p || alt == m_staende.end()) {
            neuerName = neuGelistet = true;
            continue;
        }
        ProjektStand neu = standVon(*p);
        neuerName = neuerName || neu.name != alt->name;
        neuGelistet = neuGelistet || neu.notizen != alt->notizen;
        *alt = std::move(neu);
        karten += m_kartenVon.value(id);
    }
    if (neuerName)
        projektWahlFuellen();
    if (neuGelistet) {
        aktualisieren();
        return;
    }
    for (const QString& schluessel : std::as_const(karten))
        m_liste->zeileAuffrischen(schluessel);
}

// The pointer leads into the stored drafts and holds only until they change; null when no draft
// has this id.
const Notiz* NotizenView::entwurf(const QUuid& id) const
{
    const auto& liste = m_u.benutzer.entwuerfe();
    const auto it = std::ranges::find(liste, id, &Notiz::id);
    return it == liste.end() ? nullptr : &*it;
}

// Searches the projects in store order and returns the first that holds the note. Both pointers
// are set or both are null, so callers need to test only the project.
std::pair<const Project*, const Notiz*> NotizenView::freigegeben(const QUuid& id) const
{
    for (const Project& p : m_u.projects.projects()) {
        const auto it = std::ranges::find(p.notizen, id, &Notiz::id);
        if (it != p.notizen.end())
            return {&p, &*it};
    }
    return {nullptr, nullptr};
}

void NotizenView::freigeben(const QUuid& id)
{
    const Notiz* n = entwurf(id);
    if (!n)
        return;
    // A missing project is reported, while a note that is empty or no longer a draft is passed
    // over in silence below.
    if (!m_u.projects.project(n->projektId)) {
        melde(tr("Projekt nicht gefunden — Entwurf bleibt privat."), true);
        return;
    }
    if (n->zustand != Notiz::Zustand::entwurf || n->istLeer())
        return;
    // Copied because insProjekt may take the draft out of the list that n points into, and the id
    // is needed afterwards for the refusal message.
    const QString projektId = n->projektId;
    const auto freigabe = m_u.lauf.insProjekt(*n);
    if (!freigabe)
        NichtUebernommen::melden(this, m_u.projects, projektId);
    else if (freigabe->herausgenommenAus.isEmpty())
        quittieren(m_u.projects, tr("Im Projekt sichtbar. Auswerten ist ein eigener Schritt."));
    else
        quittieren(m_u.projects, tr("Im Projekt sichtbar — aus „%1“ herausgenommen, wo die Notiz noch lag. Auswerten ist ein eigener Schritt.")
                                     .arg(freigabe->herausgenommenAus));
}

void NotizenView::verwerfen(const QUuid& id)
{
    m_u.benutzer.entfernen(id);
}

void NotizenView::neueFassung(const QUuid& id)
{
    const auto [projekt, notiz] = freigegeben(id);
    if (!projekt)
        return;
    // A typed correction wins even when it is empty, as its presence is asked and not its content.
    // Without one, the current text becomes the new version.
    const QString text = m_eingabe.korrekturen.contains(id) ? m_eingabe.korrekturen.value(id) : notiz->aktuelleFassung().text;
    const auto autor = ich();
    const std::optional<QUuid> autorId = autor ? std::optional<QUuid>(autor->id) : std::nullopt;
    // A version the store refused keeps its typed text in the editor, and claims nothing.
    if (!m_u.projects.aendern(projekt->id, [&](Project& p) { return notizNeueFassung(p, id, text, autorId); })) {
        NichtUebernommen::melden(this, m_u.projects, projekt->id);
        return;
    }
    m_eingabe.korrekturen.remove(id);
    quittieren(m_u.projects, tr("Neue Fassung gesichert — frühere Vorschläge behalten ihren Wortlaut."));
}

void NotizenView::zurueckziehen(const QUuid& id)
{
    const auto [projekt, notiz] = freigegeben(id);
    if (!projekt)
        return;
    // Counted before the move, which takes the open suggestions out of the project; afterwards the
    // message could no longer name their number.
    const qint64 offen = projekt->notizWirkung(id).offen;
    const QString projektId = projekt->id;
    // The note is about to leave the project, so a correction begun for its released form is
    // dropped, along with the open state of its editor.
    m_eingabe.korrekturen.remove(id);
    m_eingabe.korrekturOffen.remove(id);
    m_u.lauf.inEntwuerfe(projektId, *notiz);
    // The note is a draft again once the drafts file holds it; the project follows.
    quittieren(m_u.benutzer, offen == 0 ? tr("Zurückgezogen. Die Notiz ist wieder Entwurf.")
                                        : tr("Zurückgezogen — %n offene Vorschläge entfallen. Übernommenes bleibt.", nullptr, int(offen)));
}

// Only a refusal is reported. After success the card simply leaves the list, or stays when shelved
// notes are shown.
void NotizenView::ablegen(const QUuid& id)
{
    const auto [projekt, notiz] = freigegeben(id);
    if (!projekt)
        return;
    if (!m_u.projects.aendern(projekt->id, [&](Project& p) { return notizAblegen(p, id); }))
        NichtUebernommen::melden(this, m_u.projects, projekt->id);
}

void NotizenView::auswerten(const QUuid& id)
{
    // Searches the projects only, so a draft is never evaluated from here. The state is checked
    // again at the click, since the card may show an older one.
    const auto [projekt, notiz] = freigegeben(id);
    if (projekt && Notiz::auswertbar(notiz->zustand))
        m_u.lauf.auswerten(*projekt, *notiz);
}

// Unlike auswerten it does not ask for the note's state, so a shelved note can still have its
// minutes made or delivered again.
void NotizenView::protokoll(const QUuid& id)
{
    const auto [projekt, notiz] = freigegeben(id);
    if (projekt)
        m_u.lauf.protokollErzeugen(*projekt, *notiz);
}

} // namespace kx
