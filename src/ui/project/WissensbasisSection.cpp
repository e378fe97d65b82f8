/*
 * Shows the knowledge entries of a project in one group per kind and passes the user's changes on
 * to the store. The data runs in a circle: a card reports an edit, the section changes the
 * project, the observer calls folgen(), and that gives the group lists their new rows. The lists
 * build and refresh cards through callbacks that look up their entry in m_stand, so this snapshot
 * must be filled before the rows are set. What the store does not know is held here: m_expanded
 * remembers the open cards, m_neu the new entry that is to get the focus.
 */
#include "ui/project/WissensbasisSection.h"

#include "model/ProjektWissen.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/FehlerZeile.h"
#include "ui/kit/Kit.h"
#include "ui/kit/RundeFlaeche.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/project/Abschnittstitel.h"
#include "ui/project/WissensEintragKarte.h"
#include "ui/kit/NichtUebernommen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

namespace {

QString symbolVon(WissensEintrag::Art art)
{
    switch (art) {
    case WissensEintrag::Art::system: return QStringLiteral("display");
    case WissensEintrag::Art::ablage: return QStringLiteral("folder");
    case WissensEintrag::Art::uebersicht: return QStringLiteral("map");
    case WissensEintrag::Art::glossar: return QStringLiteral("character.book.closed");
    }
    return {};
}

} // namespace

WissensbasisSection::WissensbasisSection(QString projectId, ProjectStore& projects,
                                         Oeffner onOpenAdresse, QWidget* parent)
    : QWidget(parent)
    , m_projects(projects)
    , m_projectId(std::move(projectId))
    , m_onOpenAdresse(std::move(onOpenAdresse))
{
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins({});
    spalte->setSpacing(Kit::space::row);
    spalte->addWidget(new Abschnittstitel(QStringLiteral("books.vertical"), tr("Wissensbasis")));
    auto* hilfe = Kit::textLabel(tr("Systeme, Ablagen, Übersichten, Glossar — landet in Absprungleiste, Strg+K-Suche und "
                                    "Aufgaben-Rüstkasten. Zugänge nur als Hinweis (wo liegt das Passwort), nie im "
                                    "Klartext."),
                                 Kit::Text::caption, this);
    Kit::setTextRole(hilfe, Kit::Role::secondary);
    spalte->addWidget(hilfe);
    // The groups have to be built before the first folgen(), which writes to the title and the
    // list of each kind.
    for (const auto art : WissensEintrag::allCases)
        spalte->addWidget(gruppeBauen(art));
    Beobachter::projekt(m_projects, m_projectId, this, [this] { folgen(); });
    // Shows the present state at once instead of waiting for the first change.
    folgen();
}

// The name serves as the group's heading and in the tooltip of its plus button, as in "Glossar
// hinzufügen".
QString WissensbasisSection::titel(WissensEintrag::Art art)
{
    switch (art) {
    case WissensEintrag::Art::system: return tr("System");
    case WissensEintrag::Art::ablage: return tr("Ablage");
    case WissensEintrag::Art::uebersicht: return tr("Übersicht");
    case WissensEintrag::Art::glossar: return tr("Glossar");
    }
    return {};
}

QWidget* WissensbasisSection::gruppeBauen(WissensEintrag::Art art)
{
    auto* flaeche = new RundeFlaeche(Kit::alpha::aiFill, Kit::radius::hintBox);
    auto* spalte = new QVBoxLayout(flaeche);
    spalte->setContentsMargins(Kit::margins(Kit::space::medium));
    spalte->setSpacing(Kit::space::small);
    // Groups are found by the number of their enum value here and in the other methods, so the
    // value of a new kind must lie within the array.
    Gruppe& g = m_gruppen[std::size_t(art)];
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::row);
    auto* icon = new QLabel;
    const QFont schrift = Kit::bold(Kit::font(Kit::Text::callout));
    // The symbol is made as high as the title's font, so both fit on one line.
    icon->setPixmap(symbolPixmap(symbolVon(art), QFontMetrics(schrift).height(),
                                 Kit::colour(Kit::Role::primary, palette()), devicePixelRatioF()));
    g.titel = Kit::textLabel(titel(art), Kit::Text::callout, flaeche);
    g.titel->setFont(schrift);
    g.plus = new QToolButton;
    g.plus->setIcon(symbolIcon(QStringLiteral("plus.circle")));
    g.plus->setAutoRaise(true);
    g.plus->setToolTip(tr("%1 hinzufügen").arg(titel(art)));
    g.plus->setAccessibleName(g.plus->toolTip());
    // The kind is captured by value, so each plus button adds to its own group.
    connect(g.plus, &QToolButton::clicked, this, [this, art] { hinzufuegen(art); });
    kopf->addWidget(icon);
    kopf->addWidget(g.titel);
    kopf->addStretch(1);
    kopf->addWidget(g.plus);
    spalte->addLayout(kopf);
    // The first callback makes the card for a key, the second refreshes one that is already there.
    // Both look in m_stand at the moment of the call and thus get the latest copy; a key missing
    // there would give a default entry.
    g.liste = new ZeilenListe([this](const QString& s) { return karteBauen(m_stand.value(s)); },
                              [this](QWidget* karte, const QString& s) {
                                  // The cast holds because the rows of this list come from
                                  // karteBauen() alone.
                                  static_cast<WissensEintragKarte*>(karte)->folgen(m_stand.value(s));
                              });
    g.liste->setAbstand(Kit::space::small);
    spalte->addWidget(g.liste);
    // Each group has its own error line, so a failed opening is reported next to the card it came
    // from.
    g.oeffnenFehler = FehlerZeile::neu(QStringLiteral("oeffnenFehler"), flaeche);
    spalte->addWidget(g.oeffnenFehler);
    return flaeche;
}

void WissensbasisSection::folgen()
{
    // Null when the project is not in the store; the groups then get empty lists and titles
    // without a number.
    const Project* p = m_projects.project(m_projectId);
    m_stand.clear();
    for (const auto art : WissensEintrag::allCases) {
        Gruppe& g = m_gruppen[std::size_t(art)];
        std::vector<QUuid> ids;
        // Runs in step with ids: the entry at index i has the id at index i. The pointers lead
        // into the project's own list and are used only until the copies below are made.
        std::vector<const WissensEintrag*> eintraege;
        if (p)
            for (const WissensEintrag& e : p->wissen)
                if (e.art == art) {
                    ids.push_back(e.id);
                    eintraege.push_back(&e);
                }
        // Cards are kept by entry id, so they keep their widgets (and the focus) when others come and go.
        ZeilenListe::Schluessel schluessel = ZeilenListe::schluesselVon(ids);
        // The entries must be in m_stand before setZeilen(), whose callbacks read them. It also
        // has to happen here because the key list is moved away right after.
        for (std::size_t i = 0; i < eintraege.size(); ++i)
            m_stand.insert(schluessel.liste[i], *eintraege[i]);
        const int zahl = int(ids.size());
        g.liste->setZeilen(std::move(schluessel.liste));
        // Two systems give "System (2)", while an empty group shows just "System".
        const QString text = zahl > 0 ? QStringLiteral("%1 (%2)").arg(titel(art)).arg(zahl) : titel(art);
        if (g.titel->text() != text)
            g.titel->setText(text);
    }
    // Typing right after "+" names the new entry instead of pressing "+" again.
    if (const QUuid neu = std::exchange(m_neu, {}); !neu.isNull() && p)
        if (const auto e = std::ranges::find(p->wissen, neu, &WissensEintrag::id); e != p->wissen.end())
            if (auto* karte = static_cast<WissensEintragKarte*>(
                    m_gruppen[std::size_t(e->art)].liste->zeigen(neu.toString(QUuid::WithoutBraces))))
                karte->feld(&WissensEintrag::name)->setFocus(Qt::OtherFocusReason);
}

// Makes the card for an entry and wires its signals to this section. It starts open if its id is
// in m_expanded, so a card that has to be built again comes back as the user left it.
WissensEintragKarte* WissensbasisSection::karteBauen(const WissensEintrag& eintrag)
{
    auto* karte = new WissensEintragKarte(eintrag, m_expanded.contains(eintrag.id));
    connect(karte, &WissensEintragKarte::bearbeitet, this, &WissensbasisSection::bearbeiten);
    // Queued: the card that asks goes with its entry.
    connect(karte, &WissensEintragKarte::loeschen, this, &WissensbasisSection::loeschen, Qt::QueuedConnection);
    // The card has already opened or closed itself by now; only the memory of it is brought up to
    // date.
    connect(karte, &WissensEintragKarte::offenGeaendert, this, [this](const QUuid& id, bool offen) {
        if (offen)
            m_expanded.insert(id);
        else
            m_expanded.remove(id);
    });
    // The kind is copied because eintrag is a reference that does not outlive this call, while the
    // click may come much later.
    connect(karte, &WissensEintragKarte::adresseOeffnen, this, [this, art = eintrag.art](const QUrl& url) {
        if (m_onOpenAdresse)
            m_onOpenAdresse(url, FehlerZeile::melder(m_gruppen[std::size_t(art)].oeffnenFehler));
    });
    return karte;
}

void WissensbasisSection::hinzufuegen(WissensEintrag::Art art)
{
    // The id is created here and not in the change itself, since m_expanded and m_neu need it
    // before the store is asked.
    WissensEintrag neu;
    neu.id = QUuid::createUuid();
    neu.art = art;
    // Open before the store answers, so the new card shows its fields.
    m_expanded.insert(neu.id);
    // The next folgen() takes this id out with std::exchange, so the focus moves to the name field
    // once and later refreshes leave it where the user is typing.
    m_neu = neu.id;
    if (!m_projects.aendern(m_projectId, [&](Project& p) { ProjektWissen::eintragAnfuegen(p, neu); }))
        NichtUebernommen::melden(this, m_projects, m_projectId);
}

// Changes one text of one entry. The part names the entry by its id and the member pointer picks
// the text, so an edit of the URL field leaves the name and the other fields alone.
void WissensbasisSection::bearbeiten(const QUuid& id, QString WissensEintrag::*feld, const QString& text)
{
    const ProjektTeil::Wissen teil{id};
    if (!m_projects.aendernTeil(m_projectId, teil, [&](WissensEintrag& e) { e.*feld = text; }))
        NichtUebernommen::meldenTeil(this, m_projects, m_projectId, teil);
}

// Removing an entry changes the project's list, so it goes through aendern() like adding does, not
// through the part path used for an edit. As the connection is queued, id refers to the copy Qt
// kept for delivery and stays valid even if the card goes.
void WissensbasisSection::loeschen(const QUuid& id)
{
    if (!m_projects.aendern(m_projectId, [&](Project& p) { ProjektWissen::eintragEntfernen(p, id); }))
        NichtUebernommen::melden(this, m_projects, m_projectId);
}

QLabel* WissensbasisSection::gruppenTitel(WissensEintrag::Art art) const
{
    return m_gruppen[std::size_t(art)].titel;
}

QToolButton* WissensbasisSection::hinzufuegenKnopf(WissensEintrag::Art art) const
{
    return m_gruppen[std::size_t(art)].plus;
}

QList<WissensEintragKarte*> WissensbasisSection::karten(WissensEintrag::Art art) const
{
    QList<WissensEintragKarte*> out;
    for (QWidget* k : m_gruppen[std::size_t(art)].liste->zeilen())
        out.append(static_cast<WissensEintragKarte*>(k));
    return out;
}

// Asks the groups one after another, because the id does not tell the kind, and gives null when
// none has the card. The key is the id without braces, the same form in which folgen() looks up a
// new entry.
WissensEintragKarte* WissensbasisSection::karte(const QUuid& id) const
{
    for (const Gruppe& g : m_gruppen)
        if (QWidget* k = g.liste->zeile(id.toString(QUuid::WithoutBraces)))
            return static_cast<WissensEintragKarte*>(k);
    return nullptr;
}

} // namespace kx
