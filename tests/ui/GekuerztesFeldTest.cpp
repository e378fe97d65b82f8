#include "ui/kit/GekuerztesFeld.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

const QString langerTitel = u"Kranstandort mit Statik, Baustellenlogistik, Nachbarn und Verkehrsbehörde abstimmen"_s;

// Beside another field, so that the focus has somewhere to go.
struct Formular {
    QWidget fenster;
    GekuerztesFeld* feld = new GekuerztesFeld(&fenster);
    QLineEdit* anderes = new QLineEdit(&fenster);

    explicit Formular(const QString& text)
    {
        feld->setText(text);
        feld->setGeometry(0, 0, 160, 28);
        anderes->setGeometry(0, 40, 160, 28);
        fenster.resize(200, 80);
        fenster.show();
        QApplication::setActiveWindow(&fenster);
        anderes->setFocus();
        QApplication::processEvents();
    }
};

TEST(GekuerztesFeld, ALongTextIsCutWithAnEllipsisOnlyWhileNotEdited)
{
    Formular f(langerTitel);
    const QString gezeigt = f.feld->sichtbarerText();
    EXPECT_TRUE(gezeigt.endsWith(u'…')) << gezeigt.toStdString();
    EXPECT_TRUE(langerTitel.startsWith(gezeigt.chopped(1)));
    EXPECT_LE(f.feld->fontMetrics().horizontalAdvance(gezeigt), f.feld->width());
    EXPECT_EQ(f.feld->text(), langerTitel);
    EXPECT_EQ(f.feld->toolTip(), langerTitel);

    // Edited, it shows everything; what was typed stays when the focus goes.
    f.feld->setFocus();
    ASSERT_TRUE(f.feld->hasFocus());
    EXPECT_EQ(f.feld->sichtbarerText(), langerTitel);
    f.feld->end(false);
    QTest::keyClicks(f.feld, u" (Nord)"_s);
    f.anderes->setFocus();
    EXPECT_EQ(f.feld->text(), langerTitel + u" (Nord)"_s);
    EXPECT_TRUE(f.feld->sichtbarerText().endsWith(u'…'));
    EXPECT_EQ(f.feld->toolTip(), langerTitel + u" (Nord)"_s);

    // Room enough: shown whole, and no tool tip repeats it.
    f.feld->resize(f.feld->fontMetrics().horizontalAdvance(f.feld->text()) + 40, 28);
    EXPECT_EQ(f.feld->sichtbarerText(), f.feld->text());
    EXPECT_TRUE(f.feld->toolTip().isEmpty());
}

TEST(GekuerztesFeld, ShortEmptyAndHugeTexts)
{
    Formular kurz(u"Kran"_s);
    EXPECT_EQ(kurz.feld->sichtbarerText(), u"Kran"_s);
    EXPECT_TRUE(kurz.feld->toolTip().isEmpty());

    Formular leer{QString()};
    EXPECT_EQ(leer.feld->sichtbarerText(), QString());

    // A huge text without blanks: cut to what fits, the tool tip bounded too.
    const QString riesig(30000, u'W');
    Formular gross(riesig);
    EXPECT_TRUE(gross.feld->sichtbarerText().endsWith(u'…'));
    EXPECT_LT(gross.feld->sichtbarerText().size(), 100);
    EXPECT_LT(gross.feld->toolTip().size(), 1000);
    EXPECT_EQ(gross.feld->text(), riesig);
}

} // namespace
} // namespace kx
