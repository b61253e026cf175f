// The printing font in printer pixels: it measures for the layout (one cached advance per character
// code) and draws the recorded pages onto printer, preview and test images.
#pragma once

#include <editor/FontResolver.h>
#include <print/layout/PageList.h>
#include <print/layout/TextMeasure.h>

#include <QFont>

#include <string>
#include <vector>

class QPainter;

namespace kolm::print {

class TPrintFont : public ITextMeasure {
public:
    // The family (resolved to an installed one) at Round(points * dpi / 72) pixels.
    void Build(const std::string& family, int points, int dpi);
    double Advance(unsigned code) override;
    int LineHeight() const { return FLineHeight; }
    int AverageCharWidth() const { return FAverageCharWidth; }
    const QFont& Font() const { return FFont; }

    // Draws page index of pages; coordinates are printer pixels of the printable area.
    void DrawPage(QPainter& p, const TMetaFileList& pages, int index);

private:
    // Code page 932 bytes from x, only the characters that lie inside [left, right].
    void DrawBytes(QPainter& p, std::string_view s, double x, double left, double right, int top);
    void DrawBand(QPainter& p, const std::string& utf8, const TDrawItem& it);

    TCellFont FCells;
    QFont FFont;
    std::vector<float> FAdvances; // by code; negative: not measured yet
    double FHalf = 0;
    double FAscent = 0;
    int FLineHeight = 0;
    int FAverageCharWidth = 0;
    std::vector<quint32> FGlyphs;
    std::vector<QPointF> FPositions;
};

} // namespace kolm::print
