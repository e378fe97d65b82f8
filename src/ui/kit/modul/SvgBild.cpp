// Theme pictures that are SVG files, each parsed once: a module of its own,
// so that Qt's SVG library is loaded when the first symbol is painted, not
// at the start.
#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <memory>

namespace {

// A theme picture that is one SVG file, parsed once. Qt's icon engine reads
// and parses the file again for every size asked and once more to check it;
// this draws each size from the one parse, as Qt's SVG engine draws it.
class SvgBildEngine : public QIconEngine {
public:
    explicit SvgBildEngine(std::shared_ptr<QSvgRenderer> svg)
        : m_svg(std::move(svg))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * dpr, mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize ziel = actualSize(size, mode, state);
        if (ziel.isEmpty())
            return {};
        const QString schluessel = QStringLiteral("kx-svg:%1:%2:%3:%4")
                                       .arg(quintptr(m_svg.get()))
                                       .arg(ziel.width())
                                       .arg(ziel.height())
                                       .arg(int(mode));
        QPixmap fertig;
        if (QPixmapCache::find(schluessel, &fertig))
            return fertig;
        fertig = QPixmap(ziel);
        fertig.fill(Qt::transparent);
        {
            QPainter painter(&fertig);
            m_svg->render(&painter);
        }
        // As Qt's engines: the style makes the other modes from the plain picture.
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()); app && mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QApplication::palette();
            const QPixmap abgeleitet = app->style()->generatedIconPixmap(mode, fertig, &option);
            if (!abgeleitet.isNull())
                fertig = abgeleitet;
        }
        QPixmapCache::insert(schluessel, fertig);
        return fertig;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        QSize eigen = m_svg->defaultSize();
        if (!eigen.isNull())
            eigen.scale(size, Qt::KeepAspectRatio);
        return eigen;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {m_svg->defaultSize()}; }
    QIconEngine* clone() const override { return new SvgBildEngine(m_svg); }
    QString key() const override { return QStringLiteral("kx-svg"); }
    bool isNull() override { return false; }

private:
    std::shared_ptr<QSvgRenderer> m_svg;
};

} // namespace

// The icon of one SVG file's content; null when it is no valid picture.
extern "C" __attribute__((visibility("default"))) QIconEngine* kx_svg_bild(const QByteArray* inhalt)
{
    auto svg = std::make_shared<QSvgRenderer>(*inhalt);
    if (!svg->isValid() || svg->defaultSize().isEmpty())
        return nullptr;
    return new SvgBildEngine(std::move(svg));
}
