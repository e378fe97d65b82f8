#include "ui/kit/Eingabeschutz.h"

#include "model/TextMatch.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>

namespace kx {

namespace {

// A row of choice buttons is guarded as the widget that holds the buttons and the group.
QButtonGroup* gruppeVon(const QWidget* editor)
{
    return editor->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly);
}

// Whether the editor holds a value the user sets; a section of fields does not.
bool hatWert(const QWidget* editor)
{
    return qobject_cast<const QLineEdit*>(editor) || qobject_cast<const QPlainTextEdit*>(editor)
           || qobject_cast<const QAbstractSpinBox*>(editor) || qobject_cast<const QComboBox*>(editor)
           || qobject_cast<const QAbstractButton*>(editor) || gruppeVon(editor);
}

// What the editor shows, to tell whether the user changed it while a refresh waited.
QString gezeigt(const QWidget* editor)
{
    if (const auto* z = qobject_cast<const QLineEdit*>(editor))
        return z->text();
    if (const auto* t = qobject_cast<const QPlainTextEdit*>(editor))
        return t->toPlainText();
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(editor))
        return s->text();
    if (const auto* w = qobject_cast<const QComboBox*>(editor))
        return QString::number(w->currentIndex());
    if (const auto* k = qobject_cast<const QAbstractButton*>(editor))
        return k->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (const QButtonGroup* g = gruppeVon(editor))
        return QString::number(g->checkedId());
    return {};
}

// The signals the editor itself sends when the user changes it, so the screen
// stores the shown value by the way it stores every change.
void alsAenderungMelden(QWidget* editor)
{
    if (auto* z = qobject_cast<QLineEdit*>(editor)) {
        Q_EMIT z->textChanged(z->text());
        Q_EMIT z->textEdited(z->text());
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(editor)) {
        Q_EMIT t->textChanged();
    } else if (auto* d = qobject_cast<QDateTimeEdit*>(editor)) {
        Q_EMIT d->dateTimeChanged(d->dateTime());
        Q_EMIT d->dateChanged(d->date());
        Q_EMIT d->timeChanged(d->time());
        if (auto* tag = qobject_cast<QDateEdit*>(d))
            Q_EMIT tag->userDateChanged(d->date());
    } else if (auto* s = qobject_cast<QSpinBox*>(editor)) {
        Q_EMIT s->valueChanged(s->value());
    } else if (auto* g = qobject_cast<QDoubleSpinBox*>(editor)) {
        Q_EMIT g->valueChanged(g->value());
    } else if (auto* w = qobject_cast<QComboBox*>(editor)) {
        Q_EMIT w->currentIndexChanged(w->currentIndex());
        Q_EMIT w->activated(w->currentIndex());
    } else if (auto* k = qobject_cast<QAbstractButton*>(editor)) {
        Q_EMIT k->toggled(k->isChecked());
        Q_EMIT k->clicked(k->isChecked());
    } else if (QButtonGroup* g = gruppeVon(editor); g && g->checkedId() != -1) {
        Q_EMIT g->idClicked(g->checkedId());
    }
}

bool darin(const QWidget* editor, const QWidget* w)
{
    return w && (w == editor || editor->isAncestorOf(w));
}

} // namespace

Eingabeschutz::Eingabeschutz(QWidget* editor)
    : QObject(editor)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("kx-eingabeschutz"));
    editor->installEventFilter(this);
    // A group of controls (segments) gets no focus itself: the keyboard moves among its parts.
    if (editor->focusPolicy() == Qt::NoFocus)
        connect(qApp, &QApplication::focusChanged, this, &Eingabeschutz::gruppenFokus);
    // Met first while the user is in it: what was there before is unknown, so
    // what the editor shows counts as typed. A section of fields has nothing
    // typed of its own: what waits is shown once the user leaves it.
    if (!hatTastatur(editor) || !hatWert(editor))
        m_stand = gezeigt(editor);
}

Eingabeschutz* Eingabeschutz::von(QWidget* editor)
{
    if (auto* da = editor->findChild<Eingabeschutz*>(QStringLiteral("kx-eingabeschutz"), Qt::FindDirectChildrenOnly))
        return da;
    return new Eingabeschutz(editor);
}

bool Eingabeschutz::hatTastatur(const QWidget* editor)
{
    if (editor->hasFocus() || darin(editor, QApplication::focusWidget()))
        return true;
    // A calendar or a choice list opened from the editor belongs to it.
    for (const QWidget* w = QApplication::activePopupWidget(); w; w = w->parentWidget()) {
        if (w == editor)
            return true;
    }
    return false;
}

void Eingabeschutz::auffrischen(QWidget* editor, std::function<void()> setzen)
{
    halten(editor, [editor, setzen = std::move(setzen)] {
        const QSignalBlocker still(editor);
        setzen();
    });
}

void Eingabeschutz::halten(QWidget* editor, std::function<void()> setzen)
{
    Eingabeschutz* schutz = von(editor);
    if (hatTastatur(editor)) {
        schutz->m_offen = std::move(setzen);
        return;
    }
    schutz->m_offen = nullptr;
    setzen();
    schutz->m_stand = gezeigt(editor);
}

bool Eingabeschutz::getippt(const QWidget* editor)
{
    const auto* schutz = editor->findChild<const Eingabeschutz*>(QStringLiteral("kx-eingabeschutz"), Qt::FindDirectChildrenOnly);
    return !schutz || !schutz->m_stand || *schutz->m_stand != gezeigt(editor);
}

void Eingabeschutz::gespeichert(QWidget* editor)
{
    von(editor)->m_stand = gezeigt(editor);
}

QString Eingabeschutz::inArbeit(const QWidget* bereich)
{
    const QWidget* fokus = QApplication::focusWidget();
    if (!fokus || !bereich->isAncestorOf(fokus) || !getippt(fokus))
        return {};
    if (const auto* wahl = qobject_cast<const QComboBox*>(fokus))
        return wahl->currentText();
    const bool text = qobject_cast<const QLineEdit*>(fokus) || qobject_cast<const QPlainTextEdit*>(fokus)
                      || qobject_cast<const QAbstractSpinBox*>(fokus);
    return text ? TextMatch::horizontalGetrimmt(gezeigt(fokus)) : QString();
}

bool Eingabeschutz::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor) {
        const bool popup = (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
                           && static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason;
        if (event->type() == QEvent::FocusIn && !popup && !m_offen)
            m_stand = gezeigt(m_editor);
        // After the editor's own end of edit, which may store what was typed.
        if (event->type() == QEvent::FocusOut && !popup)
            QTimer::singleShot(0, this, &Eingabeschutz::verlassen);
    }
    return QObject::eventFilter(watched, event);
}

void Eingabeschutz::gruppenFokus(QWidget* vorher, QWidget* jetzt)
{
    const bool warDrin = darin(m_editor, vorher);
    const bool istDrin = darin(m_editor, jetzt);
    if (!warDrin && istDrin && !m_offen)
        m_stand = gezeigt(m_editor);
    if (warDrin && !istDrin)
        QTimer::singleShot(0, this, &Eingabeschutz::verlassen);
}

void Eingabeschutz::verlassen()
{
    if (!m_offen || hatTastatur(m_editor))
        return;
    const std::function<void()> setzen = std::exchange(m_offen, nullptr);
    const bool geaendert = !m_stand || *m_stand != gezeigt(m_editor);
    if (geaendert)
        alsAenderungMelden(m_editor);
    else
        setzen();
    m_stand = gezeigt(m_editor);
}

void Eingabeschutz::zeige(QLineEdit* feld, const QString& text)
{
    // Setting a text sends no user's edit; what else follows the text (a tool tip) still hears of it.
    halten(feld, [feld, text] {
        if (feld->text() == text)
            return;
        feld->setText(text);
        // Nobody types in it: a long text shows its start, not its end.
        feld->setCursorPosition(0);
    });
}

void Eingabeschutz::zeige(QPlainTextEdit* feld, const QString& text)
{
    auffrischen(feld, [feld, text] {
        if (feld->toPlainText() != text)
            feld->setPlainText(text);
    });
}

void Eingabeschutz::zeige(QComboBox* wahl, int index)
{
    auffrischen(wahl, [wahl, index] {
        if (wahl->currentIndex() != index)
            wahl->setCurrentIndex(index);
    });
}

void Eingabeschutz::zeige(QButtonGroup* gruppe, qint64 id)
{
    auto* reihe = qobject_cast<QWidget*>(gruppe->parent());
    Q_ASSERT(reihe);
    auffrischen(reihe, [gruppe, id] {
        // An id the group lacks checks no button.
        gruppe->setExclusive(false);
        for (QAbstractButton* b : gruppe->buttons())
            b->setChecked(gruppe->id(b) == id);
        gruppe->setExclusive(true);
    });
}

void Eingabeschutz::zeige(QAbstractButton* haken, bool an)
{
    auffrischen(haken, [haken, an] {
        if (haken->isChecked() != an)
            haken->setChecked(an);
    });
}

} // namespace kx
