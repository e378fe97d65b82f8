#pragma once

#include <QDialog>

#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace kx {

// The preview sheet of a status report: the Markdown source as plain,
// selectable text, to copy or to save as a file. It closes only by its
// close button or Escape; copying and exporting leave it open.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(const QString& title, const QString& text, std::function<void()> onExport, QWidget* parent = nullptr);

    // "Status-Bericht (intern)" or "Status-Bericht (extern)".
    static QString titel(bool intern);

    const QString& text() const { return m_text; }
    QPlainTextEdit* textFeld() const { return m_feld; }
    QPushButton* kopierenKnopf() const { return m_kopieren; }
    QPushButton* exportKnopf() const { return m_exportieren; }
    QPushButton* schliessenKnopf() const { return m_schliessen; }

private:
    void kopieren();

    QString m_text;
    std::function<void()> m_onExport;
    QPlainTextEdit* m_feld;
    QPushButton* m_kopieren;
    QPushButton* m_exportieren;
    QPushButton* m_schliessen;
};

} // namespace kx
