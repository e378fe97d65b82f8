#include "ui/rules/FlowVerlaufView.h"

#include "base/DateText.h"
#include "model/FlowLauf.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Kit.h"
#include "ui/kit/RundeFlaeche.h"
#include "ui/kit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kx {

namespace {

constexpr int listenHoehe = 420;

QLabel* verlaufText(const QString& name, const QString& text, Kit::Text stil, Kit::Role role, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setFont(Kit::font(stil, parent->font()));
    Kit::setTextRole(l, role);
    return l;
}

} // namespace

FlowVerlaufView::FlowVerlaufView(ProjectStore& projects, QString projectId, QWidget* parent)
    : QDialog(parent)
    , m_projects(projects)
    , m_projectId(std::move(projectId))
    , m_leer(new QWidget(this))
    , m_liste(new QScrollArea(this))
    , m_spalte(new QVBoxLayout)
    , m_fertig(new QPushButton(tr("Fertig"), this))
{
    setWindowTitle(tr("Flow-Verlauf"));
    setMinimumSize(560, 420);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(Kit::margins(Kit::space::window));
    spalte->setSpacing(Kit::space::large);
    auto* titel = new QHBoxLayout;
    titel->setSpacing(Kit::space::medium);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(symbolIcon(QStringLiteral("clock.arrow.circlepath")).pixmap(Kit::symbolPixels(17)));
    titel->addWidget(symbol);
    auto* ueberschrift = new QLabel(tr("Flow-Verlauf"), this);
    ueberschrift->setFont(Kit::bold(Kit::font(Kit::Text::title3, font())));
    titel->addWidget(ueberschrift);
    titel->addStretch(1);
    spalte->addLayout(titel);
    QLabel* unterzeile = Kit::textLabel(tr("Jeder Lauf mit Auslöser und Ergebnis. Statuswirksames erscheint als Vorschlag im "
                                           "PL-Dialog, nicht als vollzogene Änderung."),
                                        Kit::Text::caption, this);
    Kit::setTextRole(unterzeile, Kit::Role::secondary);
    spalte->addWidget(unterzeile);

    auto* leer = new QVBoxLayout(m_leer);
    leer->setContentsMargins(0, Kit::space::section, 0, 0);
    leer->setSpacing(Kit::space::small);
    leer->addWidget(verlaufText(QStringLiteral("leerTitel"), tr("Noch keine Läufe."), Kit::Text::body, Kit::Role::secondary, m_leer));
    QLabel* leerText = Kit::textLabel(tr("Ein Lauf entsteht, wenn ein Flow zutrifft — im Flows-Bereich „Jetzt auswerten“ drücken "
                                         "oder auf den nächsten Projektwechsel warten."),
                                      Kit::Text::caption, m_leer);
    Kit::setTextRole(leerText, Kit::Role::secondary);
    leer->addWidget(leerText);
    spalte->addWidget(m_leer);

    auto* flaeche = new QWidget(m_liste);
    flaeche->setLayout(m_spalte);
    m_spalte->setContentsMargins(0, 0, 0, 0);
    m_spalte->setSpacing(Kit::space::medium);
    m_liste->setWidget(flaeche);
    m_liste->setWidgetResizable(true);
    m_liste->setFrameShape(QFrame::NoFrame);
    m_liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_liste->setMaximumHeight(listenHoehe);
    spalte->addWidget(m_liste, 1);
    spalte->addStretch(0);

    auto* fuss = new QHBoxLayout;
    fuss->addStretch(1);
    m_fertig->setDefault(true);
    fuss->addWidget(m_fertig);
    spalte->addLayout(fuss);

    connect(m_fertig, &QPushButton::clicked, this, &QDialog::accept);
    connect(&m_projects, &ProjectStore::projectsChanged, this, &FlowVerlaufView::folgen);
    folgen();
}

FlowVerlaufView* FlowVerlaufView::oeffnen(QWidget* parent, ProjectStore& projects, const QString& projectId)
{
    auto* blatt = new FlowVerlaufView(projects, projectId, parent);
    blatt->setAttribute(Qt::WA_DeleteOnClose);
    // Closing by a button or a key only hides a dialog; the sheet goes either way.
    connect(blatt, &QDialog::finished, blatt, &QObject::deleteLater);
    blatt->open();
    return blatt;
}

// Shown as stored: every writer puts the newest entries in front.
void FlowVerlaufView::folgen()
{
    for (QWidget* k : m_karten)
        delete k;
    m_karten.clear();
    while (QLayoutItem* item = m_spalte->takeAt(0))
        delete item;
    const Project* p = m_projects.project(m_projectId);
    if (p)
        for (const FlowLauf& lauf : p->flowLaeufe) {
            m_karten.push_back(karte(lauf));
            m_spalte->addWidget(m_karten.back());
        }
    m_spalte->addStretch(1);
    m_leer->setVisible(m_karten.empty());
    m_liste->setVisible(!m_karten.empty());
}

QWidget* FlowVerlaufView::karte(const FlowLauf& lauf)
{
    auto* k = new RundeFlaeche(0.3, Kit::radius::row, m_liste->widget());
    auto* spalte = new QVBoxLayout(k);
    spalte->setContentsMargins(Kit::margins(Kit::space::large, Kit::space::medium));
    spalte->setSpacing(Kit::space::tiny);
    auto* kopf = new QHBoxLayout;
    QLabel* name = verlaufText(QStringLiteral("verlaufName"), lauf.flowName, Kit::Text::body, Kit::Role::primary, k);
    QFont mittel = name->font();
    mittel.setWeight(QFont::Medium);
    name->setFont(mittel);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    kopf->addWidget(name, 1);
    kopf->addWidget(verlaufText(QStringLiteral("verlaufZeit"), DateText().abbreviatedDateTime(lauf.zeit), Kit::Text::caption2,
                                Kit::Role::tertiary, k));
    spalte->addLayout(kopf);
    QLabel* ausloeser = verlaufText(QStringLiteral("verlaufAusloeser"), lauf.ausloeser, Kit::Text::caption, Kit::Role::secondary, k);
    ausloeser->setWordWrap(true);
    spalte->addWidget(ausloeser);
    QLabel* ergebnis = verlaufText(QStringLiteral("verlaufErgebnis"), lauf.ergebnis, Kit::Text::caption2,
                                   lauf.alsVorschlag ? Kit::Role::purple : Kit::Role::secondary, k);
    ergebnis->setWordWrap(true);
    spalte->addWidget(ergebnis);
    return k;
}

} // namespace kx
