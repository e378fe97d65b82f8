#include "ui/meeting/WachsFeld.h"

#include <QAbstractTextDocumentLayout>
#include <QTextLayout>
#include <QTextBlock>

namespace kx {

WachsFeld::WachsFeld(const QString& platzhalter, int maxZeilen, QWidget* parent)
    : QPlainTextEdit(parent), m_maxZeilen(maxZeilen)
{
    setPlaceholderText(platzhalter);
    setAccessibleName(platzhalter);
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(2);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updateGeometry(); });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_setzt)
            Q_EMIT bearbeitet(toPlainText());
    });
}

void WachsFeld::folgen(const QString& text)
{
    if (hasFocus() || toPlainText() == text)
        return;
    m_setzt = true;
    setPlainText(text);
    m_setzt = false;
}

QSize WachsFeld::sizeHint() const
{
    // Visual lines of the wrapped text, as laid out at the current width.
    int zeilen = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        zeilen += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    zeilen = std::clamp(zeilen, 1, m_maxZeilen);
    const int hoehe = zeilen * fontMetrics().lineSpacing() + 2 * int(document()->documentMargin()) + 4;
    return {QPlainTextEdit::sizeHint().width(), hoehe};
}

} // namespace kx
