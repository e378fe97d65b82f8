/*
 * Filters the key presses of a date or time field. When a printable character is about to replace
 * the whole selected text, the selection is narrowed to the first section before the field sees
 * the key. The filter is a child of its field and lives as long as it.
 */
#include "ui/kit/FeldUeberschreiben.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>

namespace kx {

FeldUeberschreiben::FeldUeberschreiben(QDateTimeEdit* feld)
    : QObject(feld)
    , m_feld(feld)
{
}

void FeldUeberschreiben::anwenden(QDateTimeEdit* feld)
{
    feld->installEventFilter(new FeldUeberschreiben(feld));
}

void FeldUeberschreiben::ganzUebernehmen(QDateTimeEdit* feld)
{
    feld->setKeyboardTracking(false);
    anwenden(feld);
}

bool FeldUeberschreiben::eventFilter(QObject* watched, QEvent* event)
{
    // With a single section there is no separator between sections to protect, so the field is
    // left alone.
    if (watched == m_feld && event->type() == QEvent::KeyPress && m_feld->sectionCount() > 1) {
        const auto* taste = static_cast<const QKeyEvent*>(event);
        const QString text = taste->text();
        const QLineEdit* zeile = m_feld->findChild<QLineEdit*>();
        // Only a character typed over the whole text; the keys that move or step keep their ways.
        if (zeile && !text.isEmpty() && text.front().isPrint() && zeile->hasSelectedText()
            && zeile->selectedText() == zeile->text())
            m_feld->setSelectedSection(m_feld->sectionAt(0));
    }
    // The key is not consumed: the field now handles it as typing into the selected section.
    return QObject::eventFilter(watched, event);
}

} // namespace kx
