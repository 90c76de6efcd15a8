// A small SVG writer for one chart: lines with markers on logarithmic axes, decade grid lines
// and a legend. Enough for the benchmark's figure and nothing more.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace TarnBench {

struct PlotSeries
{
    std::string label;
    std::string colour;
    bool dashed = false;
    /// Points (x, y); both positive.
    std::vector<std::pair<double, double>> points;
};

class SvgPlot
{
public:
    SvgPlot(std::string title, std::string xLabel, std::string yLabel);

    void Add(PlotSeries series) { allSeries.push_back(std::move(series)); }
    /// The whole document.
    std::string Render() const;
    bool Write(const std::string& path) const;

private:
    struct Axis
    {
        double lowDecade = 0;
        double highDecade = 1;
    };
    Axis FitAxis(bool vertical) const;

    std::string title;
    std::string xLabel;
    std::string yLabel;
    std::vector<PlotSeries> allSeries;
};

} // namespace TarnBench
