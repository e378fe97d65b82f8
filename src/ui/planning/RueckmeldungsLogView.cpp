/*
 * Shows a project's feedback entries as a list of rows in a dialog and refills it whenever the
 * project changes. folgen() is the one refresh path: it reads the project, sorts a copy of its
 * entries, maps row keys to places in that copy and hands the keys to the list. The list's two
 * callbacks then turn a key back into its entry through eintrag() and fill a Zeile with it.
 * Entries and key map must therefore be replaced together, and before the list gets the new keys.
 */
#include "ui/planning/RueckmeldungsLogView.h"

#include "base/DateText.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "base/ZahlText.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/people/PersonLinkKontext.h"
#include "ui/people/PersonQuickView.h"
#include "ui/people/VerlinkterText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

Kit::Role logFarbe(Rueckmeldung::Typ typ)
{
    switch (typ) {
    case Rueckmeldung::Typ::erledigt: return Kit::Role::green;
    case Rueckmeldung::Typ::verzoegerung: return Kit::Role::orange;
    case Rueckmeldung::Typ::thema: return Kit::Role::red;
    case Rueckmeldung::Typ::statuswechsel: return Kit::Role::secondary;
    }
    // Reached only by a value outside the enumerators, which then gets the neutral colour.
    return Kit::Role::secondary;
}

QLabel* logText(const QString& text, Kit::Text stil, Kit::Role rolle, QWidget* parent)
{
    QLabel* l = Kit::textLabel(text, stil, parent);
    Kit::setTextRole(l, rolle);
    return l;
}

} // namespace

// One entry: symbol, task and date, the status change, the text with
// person links and the remaining effort; lines without content are hidden.
class RueckmeldungsLogView::Zeile : public QWidget {
public:
    Zeile(PersonLinkKontext& kontext, QWidget* parent)
        : QWidget(parent)
        , icon(new QLabel(this))
        , titel(Kit::textLabel(QString(), Kit::Text::callout, this))
        , datum(logText(QString(), Kit::Text::caption2, Kit::Role::tertiary, this))
        , status(logText(QString(), Kit::Text::caption, Kit::Role::secondary, this))
        , text(new VerlinkterText(kontext, this))
        , rest(logText(QString(), Kit::Text::caption, Kit::Role::orange, this))
    {
        setObjectName(QStringLiteral("logZeile"));
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(0, Kit::space::capsuleGap, 0, Kit::space::capsuleGap);
        h->setSpacing(Kit::space::medium);
        icon->setFixedWidth(Kit::symbol::list);
        icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        h->addWidget(icon, 0, Qt::AlignTop);

        auto* spalte = new QVBoxLayout;
        spalte->setSpacing(1);
        auto* kopf = new QHBoxLayout;
        kopf->setSpacing(Kit::space::row);
        titel->setFont(Kit::bold(titel->font()));
        titel->setWordWrap(false);
        // Ignored drops the title's own width wish, so a long title cannot push the date out or
        // widen the dialog; it takes what the date leaves.
        titel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        kopf->addWidget(titel, 1);
        datum->setWordWrap(false);
        kopf->addWidget(datum);
        spalte->addLayout(kopf);
        spalte->addWidget(status);
        text->setFont(Kit::font(Kit::Text::caption));
        spalte->addWidget(text);
        spalte->addWidget(rest);
        h->addLayout(spalte, 1);
    }

    // Runs for a new row and again for a row that is refilled. It has to set or hide every line
    // each time, or text of an earlier entry would stay visible.
    void zeigen(const Rueckmeldung& r, const Project* p)
    {
        const ProjektAufgabe* aufgabe = nullptr;
        if (p) {
            // An entry can outlive its task. The pointer leads into the project's own list and is
            // used only within this call.
            const auto it = std::ranges::find(p->aufgaben, r.aufgabeId, &ProjektAufgabe::id);
            aufgabe = it == p->aufgaben.end() ? nullptr : &*it;
        }
        icon->setPixmap(symbolPixmap(symbol(r.typ), Kit::symbolPixels(13), Kit::colour(logFarbe(r.typ), palette()),
                                     devicePixelRatioF()));
        titel->setText(aufgabe ? aufgabe->titel : RueckmeldungsLogView::tr("(gelöschte Aufgabe)"));
        datum->setText(DateText().abbreviatedDateTime(r.datum));
        // Needs both the old and the new status; with just one of them the line stays hidden.
        zeile(status, r.statusAlt && r.statusNeu ? uiLabel(*r.statusAlt) + QStringLiteral(" → ") + uiLabel(*r.statusNeu)
                                                : QString());
        // The links follow the project's participants, so the text is linked again each time.
        text->setText(Rueckmeldung::textAnzeige(r.text));
        text->setVisible(!r.text.isEmpty());
        // Tests whether a value was reported, not its size: a reported 0 still shows the line,
        // only a missing value hides it.
        zeile(rest, r.restaufwandPT ? RueckmeldungsLogView::tr("Restaufwand: %1 PT").arg(ZahlText::pt(*r.restaufwandPT)) : QString());
    }

    QLabel* icon;
    QLabel* titel;
    QLabel* datum;
    QLabel* status;
    VerlinkterText* text;
    QLabel* rest;

private:
    // Hiding an empty label, not just clearing it, also takes its height and spacing out of the
    // column.
    static void zeile(QLabel* l, const QString& text)
    {
        l->setText(text);
        l->setVisible(!text.isEmpty());
    }
};

RueckmeldungsLogView::RueckmeldungsLogView(QString projectId, ProjectStore& projects, PersonStore& personen, QWidget* parent)
    : SheetFrame(QStringLiteral("list.bullet.rectangle"), tr("Rückmeldungen"), parent)
    , m_projectId(std::move(projectId))
    , m_projects(projects)
    , m_kontext(new PersonLinkKontext(personen, this))
    , m_liste(new ZeilenListe(
          [this](const QString& s) {
              // Both callbacks read members through `this`, among them m_liste itself and the
              // entries declared after it, so they must not run before those are initialised. The
              // first keys are handed over by folgen() at the end of the constructor.
              auto* z = new Zeile(*m_kontext, m_liste);
              z->zeigen(eintrag(s), project());
              return z;
          },
          [this](QWidget* w, const QString& s) { static_cast<Zeile*>(w)->zeigen(eintrag(s), project()); }))
    , m_leer(logText(tr("Noch keine Rückmeldungen."), Kit::Text::body, Kit::Role::secondary, this))
{
    setObjectName(QStringLiteral("rueckmeldungsLog"));
    setModal(false);
    // Has to follow setModal(false), which resets the modality to none. The dialog then blocks its
    // parent window but not the whole application.
    setWindowModality(Qt::WindowModal);
    Kit::setBlattGroesse(*this, {560, 0}, {620, 560});

    m_leer->setContentsMargins(0, Kit::space::card, 0, Kit::space::card);
    inhalt()->setSpacing(Kit::space::row);
    inhalt()->addWidget(m_leer);
    m_liste->setAbstand(Kit::space::row);
    inhalt()->addWidget(m_liste);
    QPushButton* schliessen = addKnopf(tr("Schließen"));
    schliessen->setObjectName(QStringLiteral("schliessenKnopf"));
    schliessen->setDefault(true);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
    // Follows its project while open, once per turn.
    Beobachter::projekt(m_projects, m_projectId, this, [this] { folgen(); });
    // The first fill; the observer above is there for later changes.
    folgen();
}

const Project* RueckmeldungsLogView::project() const
{
    return m_projects.project(m_projectId);
}

std::vector<Rueckmeldung> RueckmeldungsLogView::reihenfolge(std::vector<Rueckmeldung> eintraege)
{
    // The operands are swapped to sort downwards: stored dates 3, 5a, 5b come out as 5a, 5b, 3.
    // The list is taken by value, so the project's stored order is untouched.
    std::ranges::stable_sort(eintraege, [](const Rueckmeldung& a, const Rueckmeldung& b) { return b.datum < a.datum; });
    return eintraege;
}

QString RueckmeldungsLogView::symbol(Rueckmeldung::Typ typ)
{
    switch (typ) {
    case Rueckmeldung::Typ::erledigt: return QStringLiteral("checkmark.circle");
    case Rueckmeldung::Typ::verzoegerung: return QStringLiteral("clock.badge.exclamationmark");
    case Rueckmeldung::Typ::thema: return QStringLiteral("exclamationmark.bubble");
    case Rueckmeldung::Typ::statuswechsel: return QStringLiteral("arrow.right.circle");
    }
    return {};
}

const Rueckmeldung& RueckmeldungsLogView::eintrag(const QString& schluessel) const
{
    // The key must come from the latest folgen(): an unknown one yields place 0 and so the newest
    // entry, and with no entries the access is out of range. The reference lasts until m_eintraege
    // is replaced.
    return m_eintraege[std::size_t(m_stellen.value(schluessel))];
}

void RueckmeldungsLogView::folgen()
{
    const Project* p = project();
    // Set before the rows are filled, because they link their texts through this context. A
    // project that is gone gives no participants and no entries, which leaves the hint for an
    // empty log.
    m_kontext->setBeteiligte(p ? p->beteiligte : std::vector<Beteiligter>{});
    m_eintraege = reihenfolge(p ? p->rueckmeldungen : std::vector<Rueckmeldung>{});
    std::vector<QUuid> ids;
    for (const Rueckmeldung& r : m_eintraege)
        ids.push_back(r.id);
    auto [schluessel, stellen] = ZeilenListe::schluesselVon(ids);
    m_stellen = std::move(stellen);
    m_leer->setVisible(m_eintraege.empty());
    // Comes last, since filling rows looks up m_stellen and m_eintraege, which must already belong
    // to the new keys.
    m_liste->setZeilen(std::move(schluessel));
}

QList<QStringList> RueckmeldungsLogView::zeilenTexte() const
{
    QList<QStringList> zeilen;
    for (QWidget* z : m_liste->zeilen()) {
        QStringList texte;
        for (const QLabel* l : z->findChildren<QLabel*>()) {
            // isHidden() also tells the switched-off lines while the dialog is not on screen, when
            // isVisible() would be false for every label.
            if (l->isHidden())
                continue;
            // QLabel::text() is not virtual, so a text() declared by VerlinkterText is reached
            // only through its own type. The icon label holds a pixmap and no text, so the branch
            // below skips it.
            if (const auto* v = qobject_cast<const VerlinkterText*>(l))
                texte.append(v->text());
            else if (!l->text().isEmpty())
                texte.append(l->text());
        }
        zeilen.append(texte);
    }
    return zeilen;
}

} // namespace kx
