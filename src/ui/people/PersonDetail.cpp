/*
 * Builds the editing form for one person once and then only refills it from the stores. User input
 * goes from a control's signal into aendern, which has the person store change the record. Store
 * changes come back through folgen, zeigeTeams and zeigeProjekte, which look the data up again on
 * each call and keep no pointer to a person. The form has to exist before any of these run,
 * because they write to its widgets unchecked, so the constructor builds first and connects
 * afterwards. Two members remember what was last shown: the team list, to avoid needless refills,
 * and the project rows, which the list's callbacks read.
 */
#include "ui/people/PersonDetail.h"

#include "base/Isoliert.h"
#include "planning/Feiertage.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KlickFlaeche.h"
#include "ui/kit/SectionCard.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/people/KontaktLinkKnopf.h"
#include "ui/people/PersonAbwesenheitenSection.h"
#include "ui/people/PersonSkillsSection.h"
#include "ui/kit/ZahlFeld.h"
#include "ui/kit/NichtUebernommen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

// Upper limit for the form's width in a wide window; the layout around it leaves the surplus at
// the sides.
constexpr int spalteMaxBreite = 1360;

// Colour and pixel density are read from the parent at the moment of the call, so parent must not
// be null.
QLabel* symbolBild(const QString& symbol, Kit::Role role, int punkte, QWidget* parent, qreal alpha = 1.0)
{
    auto* l = new QLabel(parent);
    l->setPixmap(symbolPixmap(symbol, Kit::symbolPixels(punkte), Kit::withAlpha(Kit::colour(role, parent->palette()), alpha),
                              parent->devicePixelRatioF()));
    return l;
}

// Stays on one line by default; a caller with a long text turns wrapping on itself, as the
// capacity rows do.
QLabel* nebenText(const QString& text, QWidget* parent)
{
    auto* l = Kit::textLabel(text, Kit::Text::callout, parent);
    l->setWordWrap(false);
    Kit::setTextRole(l, Kit::Role::secondary);
    return l;
}

// One row of the projects card: the whole row is the button.
// A project the person takes part in: its name and the person's function there.
class ProjektZeile : public QPushButton {
public:
    explicit ProjektZeile(QWidget* parent)
        : QPushButton(parent)
        , name(new QLabel(this))
        , funktion(new QLabel(this))
    {
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(Kit::space::small, Kit::space::tiny, Kit::space::small, Kit::space::tiny);
        row->setSpacing(Kit::space::row);
        row->addWidget(symbolBild(QStringLiteral("folder"), Kit::Role::accent, 10, this));
        // Project names and functions are free text, so both labels are fixed to plain text and
        // markup in a name appears as typed.
        name->setTextFormat(Qt::PlainText);
        name->setFont(Kit::font(Kit::Text::callout, font()));
        row->addWidget(name);
        funktion->setTextFormat(Qt::PlainText);
        funktion->setFont(Kit::font(Kit::Text::caption, font()));
        Kit::setTextRole(funktion, Kit::Role::secondary);
        row->addWidget(funktion);
        row->addStretch(1);
        row->addWidget(symbolBild(QStringLiteral("chevron.right"), Kit::Role::tertiary, 8, this));
        // Runs after all four labels exist, the two pictures included, because findChildren sees
        // only what is already a child of the button. The mouse then goes through them to the
        // button, wherever in the row it is.
        for (QLabel* l : findChildren<QLabel*>())
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        // QPushButton derives its size hint from its own text and icon, which are unused here, and
        // not from the layout inside it. Without this minimum the row could be lower than its
        // labels.
        setMinimumHeight(row->sizeHint().height());
    }

    // Called for a new row and again for a reused one, so it sets each part anew. A function
    // "Leitung" appears as "· Leitung"; an empty one hides its label, so that no lone dot or gap
    // is left.
    void zeigen(const QString& projekt, const QString& f)
    {
        // A tooltip that looks like markup is drawn as rich text, so the sentence is escaped first
        // and a project named "<b>X" keeps its characters. The tr of PersonDetail is used because
        // this class has no Q_OBJECT and therefore no translation context of its own.
        setToolTip(Qt::convertFromPlainText(PersonDetail::tr("Öffnet das Projekt „%1“").arg(isoliert(projekt))));
        setAccessibleName(projekt);
        name->setText(projekt);
        funktion->setText(f.isEmpty() ? QString() : QStringLiteral("· ") + f);
        funktion->setVisible(!f.isEmpty());
    }

    QLabel* name;
    QLabel* funktion;

protected:
    // A key that eingabeKlickt reports as handled ends here; the others keep the behaviour of
    // QPushButton.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!KlickFlaeche::eingabeKlickt(*this, event))
            QPushButton::keyPressEvent(event);
    }
};

} // namespace

// Both stores are held by reference and must outlive the widget. The person id is fixed for the
// widget's life. onOpenProject may be empty; a click on a project row then does nothing.
PersonDetail::PersonDetail(PersonStore& personen, const ProjectStore& projekte, const QUuid& personId,
                           std::function<void(const QString&)> onOpenProject, QWidget* parent)
    : QWidget(parent)
    , m_personen(personen)
    , m_projekte(projekte)
    , m_personId(personId)
    , m_onOpenProject(std::move(onOpenProject))
    , m_stapel(new QStackedLayout(this))
    , m_platzhalter(new EmptyState(this))
{
    m_platzhalter->setContent(QStringLiteral("person.2"), tr("Mitarbeiter wählen"),
                              tr("Links einen Mitarbeiter wählen oder neu anlegen."));
    // Added first, so it has index 0 and is the current page until folgen decides. The scroll area
    // follows at index 1, the number folgen selects; another page put in between would break that.
    m_stapel->addWidget(m_platzhalter);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // With the bar permanently there, the width left for the form does not jump when cards appear
    // or vanish and the height changes.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The form is returned without a parent and the scroll area takes ownership of it. This call
    // also sets the widget members that folgen needs below.
    scroll->setWidget(baueFormular());
    m_stapel->addWidget(scroll);

    Beobachter::person(m_personen, m_personId, this, [this] { folgen(); });
    // The team list is the pool's, not the person's: a renamed team shows at once.
    connect(&m_personen, &PersonStore::poolChanged, this, [this] {
        if (const Person* p = m_personen.person(m_personId))
            zeigeTeams(*p);
    });
    // Of the whole form only the project list depends on the project store, so these two signals
    // redraw just that.
    connect(&m_projekte, &ProjectStore::projectsChanged, this, &PersonDetail::zeigeProjekte);
    connect(&m_projekte, &Store::geladen, this, &PersonDetail::zeigeProjekte);
    // The signals report later changes only; this call does the first fill and picks the page.
    folgen();
}

// Asks the stack itself rather than a flag, so the answer cannot drift from what is on the screen.
bool PersonDetail::zeigtPlatzhalter() const
{
    return m_stapel->currentWidget() == m_platzhalter;
}

// The order of the addWidget calls is the order of the cards on the screen. m_formular has to be
// set before the other build methods run, since they use it as the parent of their cards.
QWidget* PersonDetail::baueFormular()
{
    auto* aussen = new QWidget;
    auto* mitte = new QHBoxLayout(aussen);
    mitte->setContentsMargins(Kit::margins(Kit::space::page));
    m_formular = new QWidget(aussen);
    m_formular->setMaximumWidth(spalteMaxBreite);
    mitte->addWidget(m_formular);

    auto* spalte = new QVBoxLayout(m_formular);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::section);
    spalte->addWidget(baueKopf());
    spalte->addWidget(baueKontakt());

    auto* skillsKarte = new SectionCard(tr("Skills (Level 1–5)"), QStringLiteral("wrench.and.screwdriver"), std::nullopt, m_formular);
    // This section, like the absences further down, gets the store and the id itself; folgen
    // passes it no values.
    m_skills = new PersonSkillsSection(m_personen, m_personId, skillsKarte);
    m_skills->setObjectName(QStringLiteral("skills"));
    skillsKarte->inhalt()->addWidget(m_skills);
    spalte->addWidget(skillsKarte);

    // Takes the column instead of returning a card because it adds two of them.
    baueKapazitaet(spalte);
    spalte->addWidget(baueTeam());

    m_abwesenheitenKarte = new SectionCard(tr("Verfügbarkeit & Urlaub"), QStringLiteral("beach.umbrella"), std::nullopt, m_formular);
    m_abwesenheitenKarte->setObjectName(QStringLiteral("abwesenheitenKarte"));
    m_abwesenheiten = new PersonAbwesenheitenSection(m_personen, m_personId, m_abwesenheitenKarte);
    m_abwesenheiten->setObjectName(QStringLiteral("abwesenheiten"));
    m_abwesenheitenKarte->inhalt()->addWidget(m_abwesenheiten);
    spalte->addWidget(m_abwesenheitenKarte);

    spalte->addWidget(baueNotizen());
    spalte->addWidget(baueProjekte());
    // Takes up spare height at the bottom, so the cards stay together at the top of a tall window.
    spalte->addStretch(1);
    return aussen;
}

QWidget* PersonDetail::baueKopf()
{
    auto* kopf = new QWidget(m_formular);
    auto* row = new QHBoxLayout(kopf);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Kit::space::card);
    m_bild = new QLabel(kopf);
    m_bild->setObjectName(QStringLiteral("bild"));
    row->addWidget(m_bild);
    m_name = new QLineEdit(kopf);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setFrame(false);
    m_name->setPlaceholderText(tr("Name"));
    m_name->setAccessibleName(tr("Name"));
    QFont gross = Kit::bold(Kit::font(Kit::Text::title2, font()));
    // Enlarges the title font by three tenths: 20 points become 26.
    gross.setPointSizeF(gross.pointSizeF() * 1.3);
    m_name->setFont(gross);
    m_name->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    row->addWidget(m_name, 1);
    m_nummer = new QLabel(kopf);
    m_nummer->setObjectName(QStringLiteral("nummer"));
    m_nummer->setFont(Kit::bold(Kit::monospaced(Kit::font(Kit::Text::caption, font()))));
    m_nummer->setToolTip(tr("Mitarbeiter-Kennung (global)"));
    Kit::setTextRole(m_nummer, Kit::Role::secondary);
    m_nummer->setContentsMargins(7, 2, 7, 2);
    // Without this the label would not paint the Window colour set below, and the number would
    // have no badge behind it.
    m_nummer->setAutoFillBackground(true);
    QPalette pal = m_nummer->palette();
    pal.setColor(QPalette::Window, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), 0.6));
    m_nummer->setPalette(pal);
    m_nummer->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_nummer, 0, Qt::AlignVCenter);
    // textEdited fires for typing but not for setText, so filling the field from the store does
    // not write back. Each keystroke is a change of its own in the store.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) { aendern([&](Person& p) { p.name = text; }); });
    return kopf;
}

SectionCard* PersonDetail::baueKontakt()
{
    auto* karte = new SectionCard(tr("Kontakt"), QStringLiteral("envelope"), std::nullopt, m_formular);
    auto* row = new QHBoxLayout;
    row->setSpacing(Kit::space::row);
    m_email = new QLineEdit(karte);
    m_email->setObjectName(QStringLiteral("email"));
    m_email->setPlaceholderText(tr("E-Mail"));
    m_email->setAccessibleName(tr("E-Mail"));
    // Hints for on-screen keyboards; they check nothing, and the address is stored as typed.
    m_email->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText | Qt::ImhEmailCharactersOnly);
    m_mailLink = new KontaktLinkKnopf(KontaktLinkKnopf::Art::mail, karte);
    m_mailLink->setObjectName(QStringLiteral("mailLink"));
    m_telefon = new QLineEdit(karte);
    m_telefon->setObjectName(QStringLiteral("telefon"));
    m_telefon->setPlaceholderText(tr("Telefon"));
    m_telefon->setAccessibleName(tr("Telefon"));
    m_telefonLink = new KontaktLinkKnopf(KontaktLinkKnopf::Art::telefon, karte);
    m_telefonLink->setObjectName(QStringLiteral("telefonLink"));
    row->addWidget(m_email, 1);
    row->addWidget(m_mailLink);
    row->addWidget(m_telefon, 1);
    row->addWidget(m_telefonLink);
    karte->inhalt()->addLayout(row);
    // Takes no room while hidden; it appears with the message when one of the two link buttons
    // reports that it could not open its target.
    m_linkHinweis = Kit::textLabel(QString(), Kit::Text::caption, karte);
    m_linkHinweis->setObjectName(QStringLiteral("linkHinweis"));
    Kit::setTextRole(m_linkHinweis, Kit::Role::orange);
    m_linkHinweis->hide();
    karte->inhalt()->addWidget(m_linkHinweis);

    connect(m_email, &QLineEdit::textEdited, this, [this](const QString& text) { aendern([&](Person& p) { p.email = text; }); });
    connect(m_telefon, &QLineEdit::textEdited, this,
            [this](const QString& text) { aendern([&](Person& p) { p.telefon = text; }); });
    for (KontaktLinkKnopf* k : {m_mailLink, m_telefonLink})
        connect(k, &KontaktLinkKnopf::nichtGeoeffnet, this, [this](const QString& meldung) {
            m_linkHinweis->setText(meldung);
            m_linkHinweis->show();
        });
    return karte;
}

// Builds both the capacity card and the budget card whatever the kind of person. folgen shows one
// of the two, so a change of kind needs no rebuilding.
void PersonDetail::baueKapazitaet(QVBoxLayout* spalte)
{
    // One row of number field and explanation. The fixed width lines the fields up below each
    // other, and the top alignment keeps a field beside the first line when its explanation wraps.
    const auto zahlZeile = [](SectionCard* karte, ZahlFeld* feld, const QString& text) {
        feld->setFixedWidth(90);
        auto* row = new QHBoxLayout;
        row->setSpacing(Kit::space::medium);
        row->addWidget(feld, 0, Qt::AlignTop);
        // The explanation wraps: a narrow window has no room for it on one line.
        QLabel* erklaerung = nebenText(text, karte);
        erklaerung->setWordWrap(true);
        row->addWidget(erklaerung, 1);
        karte->inhalt()->addLayout(row);
    };
    m_kapazitaetKarte = new SectionCard(tr("Kapazität & Kosten"), QStringLiteral("gauge.with.needle"), std::nullopt, m_formular);
    m_kapazitaetKarte->setObjectName(QStringLiteral("kapazitaetKarte"));
    m_kapazitaetKarte->inhalt()->setSpacing(Kit::space::large);
    m_kapazitaet = new ZahlFeld(1, tr("z. B. 2,5"), m_kapazitaetKarte);
    m_kapazitaet->setObjectName(QStringLiteral("kapazitaet"));
    m_kapazitaet->setAccessibleName(tr("Kapazität"));
    m_kapazitaet->setEinheiten({tr("PT")});
    zahlZeile(m_kapazitaetKarte, m_kapazitaet, tr("Personentage pro Woche für Projektarbeit"));
    m_tagessatz = new ZahlFeld(2, tr("z. B. 850"), m_kapazitaetKarte);
    m_tagessatz->setObjectName(QStringLiteral("tagessatz"));
    m_tagessatz->setAccessibleName(tr("Tagessatz"));
    m_tagessatz->setEinheiten({QStringLiteral("€")});
    zahlZeile(m_kapazitaetKarte, m_tagessatz, tr("Tagessatz €/PT — für die Kostensicht der Budgets (optional)"));
    spalte->addWidget(m_kapazitaetKarte);

    m_budgetKarte = new SectionCard(tr("Budget"), QStringLiteral("cpu"), std::nullopt, m_formular);
    m_budgetKarte->setObjectName(QStringLiteral("budgetKarte"));
    m_budget = new ZahlFeld(2, tr("z. B. 3"), m_budgetKarte);
    m_budget->setObjectName(QStringLiteral("budget"));
    m_budget->setAccessibleName(tr("Budget"));
    m_budget->setEinheiten({QStringLiteral("je Woche")});
    zahlZeile(m_budgetKarte, m_budget, tr("Budget je Woche — Agenten werden über Budget geplant, nicht über Stunden"));
    spalte->addWidget(m_budgetKarte);

    // The three number fields write when they report a value as settled, not on each keystroke. An
    // empty optional is passed on as it is, so a cleared field is stored as no value and not as 0.
    connect(m_kapazitaet, &ZahlFeld::festgelegt, this,
            [this](const std::optional<double>& w) { aendern([&](Person& p) { p.kapazitaetPT = w; }); });
    connect(m_tagessatz, &ZahlFeld::festgelegt, this,
            [this](const std::optional<double>& w) { aendern([&](Person& p) { p.tagessatz = w; }); });
    connect(m_budget, &ZahlFeld::festgelegt, this,
            [this](const std::optional<double>& w) { aendern([&](Person& p) { p.budgetProWoche = w; }); });
}

SectionCard* PersonDetail::baueTeam()
{
    auto* karte = new SectionCard(tr("Team & Region"), QStringLiteral("person.3"), std::nullopt, m_formular);
    // Team and region stand side by side, one below the other in a narrow window.
    auto* zeile = new QWidget(karte);
    auto* row = new FlowLayout(zeile, Kit::space::section);
    row->setContentsMargins(0, 0, 0, 0);
    // Keeps a label and its box in one small widget, so the flow layout moves them to the next
    // line together. Adding the box to the inner layout also makes that widget its parent in place
    // of the card.
    const auto paar = [&](const QString& label, QComboBox* box) {
        auto* teil = new QWidget(zeile);
        auto* p = new QHBoxLayout(teil);
        p->setContentsMargins(0, 0, 0, 0);
        p->setSpacing(Kit::space::row);
        p->addWidget(nebenText(label, teil));
        box->setMaximumWidth(200);
        box->setAccessibleName(label);
        p->addWidget(box);
        row->addWidget(teil);
    };
    // Created without entries; zeigeTeams fills it, because the teams can change while the form is
    // open. The regions are filled in once, here.
    m_team = new QComboBox(karte);
    m_team->setObjectName(QStringLiteral("team"));
    paar(tr("Team"), m_team);
    m_region = new QComboBox(karte);
    m_region->setObjectName(QStringLiteral("region"));
    m_region->setToolTip(tr("Abweichendes Bundesland (z. B. anderer Standort)"));
    // This entry stands for a person without a region of their own and carries an empty code. The
    // loop below skips regions without a code, so the list has no second entry of that kind.
    m_region->addItem(tr("Tenant-Standard"), QString());
    for (const Feiertage::Region& r : Feiertage::regionen())
        if (!r.code.isEmpty())
            m_region->addItem(r.name, r.code);
    paar(tr("Feiertage"), m_region);
    karte->inhalt()->addWidget(zeile);

    // activated comes only from a choice by the user, not from setCurrentIndex, so showing a
    // record does not write it. The entry's data is the team id as text; empty data is stored as
    // nullopt, that is, no team.
    connect(m_team, &QComboBox::activated, this, [this](int index) {
        const QString id = m_team->itemData(index).toString();
        aendern([&](Person& p) { p.teamId = id.isEmpty() ? std::nullopt : std::optional<QUuid>(QUuid(id)); });
    });
    connect(m_region, &QComboBox::activated, this, [this](int index) {
        const QString code = m_region->itemData(index).toString();
        aendern([&](Person& p) { p.regionCode = code; });
    });
    return karte;
}

SectionCard* PersonDetail::baueNotizen()
{
    auto* karte = new SectionCard(tr("Notizen"), QStringLiteral("note.text"), std::nullopt, m_formular);
    m_notizen = new QPlainTextEdit(karte);
    m_notizen->setObjectName(QStringLiteral("notizen"));
    // The font is set before the height, which is computed from its line spacing: 16 pixels give 4
    // * 16 + 12 = 76, while 11 give 56 and are raised to 60.
    m_notizen->setFont(Kit::font(Kit::Text::callout, font()));
    // Four lines and at least 60; a longer note scrolls.
    m_notizen->setFixedHeight(std::max(60, 4 * QFontMetrics(m_notizen->font()).lineSpacing() + 12));
    m_notizen->setAccessibleName(tr("Notizen"));
    // Tab moves on to the next control, as in the rest of the form, so a note cannot take a typed
    // tab.
    m_notizen->setTabChangesFocus(true);
    karte->inhalt()->addWidget(m_notizen);
    // Unlike textEdited on the line fields, textChanged also fires when code sets the text. The
    // comparison with the stored note stops that echo: folgen puts in the stored text, the signal
    // arrives, both are equal and nothing is written. With the person gone, nothing is written
    // either.
    connect(m_notizen, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_notizen->toPlainText();
        const Person* p = m_personen.person(m_personId);
        if (p && p->notizen != text)
            aendern([&](Person& q) { q.notizen = text; });
    });
    return karte;
}

SectionCard* PersonDetail::baueProjekte()
{
    auto* karte = new SectionCard(tr("Projekte"), QStringLiteral("folder"), std::nullopt, m_formular);
    m_keinProjekt = nebenText(tr("In keinem Projekt beteiligt."), karte);
    m_keinProjekt->setObjectName(QStringLiteral("keinProjekt"));
    karte->inhalt()->addWidget(m_keinProjekt);
    // The list works on project ids: the first callback makes the row for an id, the second
    // refreshes an existing row. The ids arrive with setZeilen in zeigeProjekte, after
    // m_projektListe is set, which machProjektZeile needs as the parent.
    m_projektListe = new ZeilenListe([this](const QString& s) { return machProjektZeile(s); },
                                     [this](QWidget* w, const QString& s) { projektZeigen(w, s); }, karte);
    m_projektListe->setObjectName(QStringLiteral("projektListe"));
    m_projektListe->setAbstand(Kit::space::small);
    karte->inhalt()->addWidget(m_projektListe);
    return karte;
}

// The pointers lead into the store's own list, so the result is for immediate use and must not be
// kept across a change of the projects. The function text is a copy. A person listed twice in one
// project gives one entry.
std::vector<std::pair<const Project*, QString>> PersonDetail::projekte(const ProjectStore& store, const QUuid& personId)
{
    std::vector<std::pair<const Project*, QString>> liste;
    for (const Project& projekt : store.projects()) {
        const auto it = std::find_if(projekt.beteiligte.begin(), projekt.beteiligte.end(),
                                     [&](const Beteiligter& b) { return b.personId == personId; });
        if (it != projekt.beteiligte.end())
            liste.emplace_back(&projekt, it->funktion);
    }
    return liste;
}

// The common path for the edits made in this class's own controls. A successful change triggers no
// redraw here; that is left to the observer set up in the constructor.
void PersonDetail::aendern(const std::function<void(Person&)>& aenderung)
{
    if (m_personen.aendern(m_personId, aenderung))
        return;
    // The stored state is what the screen shows already, but for the field
    // still held for the user: it says why its value was not taken.
    NichtUebernommen::melden(this, m_personen, m_personId);
}

void PersonDetail::folgen()
{
    const Person* p = m_personen.person(m_personId);
    // The only path to the placeholder. The form keeps its last contents behind it and is filled
    // again before use if the person returns.
    if (!p) {
        m_stapel->setCurrentWidget(m_platzhalter);
        return;
    }
    m_stapel->setCurrentIndex(1);
    Eingabeschutz::zeige(m_name, p->name);
    Eingabeschutz::zeige(m_email, p->email);
    Eingabeschutz::zeige(m_telefon, p->telefon);
    // The links are given the stored values, not the text of the fields, so they follow the record
    // even while a field is held for the user.
    m_mailLink->setText(p->email);
    m_telefonLink->setText(p->telefon);
    // The number is written without padding, so 7 becomes "MA-7". A number below 1 hides the
    // badge.
    m_nummer->setText(QStringLiteral("MA-") + QString::number(p->nummer));
    m_nummer->setVisible(p->nummer >= 1);

    const bool agent = p->typ == Person::Typ::kiAgent;
    // The same symbol as the person's row in the list.
    m_bild->setPixmap(symbolPixmap(agent ? QStringLiteral("cpu") : QStringLiteral("person.crop.circle.fill"), Kit::symbolPixels(44),
                                   Kit::withAlpha(Kit::colour(Kit::Role::accent, palette()), 0.8), devicePixelRatioF()));
    // An agent has the budget card in place of capacity, day rate and absences. The values below
    // are set for hidden cards too, so these are current as soon as they are shown.
    m_kapazitaetKarte->setVisible(!agent);
    m_budgetKarte->setVisible(agent);
    m_abwesenheitenKarte->setVisible(!agent);
    m_kapazitaet->setWert(p->kapazitaetPT);
    m_tagessatz->setWert(p->tagessatz);
    m_budget->setWert(p->budgetProWoche);

    zeigeTeams(*p);
    // findData gives -1 for a code that is not among the regions.
    Eingabeschutz::zeige(m_region, m_region->findData(p->regionCode));
    Eingabeschutz::zeige(m_notizen, p->notizen);
    zeigeProjekte();
}

// Called for a change of the person and for a change of the pool, so it handles both the entries
// and the selection.
void PersonDetail::zeigeTeams(const Person& p)
{
    std::vector<std::pair<QString, QString>> teams;
    for (const Team& t : m_personen.teams())
        teams.emplace_back(t.id.toString(QUuid::WithoutBraces), t.name);
    // Holds back the box's signals until the function ends, because clearing, refilling and
    // selecting would each report a change of index.
    const QSignalBlocker b(m_team);
    // Refills only if an id, a name or the order differs from what was last shown. A renamed team
    // keeps its id but changes its pair, so it counts. The selection is set after this block,
    // since clearing the box loses it.
    if (teams != m_gezeigteTeams) {
        m_team->clear();
        m_team->addItem(tr("— kein Team —"), QString());
        for (const auto& [id, name] : teams)
            m_team->addItem(name, id);
        m_gezeigteTeams = std::move(teams);
    }
    // A team id that names no team selects nothing.
    m_team->setCurrentIndex(m_team->findData(p.teamId ? p.teamId->toString(QUuid::WithoutBraces) : QString()));
}

// The hash must be complete before setZeilen is called, because the list's callbacks read name and
// function from it. The ids go along separately in a vector, as a hash does not keep the store's
// order.
void PersonDetail::zeigeProjekte()
{
    m_projektZeilen.clear();
    std::vector<QString> schluessel;
    for (const auto& [projekt, funktion] : projekte(m_projekte, m_personId)) {
        m_projektZeilen.insert(projekt->id, {projekt->name, funktion});
        schluessel.push_back(projekt->id);
    }
    // Has to come before the next line, which moves the ids away.
    m_keinProjekt->setVisible(schluessel.empty());
    m_projektListe->setZeilen(std::move(schluessel));
}

QWidget* PersonDetail::machProjektZeile(const QString& projektId)
{
    auto* zeile = new ProjektZeile(m_projektListe);
    // Fills the row at once through the same path as a later refresh, so both show the same.
    projektZeigen(zeile, projektId);
    // Captures a copy of the id, because the reference may not live until the click. The name is
    // left out, so a renamed project still opens. Calling an empty std::function would throw,
    // hence the check.
    connect(zeile, &QPushButton::clicked, this, [this, projektId] {
        if (m_onOpenProject)
            m_onOpenProject(projektId);
    });
    return zeile;
}

void PersonDetail::projektZeigen(QWidget* zeile, const QString& projektId)
{
    // An id missing from the hash gives two empty strings and so a blank row.
    const auto [name, funktion] = m_projektZeilen.value(projektId);
    // The cast relies on machProjektZeile making the rows of this list; a row of another type
    // there would be undefined behaviour.
    static_cast<ProjektZeile*>(zeile)->zeigen(name, funktion);
}

} // namespace kx
