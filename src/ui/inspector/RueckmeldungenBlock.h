#pragma once

#include "model/Project.h"

#include <QWidget>

class QVBoxLayout;

namespace kx {

// The newest feedback of the task, read only: day and source, the status
// change where there is one, and the text.
class RueckmeldungenBlock : public QWidget {
    Q_OBJECT
public:
    explicit RueckmeldungenBlock(QWidget* parent = nullptr);

    void zeigen(const Project* project, const QUuid& aufgabeId);

    // The lines of each entry shown, top to bottom.
    std::vector<QStringList> eintraege() const { return m_texte; }

private:
    QVBoxLayout* m_liste;
    std::vector<QStringList> m_texte;
};

} // namespace kx
