/*
 * Draws a single to-do as a row and turns clicks, keys and menu choices into signals that carry
 * its id; nothing here changes the to-do itself. The constructor builds the lasting widgets once,
 * then setAufgabe fills them and may be called again at any time with new values. What depends on
 * the width, the place of the chips and the cut of the note, is worked out after each fill and
 * again after each resize.
 */
#include "ui/workspace/LoseZeile.h"

#include "base/ZahlText.h"
#include "ui/kit/KlickFlaeche.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/FristChip.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/workspace/ChipReihe.h"
#include "ui/workspace/KontextFarbe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

LoseZeile::LoseZeile(const LoseAufgabe& aufgabe, QWidget* parent)
    : QWidget(parent)
    , m_reihe(new QHBoxLayout(this))
    , m_haken(new QToolButton(this))
    , m_titel(new GekuerzteZeile(this))
    , m_notiz(new QLabel(this))
    , m_kontext(new Kapsel(this))
    , m_aufwand(new QLabel(this))
    , m_menuKnopf(new QToolButton(this))
{
    m_haken->setObjectName(QStringLiteral("hakenKnopf"));
    m_menuKnopf->setObjectName(QStringLiteral("menuKnopf"));
    m_titel->setObjectName(QStringLiteral("titelText"));
    m_notiz->setObjectName(QStringLiteral("notizText"));
    m_kontext->setObjectName(QStringLiteral("kontextKapsel"));
    m_aufwand->setObjectName(QStringLiteral("aufwandText"));
    setCursor(Qt::PointingHandCursor);
    // The row takes the focus by Tab only; a click on it leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    m_reihe->setContentsMargins(Kit::margins(Kit::space::large, 7));
    m_reihe->setSpacing(Kit::space::large);

    m_haken->setAutoRaise(true);
    m_haken->setCursor(Qt::ArrowCursor);
    connect(m_haken, &QToolButton::clicked, this, [this] { Q_EMIT abhaken(m_id); });
    m_reihe->addWidget(m_haken);

    m_block = new QVBoxLayout;
    m_block->setSpacing(Kit::space::tiny);
    m_titel->setFont(Kit::font(Kit::Text::callout, font()));
    m_notiz->setTextFormat(Qt::PlainText);
    m_notiz->setFont(Kit::font(Kit::Text::caption, font()));
    // With its width ignored by the layout, a long note neither widens the row nor keeps it from
    // shrinking; notizKuerzen cuts the text to the width it gets.
    m_notiz->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Kit::setTextRole(m_notiz, Kit::Role::secondary);
    m_block->addWidget(m_titel);
    m_block->addWidget(m_notiz);
    m_reihe->addLayout(m_block, 1);

    m_menuKnopf->setAutoRaise(true);
    m_menuKnopf->setCursor(Qt::ArrowCursor);
    m_menuKnopf->setIcon(symbolIcon(QStringLiteral("ellipsis.circle")));
    m_menuKnopf->setToolTip(tr("Aktionen"));
    // The menu is made when first needed: a long list has hundreds of rows.
    connect(m_menuKnopf, &QToolButton::clicked, this,
            [this] { menu()->popup(m_menuKnopf->mapToGlobal(QPoint(0, m_menuKnopf->height()))); });
    m_reihe->addWidget(m_menuKnopf);

    m_chips = new ChipReihe(m_reihe, m_menuKnopf, m_block, this);
    m_kontext->setInsets(6, 1);
    m_chips->chips()->addWidget(m_kontext);
    m_aufwand->setFont(Kit::monospaced(Kit::font(Kit::Text::caption2, font())));
    Kit::setTextRole(m_aufwand, Kit::Role::secondary);
    m_chips->chips()->addWidget(m_aufwand);

    // Comes last, since it places the date chip by the position of m_aufwand in m_chips and
    // measures the finished row.
    setAufgabe(aufgabe);
}

void LoseZeile::setAufgabe(const LoseAufgabe& a)
{
    m_id = a.id;
    m_haken->setIcon(QIcon(symbolPixmap(a.erledigt ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
                                        Kit::symbol::list,
                                        Kit::colour(a.erledigt ? Kit::Role::green : Kit::Role::secondary, palette()),
                                        devicePixelRatioF())));
    m_haken->setToolTip(a.erledigt ? tr("Wieder öffnen") : tr("Abhaken"));
    m_titel->setVoll(a.titel);
    QFont f = m_titel->font();
    f.setStrikeOut(a.erledigt);
    m_titel->setFont(f);
    Kit::setTextRole(m_titel, a.erledigt ? Kit::Role::secondary : Kit::Role::primary);
    m_notizVoll = a.notiz;
    m_notiz->setVisible(!a.notiz.isEmpty());
    notizKuerzen();

    const Kit::Role farbe = kontextFarbe(a.kontext);
    m_kontext->setTeile({{.text = kurzLabel(a.kontext), .style = Kit::Text::caption2, .role = farbe}});
    m_kontext->setFuellung(Kapsel::Fuellung{farbe, 0.14});

    // The chip exists only for a to-do with a due date, so each call makes it anew. Inserted at
    // the place of m_aufwand, it stands between context and effort.
    delete m_frist;
    m_frist = nullptr;
    if (a.faellig) {
        m_frist = new FristChip(a.faellig->toDateTime(), this);
        m_frist->setObjectName(QStringLiteral("fristChip"));
        m_chips->chips()->insertWidget(m_chips->chips()->indexOf(m_aufwand), m_frist);
    }
    // A missing effort and an effort of 0 both hide the label; 0.5 shows it.
    const bool mitAufwand = a.aufwandPT && *a.aufwandPT > 0;
    m_aufwand->setText(mitAufwand ? ZahlText::personentage(*a.aufwandPT) : QString());
    m_aufwand->setVisible(mitAufwand);
    // Runs after all texts and visibilities are set, because the size hints it adds up depend on
    // them.
    chipsAnordnen();
}

void LoseZeile::chipsAnordnen()
{
    // What the row takes with the chips beside a title shown whole (as far
    // as the title asks for room at all).
    const int luecke = m_reihe->spacing();
    const QMargins rand = m_reihe->contentsMargins();
    // With margins of 12, gaps of 12, tick and menu button 20 wide each, a title of 200 and chips
    // of 150, the sum is 450: a row 450 wide keeps the chips beside the title, one of 449 moves
    // them.
    const int nebeneinander = rand.left() + m_haken->sizeHint().width() + luecke + m_titel->sizeHint().width() + luecke
                              + m_chips->sizeHint().width() + luecke + m_menuKnopf->sizeHint().width() + rand.right();
    m_chips->anordnen(nebeneinander > width());
}

QMenu* LoseZeile::menu()
{
    // Made once and owned by the row. The actions read m_id when triggered, so the same menu still
    // fits after setAufgabe has given the row another to-do.
    if (m_menu)
        return m_menu;
    m_menu = new QMenu(this);
    m_menu->addAction(symbolIcon(QStringLiteral("pencil")), tr("Bearbeiten"), this, [this] { Q_EMIT oeffnen(m_id); });
    m_menu->addAction(symbolIcon(QStringLiteral("folder.badge.plus")), tr("Zu Projekt machen"), this,
                      [this] { Q_EMIT zuProjekt(m_id); });
    m_menu->addSeparator();
    m_menu->addAction(symbolIcon(QStringLiteral("trash")), tr("Löschen"), this, [this] { Q_EMIT loeschen(m_id); });
    return m_menu;
}

void LoseZeile::notizKuerzen()
{
    // One line: the first line of the description, elided to the room there is.
    const QString ersteZeile = m_notizVoll.section(u'\n', 0, 0);
    // "Angebot\nbis Freitag" becomes "Angebot …": the mark tells that more lines follow, and
    // eliding may shorten the result further.
    const QString text = ersteZeile == m_notizVoll ? ersteZeile : ersteZeile + QStringLiteral(" …");
    // A label narrower than 40 pixels is treated as 40 wide, so some text is left.
    const int breite = std::max(40, m_notiz->width());
    m_notiz->setText(m_notiz->fontMetrics().elidedText(text, Qt::ElideRight, breite));
    m_notiz->setToolTip(m_notizVoll.toHtmlEscaped());
}

void LoseZeile::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    chipsAnordnen();
    notizKuerzen();
}

void LoseZeile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pfad;
    pfad.addRoundedRect(QRectF(rect()), Kit::radius::row, Kit::radius::row);
    p.fillPath(pfad, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), 0.4));
    KlickFlaeche::fokusRing(p, this, Kit::radius::row);
}

void LoseZeile::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press makes the row receive the release as well. The flag remembers that a
    // left press began here.
    m_gedrueckt = event->button() == Qt::LeftButton;
    event->accept();
}

void LoseZeile::mouseReleaseEvent(QMouseEvent* event)
{
    // Pressing here and letting go outside the row is no click, so the user can still back out of
    // opening the to-do.
    const bool klick = m_gedrueckt && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_gedrueckt = false;
    if (klick)
        Q_EMIT oeffnen(m_id);
}

void LoseZeile::keyPressEvent(QKeyEvent* event)
{
    // Keys that do not trigger the row go on to the base class, so the widgets around it still get
    // them.
    if (!KlickFlaeche::istAusloeser(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    Q_EMIT oeffnen(m_id);
}

} // namespace kx
