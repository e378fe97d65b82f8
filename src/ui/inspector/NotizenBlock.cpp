#include "ui/inspector/NotizenBlock.h"

#include "ui/kit/Kit.h"

namespace kx {

NotizenBlock::NotizenBlock(const InspektorPfad& pfad, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_pfad(pfad)
{
    setAccessibleName(tr("Notizen"));
    setFont(Kit::font(Kit::Text::callout));
    setMinimumHeight(56);
    setMaximumHeight(140);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_zeigt)
            return;
        const QString text = toPlainText();
        m_pfad.aufgabe([&](ProjektAufgabe& a) { a.notizen = text; });
    });
}

void NotizenBlock::zeigen(const ProjektAufgabe& aufgabe)
{
    // The text being typed is already the stored one; only another writer's text replaces it.
    if (toPlainText() == aufgabe.notizen)
        return;
    m_zeigt = true;
    setPlainText(aufgabe.notizen);
    m_zeigt = false;
}

} // namespace kx
