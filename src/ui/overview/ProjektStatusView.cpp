/*
 * Shows a project's stored analysis as three blocks: a status text, a list of points and a
 * summary. The constructor builds the blocks once; folgen() then looks the project up again, fills
 * them and hides those whose field is empty. The rows of the list are built by a callback that
 * reads m_punkte, so punkteFolgen() fills that map before it hands over the keys. The texts share
 * one link context, which gets the participants before any text is set.
 */
#include "ui/overview/ProjektStatusView.h"

#include "stores/ProjectStore.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/ZeilenListe.h"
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

// The context reads m_u.personen, which works because m_u is declared ahead of m_kontext. The
// block builders pass *m_kontext on, so it has to exist before the first of them runs.
ProjektStatusView::ProjektStatusView(UebersichtUmgebung umgebung, QWidget* parent)
    : QWidget(parent)
    , m_u(std::move(umgebung))
    , m_kontext(new PersonLinkKontext(m_u.personen, this))
{
    setObjectName(QStringLiteral("projektStatus"));
    m_stapel = new QVBoxLayout(this);
    m_stapel->setContentsMargins({});
    m_stapel->setSpacing(Kit::space::medium);
    // The three blocks stand for good; each shows while its field has something.
    m_stapel->addWidget(m_statusBox = statusBox());
    m_stapel->addWidget(m_struktur = roList(tr("Struktur / Arbeitspakete"), QStringLiteral("square.stack.3d.up")));
    m_stapel->addWidget(m_zusammenfassung = zusammenfassung());
    for (QWidget* block : {m_statusBox, m_struktur, m_zusammenfassung})
        block->hide();
    Beobachter::projekt(m_u.projects, m_u.projectId, this, [this] { folgen(); });
    folgen();
}

void ProjektStatusView::folgen()
{
    const Project* p = m_u.projects.project(m_u.projectId);
    m_kontext->setBeteiligte(p ? p->beteiligte : std::vector<Beteiligter>{});
    // Stands in when the project or its analysis is missing: its empty fields hide the three
    // blocks through the same path as real data.
    static const ProjectAnalysis leer;
    const ProjectAnalysis& a = p && p->analysis ? *p->analysis : leer;
    zeigen(m_statusBox, !a.status.isEmpty());
    // Takes the first VerlinkterText inside the box, so the box may hold just one.
    m_statusBox->findChild<VerlinkterText*>()->setText(a.status);
    zeigen(m_struktur, !a.struktur.empty());
    punkteFolgen(a.struktur);
    zeigen(m_zusammenfassung, !a.summary.isEmpty());
    m_zusammenfassung->findChild<VerlinkterText*>()->setText(a.summary);
}

QStringList ProjektStatusView::bloecke() const
{
    // isVisibleTo(this) asks about the block's own hidden state, so the answer holds even while
    // this view is itself not on screen.
    QStringList out;
    for (int i = 0; i < m_stapel->count(); ++i)
        if (QWidget* w = m_stapel->itemAt(i)->widget(); w && w->isVisibleTo(this))
            out.append(w->objectName());
    return out;
}

QWidget* ProjektStatusView::statusBox()
{
    auto* box = new Tafel({.farbe = Kit::Role::accent, .fuellung = 0.1, .radius = Kit::radius::card});
    box->setObjectName(QStringLiteral("statusBox"));
    auto* stapel = new QVBoxLayout(box);
    stapel->setContentsMargins(Kit::margins(Kit::space::panel));
    stapel->setSpacing(Kit::space::row);
    stapel->addWidget(symbolText(QStringLiteral("flag.checkered"), tr("Projektstatus"), Kit::Text::headline, Kit::Role::primary));
    stapel->addWidget(new VerlinkterText(*m_kontext));
    return box;
}

QWidget* ProjektStatusView::roList(const QString& titel, const QString& symbolName)
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("struktur"));
    auto* stapel = new QVBoxLayout(w);
    stapel->setContentsMargins({});
    stapel->setSpacing(Kit::space::small);
    stapel->addWidget(statusTitel(symbolName, titel, Kit::Text::title3));
    // A row reads its text from m_punkte once, when it is built. The update callback is empty
    // because the key is made from the text: a changed text arrives as a new key and so as a new
    // row.
    m_punktListe = new ZeilenListe(
        [this](const QString& key) {
            auto* zeile = new VerlinkterText(*m_kontext);
            zeile->setText(QStringLiteral("\u2022 ") + m_punkte.value(key));
            return zeile;
        },
        [](QWidget*, const QString&) {});
    m_punktListe->setAbstand(Kit::space::small);
    stapel->addWidget(m_punktListe);
    return w;
}

void ProjektStatusView::punkteFolgen(const std::vector<QString>& items)
{
    // A point is kept by its text; a text listed again gets a key of its own.
    std::vector<QString> schluessel;
    QHash<QString, int> gezaehlt;
    m_punkte.clear();
    for (const QString& text : items) {
        const int n = ++gezaehlt[text];
        // The points "A", "B", "A" get the keys "A", "B" and "A", 0x1f, "2"; m_punkte maps the
        // third back to "A", so the suffix never reaches the screen.
        QString key = n == 1 ? text : text + QChar(0x1f) + QString::number(n);
        m_punkte.insert(key, text);
        schluessel.push_back(std::move(key));
    }
    m_punktListe->setZeilen(std::move(schluessel));
}

QWidget* ProjektStatusView::zusammenfassung()
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("zusammenfassung"));
    auto* stapel = new QVBoxLayout(w);
    stapel->setContentsMargins({});
    stapel->setSpacing(Kit::space::small);
    stapel->addWidget(statusTitel(QStringLiteral("doc.plaintext"), tr("Zusammenfassung"), Kit::Text::title3));
    stapel->addWidget(new VerlinkterText(*m_kontext));
    return w;
}

} // namespace kx
