#pragma once

#include "model/Project.h"

#include <QHash>
#include <QWidget>

namespace kx {

class ZeilenListe;

// The newest feedback of the task, read only: day and source, the status
// change where there is one, and the text. Entries are kept by id.
class RueckmeldungenBlock : public QWidget {
    Q_OBJECT
public:
    explicit RueckmeldungenBlock(QWidget* parent = nullptr);

    void zeigen(const Project* project, const QUuid& aufgabeId);

    // The lines of each entry shown, top to bottom.
    std::vector<QStringList> eintraege() const;

    struct Eintrag {
        QString kopf;   // day and source
        QString status; // empty without a status change
        QString text;
    };

private:
    const Eintrag& eintrag(const QString& schluessel) const;

    ZeilenListe* m_liste;
    std::vector<Eintrag> m_eintraege;
    QHash<QString, qsizetype> m_stellen; // entry key -> place in m_eintraege
};

} // namespace kx
