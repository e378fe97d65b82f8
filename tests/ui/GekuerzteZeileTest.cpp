#include "ui/kit/GekuerzteZeile.h"

#include <QApplication>
#include <QFont>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

// Given the width it asks for, a short text shows whole. On a desktop with
// unhinted fonts advances are fractional; the rounded width of "manuell"
// can be a hair short of the text, which then read "manu…".
TEST(GekuerzteZeile, AShortTextStaysWholeAtItsOwnSize)
{
    const QStringList texte{u"manuell"_s, u"KI"_s, u"Demo"_s, u"Wasserfall / Stage-Gate"_s, u"KI (konsolidiert)"_s};
    for (const QString& familie : {QApplication::font().family(), u"monospace"_s}) {
        for (qreal punkte = 7.0; punkte <= 14.0; punkte += 0.25) {
            QFont f(familie);
            f.setPointSizeF(punkte);
            f.setHintingPreference(QFont::PreferNoHinting);
            GekuerzteZeile zeile;
            zeile.setFont(f);
            zeile.show();
            for (const QString& text : texte) {
                zeile.setVoll(text);
                zeile.resize(zeile.sizeHint());
                EXPECT_EQ(zeile.text(), text) << familie.toStdString() << ' ' << punkte << " pt";
            }
        }
    }
}

TEST(GekuerzteZeile, ALongTextEndsInAnEllipsisWithinItsWidth)
{
    GekuerzteZeile zeile;
    zeile.show();
    const QString lang = u"Lieferant meldet Verzug der Steuerungskomponenten für Bauabschnitt drei"_s;
    zeile.setVoll(lang);
    zeile.resize(120, zeile.sizeHint().height());
    EXPECT_TRUE(zeile.text().endsWith(u'…')) << zeile.text().toStdString();
    EXPECT_TRUE(lang.startsWith(zeile.text().chopped(1)));
    EXPECT_LE(zeile.fontMetrics().horizontalAdvance(zeile.text()), 118);
    EXPECT_EQ(zeile.toolTip(), lang);
}

} // namespace
} // namespace kx
