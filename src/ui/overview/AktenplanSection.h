#pragma once

#include "ui/overview/UebersichtUmgebung.h"

#include <QPointer>
#include <QWidget>

class QFileDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kx {

class AktenRegister;
class DokumentEingang;

// The document area of the Dokumente tab: its header and notes, the button
// that opens the file picker (several files of the document types at once)
// and the message of the last import, around the document register with
// its folder tree and lists.
class AktenplanSection : public QWidget {
    Q_OBJECT
public:
    AktenplanSection(UebersichtUmgebung umgebung, DokumentEingang& eingang, QWidget* parent = nullptr);

    // The picker's name filter: the document types, in their order.
    static QString dokumentFilter();

private:
    void folgen();
    void fehlerFolgen();
    void pickerOeffnen();
    void hinweisFolgen();

    UebersichtUmgebung m_u;
    DokumentEingang& m_eingang;
    QLabel* m_eingebettet;
    QVBoxLayout* m_register;
    QPushButton* m_hinzufuegen;
    QLabel* m_fehler;
    AktenRegister* m_akten;
    QWidget* m_hinweisZeile;
    QLabel* m_hinweis;
    QPointer<QFileDialog> m_picker;
};

} // namespace kx
