#pragma once

#include "base/Date.h"
#include "base/UserDefaults.h"
#include "model/Session.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/AppFixture.h"
#include "ui/project/ProjectDetail.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

namespace kx::test {

// A part of a screen, by its object name.
template<class W = QWidget> W* teil(const QWidget& screen, const QString& name)
{
    return screen.findChild<W*>(name);
}

// A project screen over the stores of a started program, without a main
// window; meetings and addresses the screen opens are recorded.
class ProjektFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        stores();
    }
    void TearDown() override
    {
        screen.reset();
        // A replaced inspector or tab waits for the event loop to be deleted; it goes before the stores it watches.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppFixture::TearDown();
    }

    ProjectDetail& oeffnen(const Project& p)
    {
        screen.reset();
        screen = std::make_unique<ProjectDetail>(
            p, ProjektUmgebung{.sessions = *sessions,
                               .projects = *projects,
                               .sync = *sync,
                               .benutzer = *benutzer,
                               .personen = *personen,
                               .defaults = UserDefaults::shared(),
                               .onOpenMeeting = [this](const QString& id) { geoeffneteMeetings.append(id); },
                               .onOpenAdresse =
                                   [this](const QUrl& url, const FehlerZeile::Melder& melden) {
                                       geoeffneteAdressen.append(url);
                                       melden(oeffnenAntwort);
                                   },
                               .ordnerZeigen = [this](const QUrl& url, const FehlerZeile::Melder&) { gezeigteDateien.append(url); }});
        screen->resize(1600, 1000);
        return *screen;
    }

    Session meeting(const QString& id, const std::optional<QString>& projectId, const QDateTime& start,
                    SessionStatus status = SessionStatus::transcribed, const QString& titel = QStringLiteral("Jour fixe"))
    {
        Session s;
        s.id = id;
        s.title = titel;
        s.createdAt = Date::fromDateTime(start);
        s.status = status;
        s.projectId = projectId;
        sessions->add(s);
        return s;
    }

    // The project as projects.json holds it now, after the last write.
    QJsonObject aufPlatte(const QString& id)
    {
        projects->flush();
        QFile f(projects->filePath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        for (const auto& v : QJsonDocument::fromJson(f.readAll()).array())
            if (v.toObject().value(QStringLiteral("id")).toString() == id)
                return v.toObject();
        return {};
    }
    qint64 schreibvorgaenge()
    {
        projects->flush();
        return projects->writer().finishedCount();
    }

    // Types text key by key, letters outside ASCII too.
    static void tippen(QWidget* feld, const QString& text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, feld, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    std::unique_ptr<ProjectDetail> screen;
    QStringList geoeffneteMeetings;
    QList<QUrl> geoeffneteAdressen;
    // What the desktop answers an address: none, it opened.
    std::optional<QString> oeffnenAntwort;
    QList<QUrl> gezeigteDateien;
};

} // namespace kx::test
