/*
 * Lets a test paint with QPainter and then inspect what was drawn instead of comparing pixels.
 * QPainter fetches the engine through paintEngine() and sends its drawing there; the engine
 * appends text and pictures to the public lists of the TextFang that owns it, in drawing order.
 */
#pragma once

#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

namespace kx::test {

// A paint device that records where each text is drawn and in which font,
// and where each picture goes.
class TextFang : public QPaintDevice {
public:
    struct Text {
        QPointF punkt;
        QString text;
        QFont font;
    };
    std::vector<Text> texte;
    std::vector<QRectF> bilder;

    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 2000;
        case PdmHeight: return 200;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        // Qt expects this ratio as a fixed-point integer, so a ratio of 1 is reported as the scale
        // factor itself.
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextFang& fang) : m_fang(fang) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& zustand) override
        {
            // The painter state reports a font only when it changed, so m_font keeps the last one
            // for the text items that follow.
            if (zustand.state() & DirtyFont)
                m_font = zustand.font();
        }
        void drawPixmap(const QRectF& ziel, const QPixmap&, const QRectF&) override { m_fang.bilder.push_back(ziel); }
        // Filled shapes are not recorded; without this the base class recurses.
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& punkt, const QTextItem& text) override
        {
            m_fang.texte.push_back({punkt, text.text(), m_font});
        }
        Type type() const override { return User; }

    private:
        TextFang& m_fang;
        QFont m_font;
    };
    // Mutable because paintEngine() is const but must hand out a non-const pointer.
    mutable Engine m_engine{*this};
};

} // namespace kx::test
