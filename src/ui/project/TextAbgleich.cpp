#include "ui/project/TextAbgleich.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace kx::TextAbgleich {

void zeige(QLineEdit* feld, const QString& text)
{
    if (feld->text() == text)
        return;
    const bool ersteFuellung = feld->text().isEmpty() && !feld->hasFocus();
    feld->setText(text);
    // A field filled while nobody types in it shows its text from the start.
    if (ersteFuellung)
        feld->setCursorPosition(0);
}

void zeige(QPlainTextEdit* feld, const QString& text)
{
    if (feld->toPlainText() != text)
        feld->setPlainText(text);
}

} // namespace kx::TextAbgleich
