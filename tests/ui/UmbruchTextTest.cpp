/*
 * Puts a plain QLabel and an UmbruchText through the same chain of changes and demands equal
 * heights and minimum sizes after each. The changes add up, so later steps are measured with the
 * earlier font, margins and frame still in place.
 */
#include "ui/kit/UmbruchText.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <functional>

using namespace kx;

// The remembered heights answer as QLabel does, after each change that moves the text.
TEST(UmbruchText, AnswersAsQLabelThroughEveryChange)
{
    QLabel vorbild;
    vorbild.setWordWrap(true);
    UmbruchText text;
    // Both labels are changed through QLabel&, so a step can use nothing but QLabel's own
    // interface.
    const auto beide = [&](const std::function<void(QLabel&)>& aendern) {
        aendern(vorbild);
        aendern(text);
    };
    beide([](QLabel& l) { l.setText(QStringLiteral("Starte deine erste Aufnahme – sie wird transkribiert.")); });

    const struct {
        const char* name;
        std::function<void(QLabel&)> aendern;
    } schritte[] = {
        {"unverändert", [](QLabel&) {}},
        {"längerer Text",
         [](QLabel& l) { l.setText(l.text() + QStringLiteral(" Und danach per KI zu einem Protokoll ausgewertet.")); }},
        {"größere Schrift",
         [](QLabel& l) {
             QFont f = l.font();
             f.setPointSizeF(f.pointSizeF() * 1.6);
             l.setFont(f);
         }},
        {"Ränder", [](QLabel& l) { l.setContentsMargins(12, 4, 30, 4); }},
        {"Einzug", [](QLabel& l) { l.setIndent(25); }},
        {"Abstand", [](QLabel& l) { l.setMargin(7); }},
        {"Rahmen", [](QLabel& l) { l.setFrameStyle(QFrame::Box | QFrame::Plain); l.setLineWidth(4); }},
        {"kürzerer Text", [](QLabel& l) { l.setText(QStringLiteral("Kurz")); }},
        {"ohne Umbruch", [](QLabel& l) { l.setWordWrap(false); }},
    };
    // The first step changes nothing and records heights for the starting text. From the second
    // step on there are old answers that a change has to make void.
    for (const auto& schritt : schritte) {
        SCOPED_TRACE(schritt.name);
        beide(schritt.aendern);
        // Each width twice: the second answer comes from what was kept.
        for (int runde = 0; runde < 2; ++runde) {
            for (int breite : {0, 40, 120, 300, 900})
                EXPECT_EQ(text.heightForWidth(breite), vorbild.heightForWidth(breite)) << "Breite " << breite;
            // Asked after the widths, so it must hold beside the kept heights.
            EXPECT_EQ(text.minimumSizeHint(), vorbild.minimumSizeHint());
        }
    }
}
