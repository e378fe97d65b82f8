/*
 * Looks for the argument and the name after it, and if both are there creates a helper that polls
 * until the app has loaded. It then opens a batch on the project store, applies one new project
 * inside it and announces this on the standard output.
 */
#include "app/GehalteneAenderung.h"

#include "app/KontorixApp.h"
#include "base/Clock.h"
#include "model/Project.h"
#include "stores/ProjectStore.h"

#include <QCoreApplication>
#include <QTimer>
#include <QUuid>

#include <cstdio>
#include <optional>

namespace kx {

namespace {

// Holds the batch open for as long as the program runs.
class Halter : public QObject {
public:
    Halter(KontorixApp& app, QString name)
        : QObject(&app)
        , m_app(app)
        , m_name(std::move(name))
    {
        m_warten.setInterval(20);
        connect(&m_warten, &QTimer::timeout, this, &Halter::versuchen);
        m_warten.start();
    }

private:
    void versuchen()
    {
        if (m_app.laedt())
            return;
        // Stopped first, so this part runs once: another tick would replace the batch and add a
        // second project.
        m_warten.stop();
        // The batch must be open before the project is applied, or its save would not be held.
        m_buendel.emplace(m_app.projects());
        Project project;
        project.id = QStringLiteral("gehalten-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        project.name = m_name;
        project.createdAt = Date::fromDateTime(Clock::now());
        m_app.projects().applyFromSync(project);
        std::printf("gehalten\n");
        // Into a pipe the output is buffered in blocks; without the flush a waiting reader might
        // not see the line.
        std::fflush(stdout);
    }

    KontorixApp& m_app;
    QString m_name;
    QTimer m_warten;
    std::optional<Store::Buendel> m_buendel;
};

} // namespace

void GehalteneAenderung::einrichten(KontorixApp& app)
{
    const QStringList argumente = QCoreApplication::arguments();
    const qsizetype stelle = argumente.indexOf(QLatin1String(argument));
    // The argument as the last word has no name after it and does nothing. The app, as parent,
    // owns the helper.
    if (stelle >= 0 && stelle + 1 < argumente.size())
        new Halter(app, argumente.at(stelle + 1));
}

} // namespace kx
