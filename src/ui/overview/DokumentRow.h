#pragma once

#include "model/ProjektDokument.h"

#include <QCoroTask>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QMenu;

namespace kx {

class AktenRegister;
class GekuerzteZeile;
struct Project;

// The row of one register document: kind symbol, name, sub-line, lock line,
// the lock controls of an embedded document, "Nur ansehen", delete, and the
// filing menu "Ablegen in". The row follows its document in place. Every
// action works on the document id and the project as stored when it runs,
// never on a row that is gone.
class DokumentRow : public QWidget {
    Q_OBJECT
public:
    DokumentRow(AktenRegister& register_, const ProjektDokument& dokument, QWidget* parent = nullptr);

    // Shows the document as it is now; parts whose state did not change stay.
    void auffrischen(const ProjektDokument& d);
    // Left indent of the row in the tree.
    void setEinzug(int pixel);

    // What a row shows of a document: a row whose state did not change is kept.
    struct Stand {
        QString name;
        DokumentArt art = DokumentArt::anhang;
        QString text;
        QString unterzeile;
        bool eingebettet = false;
        std::optional<QString> von;
        bool laeuft = false;
        QString ich;
        bool operator==(const Stand&) const = default;
    };
    static Stand stand(const AktenRegister& r, const ProjektDokument& d);

    const QUuid& dokumentId() const { return m_id; }
    // "0 KB · aus „Sitzung“ · Heute, 14:30".
    QString unterzeile(const ProjektDokument& d) const { return unterzeile(m_register, d); }
    static QString unterzeile(const AktenRegister& r, const ProjektDokument& d);
    // The filing menu for the project as stored now.
    QMenu* ablegenMenue(QWidget* eltern);

    // The actions; each reports in the tab's hint and error lines.
    static void oeffne(AktenRegister& r, const QUuid& id);
    static QCoro::Task<> auschecken(AktenRegister* r, QUuid id);
    static void einchecken(AktenRegister& r, const QUuid& id);
    static void auscheckenAufheben(AktenRegister& r, const QUuid& id);
    // The lock name of this user.
    static QString werBinIch(const AktenRegister& r);

private:
    // Hands the file to the desktop; says where it lies when nothing opens it.
    static void oeffneDatei(AktenRegister& r, const QString& datei);

    // The lock controls for the document's state, or none.
    QWidget* aktion(const ProjektDokument& d);
    QWidget* loeschKnopf(const ProjektDokument& d);
    void geheimnisZeigen(bool an);
    void inBearbeitungZeigen(const std::optional<QString>& von);

    AktenRegister& m_register;
    QUuid m_id;
    Stand m_stand;
    QHBoxLayout* m_reihe;
    QLabel* m_symbol;
    GekuerzteZeile* m_name;
    QHBoxLayout* m_kopf;
    QLabel* m_geheimnis = nullptr;
    QLabel* m_unter;
    QVBoxLayout* m_spalte;
    QWidget* m_inBearbeitung = nullptr;
    QWidget* m_aktion = nullptr;
    QWidget* m_loeschen;
    bool m_gezeigt = false;
};

} // namespace kx
