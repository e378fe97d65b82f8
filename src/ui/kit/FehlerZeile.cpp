/*
 * Builds the red line that reports a failed action. melder() wraps the line in a callback that
 * sets or clears its text; bisZurEingabe() shows a text through that same callback, then attaches
 * a key watcher as a child of the line, which hides it at the next typed character and removes
 * itself.
 */
#include "ui/kit/FehlerZeile.h"

#include "ui/kit/Kit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

namespace kx::FehlerZeile {

QLabel* neu(const QString& name, QWidget* parent)
{
    QLabel* zeile = Kit::textLabel(QString(), Kit::Text::callout, parent);
    zeile->setObjectName(name);
    zeile->setWordWrap(true);
    Kit::setTextRole(zeile, Kit::Role::red);
    zeile->hide();
    return zeile;
}

namespace {

// Watches the keys of the whole program only while its line is shown.
class EingabeWaechter : public QObject {
public:
    EingabeWaechter(QLabel* zeile, const QWidget* bereich)
        : QObject(zeile), m_zeile(zeile), m_bereich(bereich)
    {
        setObjectName(QStringLiteral("eingabeWaechter"));
        qApp->installEventFilter(this);
    }
    ~EingabeWaechter() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sits on the application and sees objects that are no widgets too, so
        // isWidgetType() must come before the cast. Keys without text, such as the arrows, leave
        // the line up.
        if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->text().isEmpty() && watched->isWidgetType()
            && m_bereich && m_bereich->isAncestorOf(static_cast<QWidget*>(watched))) {
            m_zeile->hide();
            qApp->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QLabel* m_zeile;
    QPointer<const QWidget> m_bereich;
};

} // namespace

void bisZurEingabe(QLabel* zeile, const QWidget* bereich, const QString& text)
{
    // An older watcher may hold another area and would hide the new text on a key typed there, so
    // it goes at once.
    for (QObject* alt : zeile->findChildren<QObject*>(QStringLiteral("eingabeWaechter"), Qt::FindDirectChildrenOnly))
        delete alt;
    melder(zeile)(text);
    new EingabeWaechter(zeile, bereich);
}

Melder melder(QLabel* zeile)
{
    return [zeile = QPointer<QLabel>(zeile)](const std::optional<QString>& text) {
        if (!zeile)
            return;
        zeile->setText(text.value_or(QString()));
        zeile->setVisible(text.has_value());
    };
}

} // namespace kx::FehlerZeile
