#pragma once

#include <QProxyStyle>

class QLabel;

namespace kx {

// The desktop's own style with one change for labels: hinted capitals with
// umlauts or accents reach above the font's rounded ascent at common sizes,
// and a label sized to its own text would cut their dots off ("Anderung").
// Such a label gets that overshoot as room above its text.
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

    // How far the accented capitals of a font reach above its ascent, in pixels.
    static int ueberstand(const QFont& font);

private:
    static void raumGeben(QLabel* label);

public:
    // Puts the style on the application, over whatever style the desktop chose.
    static void einrichten();
};

} // namespace kx
