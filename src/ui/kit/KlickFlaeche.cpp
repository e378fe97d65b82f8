/*
 * Gives clickable areas shared keyboard handling and a focus ring. One key test decides what
 * counts as a trigger, and the two click helpers build on it but leave Space to the button itself.
 * The ring functions differ in area and colour and end in one drawing routine.
 */
#include "ui/kit/KlickFlaeche.h"

#include "ui/kit/Kit.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace kx::KlickFlaeche {

// Shift does not block a trigger, nor does the keypad modifier that Enter on the number pad
// carries.
bool istAusloeser(const QKeyEvent* event)
{
    const int taste = event->key();
    return (taste == Qt::Key_Space || taste == Qt::Key_Return || taste == Qt::Key_Enter)
           && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool eingabeKlickt(QAbstractButton& knopf, const QKeyEvent* event)
{
    // QAbstractButton already clicks on Space, so taking it here too would act twice.
    if (event->key() == Qt::Key_Space || !istAusloeser(event) || !knopf.isEnabled())
        return false;
    knopf.click();
    return true;
}

void eingabeWaehlt(QAbstractButton& wahl, const QKeyEvent* event)
{
    if (event->key() != Qt::Key_Space && istAusloeser(event) && !wahl.isChecked())
        wahl.click();
}

void fokusRing(QPainter& painter, const QWidget* widget, double radius)
{
    if (widget->hasFocus())
        fokusRing(painter, QRectF(widget->rect()), widget->palette(), radius);
}

namespace {

// The pen is 2 wide and centred on its path; insetting by 1 keeps the whole stroke inside the
// area.
void ring(QPainter& painter, const QRectF& flaeche, const QColor& farbe, double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(farbe, 2));
    painter.drawRoundedRect(flaeche.adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

} // namespace

void fokusRing(QPainter& painter, const QRectF& flaeche, const QPalette& palette, double radius)
{
    ring(painter, flaeche, Kit::colour(Kit::Role::accent, palette), radius);
}

void fokusRingAufFarbe(QPainter& painter, const QWidget* widget, const QColor& textFarbe, double radius)
{
    // A radius of 8 becomes 5 to follow the inset; one below 3 stops at 0.
    constexpr double innen = 3;
    if (widget->hasFocus())
        ring(painter, QRectF(widget->rect()).adjusted(innen, innen, -innen, -innen), textFarbe, std::max(0.0, radius - innen));
}

} // namespace kx::KlickFlaeche
