/*
 * Compares the narrow box with a plain QComboBox that is set up the same way, once for the size it
 * asks for and once for its opened list. The expected values come from that live box under the
 * same style and fonts, so no pixel numbers are written down here. Beyond being equal, the narrow
 * box must not build its popup list before it is opened.
 */
#include "support/MitKitStil.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KitStil.h"
#include "ui/kit/SchmaleAuswahl.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace kx {
namespace {

// The popup list QComboBox builds: a frame of its own class among the box's
// children.
bool hatListe(const QComboBox& box)
{
    // The container's class is private to Qt, so it can only be recognised by its name. If Qt
    // renamed it, this would report no list, and the check after showPopup would fail.
    for (const QObject* kind : box.children())
        if (qstrcmp(kind->metaObject()->className(), "QComboBoxPrivateContainer") == 0)
            return true;
    return false;
}

// The narrow box asks what Qt's box under AdjustToMinimumContentsLengthWithIcon
// asks, whatever it holds and however it is set.
TEST(SchmaleAuswahl, AsksForTheRoomOfQtsBoxThatIgnoresItsEntries)
{
    // Declared first and therefore destroyed last, after the boxes that are measured under it.
    test::MitKitStil stil;
    // Each set-up takes a plain QComboBox reference, so the same function can prepare both boxes.
    const struct {
        const char* name;
        std::function<void(QComboBox&)> einrichten;
    } faelle[] = {
        {"leer", [](QComboBox&) {}},
        {"kurze Einträge",
            [](QComboBox& b) {
                b.addItem(QStringLiteral("Apple"));
                b.addItem(QStringLiteral("Whisper"));
            }},
        {"langer Gerätename",
            [](QComboBox& b) {
                b.addItem(QStringLiteral("Standard"));
                b.addItem(QStringLiteral("Built-in Audio Analog Stereo "
                                         "(alsa_input.pci-0000_00_1f.3.analog-stereo) — ÄÖÜ"));
                // The long entry is also the current one, so neither the list nor the shown text
                // may widen the box.
                b.setCurrentIndex(1);
            }},
        {"mit Symbol",
            [](QComboBox& b) {
                QPixmap bild(16, 16);
                bild.fill(Qt::red);
                b.addItem(QIcon(bild), QStringLiteral("Mikrofon mit Symbol"));
            }},
        {"große Symbole", [](QComboBox& b) { b.setIconSize(QSize(40, 40)); }},
        {"Schrift der Bildunterschrift", [](QComboBox& b) { b.setFont(Kit::font(Kit::Text::caption, b.font())); }},
        {"große Schrift",
            [](QComboBox& b) {
                QFont f = b.font();
                f.setPointSizeF(f.pointSizeF() * 2.5);
                b.setFont(f);
            }},
        {"ohne Rahmen", [](QComboBox& b) { b.setFrame(false); }},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // A new pair for each case keeps fonts, icons and entries of one case out of the next.
        QComboBox vorbild;
        vorbild.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        SchmaleAuswahl box;
        fall.einrichten(vorbild);
        fall.einrichten(box);
        EXPECT_EQ(box.sizeHint(), vorbild.sizeHint());
        EXPECT_EQ(box.minimumSizeHint(), vorbild.minimumSizeHint());
    }
}

// Laid out and shown, the box has no popup list; opened, it lists its
// entries as Qt's box opens them, the same list in the same place.
TEST(SchmaleAuswahl, BuildsItsListOnlyWhenOpenedAndOpensItAsQtsBox)
{
    test::MitKitStil stil;
    // Results leave through pointers because ASSERT_TRUE needs a function that returns void. A
    // failed assertion ends only this lambda, and the test goes on with the initial values.
    const auto geoeffnet = [](QComboBox* box, QImage* bild, QRect* ort, bool* frueh) {
        QWidget fenster;
        // The window becomes the owner and deletes the box when the lambda ends. The box must
        // therefore come from the heap and must not be used after the call.
        box->setParent(&fenster);
        box->addItem(QStringLiteral("Standard"));
        box->addItem(QStringLiteral("USB-Headset mit einem sehr langen Namen des Geräts"));
        auto* spalte = new QVBoxLayout(&fenster);
        spalte->addWidget(box);
        // A fixed place and size for both runs, so that the positions of the two lists can be
        // compared.
        fenster.setGeometry(60, 60, 160, 80);
        fenster.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
        // The box fills the window between its margins; with margins of 9 that would be 142 of
        // 160. The long entry must not have widened it.
        EXPECT_EQ(box->width(), fenster.contentsRect().width() - 2 * spalte->contentsMargins().left());
        *frueh = hatListe(*box);
        box->showPopup();
        ASSERT_TRUE(hatListe(*box));
        // The view is only the list itself; its window is the popup with the frame, which is what
        // gets measured and grabbed.
        QWidget* liste = box->view()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(liste));
        *ort = QRect(liste->mapToGlobal(QPoint(0, 0)), liste->size());
        *bild = liste->grab().toImage();
        box->hidePopup();
    };
    auto* vorbild = new QComboBox;
    vorbild->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    QImage erwartet, bild;
    QRect erwartetOrt, ort;
    bool vorbildFrueh = false, frueh = false;
    geoeffnet(vorbild, &erwartet, &erwartetOrt, &vorbildFrueh);
    geoeffnet(new SchmaleAuswahl, &bild, &ort, &frueh);
    EXPECT_FALSE(frueh) << "the list was built before the box was opened";
    EXPECT_EQ(ort, erwartetOrt);
    // Two null images would compare as equal, so an image must be there before the comparison
    // means anything.
    EXPECT_FALSE(bild.isNull());
    EXPECT_TRUE(bild == erwartet) << "the opened list looks as Qt's";
}

} // namespace
} // namespace kx
