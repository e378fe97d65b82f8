/*
 * Opens a destructive question as a real message box, measures it while it is open, and checks
 * after it has closed that the title and the informative text had enough width.
 */
#include "ui/kit/ModalQuestion.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kx;

TEST(ModalQuestion, BoxLeavesRoomForItsTitleAndText)
{
    ModalQuestion::reset();
    const ModalQuestion::Question frage{.title = QStringLiteral("Aufnahme löschen?"),
                                        .text = QStringLiteral("„Kickoff“ wird dauerhaft gelöscht – inkl. Audio und Transkript."),
                                        .confirmText = QStringLiteral("Löschen"),
                                        .destructive = true};
    int breite = 0;
    int textBreite = 0;
    int zeichen = 0;
    // ask() returns only once the box is closed, so the measuring is queued beforehand and runs in
    // the box's own event loop. reject() ends that loop and gives the cancel answer. If the label
    // is not found, zeichen stays 0 and the assertion below stops the test.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        breite = box->width();
        if (auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
            textBreite = text->width();
            zeichen = text->fontMetrics().averageCharWidth();
        }
        box->reject();
    });
    EXPECT_EQ(ModalQuestion::ask(nullptr, frage), ModalQuestion::Answer::cancel);
    ASSERT_GT(zeichen, 0) << "the box has no text label";

    // A window manager draws the title beside its own buttons; too narrow a box cuts it ("Aufnah…öschen?").
    const int titel = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(frage.title);
    EXPECT_GE(breite, titel + 120);
    EXPECT_GE(textBreite, 30 * zeichen) << "the text stands in a narrow column";
}
