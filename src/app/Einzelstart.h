#pragma once

#include "app/Sperrvorlauf.h"
#include "base/LokalerKanal.h"

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

namespace kx {

// One running program per data folder, so two windows never overwrite each
// other's stores. The first start holds a lock file in the data folder (one
// left by a crash is taken over, its process being gone; a living holder
// keeps it however long it has run), clears what killed writes left in the
// folder, and listens on a local socket named after the folder in the
// user's private runtime folder (none where there is no such folder: the
// lock alone then keeps a second program out). A later start asks that program to
// bring its window to the front and ends without writing anything; where it
// gets no answer it says why it ends.
class Einzelstart : public QObject {
    Q_OBJECT
public:
    enum class Ergebnis {
        erster,          // this process runs the program
        weitergereicht,  // the running program shows its window; this one ends
        gesperrt,        // another program holds the folder and does not answer; this one ends
    };

    explicit Einzelstart(QString datenOrdner, QObject* parent = nullptr);
    ~Einzelstart() override;

    // Takes the folder, or hands the start to the program that holds it.
    Ergebnis starten();
    // The same with the lock the thread took or tried for this folder.
    Ergebnis starten(Sperrvorlauf& vorlauf);
    // Why this start ends (German), after weitergereicht or gesperrt.
    const QString& meldung() const { return m_meldung; }
    // Says it on the error output and, for a refused start on a screen, in a message box.
    void melden(Ergebnis ergebnis) const;
    // Gives the folder up (socket and lock gone), as the end of the object
    // does, for an end of the process that runs no destructor.
    void freigeben();

    // The lock file in the data folder and the socket the running program
    // listens on; the socket's path is empty without a private runtime folder.
    static QString sperrDatei(const QString& datenOrdner);
    static QString socketPfad(const QString& datenOrdner);
    // An absolute path naming a folder itself (not a link), of this user, closed to all others.
    static bool privaterOrdner(const QString& ordner);

Q_SIGNALS:
    // A later start asked for the window.
    void zeigenGewuenscht();

private:
    Ergebnis entscheiden(Sperrvorlauf::Sperrung sperrung);
    void lauschen();
    bool weiterreichen();
    QByteArray anfrage(const QByteArray& zeile);

    QString m_ordner;
    std::unique_ptr<QLockFile> m_sperre;
    LokalerKanal m_server;
    QString m_meldung;
};

} // namespace kx
