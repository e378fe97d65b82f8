#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QToolButton;

namespace kx {

// The one inline message of a screen, placed above its page: the core's
// German error, warning or note, with a close button. Hidden while empty.
// Decisions never go here; they go through ModalQuestion.
class MessageBar : public QWidget {
    Q_OBJECT
public:
    enum class Kind { error, warning, info };

    explicit MessageBar(QWidget* parent = nullptr);

    void showMessage(Kind kind, const QString& text);
    // Adds a line to what the bar shows, for work that ends one part after
    // another: failures stand first and keep the bar an error, so a later
    // note never hides one.
    void hinzufuegen(Kind kind, const QString& text);
    void clear();

    Kind kind() const { return m_kind; }
    QString text() const;

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void zeigen(Kind kind);

    Kind m_kind = Kind::info;
    QStringList m_fehler;
    QStringList m_andere;
    QLabel* m_icon;
    QLabel* m_text;
    QToolButton* m_close;
};

} // namespace kx
