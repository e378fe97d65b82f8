#include "ui/overview/ProjektStatusView.h"

#include "stores/ProjectStore.h"
#include "ui/overview/Tafel.h"
#include "ui/overview/UebersichtKit.h"
#include "ui/people/PersonLinkKontext.h"
#include "ui/people/PersonQuickView.h"
#include "ui/people/VerlinkterText.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kx {

using namespace UebersichtKit;

namespace {

QWidget* statusTitel(const QString& symbolName, const QString& titel, Kit::Text style)
{
    QWidget* w = symbolText(symbolName, titel, style, Kit::Role::primary, true);
    w->setContentsMargins(0, Kit::space::tiny, 0, 0);
    return w;
}

} // namespace

ProjektStatusView::ProjektStatusView(UebersichtUmgebung umgebung, QWidget* parent)
    : QWidget(parent)
    , m_u(std::move(umgebung))
    , m_kontext(new PersonLinkKontext(m_u.personen, this))
{
    setObjectName(QStringLiteral("projektStatus"));
    m_stapel = new QVBoxLayout(this);
    m_stapel->setContentsMargins({});
    m_stapel->setSpacing(Kit::space::medium);
    connect(&m_u.projects, &ProjectStore::projectsChanged, this, &ProjektStatusView::neuBauen);
    neuBauen();
}

void ProjektStatusView::neuBauen()
{
    while (QLayoutItem* item = m_stapel->takeAt(0)) {
        if (QWidget* w = item->widget())
            weg(w);
        delete item;
    }
    const Project* p = m_u.projects.project(m_u.projectId);
    m_kontext->setBeteiligte(p ? p->beteiligte : std::vector<Beteiligter>{});
    if (!p || !p->analysis)
        return;
    const ProjectAnalysis& a = *p->analysis;
    if (!a.status.isEmpty())
        m_stapel->addWidget(statusBox(a.status));
    if (QWidget* liste = roList(tr("Struktur / Arbeitspakete"), QStringLiteral("square.stack.3d.up"), a.struktur))
        m_stapel->addWidget(liste);
    if (!a.summary.isEmpty())
        m_stapel->addWidget(zusammenfassung(a.summary));
}

QStringList ProjektStatusView::bloecke() const
{
    QStringList out;
    for (int i = 0; i < m_stapel->count(); ++i)
        if (QWidget* w = m_stapel->itemAt(i)->widget())
            out.append(w->objectName());
    return out;
}

QWidget* ProjektStatusView::statusBox(const QString& status)
{
    auto* box = new Tafel({.farbe = Kit::Role::accent, .fuellung = 0.1, .radius = Kit::radius::card});
    box->setObjectName(QStringLiteral("statusBox"));
    auto* stapel = new QVBoxLayout(box);
    stapel->setContentsMargins(Kit::margins(Kit::space::panel));
    stapel->setSpacing(Kit::space::row);
    stapel->addWidget(symbolText(QStringLiteral("flag.checkered"), tr("Projektstatus"), Kit::Text::headline, Kit::Role::primary));
    auto* text = new VerlinkterText(*m_kontext);
    text->setText(status);
    stapel->addWidget(text);
    return box;
}

QWidget* ProjektStatusView::roList(const QString& titel, const QString& symbolName, const std::vector<QString>& items)
{
    if (items.empty())
        return nullptr;
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("struktur"));
    auto* stapel = new QVBoxLayout(w);
    stapel->setContentsMargins({});
    stapel->setSpacing(Kit::space::small);
    stapel->addWidget(statusTitel(symbolName, titel, Kit::Text::title3));
    for (const QString& item : items) {
        auto* zeile = new VerlinkterText(*m_kontext);
        zeile->setText(QStringLiteral("\u2022 ") + item);
        stapel->addWidget(zeile);
    }
    return w;
}

QWidget* ProjektStatusView::zusammenfassung(const QString& summary)
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("zusammenfassung"));
    auto* stapel = new QVBoxLayout(w);
    stapel->setContentsMargins({});
    stapel->setSpacing(Kit::space::small);
    stapel->addWidget(statusTitel(QStringLiteral("doc.plaintext"), tr("Zusammenfassung"), Kit::Text::title3));
    auto* text = new VerlinkterText(*m_kontext);
    text->setText(summary);
    stapel->addWidget(text);
    return w;
}

} // namespace kx
