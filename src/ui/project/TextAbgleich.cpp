#include "ui/project/TextAbgleich.h"

#include <QLineEdit>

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

} // namespace kx::TextAbgleich
