/*
 * Draws a rounded box with a symbol beside a text, whose content and emphasis can be replaced at
 * run time. setzen stores icon and emphasis and ends in faerben, which derives the text's role and
 * the symbol's pixmap from them. paintEvent reads the same emphasis flag for the fill, so text,
 * symbol and box stay in step.
 */
#include "ui/time/ZeitHinweis.h"

#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace kx {

ZeitHinweis::ZeitHinweis(const QString& icon, const QString& text, bool betont, QWidget* parent)
    : QWidget(parent)
    , m_symbol(new QLabel(this))
    , m_text(Kit::textLabel(text, Kit::Text::caption2, this))
{
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(Kit::margins(Kit::space::medium));
    zeile->setSpacing(Kit::space::stepGap);
    zeile->addWidget(m_symbol, 0, Qt::AlignTop);
    zeile->addWidget(m_text, 1, Qt::AlignTop);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    setzen(icon, text, betont);
}

void ZeitHinweis::setzen(const QString& icon, const QString& text, bool betont)
{
    m_icon = icon;
    m_betont = betont;
    m_text->setText(text);
    faerben();
}

QString ZeitHinweis::text() const
{
    return m_text->text();
}

void ZeitHinweis::faerben()
{
    const Kit::Role rolle = m_betont ? Kit::Role::orange : Kit::Role::secondary;
    Kit::setTextRole(m_text, rolle);
    const int groesse = Kit::symbolPixels(11);
    // The pixmap carries its colour baked in, so it is drawn anew on each change of emphasis or
    // palette. The update below is for the fill, which paintEvent works out itself.
    m_symbol->setPixmap(symbolPixmap(m_icon, groesse, Kit::colour(rolle, palette()), devicePixelRatioF()));
    update();
}

void ZeitHinweis::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        faerben();
}

void ZeitHinweis::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor fuellung = m_betont ? Kit::withAlpha(Kit::colour(Kit::Role::orange, palette()), 0.10)
                                     : Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), 0.40);
    p.setBrush(fuellung);
    p.drawRoundedRect(QRectF(rect()), 7, 7);
}

} // namespace kx
