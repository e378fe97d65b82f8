#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QSize>

class QLabel;
class QPalette;
class QWidget;

namespace kx {

// The look of every screen in one place. Screens never name a colour, a
// font size or a margin of their own; they ask the kit by role:
//
//   label->setFont(Kit::font(Kit::Text::caption));
//   painter.setPen(Kit::colour(Kit::Role::secondary, palette()));
//   layout->setContentsMargins(Kit::margins(Kit::space::card));
//   fill = Kit::withAlpha(Kit::colour(Kit::Role::accent, palette()), Kit::alpha::chip);
//
// Colours follow the desktop's palette, light or dark; the named colours
// (red, orange, …) take a lighter shade on a dark palette so they keep
// their contrast. Sizes are in device-independent pixels (the original's
// points).
namespace Kit {

// Colours by role. The hierarchy primary → quaternary is text and fill on
// the window background, from strongest to faintest.
enum class Role {
    primary,
    secondary,
    tertiary,
    quaternary,
    accent,
    onAccent,   // text on an accent fill
    red,
    orange,
    yellow,
    green,
    blue,
    purple,
    teal,
    gray,
};

QColor colour(Role role, const QPalette& palette);
QColor withAlpha(QColor colour, qreal alpha);
bool isDark(const QPalette& palette);

// Text styles, relative to the application's font.
enum class Text { body, headline, title2, title3, callout, caption, caption2 };

QFont font(Text style, const QFont& base);
QFont font(Text style);
QFont semibold(QFont font);
QFont bold(QFont font);
QFont monospaced(QFont font);

// Opacities of the tinted backgrounds.
namespace alpha {
inline constexpr qreal capsule = 0.16;     // status capsule behind its colour
inline constexpr qreal chip = 0.12;        // action chip
inline constexpr qreal overdue = 0.14;     // overdue due-date chip
inline constexpr qreal hint = 0.08;        // wizard hint box
inline constexpr qreal stepMark = 0.20;    // current or finished step
inline constexpr qreal stepAhead = 0.12;   // step not yet reached
inline constexpr qreal cardFill = 0.45;    // section card
inline constexpr qreal softFill = 0.60;    // chips and picker capsule
inline constexpr qreal choiceFill = 0.55;  // choice capsule
inline constexpr qreal aiFill = 0.35;      // AI start row
inline constexpr qreal rowFill = 0.30;     // palette hit row
inline constexpr qreal fieldFill = 0.40;   // palette search field, neutral notes
inline constexpr qreal dragActive = 0.35;  // divider strip while dragging
inline constexpr qreal chevron = 0.70;     // chevron of the status capsule
inline constexpr qreal dashedBorder = 0.70;
inline constexpr qreal selectedTile = 0.14;
inline constexpr qreal feedCard = 0.06;     // hint card and answer box of the AI feed
inline constexpr qreal feedBorder = 0.25;   // border of a hint card
} // namespace alpha

// Spacings and insets.
namespace space {
inline constexpr int hairline = 1;
inline constexpr int tiny = 2;
inline constexpr int capsuleGap = 3;
inline constexpr int small = 4;
inline constexpr int stepGap = 5;
inline constexpr int row = 6;
inline constexpr int medium = 8;
inline constexpr int large = 10;
inline constexpr int card = 12;
inline constexpr int panel = 14;
inline constexpr int section = 16;
inline constexpr int window = 20;
inline constexpr int page = 24;
} // namespace space

// Corner radii.
namespace radius {
inline constexpr qreal choice = 6;
inline constexpr qreal hintBox = 8;
inline constexpr qreal row = 8;
inline constexpr qreal panel = 10;
inline constexpr qreal card = 12;
} // namespace radius

// Symbol sizes.
namespace symbol {
inline constexpr int tiny = 8;
inline constexpr int small = 9;
inline constexpr int medium = 10;
inline constexpr int list = 18;
inline constexpr int empty = 48;
} // namespace symbol

// A symbol size of the original (in points beside text of the same
// points) in pixels beside Qt's point-sized fonts.
int symbolPixels(qreal points);

QMargins margins(int all);
QMargins margins(int horizontal, int vertical);

// A label drawn in a role colour (secondary notes, red warnings). The colour
// comes from the palette the widget inherits, so a role looks the same however
// often and after whatever role it is set.
void setTextRole(QWidget* widget, Role role);
// The one prominent button of a row: accent fill, text on accent.
void setProminent(QWidget* button);
// A wrapping label in a text style; plain text, so data never turns into markup.
QLabel* textLabel(const QString& text, Text style, QWidget* parent);
// A sheet's size as wanted, held within the screen of `blatt` with room for
// the window frame: on a small screen the sheet's body scrolls instead of its
// footer falling off the screen.
QSize aufDemBildschirm(const QWidget& blatt, QSize wunsch);
// A sheet of a fixed size, held within its screen as above.
void setFesteBlattGroesse(QWidget& blatt, QSize wunsch);
// A sheet the user can resize: at least `minimum`, first shown at `wunsch`,
// both held within its screen as above.
void setBlattGroesse(QWidget& blatt, QSize minimum, QSize wunsch);
// A text for a button or menu entry shown as written: every "&" doubled, so
// none turns into a keyboard mnemonic ("Support & Wartung", "Anlegen & zuordnen").
QString woertlich(const QString& text);

} // namespace Kit
} // namespace kx
