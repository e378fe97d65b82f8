/*
 * Edits one participant in place, keeping only the id and looking the data up again for each step.
 * folgen() is the way in: it reads the project and the person pool and refills the widgets, first
 * at the end of the constructor and later whenever PersonEintrag updates an open entry. The way
 * out is setzen() for the participant's own texts, and kontaktSchreiben() for mail and phone,
 * which belong to the linked pool person if there is one. Refilling must not count as typing, or
 * shown values would be written back. The alias rows read from m_korrekturen, which therefore has
 * to be filled before the row list is.
 */
#include "ui/team/PersonKarte.h"

#include "model/ProjektTeam.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/FlowChips.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/Kit.h"
#include "ui/kit/LoeschKnopf.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/people/KontaktLinkKnopf.h"
#include "ui/team/TeamTeile.h"
#include "ui/kit/NichtUebernommen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QToolButton>

#include <algorithm>

namespace kx {

namespace {

// Gives null both for a missing project and for an unknown id. The pointer leads into the
// project's own list, so it must not be kept across a change to that list.
const Beteiligter* finde(const Project* p, const QUuid& id)
{
    if (!p)
        return nullptr;
    const auto it = std::find_if(p->beteiligte.begin(), p->beteiligte.end(), [&](const Beteiligter& b) { return b.id == id; });
    return it == p->beteiligte.end() ? nullptr : &*it;
}

// The linked pool person; a link to a person no longer in the pool counts as none.
const Person* poolPerson(const PersonStore& personen, const Beteiligter* b)
{
    return b && b->personId ? personen.person(*b->personId) : nullptr;
}

// No label stands beside these fields, so the placeholder also serves as the accessible name.
QLineEdit* feld(const QString& platzhalter, const char* name, QWidget* parent)
{
    auto* f = new QLineEdit(parent);
    f->setPlaceholderText(platzhalter);
    f->setObjectName(QString::fromLatin1(name));
    f->setAccessibleName(platzhalter);
    return f;
}

// Title and content share one widget, so folgen() can hide both with a single call. Adding the
// content to the layout makes this widget its parent, whatever parent it was created with.
QWidget* block(const QString& titel, QWidget* inhalt, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* spalte = new QVBoxLayout(w);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::small);
    auto* kopf = TeamTeile::text(titel, Kit::Text::caption, Kit::Role::secondary, w);
    kopf->setFont(Kit::bold(kopf->font()));
    spalte->addWidget(kopf);
    spalte->addWidget(inhalt);
    return w;
}

// One misheard spelling on an orange capsule, with its remove button.
class AliasChip : public QWidget {
public:
    // Builds an empty chip; zeigen() fills it, and the click on the button is connected by
    // machAlias().
    explicit AliasChip(QWidget* parent)
        : QWidget(parent)
        , falsch(TeamTeile::text(QString(), Kit::Text::caption, Kit::Role::primary, this))
        , richtig(TeamTeile::text(QString(), Kit::Text::caption, Kit::Role::primary, this))
        , knopf(new QToolButton(this))
    {
        auto* zeile = new QHBoxLayout(this);
        zeile->setContentsMargins(8, 2, 4, 2);
        zeile->setSpacing(Kit::space::small);
        zeile->addWidget(falsch);
        zeile->addWidget(TeamTeile::symbol(QStringLiteral("arrow.right"), 8, Kit::Role::secondary, 1.0, this));
        richtig->setFont(Kit::bold(richtig->font()));
        zeile->addWidget(richtig);
        knopf->setObjectName(QStringLiteral("alias"));
        knopf->setAutoRaise(true);
        knopf->setIcon(QIcon(symbolPixmap(QStringLiteral("xmark.circle.fill"), Kit::symbolPixels(10),
                                          Kit::colour(Kit::Role::secondary, palette()), devicePixelRatioF())));
        // Without Q_OBJECT the chip has no translation context of its own, so the text is looked
        // up in that of PersonKarte.
        knopf->setToolTip(PersonKarte::tr("Alias entfernen"));
        knopf->setAccessibleName(knopf->toolTip());
        zeile->addWidget(knopf);
        // Maximum stops the chip at the width of its content; otherwise the capsule could be
        // stretched across the whole row.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

    // Also called to refresh an existing chip. Only the texts may change then: the remove button
    // keeps the correction id it was connected with, so a chip must not be reused for another
    // correction.
    void zeigen(const NamensKorrektur& k)
    {
        falsch->setText(QStringLiteral("„") + k.falsch + QStringLiteral("“"));
        richtig->setText(k.richtig);
        knopf->setProperty("korrekturId", k.id);
    }

    QLabel* falsch;
    QLabel* richtig;
    QToolButton* knopf;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath kapsel;
        // A radius of half the height makes the ends full half circles: 10 for a chip 20 pixels
        // high.
        kapsel.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.fillPath(kapsel, Kit::withAlpha(Kit::colour(Kit::Role::orange, palette()), Kit::alpha::chip));
    }
};

} // namespace

// Creates the widgets first and fills them last, because folgen() touches nearly all the members
// set up here. The delete button is the exception; folgen() makes it on its first run.
PersonKarte::PersonKarte(const TeamZugriff& zugriff, const QUuid& beteiligterId, QWidget* parent)
    : QWidget(parent), m_z(zugriff), m_id(beteiligterId)
{
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(Kit::margins(Kit::space::card));
    spalte->setSpacing(Kit::space::medium);
    spalte->addWidget(kopfZeile());
    spalte->addWidget(kontaktZeile());

    m_skills = new FlowChips({}, FlowChips::Anordnung::untereinander, this);
    m_skills->setObjectName(QStringLiteral("skills"));
    m_skillBlock = block(tr("Skills (aus dem Personen-Pool)"), m_skills, this);
    spalte->addWidget(m_skillBlock);

    spalte->addWidget(TeamTeile::text(tr("Zusatzinfos (fließen als Projektwissen in die KI ein)"), Kit::Text::caption,
                                      Kit::Role::secondary, this));
    m_notizen = new QPlainTextEdit(this);
    m_notizen->setObjectName(QStringLiteral("notizen"));
    m_notizen->setAccessibleName(tr("Zusatzinfos"));
    m_notizen->setMinimumHeight(44);
    m_notizen->setFixedHeight(64);
    // Tab leads on to the next field instead of putting a tab character into the notes.
    m_notizen->setTabChangesFocus(true);
    spalte->addWidget(m_notizen);
    // QPlainTextEdit has no signal for typing alone: textChanged also comes when folgen() sets the
    // text. m_setzt tells the two apart, so a refresh isn't stored as an edit.
    connect(m_notizen, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_setzt)
            setzen(&Beteiligter::notizen, m_notizen->toPlainText());
    });

    m_verantwortung = new FlowChips({}, FlowChips::Anordnung::untereinander, this);
    m_verantwortung->setObjectName(QStringLiteral("verantwortung"));
    m_verantwortungBlock = block(tr("Verantwortlichkeiten"), m_verantwortung, this);
    spalte->addWidget(m_verantwortungBlock);

    // Both callbacks look the correction up through alias(), so a key must be in m_stellen before
    // the list gets it. The cast holds because machAlias() makes nothing but AliasChip rows.
    m_aliase = new ZeilenListe([this](const QString& s) { return machAlias(s); },
                               [this](QWidget* w, const QString& s) { static_cast<AliasChip*>(w)->zeigen(alias(s)); }, this);
    m_aliase->setAbstand(Kit::space::small);
    m_aliasBlock = block(tr("Erkannte Schreibvarianten (werden in Transkripten ersetzt)"), m_aliase, this);
    spalte->addWidget(m_aliasBlock);

    folgen();
}

// Builds portrait, name, function and firm button, leaving the texts to folgen(). It sets members
// that folgen() uses, so the constructor has to call it first.
QWidget* PersonKarte::kopfZeile()
{
    auto* kopf = new QWidget(this);
    auto* zeile = new QHBoxLayout(kopf);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(Kit::space::medium);
    zeile->addWidget(TeamTeile::symbol(QStringLiteral("person.crop.circle.fill"), 28, Kit::Role::accent, 0.8, kopf),
                     0, Qt::AlignTop);

    auto* felder = new QVBoxLayout;
    felder->setSpacing(Kit::space::small);
    m_name = feld(tr("Name"), "name", kopf);
    m_name->setFont(Kit::font(Kit::Text::headline, m_name->font()));
    felder->addWidget(m_name);
    auto* unten = new QHBoxLayout;
    m_funktion = feld(tr("Funktion / Rolle"), "funktion", kopf);
    unten->addWidget(m_funktion, 1);
    m_firma = new QToolButton(kopf);
    m_firma->setObjectName(QStringLiteral("firma"));
    m_firma->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_firma->setPopupMode(QToolButton::InstantPopup);
    m_firmaMenu = new QMenu(m_firma);
    m_firmaMenu->setObjectName(QStringLiteral("firmaMenu"));
    m_firma->setMenu(m_firmaMenu);
    // Filled when it opens, so no store change deletes an entry while it is chosen.
    connect(m_firmaMenu, &QMenu::aboutToShow, this, &PersonKarte::firmaMenuFuellen);
    unten->addWidget(m_firma);
    felder->addLayout(unten);
    zeile->addLayout(felder, 1);

    // An empty place at the right edge that loeschKnopfFuer() fills with the delete button.
    m_loeschPlatz = new QWidget(kopf);
    auto* platz = new QHBoxLayout(m_loeschPlatz);
    platz->setContentsMargins(0, 0, 0, 0);
    zeile->addWidget(m_loeschPlatz, 0, Qt::AlignTop);

    // textEdited reports typing only, so these fields need no m_setzt check when folgen() sets
    // them.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& t) { setzen(&Beteiligter::name, t); });
    connect(m_funktion, &QLineEdit::textEdited, this, [this](const QString& t) { setzen(&Beteiligter::funktion, t); });
    return kopf;
}

// Holds the marks for both kinds of participant, the pool label and the "extern" group; folgen()
// shows exactly one of them.
QWidget* PersonKarte::kontaktZeile()
{
    auto* kontakt = new QWidget(this);
    auto* zeile = new QHBoxLayout(kontakt);
    zeile->setContentsMargins(0, 0, 0, 0);
    zeile->setSpacing(Kit::space::small);
    m_email = feld(tr("E-Mail"), "email", kontakt);
    zeile->addWidget(m_email, 1);
    m_mailLink = new KontaktLinkKnopf(KontaktLinkKnopf::Art::mail, kontakt);
    m_mailLink->setObjectName(QStringLiteral("mailLink"));
    m_mailLink->setToolTip(tr("Mail schreiben"));
    zeile->addWidget(m_mailLink);
    m_telefon = feld(tr("Telefon"), "telefon", kontakt);
    zeile->addWidget(m_telefon, 1);
    m_telefonLink = new KontaktLinkKnopf(KontaktLinkKnopf::Art::telefon, kontakt);
    m_telefonLink->setObjectName(QStringLiteral("telefonLink"));
    zeile->addWidget(m_telefonLink);
    // A desktop without a program for the link says so on the button itself.
    for (KontaktLinkKnopf* link : {m_mailLink, m_telefonLink})
        connect(link, &KontaktLinkKnopf::nichtGeoeffnet, link, [link](const QString& m) { link->setToolTip(m); });

    m_mitarbeiter = TeamTeile::text(tr("Mitarbeiter"), Kit::Text::caption, Kit::Role::accent, kontakt);
    m_mitarbeiter->setObjectName(QStringLiteral("mitarbeiter"));
    m_mitarbeiter->setToolTip(tr("Eigener Mitarbeiter (app-weiter Pool) — Kontakt & Skills werden dort gepflegt."));
    zeile->addWidget(m_mitarbeiter);

    // Badge and button sit in one widget so that they appear and vanish together.
    m_extern = new QWidget(kontakt);
    // The underscore is needed because extern is a C++ keyword.
    auto* extern_ = new QHBoxLayout(m_extern);
    extern_->setContentsMargins(0, 0, 0, 0);
    auto* badge = TeamTeile::kapsel(tr("extern"), Kit::Role::secondary, Kit::Role::quaternary, Kit::alpha::softFill, m_extern);
    badge->setToolTip(tr("Externe:r Projektbeteiligte:r — wird nur in diesem Projekt gepflegt."));
    extern_->addWidget(badge);
    m_aufnehmen = new QToolButton(m_extern);
    m_aufnehmen->setObjectName(QStringLiteral("aufnehmen"));
    m_aufnehmen->setAutoRaise(true);
    m_aufnehmen->setIcon(QIcon(symbolPixmap(QStringLiteral("person.crop.circle.badge.plus"), Kit::symbolPixels(14),
                                            Kit::colour(Kit::Role::accent, palette()), devicePixelRatioF())));
    m_aufnehmen->setToolTip(tr("Als eigenen Mitarbeiter in den app-weiten Pool übernehmen"));
    m_aufnehmen->setAccessibleName(m_aufnehmen->toolTip());
    extern_->addWidget(m_aufnehmen);
    zeile->addWidget(m_extern);
    connect(m_aufnehmen, &QToolButton::clicked, this, &PersonKarte::aufnehmen);

    connect(m_email, &QLineEdit::textEdited, this, [this](const QString& t) { kontaktSchreiben(true, t); });
    connect(m_telefon, &QLineEdit::textEdited, this, [this](const QString& t) { kontaktSchreiben(false, t); });
    return kontakt;
}

// Chooses the place to write anew at each keystroke. With a pool person the text goes to the pool,
// otherwise to the participant, and that includes a link whose person is no longer there. folgen()
// reads by the same test; if the two differed, the text would be stored in one place and shown
// from the other.
void PersonKarte::kontaktSchreiben(bool email, const QString& text)
{
    const Person* pool = poolPerson(m_z.personen, finde(m_z.current(), m_id));
    if (pool) {
        // The conditional yields the chosen field itself, not a copy, so the assignment lands in
        // the person.
        if (!m_z.personen.aendern(pool->id, [&](Person& p) { (email ? p.email : p.telefon) = text; }))
            NichtUebernommen::melden(this, m_z.personen, pool->id);
        return;
    }
    setzen(email ? &Beteiligter::email : &Beteiligter::telefon, text);
}

// The pointer to member lets one function serve name, function, notes and the participant's own
// mail and phone. The part is named by its id, so the participant is looked up at the time of the
// change.
void PersonKarte::setzen(QString Beteiligter::*feld, const QString& text)
{
    const ProjektTeil::Beteiligter teil{m_id};
    if (!m_z.aendernTeil(teil, [&](Beteiligter& b) { return ProjektTeam::beteiligterSetzen(b, feld, text); }))
        NichtUebernommen::meldenTeil(this, m_z.projects, m_z.projectId, teil);
}

// Works in two steps whose order is fixed: the pool has to take the person first, because the link
// needs the id it returns. Once linked, mail and phone are read from the pool person and the
// "extern" group disappears at the next folgen().
void PersonKarte::aufnehmen()
{
    const Beteiligter* b = finde(m_z.current(), m_id);
    if (!b)
        return;
    const Person person = m_z.personen.uebernehmen(*b);
    if (!m_z.aendern([&](Project& p) { return ProjektTeam::poolVerknuepfen(p, m_id, person.id); }))
        NichtUebernommen::melden(this, m_z.projects, m_z.projectId);
}

// Picks the field most likely to be filled next. "Anna" without a function gives the function
// field; with both filled, or with no name yet, it is the name field.
QLineEdit* PersonKarte::erstesFeld() const
{
    return !m_name->text().isEmpty() && m_funktion->text().isEmpty() ? m_funktion : m_name;
}

void PersonKarte::setzeWennAnders(QLineEdit* f, const QString& text)
{
    Eingabeschutz::zeige(f, text);
}

// Brings the whole card in line with the store and may be called as often as needed. It reads
// everything anew, so a changed link, firm or name needs no separate notice.
void PersonKarte::folgen()
{
    const Project* p = m_z.current();
    const Beteiligter* gefunden = finde(p, m_id);
    // A copy, or an empty participant if the project or the id is gone. The card then shows blank
    // fields, and the lines below can use b without a null check.
    const Beteiligter b = gefunden ? *gefunden : Beteiligter{};
    const Person* pool = poolPerson(m_z.personen, gefunden);

    // Guards the notes, whose signal also fires when the text is set from here. It has to be
    // cleared right after them, or real typing would no longer be stored.
    m_setzt = true;
    setzeWennAnders(m_name, b.name);
    setzeWennAnders(m_funktion, b.funktion);
    // Mail and phone come from the pool person when there is one, even if the participant has
    // values of its own.
    setzeWennAnders(m_email, pool ? pool->email : b.email);
    setzeWennAnders(m_telefon, pool ? pool->telefon : b.telefon);
    Eingabeschutz::zeige(m_notizen, b.notizen);
    m_setzt = false;

    // Taken from the fields and not from the data, so each link button matches what is on screen.
    m_mailLink->setText(m_email->text());
    m_telefonLink->setText(m_telefon->text());
    m_mitarbeiter->setVisible(pool);
    m_extern->setVisible(!pool);

    // Must come before the lines below: the first call creates m_loeschen.
    loeschKnopfFuer(b.name);
    const bool darf = !p || p->darfStrukturAendern();
    m_loeschen->setEnabled(darf);
    m_loeschen->setToolTip(darf ? tr("Beteiligten entfernen — Zuweisungen, Verantwortlichkeiten und Risiko-Eigentum werden gelöst")
                                : tr("Beteiligte entfernen nur für Projekt-Admins"));

    // The predicate tests firmaId before reading it, so a participant without a firm matches none.
    // Without a project the iterator is a mere placeholder, and firmaDa keeps it from being read.
    const auto firma = p ? std::find_if(p->firmen.begin(), p->firmen.end(),
                                        [&](const ProjektFirma& f) { return b.firmaId && f.id == *b.firmaId; })
                         : std::vector<ProjektFirma>::const_iterator{};
    const bool firmaDa = p && firma != p->firmen.end();
    m_firma->setText(Kit::woertlich(firmaDa ? firma->name : tr("Firma wählen")));
    const Kit::Role rolle = b.firmaId ? Kit::Role::primary : Kit::Role::secondary;
    Kit::setTextRole(m_firma, rolle);
    m_firma->setIcon(QIcon(symbolPixmap(QStringLiteral("building.2"), Kit::symbolPixels(11), Kit::colour(rolle, palette()),
                                        devicePixelRatioF())));
    skillsZeigen(pool);
    m_verantwortung->setItems(p && gefunden ? ProjektTeam::verantwortlichkeiten(*p, b) : QStringList{});
    m_verantwortungBlock->setVisible(!m_verantwortung->items().isEmpty());
    if (p)
        aliaseZeigen(*p);
    // Without a project the rows are left as they were, so p has to be tested here as well to hide
    // them.
    m_aliasBlock->setVisible(p && m_aliase->zeilenGesamt() > 0);
}

// Made once: a rename only changes what its question names.
void PersonKarte::loeschKnopfFuer(const QString& name)
{
    // The button is created on the first call, while later calls go straight to setWas(). That way
    // a refresh doesn't replace the button under the user's hand.
    if (!m_loeschen) {
        // Access and id are captured as copies rather than through the card, so the action doesn't
        // depend on the card's lifetime.
        m_loeschen = new LoeschKnopf(
            QString(), tr("Zuweisungen, Verantwortlichkeiten und Risiko-Eigentum werden gelöst."),
            [z = m_z, id = m_id] {
                // Removing is a structure decision: the button is only enabled where darfStrukturAendern() holds.
                // The card may be gone when this runs: a project gone meanwhile
                // needs no removal, and a refusal is named by the store's banner.
                (void)z.aendern([&](Project& p) { ProjektTeam::beteiligtenEntfernen(p, id); });
            },
            QStringLiteral("trash"), m_loeschPlatz);
        m_loeschen->setObjectName(QStringLiteral("loeschen"));
        m_loeschPlatz->layout()->addWidget(m_loeschen);
    }
    // With an empty name the question falls back to the general word.
    m_loeschen->setWas(name.isEmpty() ? tr("Beteiligter") : name);
}

// Builds the menu from copies of project and participant, so all entries and check marks come from
// one state. With no project the copy is empty.
void PersonKarte::firmaMenuFuellen()
{
    const Project* gefunden = m_z.current();
    const Project p = gefunden ? *gefunden : Project{};
    const Beteiligter* x = finde(gefunden, m_id);
    const Beteiligter b = x ? *x : Beteiligter{};
    // Clearing deletes the actions the menu owns, and their connections with them, so entries
    // don't pile up from one opening to the next.
    m_firmaMenu->clear();
    // "No firm" is a choice like the others and carries the check mark while no firm id is set.
    QAction* keine = m_firmaMenu->addAction(symbolIcon(b.firmaId ? QStringLiteral("xmark.circle") : QStringLiteral("checkmark")),
                                            tr("Keine Firma"));
    connect(keine, &QAction::triggered, this,
            [this] {
                if (!m_z.aendern([id = m_id](Project& x) { ProjektTeam::firmaWaehlen(x, id, std::nullopt); }))
                    NichtUebernommen::melden(this, m_z.projects, m_z.projectId);
            });
    m_firmaMenu->addSeparator();
    for (const auto& f : ProjektTeam::firmenSortiert(&p)) {
        // An empty firmaId equals no id, so without a firm none of these entries is checked.
        const bool gewaehlt = b.firmaId == f.id;
        QAction* a = m_firmaMenu->addAction(symbolIcon(gewaehlt ? QStringLiteral("checkmark") : QStringLiteral("building.2")),
                                            Kit::woertlich(f.name));
        a->setData(f.id);
        // The id is copied, as f doesn't outlast the loop and the click comes later.
        connect(a, &QAction::triggered, this,
                [this, fid = f.id] {
                    if (!m_z.aendern([&](Project& x) { ProjektTeam::firmaWaehlen(x, m_id, fid); }))
                        NichtUebernommen::melden(this, m_z.projects, m_z.projectId);
                });
    }
}

// Takes null for a participant without a pool person and then clears the chips. A skill named "Qt"
// at level 3 reads "Qt · L3"; an id for which the pool returns no skill is left out.
void PersonKarte::skillsZeigen(const Person* pool)
{
    QStringList chips;
    if (pool)
        for (const auto& s : pool->skills)
            if (const auto skill = m_z.personen.skill(s.skillId))
                chips << skill->name + QStringLiteral(" · L") + QString::number(s.level);
    m_skills->setItems(chips);
    m_skillBlock->setVisible(pool && !pool->skills.empty());
}

// Rebuilds the copies and their index before handing over the keys, because the row callbacks read
// them through alias(). If the first and third of three corrections belong to this participant,
// m_korrekturen holds those two and m_stellen maps their ids to 0 and 1.
void PersonKarte::aliaseZeigen(const Project& p)
{
    m_korrekturen.clear();
    m_stellen.clear();
    std::vector<QString> schluessel;
    for (const auto& k : p.korrekturen) {
        const QString s = k.id.toString(QUuid::WithoutBraces);
        // Skips other participants' corrections and repeated ids; the row keys have to be unique.
        if (k.personId != m_id || m_stellen.contains(s))
            continue;
        // The size before push_back() is the place the new entry will take, so these two lines
        // must stay in this order.
        m_stellen.insert(s, qsizetype(m_korrekturen.size()));
        m_korrekturen.push_back(k);
        schluessel.push_back(s);
    }
    m_aliase->setZeilen(std::move(schluessel));
}

// Only for keys from the latest aliaseZeigen(): value() answers 0 for an unknown key, which would
// mean the first entry and not an error. The reference holds until the next aliaseZeigen() clears
// the list.
const NamensKorrektur& PersonKarte::alias(const QString& schluessel) const
{
    return m_korrekturen[std::size_t(m_stellen.value(schluessel))];
}

// Makes the row for one correction and fills it at once, so it is complete even without a later
// refresh.
QWidget* PersonKarte::machAlias(const QString& schluessel)
{
    auto* chip = new AliasChip(m_aliase);
    chip->zeigen(alias(schluessel));
    // Captures the id by value, since m_korrekturen is rebuilt at each refresh and a reference
    // into it would not last until the click.
    connect(chip->knopf, &QToolButton::clicked, this, [this, kid = alias(schluessel).id] {
        if (!m_z.aendern([&](Project& x) { return ProjektTeam::aliasEntfernen(x, kid); }))
            NichtUebernommen::melden(this, m_z.projects, m_z.projectId);
    });
    return chip;
}

// Covers the rows that zeilen() returns, in that order. The cast relies on machAlias() being the
// list's only factory.
QList<QToolButton*> PersonKarte::aliasKnoepfe() const
{
    QList<QToolButton*> out;
    for (QWidget* w : m_aliase->zeilen())
        out << static_cast<AliasChip*>(w)->knopf;
    return out;
}

} // namespace kx
