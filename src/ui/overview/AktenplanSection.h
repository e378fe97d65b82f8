#pragma once

#include "ui/overview/UebersichtUmgebung.h"

#include <QPointer>
#include <QWidget>

#include <QFileDialog>
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kx {

class AktenRegister;
class DokumentEingang;

// The document area of the Dokumente tab: its header and notes, the button
// that opens the file picker (several files of the document types at once)
// and the message of the last import. The folder tree and the lists of the
// document register are placed into `register()`.
class AktenplanSection : public QWidget {
    Q_OBJECT
public:
    AktenplanSection(UebersichtUmgebung umgebung, DokumentEingang& eingang, QWidget* parent = nullptr);

    // The picker's name filter: the document types, in their order.
    static QString dokumentFilter();

    QPushButton* hinzufuegenKnopf() const { return m_hinzufuegen; }
    QLabel* fehlerZeile() const { return m_fehler; }
    QLabel* eingebettet() const { return m_eingebettet; }
    // The picker while it is open.
    QFileDialog* picker() const { return m_picker; }
    QVBoxLayout* register_() const { return m_register; }
    AktenRegister* akten() const { return m_akten; }
    QLabel* hinweisZeile() const { return m_hinweis; }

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
