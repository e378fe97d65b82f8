#pragma once

#include <QProxyStyle>

#include <functional>

class QLabel;

namespace kx {

// The desktop's own style with three changes. Labels: hinted capitals with
// umlauts or accents reach above the font's rounded ascent at common sizes,
// and a label sized to its own text would cut their dots off ("Anderung").
// Such a label gets that overshoot as room above its text. The calendar of a
// date field: Qt places it by its size hint before it is shown, and the
// shown calendar can be taller; it is placed again by its real size, within
// the screen's available area, above the field where there is no room below.
// The list a combo box opens: as wide as its widest entry, so no entry is cut;
// the closed box ends a choice it has no room for with "…" instead of cutting
// through its last letter. A flat button reached with the keyboard shows the
// focus frame, which the style draws only on a button's panel.
class KitStil : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
    bool eventFilter(QObject* objekt, QEvent* event) override;
    // The clear button of line edits and the extension button of tool bars
    // are drawn here: the style's own read PNG files, which loads every image
    // format plugin in the middle of the start.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

    // How far the accented capitals of a font reach above its ascent, in pixels.
    static int ueberstand(const QFont& font);

    // While one lives, a label polished or given a font gets its room only as
    // the last one ends: a window built hidden asks for no font meanwhile, so
    // its build overlaps the reading of the font configuration. Before the
    // window is measured or shown.
    class Aufschub {
    public:
        Aufschub();
        ~Aufschub();
        Aufschub(const Aufschub&) = delete;
        Aufschub& operator=(const Aufschub&) = delete;
    };
    // Does `schritt`, which needs a font, now; while an Aufschub lives, as
    // the last one ends, in the order asked, if `ziel` is still there.
    static void mitSchrift(const QObject* ziel, std::function<void()> schritt);

    // Where a popup of `groesse` opened by a field at `feld` (global
    // coordinates) goes: below the field, else above it, always within `bild`.
    static QPoint unterOderUeber(const QRect& feld, const QSize& groesse, const QRect& bild);

private:
    // A label hidden where no layout measures it gets its room when shown:
    // a font only such labels use is not loaded before it is needed.
    static bool ungemessen(const QLabel* label);
    static void raumGeben(QLabel* label);
    static void raumGebenOderVormerken(QLabel* label);
    static void kalenderPlatzieren(QWidget* kalender);

public:
    // Puts the style on the application, over whatever style the desktop chose.
    static void einrichten();
};

} // namespace kx
