/*
 * Checks who gets a wheel step when input fields sit inside scroll areas. Two small windows are
 * built for this, one with a form in a scroll area and one with a list nested in a page, and a
 * synthetic wheel event is sent straight to a field. The tests then read the field's value and the
 * scroll bars to see which of them moved. Scroll ranges exist only after the layout has run, so
 * each test that scrolls waits for them first.
 */
#include "ui/kit/RadSperre.h"

#include "support/Warten.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

using namespace kx;

namespace {

// A form taller than its scroll area with a picker, a number and a date
// field at the top, and one more picker outside the scroll area.
struct Formular {
    // Must stay the first member: the scroll area and the outer picker take its address as their
    // parent while the members are initialised. The window owns them and deletes them with itself.
    QWidget fenster;
    QScrollArea* flaeche = new QScrollArea(&fenster);
    QWidget* inhalt = new QWidget;
    QComboBox* wahl = new QComboBox(inhalt);
    QSpinBox* zahl = new QSpinBox(inhalt);
    QDateEdit* datum = new QDateEdit(QDate(2026, 3, 5), inhalt);
    QComboBox* draussen = new QComboBox(&fenster);

    Formular()
    {
        for (QComboBox* c : {wahl, draussen})
            c->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        zahl->setRange(0, 10);
        // In the middle of the range, so that a step down to 4 is possible and can be seen.
        zahl->setValue(5);
        auto* spalte = new QVBoxLayout(inhalt);
        for (QWidget* w : std::initializer_list<QWidget*>{wahl, zahl, datum})
            spalte->addWidget(w);
        // Far more than the window's height of 240, which guarantees something to scroll.
        spalte->addSpacing(2000);
        // The layout has to be on the widget before this call, as QScrollArea requires. From here
        // on the area owns the widget, which had no parent until now.
        flaeche->setWidget(inhalt);
        flaeche->setWidgetResizable(true);
        auto* aussen = new QVBoxLayout(&fenster);
        aussen->addWidget(flaeche);
        aussen->addWidget(draussen);
        fenster.resize(300, 240);
        fenster.show();
    }
    int gerollt() const { return flaeche->verticalScrollBar()->value(); }
};

// Sends one wheel notch downwards; Qt counts in eighths of a degree, so -120 is 15 degrees.
// sendEvent delivers at once, so the effect can be read right after the call.
void radNachUnten(QWidget* feld)
{
    const QPointF mitte = QRectF(feld->rect()).center();
    QWheelEvent rad(mitte, feld->mapToGlobal(mitte), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
    QApplication::sendEvent(feld, &rad);
}

} // namespace

TEST(RadSperre, InAScrollAreaOnlyAFocusedFieldTakesTheWheelElseTheAreaScrolls)
{
    RadSperre::installieren();
    RadSperre::installieren(); // once is enough: a second filter would hand the wheel on twice
    // The fields are reached through functions because each case builds its own form, so no
    // pointer exists yet when the table is filled.
    struct Feld {
        const char* name;
        std::function<QWidget*(Formular&)> feld;
        std::function<QString(Formular&)> wert;
    };
    const Feld felder[] = {
        {"picker", [](Formular& f) { return f.wahl; }, [](Formular& f) { return f.wahl->currentText(); }},
        {"number", [](Formular& f) { return f.zahl; }, [](Formular& f) { return f.zahl->text(); }},
        {"date", [](Formular& f) { return f.datum; }, [](Formular& f) { return f.datum->text(); }},
    };
    for (const Feld& fall : felder) {
        SCOPED_TRACE(fall.name);
        Formular f;
        ASSERT_TRUE(test::warteBis([&] { return f.flaeche->verticalScrollBar()->maximum() > 0; }));
        QWidget* feld = fall.feld(f);
        // StrongFocus means focus by Tab and click. WheelFocus would add the wheel, and the field
        // would then take focus from the very step it should leave alone.
        EXPECT_EQ(feld->focusPolicy(), Qt::StrongFocus) << "the wheel must not hand the field the focus";

        const QString vorher = fall.wert(f);
        radNachUnten(feld);
        EXPECT_EQ(fall.wert(f), vorher);
        EXPECT_GT(f.gerollt(), 0);

        // Back to the top, so that a value of 0 at the end proves the area stood still during the
        // second step.
        f.flaeche->verticalScrollBar()->setValue(0);
        // A widget has the focus only while its window is the active one, so the window is
        // activated first.
        QApplication::setActiveWindow(&f.fenster);
        feld->setFocus();
        ASSERT_TRUE(test::warteBis([&] { return feld->hasFocus(); }));
        radNachUnten(feld);
        // Now the field takes the step: the picker goes from "A" to "B", the number from 5 to 4.
        EXPECT_NE(fall.wert(f), vorher);
        EXPECT_EQ(f.gerollt(), 0);
    }

    // Outside a scroll area nothing competes for the wheel.
    Formular f;
    // This picker never got the focus explicitly, and its first entry is current, so one step down
    // leads to "B".
    radNachUnten(f.draussen);
    EXPECT_EQ(f.draussen->currentText(), QStringLiteral("B"));
}

namespace {

// A page that scrolls, holding a shorter list that scrolls on its own with a
// picker inside; both can move at the start.
struct Geschachtelt {
    QWidget fenster;
    QScrollArea* seite = new QScrollArea(&fenster);
    QScrollArea* liste = new QScrollArea;
    QComboBox* wahl = new QComboBox;

    Geschachtelt()
    {
        wahl->addItems({QStringLiteral("A"), QStringLiteral("B")});
        auto* listenInhalt = new QWidget;
        auto* listenSpalte = new QVBoxLayout(listenInhalt);
        listenSpalte->addWidget(wahl);
        listenSpalte->addSpacing(600);
        liste->setWidget(listenInhalt);
        liste->setWidgetResizable(true);
        // The list stays 120 high with more than 600 of content, so it has a range of its own
        // inside the taller page.
        liste->setFixedHeight(120);

        auto* seitenInhalt = new QWidget;
        auto* seitenSpalte = new QVBoxLayout(seitenInhalt);
        seitenSpalte->addWidget(liste);
        seitenSpalte->addSpacing(2000);
        seite->setWidget(seitenInhalt);
        seite->setWidgetResizable(true);
        auto* aussen = new QVBoxLayout(&fenster);
        aussen->addWidget(seite);
        fenster.resize(300, 240);
        fenster.show();
    }
    QScrollBar* innen() const { return liste->verticalScrollBar(); }
    QScrollBar* aussen() const { return seite->verticalScrollBar(); }
};

} // namespace

TEST(RadSperre, OneWheelStepOverNestedAreasMovesOnlyTheInnermostThatCanMove)
{
    RadSperre::installieren();
    struct Fall {
        const char* name;
        bool innenAmEnde;
    };
    for (const Fall fall : {Fall{"inner list can move", false}, Fall{"inner list at its end", true}}) {
        SCOPED_TRACE(fall.name);
        Geschachtelt g;
        ASSERT_TRUE(test::warteBis([&] { return g.innen()->maximum() > 0 && g.aussen()->maximum() > 0; }));
        // At its maximum the list has no room left for a step down, so the step has to go on to
        // the page.
        if (fall.innenAmEnde)
            g.innen()->setValue(g.innen()->maximum());
        // Read after the list was moved to its end, so both cases compare with the position right
        // before the step.
        const int innenVorher = g.innen()->value();

        radNachUnten(g.wahl);

        // The picker has no part in it in either case, although the event was sent to it.
        EXPECT_EQ(g.wahl->currentText(), QStringLiteral("A"));
        if (fall.innenAmEnde) {
            EXPECT_EQ(g.innen()->value(), innenVorher);
            EXPECT_GT(g.aussen()->value(), 0) << "the page must take the step the list cannot";
        } else {
            EXPECT_GT(g.innen()->value(), innenVorher);
            EXPECT_EQ(g.aussen()->value(), 0) << "the page must stay while the list moves";
        }
    }
}
