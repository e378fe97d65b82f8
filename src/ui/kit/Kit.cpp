/*
 * Turns roles and text styles into concrete colours, fonts and sizes, and applies them to widgets.
 * Colours are worked out from the palette passed in: text roles are its text colour at lower
 * opacity, named ones a light or dark shade chosen by isDark. The font helpers take a font by
 * value and return a changed copy, so they can be nested. The sheet functions all limit their
 * sizes through aufDemBildschirm.
 */
#include "ui/kit/Kit.h"

#include "ui/kit/UmbruchText.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace kx::Kit {

namespace {

// Light and dark shades of the named colours.
struct Shades {
    QColor light;
    QColor dark;
};

Shades named(Role role)
{
    switch (role) {
    case Role::red: return {QColor(215, 48, 39), QColor(255, 105, 97)};
    case Role::orange: return {QColor(230, 120, 0), QColor(255, 159, 10)};
    case Role::yellow: return {QColor(196, 150, 0), QColor(255, 214, 10)};
    case Role::green: return {QColor(40, 160, 70), QColor(48, 209, 88)};
    case Role::blue: return {QColor(0, 110, 220), QColor(64, 156, 255)};
    case Role::purple: return {QColor(150, 70, 200), QColor(191, 90, 242)};
    case Role::teal: return {QColor(0, 140, 150), QColor(64, 200, 224)};
    case Role::gray: return {QColor(130, 130, 136), QColor(152, 152, 157)};
    default: return {};
    }
}

// Text colour of the palette faded toward the window background.
QColor faded(const QPalette& palette, qreal alphaValue)
{
    return withAlpha(palette.color(QPalette::WindowText), alphaValue);
}

// The palette a widget has from its parent or the application, without what
// was set on the widget itself: a role read from the widget's own palette
// would fade a text further with every call.
QPalette inheritedPalette(const QWidget* widget)
{
    // A window does not take its look from the widget it was opened from here, but from the
    // application's palette for its class.
    const QWidget* parent = widget->isWindow() ? nullptr : widget->parentWidget();
    return parent ? parent->palette() : QApplication::palette(widget);
}

} // namespace

bool isDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

// Multiplies the opacity already there instead of replacing it, so calls add up: the secondary
// colour at 0.62, faded by 0.5, ends at 0.31.
QColor withAlpha(QColor colour, qreal alphaValue)
{
    colour.setAlphaF(float(colour.alphaF() * alphaValue));
    return colour;
}

QColor colour(Role role, const QPalette& palette)
{
    switch (role) {
    case Role::primary: return palette.color(QPalette::WindowText);
    case Role::secondary: return faded(palette, 0.62);
    case Role::tertiary: return faded(palette, 0.42);
    case Role::quaternary: return faded(palette, 0.16);
    case Role::accent: return palette.color(QPalette::Highlight);
    case Role::onAccent: return palette.color(QPalette::HighlightedText);
    // The named colours, red to gray, end up here. A new role needs a case above or in named(),
    // which otherwise answers with invalid colours.
    default: {
        const Shades shades = named(role);
        return isDark(palette) ? shades.dark : shades.light;
    }
    }
}

QFont font(Text style, const QFont& base)
{
    QFont f = base;
    // A font sized in pixels reports -1 points, so 10 stands in as the base. From 10 points,
    // caption becomes 8.5 and title2 14.5; body and headline keep the size as it came.
    const qreal size = base.pointSizeF() > 0 ? base.pointSizeF() : 10;
    auto scaled = [&](qreal factor) { f.setPointSizeF(size * factor); };
    switch (style) {
    case Text::body: break;
    case Text::headline: f.setWeight(QFont::DemiBold); break;
    case Text::title2: scaled(1.45); break;
    case Text::title3: scaled(1.2); break;
    case Text::callout: scaled(0.95); break;
    case Text::caption: scaled(0.85); break;
    case Text::caption2: scaled(0.8); break;
    }
    return f;
}

QFont font(Text style)
{
    return font(style, QApplication::font());
}

QFont semibold(QFont f)
{
    f.setWeight(QFont::DemiBold);
    return f;
}

QFont bold(QFont f)
{
    f.setWeight(QFont::Bold);
    return f;
}

QFont monospaced(QFont f)
{
    f.setFamily(QStringLiteral("monospace"));
    f.setStyleHint(QFont::Monospace);
    return f;
}

int symbolPixels(qreal points)
{
    // A point is 1/72 inch, a pixel here 1/96: 9 points give 12 pixels, and 11 give 14.67, rounded
    // to 15.
    return int(std::lround(points * 4.0 / 3.0));
}

QMargins margins(int all)
{
    return {all, all, all, all};
}

QMargins margins(int horizontal, int vertical)
{
    return {horizontal, vertical, horizontal, vertical};
}

void setTextRole(QWidget* widget, Role role)
{
    const QColor c = colour(role, inheritedPalette(widget));
    QPalette p = widget->palette();
    // The disabled group keeps the style's grey, so a disabled control looks disabled.
    for (const auto gruppe : {QPalette::Active, QPalette::Inactive}) {
        // Widgets differ in which of these three entries they draw their text with, so all of them
        // get the colour.
        p.setColor(gruppe, QPalette::WindowText, c);
        p.setColor(gruppe, QPalette::Text, c);
        p.setColor(gruppe, QPalette::ButtonText, c);
    }
    widget->setPalette(p);
}

void setProminent(QWidget* button)
{
    // Only the enabled look: a disabled prominent button greys out like any other.
    QPalette p = button->palette();
    for (const auto gruppe : {QPalette::Active, QPalette::Inactive}) {
        // Reads the highlight entries and writes only the button entries, so a repeated call gives
        // the same result.
        p.setColor(gruppe, QPalette::Button, colour(Role::accent, p));
        p.setColor(gruppe, QPalette::ButtonText, colour(Role::onAccent, p));
    }
    button->setPalette(p);
}

QLabel* textLabel(const QString& text, Text style, QWidget* parent)
{
    auto* label = new UmbruchText(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font(style, parent ? parent->font() : QApplication::font()));
    return label;
}

QSize aufDemBildschirm(const QWidget& blatt, QSize wunsch)
{
    // Room for the window frame around the sheet.
    constexpr int rand = 60;
    if (const QScreen* screen = blatt.screen())
        wunsch = wunsch.boundedTo(screen->availableGeometry().size() - QSize(rand, rand));
    return wunsch;
}

void setFesteBlattGroesse(QWidget& blatt, QSize wunsch)
{
    blatt.setFixedSize(aufDemBildschirm(blatt, wunsch));
}

void setBlattGroesse(QWidget& blatt, QSize minimum, QSize wunsch)
{
    // A larger minimum the sheet already has is kept, as far as the screen allows.
    blatt.setMinimumSize(aufDemBildschirm(blatt, blatt.minimumSize().expandedTo(minimum)));
    // Needs the minimum set just above: with a minimum of 400 by 300, a wish of 350 by 500 opens
    // at 400 by 500.
    blatt.resize(aufDemBildschirm(blatt, wunsch).expandedTo(blatt.minimumSize()));
}

QString woertlich(const QString& text)
{
    QString out = text;
    // Apply it once per text: a second call would double the doubled signs again, and "A & B"
    // would show two.
    return out.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace kx::Kit
