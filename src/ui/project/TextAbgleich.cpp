#include "ui/project/TextAbgleich.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace kx::TextAbgleich {

void zeige(QLineEdit* feld, const QString& text)
{
    if (feld->text() != text)
        feld->setText(text);
}

void zeige(QPlainTextEdit* feld, const QString& text)
{
    if (feld->toPlainText() != text)
        feld->setPlainText(text);
}

} // namespace kx::TextAbgleich
