#include "ui/planning/RueckmeldungsLogView.h"

#include "base/DateText.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZahlText.h"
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
    return Kit::Role::secondary;
}

QLabel* logText(const QString& text, Kit::Text stil, Kit::Role rolle, QWidget* parent)
{
    QLabel* l = Kit::textLabel(text, stil, parent);
    Kit::setTextRole(l, rolle);
    return l;
}

} // namespace

RueckmeldungsLogView::RueckmeldungsLogView(QString projectId, ProjectStore& projects, PersonStore& personen, QWidget* parent)
    : QDialog(parent)
    , m_projectId(std::move(projectId))
    , m_projects(projects)
    , m_kontext(new PersonLinkKontext(personen, this))
    , m_liste(new QVBoxLayout)
    , m_leer(logText(tr("Noch keine Rückmeldungen."), Kit::Text::body, Kit::Role::secondary, this))
    , m_schliessen(new QPushButton(tr("Schließen"), this))
{
    setObjectName(QStringLiteral("rueckmeldungsLog"));
    setWindowTitle(tr("Rückmeldungen"));
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(560);
    resize(620, 560);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(Kit::margins(Kit::space::window));
    v->setSpacing(Kit::space::card);
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::medium);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(symbolPixmap(QStringLiteral("list.bullet.rectangle"), Kit::symbolPixels(17),
                                   Kit::colour(Kit::Role::primary, palette()), devicePixelRatioF()));
    auto* titel = Kit::textLabel(tr("Rückmeldungen"), Kit::Text::title2, this);
    titel->setFont(Kit::bold(titel->font()));
    kopf->addWidget(symbol);
    kopf->addWidget(titel, 1);
    v->addLayout(kopf);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inhalt = new QWidget(scroll);
    auto* spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::row);
    m_leer->setContentsMargins(0, Kit::space::card, 0, Kit::space::card);
    spalte->addWidget(m_leer);
    m_liste->setSpacing(Kit::space::row);
    spalte->addLayout(m_liste);
    spalte->addStretch(1);
    scroll->setWidget(inhalt);
    v->addWidget(scroll, 1);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(m_schliessen);
    m_schliessen->setDefault(true);
    v->addLayout(knoepfe);
    connect(m_schliessen, &QPushButton::clicked, this, &QDialog::accept);
    connect(&m_projects, &ProjectStore::projectsChanged, this, &RueckmeldungsLogView::folgen);
    folgen();
}

const Project* RueckmeldungsLogView::project() const
{
    return m_projects.project(m_projectId);
}

std::vector<Rueckmeldung> RueckmeldungsLogView::reihenfolge(std::vector<Rueckmeldung> eintraege)
{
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

void RueckmeldungsLogView::folgen()
{
    const Project* p = project();
    m_kontext->setBeteiligte(p ? p->beteiligte : std::vector<Beteiligter>{});
    while (QLayoutItem* item = m_liste->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const std::vector<Rueckmeldung> eintraege = reihenfolge(p ? p->rueckmeldungen : std::vector<Rueckmeldung>{});
    m_leer->setVisible(eintraege.empty());
    for (const Rueckmeldung& r : eintraege)
        m_liste->addWidget(zeile(r, p));
}

QWidget* RueckmeldungsLogView::zeile(const Rueckmeldung& r, const Project* p)
{
    const ProjektAufgabe* aufgabe = nullptr;
    if (p) {
        const auto it = std::ranges::find(p->aufgaben, r.aufgabeId, &ProjektAufgabe::id);
        aufgabe = it == p->aufgaben.end() ? nullptr : &*it;
    }
    auto* z = new QWidget;
    z->setObjectName(QStringLiteral("logZeile"));
    auto* h = new QHBoxLayout(z);
    h->setContentsMargins(0, Kit::space::capsuleGap, 0, Kit::space::capsuleGap);
    h->setSpacing(Kit::space::medium);
    auto* icon = new QLabel(z);
    icon->setFixedWidth(Kit::symbol::list);
    icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    icon->setPixmap(symbolPixmap(symbol(r.typ), Kit::symbolPixels(13), Kit::colour(logFarbe(r.typ), palette()),
                                 devicePixelRatioF()));
    h->addWidget(icon, 0, Qt::AlignTop);

    auto* spalte = new QVBoxLayout;
    spalte->setSpacing(1);
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::row);
    QLabel* titel = Kit::textLabel(aufgabe ? aufgabe->titel : tr("(gelöschte Aufgabe)"), Kit::Text::callout, z);
    titel->setFont(Kit::bold(titel->font()));
    titel->setWordWrap(false);
    titel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    kopf->addWidget(titel, 1);
    QLabel* datum = logText(DateText().abbreviatedDateTime(r.datum), Kit::Text::caption2, Kit::Role::tertiary, z);
    datum->setWordWrap(false);
    kopf->addWidget(datum);
    spalte->addLayout(kopf);
    if (r.statusAlt && r.statusNeu)
        spalte->addWidget(logText(uiLabel(*r.statusAlt) + QStringLiteral(" → ") + uiLabel(*r.statusNeu), Kit::Text::caption,
                                  Kit::Role::secondary, z));
    if (!r.text.isEmpty()) {
        auto* text = new VerlinkterText(*m_kontext, z);
        text->setFont(Kit::font(Kit::Text::caption));
        text->setText(r.text);
        spalte->addWidget(text);
    }
    if (r.restaufwandPT)
        spalte->addWidget(logText(tr("Restaufwand: %1 PT").arg(ZahlText::kurz(*r.restaufwandPT)), Kit::Text::caption,
                                  Kit::Role::orange, z));
    h->addLayout(spalte, 1);
    return z;
}

QList<QStringList> RueckmeldungsLogView::zeilenTexte() const
{
    QList<QStringList> zeilen;
    for (int i = 0; i < m_liste->count(); ++i) {
        QWidget* z = m_liste->itemAt(i)->widget();
        QStringList texte;
        for (const QLabel* l : z->findChildren<QLabel*>()) {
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
