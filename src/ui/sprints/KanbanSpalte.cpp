/*
 * Shows the cards of one status together with their count and limit. folgen() reads both from the
 * project, decides whether the column is over its limit and passes the result to the labels, the
 * field, the list and the background. A typed limit leaves through m_setzen without changing the
 * labels; they follow with the next folgen(). The project given to folgen() must outlive the rows,
 * as the list receives pointers into it.
 */
#include "ui/sprints/KanbanSpalte.h"

#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZahlFeld.h"
#include "ui/sprints/KanbanFluss.h"
#include "ui/sprints/KarteDelegate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kx {

KanbanSpalte::KanbanSpalte(ProjektAufgabe::Status status, AufgabenListe::Aktionen aktionen,
                           std::function<void(ProjektAufgabe::Status, std::optional<qint64>)> setzen, QWidget* parent)
    : QWidget(parent)
    , m_status(status)
    , m_setzen(std::move(setzen))
    , m_anzahl(new QLabel)
    , m_limit(new QLabel)
    , m_dreieck(new QLabel)
    , m_wip(new ZahlFeld(0, QStringLiteral("—")))
    , m_liste(new AufgabenListe(new KarteDelegate, std::move(aktionen)))
    , m_leer(new QLabel(QStringLiteral("—")))
{
    // With a fixed width the columns are not squeezed in a narrow window; the board scrolls
    // sideways instead.
    setFixedWidth(breite);
    setAccessibleName(kurzLabel(status));
    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins(Kit::margins(Kit::space::medium));
    stapel->setSpacing(Kit::space::row);

    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::small);
    auto* name = new QLabel(kurzLabel(status));
    name->setFont(Kit::bold(font()));
    kopf->addWidget(name);
    kopf->addWidget(m_anzahl);
    kopf->addWidget(m_limit);
    m_dreieck->setPixmap(symbolPixmap(QStringLiteral("exclamationmark.triangle.fill"), 12, Kit::colour(Kit::Role::orange, palette()),
                                      devicePixelRatioF()));
    kopf->addWidget(m_dreieck);
    kopf->addStretch(1);
    // The labels were made without a parent. Adding their layout to the column's own makes them
    // its children, so they are deleted with it.
    stapel->addLayout(kopf);

    auto* wip = new QHBoxLayout;
    auto* wipName = new QLabel(tr("WIP"));
    wipName->setFont(Kit::font(Kit::Text::caption, font()));
    Kit::setTextRole(wipName, Kit::Role::secondary);
    m_wip->setFixedWidth(40);
    m_wip->setAccessibleName(tr("WIP-Limit %1").arg(kurzLabel(status)));
    // 0 or an emptied field removes the limit.
    m_wip->setBereich(0, 9999);
    m_wip->setEinheiten({wipName->text()});
    connect(m_wip, &ZahlFeld::festgelegt, this, [this](const std::optional<double>& wert) {
        // The field deals in doubles and limits are whole numbers: 3.0 is passed on as 3. An
        // emptied field passes none, while a 0 goes out as 0 and is turned into a removal by
        // KanbanFluss::setLimit().
        m_setzen(m_status, wert ? std::optional(qint64(std::llround(*wert))) : std::nullopt);
    });
    wip->addWidget(wipName);
    wip->addWidget(m_wip);
    wip->addStretch(1);
    stapel->addLayout(wip);

    stapel->addWidget(m_liste);
    m_leer->setAlignment(Qt::AlignCenter);
    Kit::setTextRole(m_leer, Kit::Role::tertiary);
    stapel->addWidget(m_leer);
    stapel->addStretch(1);
}

void KanbanSpalte::folgen(const Project& p)
{
    const std::optional<qint64> limit = KanbanFluss::limit(p, m_status);
    std::vector<const ProjektAufgabe*> karten = KanbanFluss::karten(p, m_status);
    // The same test as KanbanFluss::ueber(), made on the cards already fetched. The two have to
    // stay alike, or the column's tint and the warning above the board would disagree.
    m_ueber = limit && qint64(karten.size()) > *limit;
    m_anzahl->setText(QString::number(karten.size()));
    m_limit->setVisible(limit.has_value());
    m_limit->setText(limit ? QStringLiteral("/ ") + QString::number(*limit) : QString());
    m_limitRolle = m_ueber ? Kit::Role::orange : Kit::Role::tertiary;
    Kit::setTextRole(m_limit, m_limitRolle);
    m_dreieck->setVisible(m_ueber);
    // The field gets the stored value itself and not the limit derived from it: with a stored 0
    // the header shows no limit, but the field is still given the 0.
    m_gespeichert = KanbanFluss::gespeichert(p, m_status);
    // Typed and not yet stored waits for the user to leave: leaving stores it first.
    m_wip->setWert(m_gespeichert ? std::optional(double(*m_gespeichert)) : std::nullopt);
    // Whether there are cards must be asked before the next line, which moves the vector away.
    m_leer->setVisible(karten.empty());
    m_liste->setzen(std::move(karten));
    // The tint is painted by the column itself and depends on m_ueber, so new label texts alone
    // would not redraw all of it.
    update();
}

QString KanbanSpalte::anzahlText() const
{
    return m_anzahl->text();
}

QString KanbanSpalte::limitText() const
{
    // The label's own hidden flag decides, so the answer is right even before the board is first
    // shown.
    return m_limit->isHidden() ? QString() : m_limit->text();
}

bool KanbanSpalte::zeigtDreieck() const
{
    return !m_dreieck->isHidden();
}

bool KanbanSpalte::zeigtLeer() const
{
    return !m_leer->isHidden();
}

void KanbanSpalte::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath grund;
    grund.addRoundedRect(QRectF(rect()), Kit::radius::panel, Kit::radius::panel);
    const QColor farbe = m_ueber ? Kit::withAlpha(Kit::colour(Kit::Role::orange, palette()), 0.10)
                                 : Kit::withAlpha(Kit::colour(Kit::Role::secondary, palette()), 0.06);
    painter.fillPath(grund, farbe);
}

} // namespace kx
