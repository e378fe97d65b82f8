#pragma once

#include "ui/overview/UebersichtUmgebung.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kx {

// The governance text of the Team tab: header with the button
// "Standard-Vorlage" and the export menu, the help line and the editor, every change written at
// once. The template replaces a text that is not blank only after a
// confirmation that says whether the server history keeps the old text.
class GovernanceSection : public QWidget {
    Q_OBJECT
public:
    explicit GovernanceSection(UebersichtUmgebung umgebung, QWidget* parent = nullptr);

    // The standard template, as "Standard-Vorlage" writes it.
    static QString standardVorlage();
    // The confirmation's message for a project with or without server history.
    static QString bestaetigungsText(bool verlaufVerfuegbar);

    QPlainTextEdit* editor() const { return m_editor; }
    QPushButton* vorlageKnopf() const { return m_vorlage; }
    QToolButton* exportKnopf() const { return m_export; }
    QLabel* exportFehler() const { return m_exportFehler; }

private:
    enum class Format { word, wordMitRaci, markdown };
    void exportieren(const QString& dateiName, Format format);
    void folgen();
    void vorlageGewaehlt();
    void schreiben(const QString& text);
    bool verlaufVerfuegbar() const;

    UebersichtUmgebung m_u;
    QPlainTextEdit* m_editor;
    QPushButton* m_vorlage;
    QToolButton* m_export;
    QLabel* m_exportFehler;
};

} // namespace kx
