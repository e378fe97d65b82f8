#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kx {

// The frame of the pool's catalogue sheets (skills, teams, billing types):
// window-modal, a bold title with its symbol, a note, the sheet's content,
// and "Fertig" as the default button. No field takes the focus on opening,
// and Return in a text field stays with that field instead of closing.
class KatalogBlatt : public QDialog {
    Q_OBJECT
public:
    KatalogBlatt(const QString& titel, const QString& symbol, const QString& hinweis, QWidget* parent);
    // A frame for a view that draws its own title.
    explicit KatalogBlatt(QWidget* parent);

    // The title with its symbol over the note, for sheets and embedded views alike.
    static QWidget* kopf(const QString& titel, const QString& symbol, const QString& hinweis, QWidget* parent);

    QVBoxLayout* inhalt() const { return m_inhalt; }
    QPushButton* fertig() const { return m_fertig; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QVBoxLayout* m_inhalt;
    QPushButton* m_fertig;
};

} // namespace kx
