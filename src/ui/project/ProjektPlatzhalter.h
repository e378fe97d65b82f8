#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace kx {

// The stand-in of a view that a later version brings: its name and a note,
// on a soft card, with room for the entry points that already work.
class ProjektPlatzhalter : public QWidget {
    Q_OBJECT
public:
    ProjektPlatzhalter(const QString& symbol, const QString& name, QWidget* parent = nullptr);

    QString name() const { return m_name; }
    // A row under the note for buttons that lead somewhere already.
    QHBoxLayout* aktionen() const { return m_aktionen; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QHBoxLayout* m_aktionen;
};

} // namespace kx
