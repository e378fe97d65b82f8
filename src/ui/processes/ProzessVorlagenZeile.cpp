/*
 * Draws one selectable row of a template list as a button whose look is made up of four labels in
 * a layout. The row copies the template's id and texts and keeps no reference to the template, so
 * zeigen() has to be called again when the template changes. The chosen state comes from outside
 * through setGewaehlt(), which swaps the mark and makes paintEvent() tint the background. A mouse
 * click by itself only emits the button's signals and leaves that state alone.
 */
#include "ui/processes/ProzessVorlagenZeile.h"

#include "ui/kit/Kit.h"
#include "ui/kit/KlickFlaeche.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/processes/ProzessKategorieText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QVBoxLayout>

namespace kx {

ProzessVorlagenZeile::ProzessVorlagenZeile(const Prozessvorlage& vorlage, QWidget* parent)
    : QAbstractButton(parent)
    , m_id(vorlage.id)
    , m_marke(new QLabel(this))
    , m_symbol(new QLabel(this))
    , m_name(new QLabel(this))
    , m_detail(new QLabel(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(Kit::margins(Kit::space::medium));
    zeile->setSpacing(Kit::space::medium);
    zeile->addWidget(m_marke);
    zeile->addWidget(m_symbol);
    auto* texte = new QVBoxLayout;
    texte->setSpacing(1);
    // Template names are free text, so a name that contains markup is shown literally instead of
    // being rendered.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setFont(Kit::bold(Kit::font(Kit::Text::callout, font())));
    m_detail->setTextFormat(Qt::PlainText);
    m_detail->setFont(Kit::font(Kit::Text::caption, font()));
    Kit::setTextRole(m_detail, Kit::Role::secondary);
    texte->addWidget(m_name);
    texte->addWidget(m_detail);
    zeile->addLayout(texte);
    zeile->addStretch(1);
    // Without this the labels would be the target of the mouse, and clicks on text or symbols
    // would not reach the button beneath them.
    for (QLabel* l : {m_marke, m_symbol, m_name, m_detail})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Both calls size their pixmaps by the name's font, so they come after the fonts are set. The
    // second is needed although m_gewaehlt is already false, because it draws the empty mark.
    zeigen(vorlage);
    setGewaehlt(false);
}

void ProzessVorlagenZeile::zeigen(const Prozessvorlage& vorlage)
{
    const int px = QFontMetrics(m_name->font()).height();
    m_symbol->setPixmap(symbolPixmap(ProzessKategorieText::symbol(vorlage.kategorie), px,
                                     Kit::colour(Kit::Role::secondary, palette()), devicePixelRatioF()));
    m_name->setText(vorlage.name);
    // Both arguments go in at once, so a percent sign in the label is not taken for a placeholder.
    // Three steps give the label followed by "· 3 Schritte".
    m_detail->setText(QStringLiteral("%1 · %2").arg(ProzessKategorieText::label(vorlage.kategorie),
                                                    tr("%n Schritte", nullptr, int(vorlage.schritte.size()))));
    setAccessibleName(vorlage.name);
}

void ProzessVorlagenZeile::setGewaehlt(bool gewaehlt)
{
    m_gewaehlt = gewaehlt;
    const int px = QFontMetrics(m_name->font()).height();
    m_marke->setPixmap(symbolPixmap(gewaehlt ? QStringLiteral("largecircle.fill.circle") : QStringLiteral("circle"), px,
                                    Kit::colour(gewaehlt ? Kit::Role::accent : Kit::Role::secondary, palette()),
                                    devicePixelRatioF()));
    update();
}

void ProzessVorlagenZeile::keyPressEvent(QKeyEvent* event)
{
    KlickFlaeche::eingabeWaehlt(*this, event);
    QAbstractButton::keyPressEvent(event);
}

QString ProzessVorlagenZeile::name() const
{
    return m_name->text();
}

QString ProzessVorlagenZeile::detail() const
{
    return m_detail->text();
}

// The vertical size policy is fixed, so this hint sets the row's height, which follows the labels'
// fonts and the margins.
QSize ProzessVorlagenZeile::sizeHint() const
{
    return layout()->sizeHint();
}

// The base class draws nothing itself. The tint goes first so that the focus frame stays visible
// on it; the labels are child widgets and are painted above both.
void ProzessVorlagenZeile::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    if (m_gewaehlt) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath flaeche;
        flaeche.addRoundedRect(QRectF(rect()), Kit::radius::row, Kit::radius::row);
        painter.fillPath(flaeche, Kit::withAlpha(Kit::colour(Kit::Role::accent, palette()), 0.10));
    }
    if (hasFocus()) {
        QStyleOptionFocusRect fokus;
        fokus.initFrom(this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, fokus);
    }
}

} // namespace kx
