#include "ui/kit/Eingabeschutz.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

// An editor the guard first meets while the user types in it: what it
// showed before is unknown, so all it shows counts as typed. The refresh
// held then is not applied when the editor is left: the typing stays and is
// announced as the user's change, to be stored over the refresh.
TEST(EingabeschutzTest, AnEditorMetFirstWhileTypedInKeepsTheTypingWhenLeft)
{
    QWidget fenster;
    auto* zeile = new QLineEdit;
    auto* text = new QPlainTextEdit;
    auto* anderes = new QLineEdit;
    auto* layout = new QVBoxLayout(&fenster);
    layout->addWidget(zeile);
    layout->addWidget(text);
    layout->addWidget(anderes);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    int zeileGemeldet = 0;
    int textGemeldet = 0;
    QObject::connect(zeile, &QLineEdit::textEdited, &fenster, [&] { ++zeileGemeldet; });
    QObject::connect(text, &QPlainTextEdit::textChanged, &fenster, [&] { ++textGemeldet; });

    const struct {
        const char* was;
        QWidget* editor;
        std::function<void()> auffrischen;
        std::function<QString()> zeigt;
        const int& gemeldet;
    } faelle[] = {
        {"line", zeile, [&] { Eingabeschutz::zeige(zeile, u"vom Store"_s); }, [&] { return zeile->text(); }, zeileGemeldet},
        {"text", text, [&] { Eingabeschutz::zeige(text, u"vom Store"_s); }, [&] { return text->toPlainText(); }, textGemeldet},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        f.editor->setFocus();
        QTest::keyClicks(f.editor, u"getippt"_s);
        ASSERT_EQ(f.zeigt(), u"getippt"_s);
        const int vorher = f.gemeldet;
        f.auffrischen();
        EXPECT_EQ(f.zeigt(), u"getippt"_s) << "never set while typed in";

        anderes->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(f.zeigt(), u"getippt"_s);
        EXPECT_GT(f.gemeldet, vorher) << "announced as the user's change";
    }
}

} // namespace
} // namespace kx
